/*
 * Answers small questions about a floor and its deck profile, and keeps no state between calls.
 * The element lookups accept null and then answer null. Both profile readers rest on
 * `getProfileOutline`; the depth-only one passes null for the corners and the outline.
 */
#include "deck/DeckFloor.h"

#include "building/floors/Floor.h"
#include "building/floors/SlabDeckRunTimeData.h"
#include "database/ADocument.h"
#include "essentials/sketches/Sketch.h"
#include "families/types/ProfileOutline.h"

namespace trabeon {

const Floor* findDeckFloor(const Element* element, const DBViewSection** view) {
    const auto* floor = dynamic_cast<const Floor*>(element);
    // A null element skips both the cast and the host lookup, so `floor` stays null and the lines
    // below yield null as well.
    if (!floor && element && element->getHostId().isValid()) {
        floor = element->getDocument().get<Floor>(element->getHostId());
    }
    const SlabDeckRunTimeData* data = floor ? floor->getSlabDeckRunTimeData_().get() : nullptr;
    const DBViewSection* found = data ? data->getDBViewSection_() : nullptr;
    if (view) {
        *view = found;
    }
    return found ? floor : nullptr;
}

const Sketch* sketchOfFloor(const Element* element) {
    const auto* floor = dynamic_cast<const Floor*>(element);
    return floor ? floor->getSketch() : nullptr;
}

StructDeckEmbeddingType deckEmbeddingOf(const CompoundStructure& layers, int index) {
    // The range test has to stay first, because it keeps a bad `index` from reaching the layer
    // accessors.
    if (index < 0 || index >= layers.getNumLayers() ||
        layers.getLayerFunction(index) != LayerFunction::StructuralDeck) {
        return StructDeckEmbeddingType::NotADeck;
    }
    return layers.getDeckEmbeddingType(index);
}

DeckProfile readDeckProfile(const ADocument& doc, ElementId profileId) {
    DeckProfile profile;
    profile.depth = getProfileOutline(doc, profileId, &profile.minCorner, &profile.maxCorner, &profile.outline);
    return profile;
}

double deckProfileDepth(const ADocument& doc, ElementId profileId) {
    return getProfileOutline(doc, profileId, nullptr, nullptr, nullptr);
}

}  // namespace trabeon
