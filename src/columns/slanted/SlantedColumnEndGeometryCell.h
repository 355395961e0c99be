// How the two ends of a slanted column are cut. A column has the cell, and a cut step for each end, for as long as it
// is slanted.
#pragma once

#include <array>

#include "database/Cell.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

/// The plane on which a free end is cut.
enum class SlantedColumnCutStyle { Perpendicular = 0, Horizontal = 1, Vertical = 2 };

/// Ends are 0, the base, and 1, the top. For any other number the setters change nothing.
class SlantedColumnEndGeometryCell : public Cell {
public:
    static const PersistentClass<SlantedColumnEndGeometryCell, Cell> kClass;

    SlantedColumnCutStyle getCutStyle(int end) const;
    /// Stores any value.
    void setCutStyle(int end, SlantedColumnCutStyle style);
    /// How far the cut lies beyond the end, along the column.
    void setCutExtension(int end, double extension);
    /// True for a number that is no end.
    bool isEndUncut(int end) const;
    void setEndUncut(int end, bool uncut);

    /// True for a column that a beam drove before its ends had cuts of their own.
    bool keepsOldBeamCuts() const { return m_version == kOldBeamCutsVersion; }
    void keepOldBeamCuts();

    const ARuntimeClass* getUniqueCellClassVirtual() const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiable(ElementId paramId) const override;
    Err getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const override;

private:
    static constexpr int kOldBeamCutsVersion = 0;

    /// Null when the cell lies on no family instance.
    const FamilyInstance* getColumn() const;

    std::array<double, 2> m_cutExtension{};
    std::array<SlantedColumnCutStyle, 2> m_cutStyle{};
    int m_version = 1;
    std::array<bool, 2> m_endUncut{};
};

/// Gives the column the cell unless it has one, and the two cut steps anew. Null for a column without a curve driver.
SlantedColumnEndGeometryCell* setUpSlantedColumnEndGeometry(FamilyInstance& column);

}  // namespace trabeon
