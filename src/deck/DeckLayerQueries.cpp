// Two questions about a floor's deck while a section draws it: how wide each layer is drawn, and whether the deck
// spans along the section or across it.

#include <cmath>

#include "database/ids/ParamId.h"
#include "deck/DeckFloor.h"
#include "essentials/views/DBViewSection.h"
#include "foundation/Diagnostics.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

namespace {

/// The cosine of 45 degrees, and a hair more.
const double kSpanThreshold = std::sqrt(2.0) / 2 + kEpsilon;

int embeddingValue(const CompoundStructure& layers, int index) {
    return static_cast<int>(deckEmbeddingOf(layers, index));
}

constexpr int kInLayerAbove = static_cast<int>(StructDeckEmbeddingType::InLayerAbove);
constexpr int kInLayerBelow = static_cast<int>(StructDeckEmbeddingType::InLayerBelow);
constexpr int kNotADeck = static_cast<int>(StructDeckEmbeddingType::NotADeck);

}  // namespace

bool DLLAccess_TrabeonImpl::isDeckSpanInViewPlane(const Element* floor, const DBViewSection* view) {
    if (!floor || !hasStructuralDeck(floor, &view) || !findDeckFloor(floor)) {
        return false;
    }
    if (!view) {
        dbgWarn("A deck floor without a section view");
        return false;
    }
    const XYZ normal = view->getCutPlane().value_or(Plane()).getNorm();
    const XYZ horizontal{normal.x, normal.y, 0};
    if (horizontal.length() < kEpsilon) {
        return true;
    }
    const std::optional<double> angle = floor->getDoubleParam(ParamId::floorSpanDirection);
    if (!angle) {
        dbgWarn("no span direction");
        return true;
    }
    return std::abs(horizontal.dot({std::cos(*angle), std::sin(*angle), 0})) <= kSpanThreshold;
}

bool DLLAccess_TrabeonImpl::getDeckAdjustedLayerWidth(const Element* floor, const Face* face,
                                                      const CompoundStructure* cs, int layer, double* width,
                                                      bool side) {
    if (!floor || !hasStructuralDeck(floor, nullptr) || !cs || !width || layer < 0 || layer >= cs->getNumLayers()) {
        return false;
    }
    *width = cs->getLayerWidth(layer);
    const int own = embeddingValue(*cs, layer);
    const int before = embeddingValue(*cs, layer - 1);
    const int after = embeddingValue(*cs, layer + 1);
    const ADocument& doc = floor->getDocument();
    // The ribs take their depth from the layer that they are embedded in; the last rule that applies decides.
    double delta = 0;
    if (before == kInLayerBelow) {
        delta = -deckProfileDepth(doc, cs->getDeckProfileId(layer - 1));
    }
    if (after == kInLayerAbove) {
        delta = -deckProfileDepth(doc, cs->getDeckProfileId(layer + 1));
    }
    if (own == kInLayerAbove || own == kInLayerBelow) {
        delta = deckProfileDepth(doc, cs->getDeckProfileId(layer));
    }
    *width += delta;
    if (*width < 0) {
        *width = 0;
        dbgWarn("layerWidth == 0.");
    }
    if (own != kNotADeck) {
        return false;
    }
    const bool bordersNoDeck = side ? before == kNotADeck : after == kNotADeck;
    return bordersNoDeck && isNonCutFloorFace(floor, face);
}

}  // namespace trabeon
