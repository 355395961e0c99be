#include "geometry/SpatialIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace brelm {
namespace {

// Boxes of every size class, from points to boxes that reach across everything, in a field a few hundred feet wide.
struct RandomBoxes {
    std::mt19937 random;
    unsigned hugeInEvery;

    double upTo(unsigned limit) { return static_cast<double>(random() % limit); }
    Outline operator()() {
        const XYZ corner{upTo(400) - 200, upTo(400) - 200, upTo(60)};
        const unsigned reach = random() % hugeInEvery == 0 ? 5'000'000 : std::array{1u, 30u, 300u}[random() % 3];
        return Outline{corner, corner + XYZ{upTo(reach), upTo(reach), upTo(3)}};
    }
};

Arr<ElementId> scan(const Map<ElementId, Outline>& boxes, const Outline& probe, double tolerance) {
    Arr<ElementId> found;
    for (const auto& [id, box] : boxes) {
        if (box.intersects(probe, tolerance)) {
            found.push_back(id);
        }
    }
    return found;
}

// Each change goes to an index that keeps where it filed each id, and to one that is told what it filed before, as an
// owner that keeps that tells it: both answer as a scan would.
TEST(SpatialIndex, AnswersAsAScanOfAllBoxesWouldThroughMovesAndErasures) {
    struct Case {
        unsigned seed;
        unsigned ids;
        int steps;
        unsigned hugeInEvery;
        double tolerance;
    };
    for (const Case& run : {Case{7, 500, 4000, 20, 2}, Case{11, 4000, 12000, 50, kEpsilon}, Case{3, 60, 3000, 4, 0},
                            Case{5, 2500, 6000, 1000, 25}}) {
        SCOPED_TRACE(testing::Message() << "seed " << run.seed);
        RandomBoxes anyBox{std::mt19937(run.seed), run.hugeInEvery};
        SpatialIndex index;
        SpatialIndex told;
        Map<ElementId, SpatialIndex::Filing> filings;
        Map<ElementId, Outline> boxes;
        const auto set = [&](ElementId id, const Outline& box) {
            index.set(id, box);
            const SpatialIndex::Filing filing = told.set(id, filings[id], box);
            filings[id] = filing;
            if (box.isEmpty()) {
                boxes.erase(id);
            } else {
                boxes[id] = box;
            }
        };
        for (int step = 0; step < run.steps; ++step) {
            const ElementId id(anyBox.random() % run.ids);
            if (step % 4 == 3) {
                set(id, {});
            } else if (step % 4 == 2 && boxes.contains(id)) {
                // A move by less than a cell keeps the id's place in the order; one by more takes it elsewhere.
                const XYZ by{anyBox.upTo(2) == 0 ? 0.25 : 90.0, 0, 0.5};
                set(id, Outline{boxes[id].min + by, boxes[id].max + by});
            } else {
                set(id, anyBox());
            }
            const Outline probe = anyBox();
            ASSERT_EQ(index.query(probe, run.tolerance), scan(boxes, probe, run.tolerance)) << "step " << step;
            ASSERT_EQ(told.query(probe, run.tolerance), scan(boxes, probe, run.tolerance)) << "step " << step;
            if (step % 97 == 0) {
                Outline all;
                for (const auto& [known, box] : boxes) {
                    all.add(box);
                    ASSERT_EQ(index.getBox(known), box);
                }
                ASSERT_EQ(index.getOutline(), all) << "step " << step;
                ASSERT_EQ(told.getOutline(), all) << "step " << step;
            }
        }
        EXPECT_EQ(index.size(), boxes.size());
        EXPECT_EQ(told.size(), boxes.size());
        for (const auto& [id, box] : boxes) {
            index.erase(id);
            told.set(id, filings.at(id), {});
        }
        for (const SpatialIndex* emptied : {&index, &told}) {
            EXPECT_EQ(emptied->size(), 0u);
            EXPECT_TRUE(emptied->getOutline().isEmpty());
            EXPECT_TRUE(emptied->query(Outline{{-kHuge, -kHuge, -kHuge}, {kHuge, kHuge, kHuge}}).empty());
        }
    }
}

// An element may answer an empty box with corners the wrong way round, or with a coordinate that is not a number: like
// the empty box that a new outline is, it files nothing, in an index that keeps the places or one told the filing.
TEST(SpatialIndex, AnyEmptyBoxFilesNothing) {
    const ElementId id{1};
    const Outline box{{0, 0, 0}, {1, 1, 1}};
    const Outline everywhere{{-kHuge, -kHuge, -kHuge}, {kHuge, kHuge, kHuge}};
    for (const Outline& empty : {Outline{{1, 0, 0}, {0, 1, 1}}, Outline{{0, 0, std::nan("")}, {1, 1, 1}}}) {
        SCOPED_TRACE(testing::Message() << empty);
        SpatialIndex kept;
        SpatialIndex told;
        SpatialIndex::Filing filing;
        const auto set = [&](const Outline& to) {
            kept.set(id, to);
            filing = told.set(id, filing, to);
        };
        for (const Outline& to : {empty, empty, box, empty, empty}) {
            set(to);
            for (const SpatialIndex* index : {&kept, &told}) {
                EXPECT_EQ(index->size(), to.isEmpty() ? 0u : 1u);
                EXPECT_EQ(index->query(everywhere), to.isEmpty() ? Arr<ElementId>{} : Arr<ElementId>{id});
            }
            EXPECT_EQ(filing.box, to.isEmpty() ? Outline{} : to);
        }
    }
}

TEST(SpatialIndex, ASearchCostsTheSameWhateverOrderTheBoxesCameIn) {
    RandomBoxes anyBox{std::mt19937(19), 30};
    Arr<std::pair<ElementId, Outline>> boxes;
    for (int id = 0; id < 3000; ++id) {
        boxes.emplace_back(ElementId(id), anyBox());
    }
    SpatialIndex inOrder;
    for (const auto& [id, box] : boxes) {
        inOrder.set(id, box);
    }
    // Another history: shuffled, with boxes that are later erased and boxes that go elsewhere and come back, as an
    // edit and its undo would leave them.
    SpatialIndex edited;
    std::ranges::shuffle(boxes, anyBox.random);
    for (const auto& [id, box] : boxes) {
        edited.set(ElementId(id.value() + 5000), anyBox());
        edited.set(id, anyBox());
    }
    for (const auto& [id, box] : boxes) {
        edited.set(id, box);
        edited.erase(ElementId(id.value() + 5000));
    }
    ASSERT_EQ(edited.size(), inOrder.size());
    EXPECT_EQ(edited.getOutline(), inOrder.getOutline());
    for (int probe = 0; probe < 200; ++probe) {
        const Outline box = anyBox();
        EXPECT_EQ(edited.query(box), inOrder.query(box));
        EXPECT_EQ(edited.countVisits(box), inOrder.countVisits(box));
    }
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

// A frame of bays 20 feet wide and storeys 12 feet high: a column on every crossing, a beam on every bay edge.
SpatialIndex frameOf(int bays, int storeys) {
    SpatialIndex index;
    int next = 0;
    for (int storey = 0; storey < storeys; ++storey) {
        const double z = 12.0 * storey;
        for (int i = 0; i <= bays; ++i) {
            for (int j = 0; j <= bays; ++j) {
                const double x = 20.0 * i;
                const double y = 20.0 * j;
                index.set(ElementId(next++), {{x - 0.5, y - 0.5, z}, {x + 0.5, y + 0.5, z + 12}});
                if (i < bays) {
                    index.set(ElementId(next++), {{x, y - 0.3, z + 11}, {x + 20, y + 0.3, z + 12}});
                }
                if (j < bays) {
                    index.set(ElementId(next++), {{x - 0.3, y, z + 11}, {x + 0.3, y + 20, z + 12}});
                }
            }
        }
    }
    return index;
}

TEST(SpatialIndex, ASearchInAHundredTimesLargerFrameLooksAtFewMoreBoxes) {
    const SpatialIndex small = frameOf(6, 8);
    const SpatialIndex large = frameOf(28, 41);
    ASSERT_EQ(small.size(), 1064u);
    ASSERT_EQ(large.size(), 101065u);
    // The head of a column in the middle of the small frame, and the same spot of the large one: the column, the one
    // above it and the four beams that meet there.
    for (const XYZ& joint : {XYZ{60, 60, 48}, XYZ{40, 80, 84}, XYZ{100, 20, 36}}) {
        const Outline probe = Outline::at(joint).withMargin(0.1);
        ASSERT_EQ(small.query(probe).size(), 6u);
        ASSERT_EQ(large.query(probe).size(), 6u);
        EXPECT_LT(large.countVisits(probe), 2 * small.countVisits(probe)) << joint;
        EXPECT_LT(large.countVisits(probe), 300u) << joint;
    }
}

}  // namespace
}  // namespace brelm
