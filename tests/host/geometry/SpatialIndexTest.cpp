#include "geometry/SpatialIndex.h"

#include <gtest/gtest.h>

#include <random>

namespace brelm {
namespace {

TEST(SpatialIndex, AnswersAsAScanOfAllBoxesWouldThroughMovesAndErasures) {
    std::mt19937 random(7);
    const auto upTo = [&](unsigned limit) { return static_cast<double>(random() % limit); };
    const auto anyBox = [&] {
        const XYZ corner{upTo(400) - 200, upTo(400) - 200, upTo(60)};
        const unsigned reach = random() % 20 == 0 ? 5'000'000 : 30;
        return Outline{corner, corner + XYZ{upTo(reach), upTo(reach), upTo(3)}};
    };
    SpatialIndex index;
    Map<ElementId, Outline> boxes;
    for (int step = 0; step < 4000; ++step) {
        const ElementId id(random() % 500);
        if (step % 4 == 3) {
            index.set(id, {});
            boxes.erase(id);
        } else {
            index.set(id, boxes[id] = anyBox());
        }
        const Outline probe = anyBox();
        Arr<ElementId> expected;
        for (const auto& [known, box] : boxes) {
            if (box.intersects(probe, 2)) {
                expected.push_back(known);
            }
        }
        ASSERT_EQ(index.query(probe, 2), expected) << "step " << step;
    }
    EXPECT_EQ(index.size(), boxes.size());
}

TEST(SpatialIndex, ASearchStaysLocalAfterSortedInsertionAndAmongHugeBoxes) {
    SpatialIndex index;
    int next = 0;
    for (double z = 0; z < 240; z += 12) {
        index.set(ElementId(next++), {{-kHuge, -kHuge, z}, {kHuge, kHuge, z}});
        for (double y = 0; y < 1000; y += 20) {
            for (double x = 0; x < 1000; x += 20) {
                index.set(ElementId(next++), {{x, y, z}, {x + 20, y, z}});
            }
        }
    }
    for (const XYZ& joint : {XYZ{500, 500, 120}, XYZ{20, 980, 0}, XYZ{760, 260, 228}}) {
        EXPECT_EQ(index.query(Outline::at(joint)).size(), 3u);
        EXPECT_LT(index.countVisits(Outline::at(joint)), 300u);
    }
}

}  // namespace
}  // namespace brelm
