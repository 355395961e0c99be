// What every part of a floor's deck drawing starts from: the floor and the section view that its deck data were made
// for, the floor's sketch, the layers' deck kinds and the depth of a deck's profile.
#pragma once

#include "building/types/CompoundStructure.h"
#include "geometry/loops/CurveLoop.h"
#include "shared/Trabeon.h"

namespace brelm {
class DBViewSection;
class Element;
class Floor;
class HostObj;
class Sketch;
}  // namespace brelm

namespace trabeon {

/// The floor for an element that is one, or that is hosted by one, and the view of its deck data. The view is written
/// when `view` is given, also when there is none; without a view the answer is null.
const Floor* findDeckFloor(const Element* element, const DBViewSection** view = nullptr);

/// The floor's sketch, or null.
const Sketch* sketchOfFloor(const Element* element);

/// The deck kind of a layer, or `NotADeck` for a layer that is no deck or does not exist.
StructDeckEmbeddingType deckEmbeddingOf(const CompoundStructure& layers, int index);

/// What the deck drawing needs of a layer's profile.
struct DeckProfile {
    double depth = 0;
    XYZ minCorner;
    XYZ maxCorner;
    Owner<CurveLoop> outline;

    double repeatWidth() const { return std::abs(maxCorner.x - minCorner.x); }
};

DeckProfile readDeckProfile(const ADocument& doc, ElementId profileId);
double deckProfileDepth(const ADocument& doc, ElementId profileId);

}  // namespace trabeon
