// The steps through which an element linked to the steel fabrication model keeps its object up to date: the model
// reads a beam or column again when it moves or changes, rebuilds an object that changed hard, and counts changes of
// the materials that the element is drawn in. Each is made afresh for every pass and keeps nothing.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Hands a beam's or column's location, extensions, joins and parameters to its object.
class SteelElementCellBeamStateStep : public RegenStep {
public:
    explicit SteelElementCellBeamStateStep(ElementId id);
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Rebuilds the object after a change that the model cannot read from the element; a connection that has lost the
/// object of one of its members loses its own link.
class SteelElementCellHardChangeStep : public RegenStep {
public:
    explicit SteelElementCellHardChangeStep(ElementId id);
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// What the model draws changed. The step itself does nothing: its atom is what those who draw depend on.
class SteelElementCellGraphicsStep : public RegenStep {
public:
    explicit SteelElementCellGraphicsStep(ElementId id);
    Err executeOrGetParents(ADocument& /*doc*/, Arr<Atom>* parents) override;
};

/// Counts the changes of the patterns and materials that the element is drawn in, so that its parts are styled again.
class SteelElementCellUpdateGraphicsStyle : public RegenStep {
public:
    explicit SteelElementCellUpdateGraphicsStyle(ElementId id);
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

}  // namespace trabeon
