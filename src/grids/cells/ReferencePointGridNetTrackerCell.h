// A reference point's side of grid tracking, as an analytical node has it: the point's attachment to grids, the
// intersection that the user chose for its location mark, and whether it moves with its grids.
#pragma once

#include "essentials/gridnet/GridNetTrackerCell.h"
#include "shared/Trabeon.h"

namespace trabeon {

class ReferencePointGridNetTrackerCell final : public GridNetTrackerCell {
public:
    static const PersistentClass<ReferencePointGridNetTrackerCell, GridNetTrackerCell> kClass;

    ReferencePointGridNetTrackerCell();
    ~ReferencePointGridNetTrackerCell() override;

    ElementId getFirstUserSelectedGrid() const { return m_firstUserSelectedGrid; }
    ElementId getSecondUserSelectedGrid() const { return m_secondUserSelectedGrid; }
    /// Keeps only the grids that are in the modification scope together with the point, and none of a point that its
    /// host drives.
    void dropAttachmentData();

    bool getMoveWithGrids() const override;
    ElementId getUserSelectedGrid(int which) const override;
    int getUserSelectedGridIntersectionIndex() const override { return m_userSelectedGridIntersectionIndex; }
    Err checkUserSelectedGridsAndUpdateIfNeeded() override;
    AttachmentDataInterface* getStructAttData() const override { return m_oAttData.get(); }

    void bindTo(Element& element) override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiable(ElementId paramId) const override;

private:
    Element& getPoint() const;
    bool isHostDriven() const;
    void setUserSelectedGridIntersectionData(int index);
    void clearUserSelectedGridIntersectionData();
    Err setLocationMark(const AString& text);
    void setMoveWithGrids(bool move);

    Owner<AttachmentDataInterface> m_oAttData;
    ElementId m_firstUserSelectedGrid;
    ElementId m_secondUserSelectedGrid;
    int m_userSelectedGridIntersectionIndex = 0;
    bool m_moveWithGrids = true;
};

}  // namespace trabeon
