/*
 * Checks the support records and the container that keeps them, without a project or model. The
 * tests build records by hand, pass them through dumping, copying, sorting, merging, removal and
 * upgrading, and compare the outcome as short text. That text gives supporter, priority and, for
 * points, x, so one string shows both content and order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "analytical/supports/AnalyticalSupportData.h"
#include "foundation/Diagnostics.h"
#include "foundation/persistence/StoredValue.h"
#include "geometry/curves/GLine.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon {
namespace {

using enum AnalyticalSupportPriority_e;

// The default x lets a test write {2, P1} where the position does not matter.
struct PointRow {
    int supporter;
    AnalyticalSupportPriority_e priority;
    double x = 0;
};

// Rows stand in for the records because an initializer list holds const elements, from which a
// unique_ptr cannot be moved.
SupportInfos pointRecords(const Arr<PointRow>& rows) {
    SupportInfos infos;
    for (const auto& [supporter, priority, x] : rows) {
        infos.push_back(std::make_unique<AnalyticalSupportPoint>(XYZ{x, 0, 0}, priority, ElementId{supporter}));
    }
    return infos;
}

AString dumpOf(const AnalyticalSupportInfo& info, int level) {
    ADumpContext dc;
    info.dumpSupportInfo(dc, level);
    return dc.text();
}

/// "5:P1@2" for a point at x = 2, and "5:P1" for any other record.
AString describe(const auto& infos) {
    // Entries may be raw or owning pointers, as std::to_address accepts both, but none may be
    // null, since each is dereferenced.
    AString text;
    for (const auto& info : infos) {
        text +=
            formatString(text.empty() ? "%d:P%d" : " %d:P%d", info->getSupportingElement(), info->getSupportPriority());
        if (const auto* point = dynamic_cast<const AnalyticalSupportPoint*>(std::to_address(info))) {
            text += formatString("@%g", point->getSupportPoint().x);
        }
    }
    return text;
}

TEST(SupportRecord, DumpsItsGeometryOnlyAboveLevelZero) {
    const AnalyticalSupportPoint point({1, 2.5, -3}, P2, ElementId{42});
    EXPECT_EQ(dumpOf(point, 0), ":(42:P2):");
    EXPECT_EQ(dumpOf(point, 1), ":42:P2:\n  Point = (1.000, 2.500, -3.000)\n");
    const GLine line(kOrigin, {5, 0, 0});
    EXPECT_EQ(dumpOf(AnalyticalSupportCurve(&line, P1, ElementId{7}), 1),
              ":7:P1:\n  GLine from (0.000, 0.000, 0.000) to (5.000, 0.000, 0.000)\n");
    EXPECT_EQ(dumpOf(AnalyticalSupportInfo(), 0), ":(-1:UNKNOWN PRIORITY):");
    EXPECT_EQ(dumpOf(AnalyticalSupportCurve(nullptr, P1, ElementId{7}), 1),
              ":7:P1:CURVE Support -- BUT No Curve set! (may be OK)\n");
    EXPECT_EQ(dumpOf(AnalyticalSupportSurface(nullptr, P4, ElementId{7}), 1),
              ":7:P4:SURFACE support -- BUT No Surface Set! (may be OK)\n");
}

TEST(SupportRecord, ACopyOwnsItsGeometry) {
    const GLine line(kOrigin, {5, 0, 0}, 12);
    const Plane plane(kXAxis, {3, 0, 0});
    // The record copied from is a temporary that is gone after this statement, so the checks below
    // read only what the copy holds.
    const auto curve = AnalyticalSupportCurve(&line, P3, ElementId{7}).copy();
    const auto surface = AnalyticalSupportSurface(&plane, P1, ElementId{8}).copy();
    EXPECT_EQ(curve->getSupportType(), AnalyticalSupportType_e::Curve);
    EXPECT_EQ(dynamic_cast<const AnalyticalSupportCurve&>(*curve).getCurve()->getTag(), 12);
    // The plane faces along x through x = 3, which puts the origin at 0 - 3 = -3.
    EXPECT_EQ(dynamic_cast<const AnalyticalSupportSurface&>(*surface).getSurface()->signedDistance(kOrigin), -3);
    EXPECT_EQ(dumpOf(*surface, 0), ":(8:P1):");
    // A plain record without a geometry subclass yields no copy.
    EXPECT_FALSE(AnalyticalSupportInfo(P1, ElementId{7}).copy());
}

TEST(SupportRecord, SortingTakesOutThoseWithAPriority) {
    SupportInfos infos = pointRecords({{1, P3}, {2, P1}, {3, NotSet}, {4, P3}, {5, P2}});
    // Equal priorities keep their input order: supporter 1 stays ahead of 4.
    EXPECT_EQ(describe(AnalyticalUtil::analyticalSortSupports(infos)), "2:P1@0 5:P2@0 1:P3@0 4:P3@0");
    // The four records with a priority are moved out and leave null slots; the NotSet one stays at
    // index 2.
    EXPECT_EQ(std::count(infos.begin(), infos.end(), nullptr), 4);
    EXPECT_TRUE(infos[2]);
}

TEST(SupportData, TakingTheRulesRecordsOverKeepsWhatCopiesWould) {
    const GLine line(kOrigin, {5, 0, 0}, 12);
    SupportInfos infos = pointRecords({{1, P3, 2}, {2, P1}});
    // Of these five entries, the null one and the plain record of supporter 3 are dropped on both
    // routes, which leaves three.
    infos.insert(infos.begin() + 1, nullptr);
    infos.push_back(std::make_unique<AnalyticalSupportInfo>(P2, ElementId{3}));
    infos.push_back(std::make_unique<AnalyticalSupportCurve>(&line, P4, ElementId{4}));
    AnalyticalSupportData copied;
    copied.setSupportInfos(infos);
    AnalyticalSupportData taken;
    // This has to follow the copying call, because it gives the records away.
    taken.setSupportInfos(std::move(infos));
    EXPECT_EQ(describe(copied.getSupportInfos()), "1:P3@2 2:P1@0 4:P4");
    EXPECT_EQ(describe(taken.getSupportInfos()), describe(copied.getSupportInfos()));
    const auto* curve = dynamic_cast<const AnalyticalSupportCurve*>(taken.getSupportInfos()[2]);
    ASSERT_TRUE(curve && curve->getCurve());
    EXPECT_EQ(curve->getCurve()->getTag(), 12);
}

TEST(SupportData, MergingReplacesAllRecordsOfASupporter) {
    AnalyticalSupportData data;
    // Two records of supporter 1 in one batch both stay; the NotSet record of 4 is left out.
    data.mergeSupportInfos(pointRecords({{1, P3, 0}, {2, P1}, {1, P3, 20}, {3, P3}, {4, NotSet}}));
    EXPECT_EQ(describe(data.getSupportInfos()), "2:P1@0 1:P3@0 1:P3@20 3:P3@0");

    // The points of supporter 1 at 0 and 20 give way to those at 5, 6 and 7, while 2 and 3 are
    // untouched.
    data.mergeSupportInfos(pointRecords({{5, P3}, {1, P3, 5}, {1, P3, 6}, {1, P2, 7}}));
    EXPECT_EQ(describe(data.getSupportInfos()), "2:P1@0 1:P2@7 1:P3@5 1:P3@6 3:P3@0 5:P3@0");

    SupportInfos curve;
    curve.push_back(nullptr);
    curve.push_back(std::make_unique<AnalyticalSupportCurve>(nullptr, P1, ElementId{1}));
    const AnalyticalSupportData before = data;
    data.mergeSupportInfos(curve);
    // Supporter id alone does not settle ties: the P1 curve of 1 comes after the P1 point of 2.
    EXPECT_EQ(describe(data.getSupportInfos()), "2:P1@0 1:P1 3:P3@0 5:P3@0");
    // The copy taken before the merge still has its six records, so the two objects share no list.
    EXPECT_EQ(before.getSupportInfos().size(), 6u);

    data = before;
    EXPECT_TRUE(data.removeSupportInfos({ElementId{1}, ElementId{5}}));
    EXPECT_FALSE(data.removeSupportInfos({ElementId{1}}));
    EXPECT_EQ(data.getSupportingElements(), (IdSet{ElementId{2}, ElementId{3}}));
}

TEST(SupportData, OldRecordsSurviveCopyingAndBecomePointsAndCurves) {
    const GLine line(kOrigin, {5, 0, 0});
    StoredValue stored = AnalyticalSupportData();
    for (const int kind : {1, 2, 0}) {
        // Kind 1 gives supporter 8 with P2, kind 2 gives 9 with P1, and kind 0 gives 7 with P3.
        // All three carry both a point and a curve, so the kind decides which is used.
        StoredValue record =
            AnalyticalSupportInfo(static_cast<AnalyticalSupportPriority_e>(3 - kind), ElementId{7 + kind});
        record.object().set("m_supportType", kind).set("m_supportPoint", XYZ{4, 0, 0}).set("m_pSupportCurve", line);
        stored["m_oInfoArray"].items().push_back(record);
    }
    const auto loaded = stored.as<AnalyticalSupportData>();

    AnalyticalSupportData data = loaded;
    // No record shows a position yet, as they are still plain ones. Unlike the plain record passed
    // to setSupportInfos above, these are kept by a copy.
    ASSERT_EQ(describe(data.getSupportInfos()), "8:P2 9:P1 7:P3");
    data.upgradeSupportDataForSubclass();
    // Kind 1 has become a curve and kind 0 a point at x = 4, while the record of kind 2 is gone.
    ASSERT_EQ(describe(data.getSupportInfos()), "8:P2 7:P3@4");
    EXPECT_EQ(dynamic_cast<const AnalyticalSupportCurve&>(*data.getSupportInfos()[0]).getCurve()->length(), 5);
}

}  // namespace
}  // namespace trabeon
