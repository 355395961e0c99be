// The cell that makes an element one whose place in the net of grids is tracked. It tells which of the element's grid
// intersections the user has chosen for its location mark, and notes the two grids that the mark last showed.
#pragma once

#include "database/Cell.h"
#include "essentials/gridnet/GridIntersection.h"

namespace brelm {

class AttachmentDataInterface;

class GridNetTrackerCell : public Cell {
public:
    static const PersistentClass<GridNetTrackerCell, Cell> kClass;

    virtual bool getMoveWithGrids() const = 0;
    /// Grid 0 or 1 of the chosen intersection; -1 while the user has chosen none, and for any other index.
    virtual ElementId getUserSelectedGrid(int which) const = 0;
    /// Among the element's grid references; 0 while the user has chosen none.
    virtual int getUserSelectedGridIntersectionIndex() const = 0;
    /// Finds the chosen grids again among the element's references, or forgets the choice. `Err::Ok` when it changed.
    virtual Err checkUserSelectedGridsAndUpdateIfNeeded() = 0;
    /// Null for an element without any.
    virtual AttachmentDataInterface* getStructAttData() const = 0;

    /// The grids of the location mark, whether chosen or not.
    const GridPair& getGrids() const { return m_grids; }
    void setGrid0(ElementId gridId);
    void setGrid1(ElementId gridId);

    const ARuntimeClass* getUniqueCellClassVirtual() const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    /// The names of the two grids.
    void addComputedDataParents(Arr<Atom>& parents) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    GridPair m_grids;
};

}  // namespace brelm
