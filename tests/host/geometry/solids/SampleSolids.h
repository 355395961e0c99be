// Profiles and solids whose measures are known, and the checks that every solid must pass.
#pragma once

#include <gtest/gtest.h>

#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Sweeps.h"

namespace brelm::samples {

template <class... Loops>
OwnerArr<CurveLoop> profile(const Loops&... loops) {
    OwnerArr<CurveLoop> all;
    (all.push_back(loops.copy()), ...);
    return all;
}

inline CurveLoop rectangle(double x0, double y0, double x1, double y1) {
    return CurveLoop::polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

/// 2 wide and 4 deep about the origin, with web and flanges 0.5 thick: an area of 3.5.
inline CurveLoop iShape() {
    return CurveLoop::polygon({{-1, -2},
                               {1, -2},
                               {1, -1.5},
                               {0.25, -1.5},
                               {0.25, 1.5},
                               {1, 1.5},
                               {1, 2},
                               {-1, 2},
                               {-1, 1.5},
                               {-0.25, 1.5},
                               {-0.25, -1.5},
                               {-1, -1.5}});
}

/// Legs of 3 by 1 with a root fillet of radius 1: an area of 6 - π/4.
inline CurveLoop filletedAngle() {
    CurveLoop loop;
    const Arr<XYZ> corners{{1, 2}, {1, 3}, {0, 3}, {0, 0}, {3, 0}, {3, 1}, {2, 1}};
    for (size_t i = 1; i < corners.size(); ++i) {
        loop.append(GLine(corners[i - 1], corners[i]));
    }
    loop.append(GArc({2, 2}, 1, 0, kHalfPi, -kYAxis, -kXAxis));
    return loop;
}

// All stand on z = 0 and are 10 high.
inline Owner<Geometry> block() {
    return createBox({{-1, -2, 0}, {1, 2, 10}});
}
inline Owner<Geometry> iColumn() {
    return createExtrusion(iShape(), {0, 0, 10});
}
inline Owner<Geometry> tube() {
    return createExtrusion(profile(rectangle(-2, -2, 2, 2), rectangle(-1, -1, 1, 1)), {0, 0, 10});
}
inline Owner<Geometry> pipe() {
    return createExtrusion(profile(CurveLoop::circle(kOrigin, 1), CurveLoop::circle(kOrigin, 2)), {0, 0, 10});
}
inline Owner<Geometry> angleBar() {
    return createExtrusion(filletedAngle(), {0, 0, 10});
}

/// The profile, upright and centred at (radius, 0, 0), carried counter-clockwise round the z axis.
inline Owner<Geometry> curvedBeam(CurveLoop section, double radius, double angle) {
    section.transformLoop(Trf::frame({radius, 0, 0}, kXAxis, kZAxis, -kYAxis));
    return createSweep(profile(section), GArc(kOrigin, radius, 0, angle));
}

/// Closed, with closed loops whose edges lie on their faces and within their envelopes, and one history to a tag.
inline void expectSound(const Geometry& solid) {
    EXPECT_TRUE(solid.isSolid());
    Map<int, FaceHist> histories;
    for (const Face* face : solid.getFaces()) {
        EXPECT_TRUE(face->getTag() != kNoTag);
        EXPECT_EQ(histories.try_emplace(face->getTag(), face->getHistory()).first->second, face->getHistory());
        EXPECT_GT(face->area(), 0) << "face " << face->getTag();
        for (const EdgeLoop& loop : face->getLoops()) {
            for (int i = 0; i < loop.size(); ++i) {
                EXPECT_LT(vecDist(loop[i].end(), loop[(i + 1) % loop.size()].start()), 1e-7);
                EXPECT_EQ(loop[i].edge().getFace(loop[i].side()), face);
                const SurfaceProjection foot = face->projectPntToSurf(loop[i].edge().evalxyz(0.4));
                EXPECT_LT(foot.distance, 1e-7) << "face " << face->getTag();
                EXPECT_TRUE(face->getEnvelope().pntInside(foot.uv, 1e-7));
            }
        }
    }
}

}  // namespace brelm::samples
