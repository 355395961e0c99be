// A project with levels at 0 and 12 and a steel column type, for the tests of columns and their foundations.
#pragma once

#include "analysis/AnalyticalModel.h"
#include "app/Datums.h"
#include "app/EndConnections.h"
#include "app/Families.h"
#include "app/Members.h"
#include "columns/StructColumnUserData.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/curves/GCurve.h"
#include "graphics/Pick.h"
#include "support/ModelTest.h"

namespace trabeon {

// Members here are set up in the order they are declared, once ModelTest is built, so a derived
// fixture can place columns of columnType in its own member initialisers.
class ColumnTest : public ModelTest {
protected:
    // The section of columnType, 1 x 0.5 = 0.5; the two must change together.
    static constexpr double kSectionArea = 0.5;

    // The height is fixed at 12, so the top reaches the roof level only from a base at height 0.
    ElementId column(const XYZ& base = {}) { return placeColumn(project, columnType, base, 12.0); }
    ElementId beam(const XYZ& start, const XYZ& end) {
        // Each call adds a framing type of its own, so two beams made here do not share one.
        return placeBeam(project, addRectangularType(project, MemberKind::Framing, 0.5, 1), start, end);
    }

    /// A stroke that reaches 0.01 to either side on paper.
    ElementId connectionSymbol(StructuralConnectionApplyTo applyTo, const AString& name) {
        FamilyDefinition family{name, CategoryId::connectionSymbols};
        family.geometry.curves = {{{-0.01, 0, 0}, {0.01, 0, 0}}};
        family.traits.structConnectionApplyTo = static_cast<int>(applyTo);
        return addType(project, family);
    }

    const FamilyInstance& instance(ElementId id) const { return project.get<FamilyInstance>(id); }
    // The result is dereferenced unchecked, so the id must be that of a column that has this data.
    const StructColumnUserData& data(ElementId id) const { return *instance(id).getUserData<StructColumnUserData>(); }
    double number(ElementId id, ElementId paramId) const { return project.get(id).getDoubleParam(paramId).value(); }
    bool lists(ElementId id, ElementId paramId) const {
        return std::ranges::count(project.get(id).getParameterIds(), paramId) > 0;
    }

    /// Of one curve of the member's analytical model.
    Pick pickAnalytical(ElementId memberId, int end = -1, int curveIndex = 0) const {
        // The pick names the analytical model, not the member, and finds the curve by its tag;
        // at() throws if the index is out of range.
        const AnalyticalModel& model = *project.get(memberId).getAnalyticalModel();
        Pick pick(model.getId());
        pick.pushTag(model.getCurves().at(curveIndex)->getTag());
        pick.setLinear(end);
        return pick;
    }

    // An error from the call fails the assertion with that error as its message; the adjustment is
    // compared only when the call succeeds.
    testing::AssertionResult adjusts(ElementId id, int end, const Pick& pick, const XYZ& expected) const {
        XYZ adjustment;
        const Err err = instance(id).getFamInstUserData()->determineNewAdjustments(pick, end, adjustment);
        return failed(err) ? testing::AssertionFailure() << err : isNear(adjustment, expected);
    }

    const ElementId ground = addLevel(project, "Ground", 0);
    const ElementId roof = addLevel(project, "Roof", 12);
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 0.5);
};

}  // namespace trabeon
