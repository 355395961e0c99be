/*
 * Holds an ordered stack of layers and answers questions about widths, offsets and materials from
 * it. The constructor that takes layers checks them, and there is no setter, so a structure is
 * changed by building or assigning another. Only the default constructor gives a structure without
 * layers, which users such as `LayeredType` have to refuse themselves. Lookups by index go through
 * `layerAt` and accept any index.
 */
#include "building/types/CompoundStructure.h"

#include <algorithm>
#include <cmath>

#include "foundation/Exceptions.h"
#include "geometry/Tolerances.h"

namespace brelm {

const PersistentClass<CompoundStructureLayer> CompoundStructureLayer::kClass{
    "CompoundStructureLayer",
    Version{1},
    {
        field("m_width", &CompoundStructureLayer::width),
        field("m_function", &CompoundStructureLayer::function),
        field("m_materialId", &CompoundStructureLayer::materialId),
        field("m_deckProfileId", &CompoundStructureLayer::deckProfileId),
        field("m_deckEmbedding", &CompoundStructureLayer::deckEmbedding),
    }};

const PersistentClass<CompoundStructure> CompoundStructure::kClass{"CompoundStructure",
                                                                   Version{1},
                                                                   {
                                                                       field("m_layers", &CompoundStructure::m_layers),
                                                                   }};

CompoundStructureLayer CompoundStructureLayer::deck(ElementId profileId, StructDeckEmbeddingType embedding,
                                                    double width, ElementId materialId) {
    // The values follow the order in which the struct declares its members. The material and
    // profile have the same type, so swapping them would still compile.
    return {width, LayerFunction::StructuralDeck, materialId, profileId, embedding};
}

CompoundStructure::CompoundStructure(Arr<CompoundStructureLayer> layers) : m_layers(std::move(layers)) {
    for (const CompoundStructureLayer& layer : m_layers) {
        // A deck may have zero width, because its ribs can take their depth from a neighbouring
        // layer, but not a negative one. The finite test is needed for NaN, which no `<` would
        // catch.
        if (!std::isfinite(layer.width) || layer.width < (layer.isDeck() ? 0 : kShortCurveTolerance)) {
            throw ArgumentException("layers", "Every layer but a deck must have some width.");
        }
        // The two sides are equal in just the two bad cases: a deck marked `NotADeck`, and another
        // layer that names an embedding.
        if (layer.isDeck() == (layer.deckEmbedding == StructDeckEmbeddingType::NotADeck)) {
            throw ArgumentException("layers", "A deck, and no other layer, says how it is embedded.");
        }
    }
    // Catches what the loop lets through: an empty list, or nothing but decks without width.
    if (getWidth() < kShortCurveTolerance) {
        throw ArgumentException("layers", "The layers must have some width.");
    }
}

double CompoundStructure::getWidth() const {
    return getOffsetOfLayer(getNumLayers());
}

double CompoundStructure::getOffsetOfLayer(int index) const {
    double offset = 0;
    // The index is capped at the number of layers, and a negative one gives 0. With widths 0.1,
    // 0.5 and 0.2, index 2 gives 0.6 and index 3 the full 0.8, which is how `getWidth` uses it.
    for (int before = 0; before < std::min(index, getNumLayers()); ++before) {
        offset += m_layers[before].width;
    }
    return offset;
}

bool CompoundStructure::hasStructuralDeck() const {
    return std::ranges::any_of(m_layers, &CompoundStructureLayer::isDeck);
}

ElementId CompoundStructure::getStructuralMaterialId() const {
    const auto bearing = std::ranges::find_if(m_layers, [](const CompoundStructureLayer& layer) {
        return layer.function == LayerFunction::Structure || layer.isDeck();
    });
    // The first bearing layer decides even if it has no material, in which case the result is its
    // invalid id and later layers aren't tried.
    return bearing == m_layers.end() ? kInvalidId : bearing->materialId;
}

CompoundStructure CompoundStructure::without(const IdPredicate& isGone) const {
    // Works on a copy and clears only ids. Widths, functions and embeddings stay, so the
    // constructor's rules still hold, and a deck that loses its profile remains a deck.
    CompoundStructure rest = *this;
    for (CompoundStructureLayer& layer : rest.m_layers) {
        for (ElementId* id : {&layer.materialId, &layer.deckProfileId}) {
            *id = isGone(*id) ? kInvalidId : *id;
        }
    }
    return rest;
}

CompoundStructureLayer CompoundStructure::layerAt(int index) const {
    return index >= 0 && index < getNumLayers() ? m_layers[index] : CompoundStructureLayer{0, LayerFunction::None};
}

}  // namespace brelm
