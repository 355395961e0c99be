// A fixture that places members whose analytical models lie exactly on their location lines.
#pragma once

#include "analysis/AnalyticalModelStick.h"
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Settings.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamilyInstance.h"
#include "support/ModelTest.h"

namespace trabeon {

// Places structural members in a project and takes autofix out of play, so that a test can compute
// where each analytical model must lie from the points it passed in. Beams, columns, walls and
// floors go through still as they are placed; braces and footings keep the alignment they are
// created with. The placing methods answer the id of the physical member, and modelId and model
// lead from there to its analytical model. Changes to a model go through changeModel, which wraps
// them in an edit of the project.
class ModelledMembersTest : public ModelTest {
protected:
    ModelledMembersTest() { addLevel(project, "Ground", 0); }

    /// Half a foot wide and one deep.
    ElementId beam(const XYZ& start, const XYZ& end) { return still(placeBeam(project, framingType(), start, end)); }
    ElementId brace(const XYZ& start, const XYZ& end) { return placeBrace(project, framingType(), start, end); }
    /// One foot square, up to height 10.
    ElementId column(const XYZ& base) {
        // Each call adds a column type of its own, so changing the type of one column leaves the
        // others alone.
        return still(placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), base, 10));
    }
    ElementId footing(const XYZ& top) { return placeFooting(project, addFootingType(project, 4, 4, 1), top); }
    /// Four feet square, like the other.
    ElementId inPlaceFooting(const XYZ& top) {
        FamilyDefinition family = rectangularFootingFamily();
        // A family name of its own for each call, from the counter that walls and floors use too.
        family.name = nextName();
        family.traits.inPlace = true;
        return placeInstance(project, addType(project, family, "Pad", {{"Width", 4.0}, {"Length", 4.0}}), top);
    }
    /// One foot thick, up to height 10.
    ElementId wall(const XYZ& start, const XYZ& end, Use use = Use::structural) {
        return still(placeWall(project, addWallType(project, nextName(), 1), start, end, 10, use));
    }
    /// One foot thick.
    ElementId floor(const XYZ& corner, const XYZ& opposite) {
        return still(placeFloor(project, addFloorType(project, nextName(), 1), corner, opposite));
    }

    const Element& member(ElementId id) const { return project.get(id); }
    ElementId modelId(ElementId memberId) const { return member(memberId).getAnalyticalModelId(); }
    const AnalyticalModel& model(ElementId memberId) const { return project.get<AnalyticalModel>(modelId(memberId)); }

    // Model names the derived class when the change needs more than AnalyticalModel offers; the
    // member must have a model of that class.
    template <class Model = AnalyticalModel, class Change>
    void changeModel(ElementId memberId, const Change& change) {
        project.edit("Change model", [&] { change(doc().require<Model>(modelId(memberId))); });
    }
    void offsetModel(ElementId memberId, const XYZ& offset,
                     AnalyticalElementSelector part = AnalyticalElementSelector::Whole) {
        changeModel(memberId, [&](AnalyticalModel& model) { model.setOffset(part, offset); });
    }

    /// Switches autofix off.
    ElementId still(ElementId memberId) {
        using enum AnalyticalDirection;
        // A member without an analytical model comes back as it is, since changeModel would have
        // nothing to require.
        if (modelId(memberId).isValid()) {
            changeModel(memberId, [](AnalyticalModel& model) {
                for (const AnalyticalDirection direction : {Vertical, Top, Bottom, Horizontal, Start, End}) {
                    model.setAlignmentMethod(direction, AnalyticalAlignmentMethod::Projection);
                }
                // A stick keeps a method for each of its ends.
                for (const auto end : {AnalyticalElementSelector::Start, AnalyticalElementSelector::End}) {
                    for (const AnalyticalDirection direction : {EndXY, EndZ, ColumnEndZ}) {
                        model.setAlignmentMethod(end, direction, AnalyticalAlignmentMethod::Projection);
                    }
                }
            });
        }
        // Handing the id back lets the placing methods wrap their call in this one.
        return memberId;
    }

    ElementId framingType() { return addRectangularType(project, MemberKind::Framing, 0.5, 1); }
    // The counter goes up before it is used, so the names run "Type 1", "Type 2" and do not repeat
    // within a test.
    AString nextName() { return formatString("Type %d", ++m_names); }

private:
    int m_names = 0;
};

}  // namespace trabeon
