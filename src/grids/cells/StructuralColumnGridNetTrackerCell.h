// A column's side of grid tracking. It shows the location mark, and answers the tracker from the column's structural
// data, which holds the user's choice and the attachments.
#pragma once

#include "essentials/gridnet/GridNetTrackerCell.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

class StructuralColumnGridNetTrackerCell : public GridNetTrackerCell {
public:
    static const PersistentClass<StructuralColumnGridNetTrackerCell, GridNetTrackerCell> kClass;

    /// Passes over a column that has a tracker cell already.
    static void addIfMissing(FamilyInstance& column);

    /// Empty for a slanted column, and for one that refers to no intersection.
    AString getLocationMark() const;

    bool getMoveWithGrids() const override;
    ElementId getUserSelectedGrid(int which) const override;
    int getUserSelectedGridIntersectionIndex() const override;
    Err checkUserSelectedGridsAndUpdateIfNeeded() override;
    AttachmentDataInterface* getStructAttData() const override;

    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void addComputedDataParents(Arr<Atom>& parents) const override;

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiable(ElementId paramId) const override;

private:
    FamilyInstance& getColumn() const;
    Err setLocationMark(const AString& text);
};

}  // namespace trabeon
