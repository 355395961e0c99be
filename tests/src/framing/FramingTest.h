// A project with a level at height 0 and a 1 x 1 steel section, and short ways to read the ends of its beams.
#pragma once

#include <algorithm>

#include "app/BeamEnds.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamilyInstance.h"
#include "framing/StructFramUserData.h"
#include "framing/joins/JoinStatusUtil.h"
#include "framing/miters/BeamMiterGStep.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "support/ModelTest.h"

namespace trabeon {

// Gives the framing tests a project with one level and one steel type, along with helpers that
// look at a beam end from three sides: its status flags, its miter step and the corners of its
// solid. Tests combine these because a flag or step can be present while the solid is uncut. The
// printer lets a failed comparison of two end statuses show the four flags by name.
inline void PrintTo(const BeamEndStatus& status, std::ostream* out) {
    *out << "extended " << status.extended << ", symbolic " << status.symbolicExtended << ", miter " << status.miter
         << ", locked " << status.miterLocked;
}

class FramingTest : public ModelTest {
protected:
    static constexpr double kExact = 1e-7;
    static constexpr BeamEndStatus kRetractedEnd{};

    const FamilyInstance& instance(ElementId id) const { return project.get<FamilyInstance>(id); }
    // Dereferences the user data unchecked, so the id must belong to a member that carries framing
    // data.
    const StructFramUserData& data(ElementId id) const { return *instance(id).getUserData<StructFramUserData>(); }
    BeamEndStatus status(ElementId id, int end) const {
        return JoinStatusUtil::getBeamExtensionStatus(instance(id), end);
    }
    // Null means the end has no miter, which is how tests use the result.
    const BeamMiterGStep* miter(ElementId id, int end) const {
        return BeamMiterGStep::getBeamMiterGStep(instance(id), end);
    }
    double volume(ElementId id) const { return volumeOf(project, id); }
    ElementId beam(const XYZ& start, const XYZ& end) { return placeBeam(project, steel, start, end); }

    /// Whether the two ends are flagged as mitered, and their steps name each other.
    bool areMitered(const EndInfo& a, const EndInfo& b) const {
        // The step is tested before it is dereferenced, so an end without a miter gives false.
        const auto names = [&](const EndInfo& own, const EndInfo& other) {
            return status(own.id, own.end).miter && miter(own.id, own.end) &&
                   miter(own.id, own.end)->getOtherInfoAtMiter() == other;
        };
        return names(a, b) && names(b, a);
    }

    /// Whether the member's solid has a corner at the point.
    bool hasCorner(ElementId id, const XYZ& point, DetailLevel level = DetailLevel::Fine) const {
        return std::ranges::any_of(
            parseForGeometry(*instance(id).getGRep(), GFilterTestData::model(level)), [&](const auto& placed) {
                // The copy is in the placed position, so points are compared in project
                // coordinates. It must stay owned while its edges are visited.
                const Owner<Geometry> solid = placed.copyInPlace();
                // Corners are found as ends of edges; a point in the middle of an edge or face
                // doesn't count.
                return std::ranges::any_of(solid->getEdges(), [&](const Edge* edge) {
                    const auto [start, end] = edge->convertToCrv()->getEnds();
                    return vecAlmostEqual(start, point, 1e-6) || vecAlmostEqual(end, point, 1e-6);
                });
            });
    }

    ElementId ground = addLevel(project, "Ground", 0);
    // Derived fixtures place beams of this type in their field initializers, which works because
    // base members are built first.
    ElementId steel = addRectangularType(project, MemberKind::Framing, 1, 1);
};

}  // namespace trabeon
