#include <gtest/gtest.h>

#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "geometry/solids/Sweeps.h"
#include "graphics/GFilter.h"
#include "graphics/GInstance.h"
#include "graphics/GRep.h"
#include "grids/attachment/GeometryFinder.h"

namespace trabeon {
namespace {

// A connection plate drawn in place, a bolt inside a shared symbol, a stick line, and a block that shows only at
// coarse detail.
TEST(GeometryFinder, CollectsEverySolidThatTheViewShows) {
    GRep element(ElementId(10));
    const Geometry* plate = element.attachSubNode(createBox({{0, 0, 0}, {1, 1, 0.1}}));
    auto symbol = std::make_shared<GRep>(ElementId(20));
    const Geometry* bolt = symbol->attachSubNode(createBox({{0, 0, 0}, {0.1, 0.1, 1}}));
    element.add<GInstance>(symbol, Trf::translation({5, 0, 0}));
    element.add<GLine>(kOrigin, XYZ{10, 0, 0});
    const Geometry* coarseBlock =
        element.add<GFilter>(DetailLevel::Coarse).attachSubNode(createBox({{0, 0, 0}, {2, 2, 2}}));

    Arr<const GNode*> fine;
    GeometryFinder(&fine, GFilterTestData::model(DetailLevel::Fine)).dispatch(element);
    EXPECT_EQ(fine, (Arr<const GNode*>{plate, bolt}));

    // Without filter data every filter lets it through; what it finds comes after what the array held.
    Arr<const GNode*> all{coarseBlock};
    GeometryFinder(&all).dispatch(element);
    EXPECT_EQ(all, (Arr<const GNode*>{coarseBlock, plate, bolt, coarseBlock}));
}

}  // namespace
}  // namespace trabeon
