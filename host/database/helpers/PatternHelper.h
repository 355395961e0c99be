// What lets an element be drawn in the surface and cut patterns of its materials. An element that has one keeps it as
// a cell, so that it is saved, undone and copied with the element.
#pragma once

#include "database/Cell.h"

namespace brelm {

class Geometry;

class PatternHelper : public Cell {
public:
    static const PersistentClass<PatternHelper, Cell> kClass;

    const ARuntimeClass* getUniqueCellClassVirtual() const override { return &ARuntimeClass::of<PatternHelper>(); }

    /// Appends the atoms on which the element's patterns depend. The base knows of no materials.
    virtual void addParentAtoms(Arr<Atom>& /*atoms*/) const {}
    /// Has a view draw the surface pattern of its material on each face of the solid that has one, where the face is
    /// seen. Faces of a cut show the cut pattern instead.
    void generateSurfacePattern(Geometry& geometry) const;
};

}  // namespace brelm
