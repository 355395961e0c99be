// A project with two levels and 1 x 1 steel types, and short ways to read its members.
#pragma once

#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "database/ids/ParamId.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "support/ModelTest.h"

namespace trabeon {

class MemberTest : public ModelTest {
protected:
    static constexpr double kExact = 1e-7;

    // Each of these reads the project at the moment of the call. Keep ids across edits and ask
    // again, rather than holding on to a reference.
    const FamilyInstance& instance(ElementId id) const { return project.get<FamilyInstance>(id); }
    // The member must have a structural curve driver, as the pointer is dereferenced unchecked.
    const StructCurveDriverBase& driver(ElementId id) const { return *instance(id).getStructCurveDriverBase(); }
    XYZ endOf(ElementId id, int end) const { return instance(id).getEnds()[end]; }
    double volume(ElementId id) const { return volumeOf(project, id); }
    double number(ElementId id, ElementId paramId) const { return project.parameter(id, paramId).asDouble(); }

    // Compares the box around all the instance's solids, as placed in the model, with the given
    // corners. It says nothing of the shape inside the box, so tests pair it with a volume; on
    // failure it prints the box found.
    testing::AssertionResult fills(ElementId id, const XYZ& low, const XYZ& high) const {
        Outline box;
        for (const PlacedNode<Geometry>& solid : parseForGeometry(*instance(id).getGRep())) {
            box.add(solid.node->computeOutline(solid.trf));
        }
        return box.isAlmostEqual({low, high}, 1e-6) ? testing::AssertionSuccess() : testing::AssertionFailure() << box;
    }

    ElementId ground = addLevel(project, "Ground", 0);
    // Members drawn at z = 12 thus lie on this level.
    ElementId roof = addLevel(project, "Roof", 12);
    ElementId beamType = addRectangularType(project, MemberKind::Framing, 1, 1);
    ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
};

}  // namespace trabeon
