// The bases that other modules derive from, used as such a module would.
#include "app/Annotations.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Views.h"
#include "building/floors/Floor.h"
#include "database/Setter.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/moving/Moving.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "host/building/BuildingTest.h"
#include "shared/DrivenInstance.h"
#include "span_symbols/SpanSymbolBase.h"

namespace trabeon {
namespace {

/// Tells how deep a floor is across Y, and how many edges it has. Its head keeps its place relative to the floor.
class FloorDepthMark : public SpanSymbolBase {
public:
    static const PersistentClass<FloorDepthMark, SpanSymbolBase> kClass;

    FloorDepthMark() = default;
    FloorDepthMark(ADocument& doc, ElementId viewId, ElementId floorId, const XYZ& head, ElementId typeId,
                   ElementId depthParam, ElementId edgesParam)
        : SpanSymbolBase(doc, viewId, floorId, head, typeId), m_depthParam(depthParam), m_edgesParam(edgesParam) {}

    // The ids listed here and in the next method are the parameters that the base keeps on the
    // mark and hands on to its hidden instance, whole numbers and reals apart.
    void listIntegerInstParams(Arr<ElementId>& ids) const override { ids.push_back(m_edgesParam); }
    void listDoubleInstParams(Arr<ElementId>& ids) const override { ids.push_back(m_depthParam); }
    // Both defaults equal those of the family in markFamily, 0 edges and a depth of 1, and stand
    // until a fit writes measured values.
    int getDefaultIntegerInstParamValue(ElementId) const override { return 0; }
    double getDefaultDoubleInstParamValue(ElementId) const override { return 1; }

    // Works in two ways. With a parents array it reports the floor it depends on and changes
    // nothing. Without one it measures the floor, stores depth and edge count, and moves the head.
    // The unchanged flag is cleared on a change but not set otherwise, so the caller must pass it
    // in as true.
    Err fitInHostOrGetParents(bool* unchanged, Arr<Atom>* parents) override {
        // Null when the host is not a local element or not a floor. Reporting parents then still
        // succeeds with nothing added, while a fit fails.
        const auto* floor = dynamic_cast<const Floor*>(getFirstTaggedElementIfLocal());
        if (parents) {
            if (floor) {
                parents->push_back(Atom::element(floor->getId()));
            }
            return Err::Ok;
        }
        OwnerArr<CurveLoop> loops;
        if (!floor || failed(floor->getAnalyticalBoundary(false, floor->getPlane(FloorSide::Top), loops))) {
            return Err::Failed;
        }
        // One box and one count cover all loops. The depth is the box's length along Y: the
        // triangle (0, 0), (20, 0), (0, 15) used below gives a depth of 15 and 3 edges.
        Outline box;
        int edges = 0;
        for (const Owner<CurveLoop>& loop : loops) {
            box.add(loop->getOutline());
            edges += loop->numCurves();
        }
        // The values are compared exactly and written just when one differs, so a repeated fit of
        // the same floor reports no change.
        bool changes = getDoubleParam(m_depthParam) != box.span(1).length() || getIntParam(m_edgesParam) != edges;
        if (changes) {
            setParameterValue(m_depthParam, box.span(1).length());
            setParameterValue(m_edgesParam, edges);
        }
        // The host leaves the tag where it is when the floor moves: following it is the fit's work.
        const XYZ head = getHeadPos();
        // Has to run whether or not the parameters changed, since a floor that is merely moved
        // keeps its depth and edges. The old head is read before it, as the comparison needs both.
        computePos();
        changes = changes || head != getHeadPos();
        if (unchanged && changes) {
            *unchanged = false;
        }
        return Err::Ok;
    }
    // Adds nothing, because the reference line below is built from the head alone and reads no
    // other element.
    void addRegenParents(Arr<Atom>&, const DBView*) const override {}
    // There is a span line and no cross line, so a caller must expect null. The kind of line is
    // also passed on as the tag of the curve, by which a pick can tell it.
    Owner<GLine> getReferenceLine(int which, const DBView*) const override {
        return which == kSpanLine ? std::make_unique<GLine>(getHeadPos(), getHeadPos() + kXAxis, which) : nullptr;
    }
    ElementId getCategoryId() const override { return CategoryId::spanDirectionSymbols; }
    double getRotationAngle(const DBView&) const override { return 0; }

private:
    // These hold the ids of the family's parameters; the measured values are parameter values on
    // the mark itself.
    ElementId m_depthParam;
    ElementId m_edgesParam;
};

// A member left off this list would not be stored with the element, and a mark without its
// parameter ids has nowhere to write its fit.
const PersistentClass<FloorDepthMark, SpanSymbolBase> FloorDepthMark::kClass{
    "FloorDepthMark",
    {
        field("m_depthParam", &FloorDepthMark::m_depthParam),
        field("m_edgesParam", &FloorDepthMark::m_edgesParam),
    }};

/// A hidden instance that takes the type and the size of the instance that owns it.
class FollowOwner : public SymbolHandlerFamInstUserData {
public:
    static const PersistentClass<FollowOwner, SymbolHandlerFamInstUserData> kClass;

    FollowOwner() = default;
    explicit FollowOwner(ElementId paramId) : SymbolHandlerFamInstUserData(paramId) {}

    void getFamInstChangeSymbolRegenStepParents(const FamilyInstance& instance, Arr<Atom>& parents) const override {
        // Depends on the owner's type and not on the whole owner, so a change of that type is what
        // makes the instance ask getTargetSymbolId again.
        parents.emplace_back(AtomKind::instanceType, instance.getOwnerElemId());
    }
    void getFamInstParamRegenStepParents(const FamilyInstance& instance, ElementId paramId,
                                         Arr<Atom>& parents) const override {
        // Waits for the same parameter on the owner, so the value read in getNewParamValue is
        // already up to date. The base then adds its own parents, which are needed as well.
        parents.push_back(Atom::parameter(instance.getOwnerElemId(), paramId));
        SymbolHandlerFamInstUserData::getFamInstParamRegenStepParents(instance, paramId, parents);
    }
    // The output is overwritten even when the owner has no such value, so a caller must go by the
    // returned error and not by the value.
    Err getNewParamValue(const Element& owner, ElementId paramId, ParameterValue& value) const override {
        value = owner.getParameterValue(paramId);
        return value.hasValue() ? Err::Ok : Err::Failed;
    }
    ElementId getTargetSymbolId(const Element& owner) const override { return owner.getTypeId(); }
};

const PersistentClass<FollowOwner, SymbolHandlerFamInstUserData> FollowOwner::kClass{"FollowOwner"};

class ExportedBases : public BuildingTest {
protected:
    ElementId depthParam() const { return familyParameter(project, markType, "Depth"); }
    ElementId edgesParam() const { return familyParameter(project, markType, "Edges"); }

    ElementId placeMark() {
        return project.edit("Mark", [&] {
            auto& added = doc().addElement(std::make_unique<FloorDepthMark>(doc(), plan, floor, XYZ{5, 4, 0}, markType,
                                                                            depthParam(), edgesParam()));
            // Runs after addElement, when the mark is in the document and has its id, and inside
            // the same edit, so that one undo takes back all of the placing.
            added.finishNonDefaultConstructor(doc());
            return added.getId();
        });
    }

    static FamilyDefinition markFamily() {
        FamilyDefinition family{"Depth Mark", CategoryId::spanDirectionSymbols};
        family.parameters = {{"Depth", 1.0, true}, {"Edges", 0, true}};
        // The length of the stroke depends on Depth, so marks of different depth cannot share one
        // drawn symbol.
        family.geometry.curves = {{.start = {}, .end = {0, Formula::parameter("Depth") / 100}}};
        return family;
    }

    // Members are initialised in this order, after the base that provides the ground level. The
    // parameter lookups above go through markType, so no initialiser placed before it may call
    // them.
    const ElementId plan = addPlan(project, ground);
    const ElementId floor = rectangularFloor();
    const ElementId markType = addType(project, markFamily());
};

TEST_F(ExportedBases, ASpanSymbolCarriesItsFitToItsHiddenInstanceInTheSameCommit) {
    const ElementId mark = placeMark();
    const ElementId depth = depthParam();
    const ElementId edges = edgesParam();
    // Asks the mark each time, so that each check sees the hidden instance the mark has after the
    // latest edit.
    const auto hidden = [&] { return project.get<SpanSymbolBase>(mark).getDummyInstanceId(); };
    // The floor is 20 by 10, so it is 10 deep across Y and has 4 edges.
    EXPECT_EQ(project.parameter(mark, depth), ParameterValue(10.0));
    EXPECT_EQ(project.parameter(hidden(), depth), ParameterValue(10.0));
    EXPECT_EQ(project.parameter(hidden(), edges), ParameterValue(4));

    reshapeFloor(project, floor, {CurveLoop::polygon({{0, 0, 0}, {20, 0, 0}, {0, 15, 0}})});
    EXPECT_EQ(project.parameter(hidden(), depth), ParameterValue(15.0));
    EXPECT_EQ(project.parameter(hidden(), edges), ParameterValue(3));
    const FamilyInstance& instance = project.get<FamilyInstance>(hidden());
    // Depth now differs from the default of the type, so the instance uses a symbol computed for
    // its own values, and the mark must report that same one.
    EXPECT_NE(instance.getComputedSymbol().getId(), markType);
    EXPECT_EQ(project.get<SpanSymbolBase>(mark).getActualSymbolId(), instance.getComputedSymbol().getId());

    // A single undo restores the hidden instance too, which shows that the fit and its handing
    // over belong to the commit of the reshaping.
    project.undo();
    EXPECT_EQ(project.parameter(hidden(), depth), ParameterValue(10.0));
    // Kept before the removal, since afterwards there is no mark left to ask.
    const ElementId instanceId = hidden();
    EXPECT_TRUE(project.remove(mark).contains(instanceId));
}

TEST_F(ExportedBases, ASpanSymbolMovesOnItsOwnAndTakesAnotherTypeWithItsHiddenInstance) {
    const ElementId mark = placeMark();
    project.move(mark, {2, 1, 0});
    EXPECT_TRUE(vecAlmostEqual(project.get<SpanSymbolBase>(mark).getHeadPos(), {7, 5, 0}));

    const ElementId other = addType(project, markFamily(), "Other");
    project.changeType(mark, other);
    const ElementId hidden = project.get<SpanSymbolBase>(mark).getDummyInstanceId();
    EXPECT_EQ(project.get(mark).getTypeId(), other);
    EXPECT_EQ(project.get(hidden).getTypeId(), other);
    // The depth is still the measured 10 and not the default 1. The id found through the first
    // type serves here too, as both types are of one family.
    EXPECT_EQ(project.parameter(hidden, depthParam()), ParameterValue(10.0));
}

// The host leaves the symbol's own motion out whenever its floor moves too, so it moves, turns and mirrors once, by
// its fit. Mirrored alone, it keeps to its floor and only goes over to the other side of the floor's axis, the line
// y = 5 through the floor's middle (10, 5); turned alone, it stays.
TEST_F(ExportedBases, ASpanSymbolFollowsItsFloorAndOnlyAMirrorOfItsOwnMovesIt) {
    const ElementId mark = placeMark();
    struct Case {
        const char* what;
        IdSet ids;
        std::function<void(const IdSet&)> edit;
        XYZ head;
    };
    const auto moveAlongX = [&](const IdSet& ids) { project.move(ids, {3, 0, 0}); };
    const auto quarterTurn = [&](const IdSet& ids) { project.rotate(ids, kOrigin, kPi / 2); };
    // The plane stands at x = 20 with its normal along X, so x becomes 40 - x: the head at 5 goes
    // to 35.
    const auto mirrorInX20 = [&](const IdSet& ids) { project.mirror(ids, {20, 0, 0}, kXAxis); };
    // The start is (5, 4). A quarter turn about the origin takes (x, y) to (-y, x), so (-4, 5).
    // Were the mark's own motion added to the floor's, "both moved" would end at (11, 4). Mirrored
    // alone, y becomes 10 - 4 = 6 and x stays, although the mirror plane stands across X.
    const Case cases[] = {
        {"floor moved", {floor}, moveAlongX, {8, 4, 0}},
        {"both moved", {floor, mark}, moveAlongX, {8, 4, 0}},
        {"both turned", {floor, mark}, quarterTurn, {-4, 5, 0}},
        {"both mirrored", {floor, mark}, mirrorInX20, {35, 4, 0}},
        {"floor mirrored", {floor}, mirrorInX20, {35, 4, 0}},
        {"mark mirrored", {mark}, mirrorInX20, {5, 6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit(c.ids);
        EXPECT_TRUE(vecAlmostEqual(project.get<SpanSymbolBase>(mark).getHeadPos(), c.head))
            << project.get<SpanSymbolBase>(mark).getHeadPos();
        // Each case has to start from the same place; the exact comparison afterwards shows that
        // no rounding is left behind.
        project.undo();
        EXPECT_EQ(project.get<SpanSymbolBase>(mark).getHeadPos(), (XYZ{5, 4, 0}));
    }
    quarterTurn({mark});
    EXPECT_EQ(project.get<SpanSymbolBase>(mark).getHeadPos(), (XYZ{5, 4, 0}));
}

// Its hidden instance goes with the floor, and the symbol with it.
TEST_F(ExportedBases, ASpanSymbolGoesWithItsFloor) {
    const ElementId mark = placeMark();
    // Read while the mark still exists; the set returned by the removal is then searched for both
    // ids.
    const ElementId hidden = project.get<SpanSymbolBase>(mark).getDummyInstanceId();
    const IdSet gone = project.remove(floor);
    EXPECT_TRUE(gone.contains(mark));
    EXPECT_TRUE(gone.contains(hidden));
}

// At 1/100, the symbol's stroke of Depth / 100 on paper is as long as the floor is deep, drawn up from the head; the
// reference line of the derived class runs from the head a foot along X.
TEST_F(ExportedBases, ASpanSymbolIsDrawnFromTheSymbolOfItsHiddenInstanceWithItsReferenceLine) {
    setViewScale(project, plan, 0.01);
    const ElementId mark = placeMark();
    const auto drawn = [&] {
        Arr<std::array<XYZ, 2>> lines;
        // Held for the whole loop, because parseForGNodes is given no more than a reference to the
        // graphics.
        const std::shared_ptr<const GRep> graphics = project.get<DBView>(plan).getGRep(mark);
        for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*graphics)) {
            lines.push_back(placed.copyInPlace()->getEnds());
        }
        return lines;
    };
    // Compares start with start and end with end, so a line drawn the other way round does not
    // match.
    const auto draws = [&](const std::array<XYZ, 2>& expected) {
        return std::ranges::any_of(drawn(), [&](const std::array<XYZ, 2>& line) {
            return vecAlmostEqual(line[0], expected[0]) && vecAlmostEqual(line[1], expected[1]);
        });
    };
    // The stroke is 10 / 100 = 0.1 on paper and 0.1 / 0.01 = 10 in the model, from y = 4 to 14.
    // With the floor 15 deep it ends at 19.
    EXPECT_TRUE(draws({XYZ{5, 4, 0}, XYZ{5, 14, 0}}));
    EXPECT_TRUE(draws({XYZ{5, 4, 0}, XYZ{6, 4, 0}}));

    reshapeFloor(project, floor, {CurveLoop::polygon({{0, 0, 0}, {20, 0, 0}, {0, 15, 0}})});
    EXPECT_TRUE(draws({XYZ{5, 4, 0}, XYZ{5, 19, 0}}));
    // The stroke of the old depth must be gone, and not merely joined by the new one.
    EXPECT_FALSE(draws({XYZ{5, 4, 0}, XYZ{5, 14, 0}}));
}

// It shows no leader or orientation of a tag, and the parameters that it hands to its hidden instance are not its own
// to show, though it holds them.
TEST_F(ExportedBases, ASpanSymbolListsNeitherTheTagsLeaderNorItsOwnInstanceParameters) {
    const ElementId mark = placeMark();
    const Arr<ElementId> listed = project.get(mark).getParameterIds();
    for (const ElementId id :
         {ParamId::tagHasLeader, ParamId::tagOrientation, ParamId::tagLeaderType, depthParam(), edgesParam()}) {
        EXPECT_EQ(std::ranges::count(listed, id), 0) << id;
    }
    // Left off the list, the parameter can still be read from the mark by its id.
    EXPECT_EQ(project.parameter(mark, depthParam()), ParameterValue(10.0));
}

TEST_F(ExportedBases, ASpanSymbolDraggedByEitherReferenceLineMovesWhole) {
    const ElementId mark = placeMark();
    // The mark returns no cross line, yet a drag by that tag moves it too, so the drag must not
    // depend on the line being drawn.
    for (const int line : {SpanSymbolBase::kSpanLine, SpanSymbolBase::kCrossLine}) {
        SCOPED_TRACE(line);
        Pick pick(mark);
        pick.pushTag(line);
        project.edit("Drag", [&] { dragPick(doc(), pick, {2, 1, 0}); });
        EXPECT_TRUE(vecAlmostEqual(project.get<SpanSymbolBase>(mark).getHeadPos(), {7, 5, 0}));
        project.undo();
    }
}

TEST_F(ExportedBases, ASpanSymbolStaysOutOfAnAlignmentOfAnnotations) {
    const ElementId mark = placeMark();
    const ElementId note = addTextNote(project, plan, "Note", {2, 8, 0});
    // The result is empty for the note as well, and the mark's head keeps its exact place.
    EXPECT_EQ(alignAnnotations(project, plan, {mark, note}, AlignEdge::Right), IdSet{});
    EXPECT_EQ(project.get<SpanSymbolBase>(mark).getHeadPos(), (XYZ{5, 4, 0}));
}

TEST_F(ExportedBases, AParameterThatTheTagLacksLeavesTheHiddenInstanceAlone) {
    const ElementId mark = placeMark();
    const ElementId hidden = project.get<SpanSymbolBase>(mark).getDummyInstanceId();
    project.edit("Drop", [&] { doc().require(mark).removeParam(depthParam()); });
    reshapeFloor(project, floor, {CurveLoop::polygon({{0, 0, 0}, {20, 0, 0}, {0, 15, 0}})});
    // Depth stays at the 10 handed over earlier while Edges goes on to 3: a parameter missing from
    // the mark does not hold up the others.
    EXPECT_EQ(project.parameter(hidden, depthParam()), ParameterValue(10.0));
    EXPECT_EQ(project.parameter(hidden, edgesParam()), ParameterValue(3));
}

TEST_F(ExportedBases, AHiddenInstanceFollowsItsOwner) {
    FamilyDefinition marker{"Marker", CategoryId::genericModels};
    marker.parameters = {{"Size", 1.0, true}};
    const Formula size = Formula::parameter("Size");
    marker.geometry.curves = {{.start = {}, .end = {size}}};
    const ElementId small = addType(project, marker, "Small");
    const ElementId large = addType(project, marker, "Large");
    const ElementId sizeId = familyParameter(project, small, "Size");
    const ElementId owner = placeInstance(project, small, {0, 0, 0});
    // The owner and the type are given apart. The data object decides afterwards what is followed:
    // the owner's type, and the one parameter whose id it is built with.
    const ElementId hidden = project.edit("Hide", [&] {
        return DummyInstance::createDummyInstance(doc(), project.get(owner), small, XYZ{},
                                                  std::make_unique<FollowOwner>(sizeId))
            ->getId();
    });

    project.changeType(owner, large);
    EXPECT_EQ(project.get(hidden).getTypeId(), large);
    project.set(owner, sizeId, 2.5);
    EXPECT_EQ(project.parameter(hidden, sizeId), ParameterValue(2.5));
    // The two changes were separate commits, so the first undo takes back the size and the second
    // the type, and the hidden instance follows each.
    project.undo();
    EXPECT_EQ(project.parameter(hidden, sizeId), ParameterValue(1.0));
    project.undo();
    EXPECT_EQ(project.get(hidden).getTypeId(), small);

    EXPECT_TRUE(project.remove(owner).contains(hidden));
}

TEST_F(ExportedBases, AHiddenInstanceWhoseDataNamesNoTypeKeepsItsOwn) {
    FamilyDefinition marker{"Marker", CategoryId::genericModels};
    marker.parameters = {{"Size", 1.0, true}};
    marker.geometry.curves = {{.start = {}, .end = {Formula::parameter("Size")}}};
    const ElementId small = addType(project, marker, "Small");
    const ElementId sizeId = familyParameter(project, small, "Size");
    const ElementId owner = placeInstance(project, small, {0, 0, 0});
    // The base asks for the invalid type after the pass, which the instance refuses, and gives no values.
    const ElementId hidden = project.edit("Hide", [&] {
        return DummyInstance::createDummyInstance(doc(), project.get(owner), small, XYZ{},
                                                  std::make_unique<SymbolHandlerFamInstUserData>(sizeId))
            ->getId();
    });
    EXPECT_EQ(project.get(hidden).getTypeId(), small);
    project.set(owner, sizeId, 2.5);
    // The owner now has 2.5, but with the plain base as its data the instance keeps the family's
    // default of 1.
    EXPECT_EQ(project.parameter(hidden, sizeId), ParameterValue(1.0));
}

TEST_F(ExportedBases, AHiddenInstanceOfNoTypeIsNotMade) {
    const ElementId owner = placeFloor(project, floorType, XYZ{30, 0, 0}, XYZ{40, 10, 0});
    project.edit("Hide", [&] {
        // The call returns null instead of throwing, so code that may pass an invalid type must
        // check the result before using it.
        EXPECT_EQ(DummyInstance::createDummyInstance(doc(), project.get(owner), kInvalidId, std::nullopt,
                                                     std::make_unique<FollowOwner>(kInvalidId)),
                  nullptr);
    });
}

}  // namespace
}  // namespace trabeon
