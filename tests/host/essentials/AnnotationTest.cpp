/*
 * Runs tags, dimensions, spot elevations and text notes through the project commands and checks
 * how they follow, outlive or go with the elements they refer to. The fixture builds one level, a
 * plan of it, a model line and a tag type, and the tests then move, copy, drag, delete or undo and
 * read positions and measured values back. Elements are held by id and looked up again after a
 * command, which also works across a reopen. Expected values follow from plain coordinates: the
 * level lies at height 10, so annotations in the plan have z 10 until the level moves.
 */
#include "Pad.h"
#include "app/Annotations.h"
#include "app/Datums.h"
#include "app/Selecting.h"
#include "app/Sketching.h"
#include "app/Views.h"
#include "database/ElementType.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/annotation/SpotElevation.h"
#include "essentials/annotation/TagNote.h"
#include "essentials/annotation/TextNote.h"
#include "essentials/controls/DimControl.h"
#include "essentials/sketches/CurveElem.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "graphics/GRep.h"
#include "graphics/GText.h"
#include "graphics/GVisitor.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

/// A tag type that is its own family.
class MarkTagType : public ElementType {
public:
    static const PersistentClass<MarkTagType, ElementType> kClass;

    using ElementType::ElementType;

    // Pads are tagged below without naming a type, and the label still comes from this one.
    ElementId getCategoryId() const override { return CategoryId::floorTags; }
    ElementId getSymbolFamilyId() const override { return getId(); }
};

const PersistentClass<MarkTagType, ElementType> MarkTagType::kClass{"MarkTagType"};

// The members are initialised in the order of their declaration, and the plan and the line both
// need the level, so the level has to stay first.
class Annotation : public ModelTest {
protected:
    const IndependentTag& tag(ElementId id) { return project.get<IndependentTag>(id); }
    const XYZ& spot(ElementId id) { return project.get<SpotElevation>(id).getMeasurePt(); }

    const ElementId level = addLevel(project, "First", 10);
    const ElementId plan = addPlan(project, level);
    // The curve is given at z 0 but lies on its level: spots on it are found at z 12 once the
    // level has gone from 10 to 12.
    const ElementId line = addModelCurve(project, level, GLine({0, 0, 0}, {10, 0, 0}));
    const ElementId tagType = project.edit("Load tag", [&] {
        const ElementId id = doc().addElement(std::make_unique<MarkTagType>(doc())).getId();
        // The label puts the prefix before the value of the mark parameter, so a mark of 12 reads
        // "No. 12".
        doc().addElement(std::make_unique<TagNote>(doc(), id, Arr<ParamFormatting>{{ParamId::mark, "No. "}}));
        return id;
    });
};

TEST_F(Annotation, ATagKeepsItsPlaceBesideItsHost) {
    const ElementId id = addTag(project, plan, line, XYZ{7, 1, 10}, tagType);
    // A quarter turn about the origin takes (x, y) to (-y, x), so the head goes from (7, 1) to
    // (-1, 7) with its host.
    project.rotate({line}, {}, kHalfPi);
    EXPECT_TRUE(isNear(tag(id).getHeadPos(), {-1, 7, 10}));
    // Host and tag are moved together, and the shift must count once: x goes from -1 to 4, not to
    // 9.
    project.move({line, id}, {5, 0, 0});
    EXPECT_TRUE(isNear(tag(id).getHeadPos(), {4, 7, 10}));
    activateView(project, plan);
    select(project, id);
    // The height of 55 is dropped, as the head stays in the plane of the plan; the 11 found below
    // is 10 plus the level's move of 1.
    drag(project, controls(project).at(0), {2, 7, 55});
    reopen();
    project.move(level, {0, 0, 1});
    EXPECT_TRUE(isNear(tag(id).getHeadPos(), {2, 7, 11}));

    const auto copies = project.copy({line, id}, {0, 20, 0});
    // The copied tag must refer to the copied line, not to the original.
    EXPECT_TRUE(tag(copies.at(id)).isTagged(TaggedRef(copies.at(line))));
    EXPECT_TRUE(isNear(tag(copies.at(id)).getHeadPos(), {2, 27, 11}));
    EXPECT_EQ(project.remove(line), (IdSet{line, id}));
}

TEST_F(Annotation, LabelsReadTheTaggedElementsAndLeadersReachThem) {
    const ElementId first = Pad::add(project, level, rectangle(0, 0, 4, 4));
    const ElementId second = Pad::add(project, level, rectangle(10, 0, 14, 4));
    const ElementId id = addTag(project, plan, first, XYZ{7, 2, 10});
    // The pad has no mark yet, which the label shows as a question mark.
    EXPECT_EQ(tag(id).getTagText(), "?");
    project.edit("Mark", [&] { doc().require(first).addParam(ParamId::mark, "12"); });
    EXPECT_NE(drawSvg(project, plan).find("No. 12"), AString::npos);
    addToTag(project, id, TaggedRef(second));
    // The first pad has the mark 12 and the second has none, so there is no common text to show.
    EXPECT_EQ(tag(id).getTagText(), "varies");

    project.set(id, ParamId::tagHasLeader, true);
    // The leader ends at the point of the second pad nearest to the head: from (7, 2) that is (10,
    // 2) on its west edge.
    EXPECT_TRUE(isNear(*tag(id).getLeaderEnd(TaggedRef(second)), {10, 2, 10}));
    // No reference is passed, and the end that moves is that of the first tagged element.
    setTagLeaderEnd(project, id, {1, 1, 10});
    EXPECT_TRUE(isNear(*tag(id).getLeaderEnd(TaggedRef(first)), {1, 1, 10}));

    // The tag lives on with the second pad, and its head stays in place although its first host is
    // gone.
    project.remove(first);
    EXPECT_EQ(tag(id).getFirstTaggedLocalElementId(), second);
    EXPECT_TRUE(isNear(tag(id).getHeadPos(), {7, 2, 10}));
}

TEST_F(Annotation, PlaceholdersLastUntilTheNextRegeneration) {
    const ElementId other = addModelCurve(project, level, GLine({0, 5, 0}, {10, 5, 0}));
    const ElementId rehosted = addTag(project, plan, line, XYZ{7, 1, 10}, tagType);
    const ElementId orphan = addTag(project, plan, line, XYZ{3, 1, 10}, tagType);
    const ElementId grid = addGrid(project, "A", {0, -3, 0}, {10, -3, 0});
    const ElementId dimension = addDimension(project, plan, {GeomRef(grid), GeomRef(line), GeomRef(other)}, {2, 0, 10});
    // This id belongs to no element; it holds the place of a host within one edit.
    const TaggedRef placeholder(ElementId{-1000});

    project.edit("Break", [&] {
        // Both tags and the dimension let go of the line first, so that deleting it returns the
        // line alone. Without this the tags would go with their host.
        doc().require<IndependentTag>(rehosted).setNewHost(placeholder, TaggedRef(line));
        doc().require<IndependentTag>(orphan).setNewHost(placeholder, TaggedRef(line));
        doc().require<Dimension>(dimension).setWitnessGeomRef(1, GeomRef());
        EXPECT_EQ(doc().deleteElementAndChildren(line), IdSet{line});
        // One tag gets a real host before the edit ends. The other still has the placeholder then,
        // and is removed.
        doc().require<IndependentTag>(rehosted).setNewHost(TaggedRef(other), placeholder);
    });
    EXPECT_TRUE(isNear(tag(rehosted).getHeadPos(), {7, 1, 10}));
    EXPECT_FALSE(project.contains(orphan));
    // The witness in the middle is gone, so the grid at y -3 and the line at y 5 leave a single
    // segment of 8.
    EXPECT_EQ(measure(project, dimension), Arr<double>{8});
}

TEST_F(Annotation, ADimensionMeasuresWhatItRefersToAndGoesWithTheLastButOne) {
    const ElementId grid = addGrid(project, "1", {-5, 0, 0}, {-5, 9, 0});
    const ElementId pad = Pad::add(project, level, rectangle(12, 0, 16, 4));
    const Arr<PlacedNode<Face>> faces = parseForGNodes<Face>(*project.get(pad).getGRep());
    // Finds a face by its normal, so the test depends on no fixed face tag. The normal has to be
    // that of a face of the pad.
    const auto facing = [&](const XYZ& normal) {
        const auto faceAt = [&](const PlacedNode<Face>& face) {
            return vecAlmostEqual(face.node->evaluateNormal(), normal);
        };
        return GeomRef(pad, std::ranges::find_if(faces, faceAt)->node->getTag());
    };
    const GeomRef eastFace = facing(kXAxis);
    // The east and north faces stand at right angles, so there is no common direction to measure
    // along.
    EXPECT_TRUE(refuses<ArgumentException>(
        [&] {
            addDimension(project, plan, {eastFace, facing(kYAxis)}, {});
        },
        "parallel"));
    // The line is referred to by its end 1, at x 10. From the grid at -5 to there is 15, and on to
    // the east face at 16 is 6.
    const ElementId id = addDimension(project, plan, {GeomRef(grid), GeomRef(line, kNoTag, 1), eastFace}, {0, 8, 10});
    EXPECT_EQ(measure(project, id), (Arr<double>{15, 6}));
    // Only the x part of the move shows: the end goes to 11, giving 16 and 5, while the 3 in y
    // runs along the grid.
    project.move(line, {1, 3, 0});
    EXPECT_EQ(measure(project, id), (Arr<double>{16, 5}));
    EXPECT_NE(drawSvg(project, plan).find("16"), AString::npos);

    // With the middle reference gone the two segments join: 16 - (-5) = 21. Removing the grid then
    // leaves one reference, too few for a dimension.
    project.remove(line);
    EXPECT_EQ(measure(project, id), Arr<double>{21});
    EXPECT_TRUE(project.remove(grid).contains(id));
}

TEST_F(Annotation, AnArcIsMeasuredBetweenTheGridsThatCrossIt) {
    const ElementId arc = addArcGrid(project, "R", {}, 10, 0, kHalfPi);
    const ElementId from = addGrid(project, "1", {}, {20, 0, 0});
    const ElementId to = addGrid(project, "2", {}, {20, 20, 0});
    const ElementId id = addArcLengthDimension(project, plan, GeomRef(arc), GeomRef(from), GeomRef(to));
    // The second grid runs at 45 degrees, so the arc between the two is an eighth of a turn at
    // radius 10, about 7.854.
    EXPECT_NEAR(measure(project, id).at(0), 10 * kPi / 4, 1e-9);
    EXPECT_TRUE(project.remove(arc).contains(id));
}

TEST_F(Annotation, ASpotElevationStaysAtItsFractionFromEitherEndOrOnItsFace) {
    // The picked point is brought onto the line at (7.5, 0), a fraction of 0.75 from its start.
    const ElementId fromStart = addSpotElevation(project, plan, GeomRef(line), {7.5, 2, 0});
    const ElementId fromEnd = project.edit("Spot", [&] {
        // The fraction is 0.75 here too, but the point at x 2.5 shows that it counts from the far
        // end. On the line of 20 this gives x 5, where the first spot gives 15.
        const SpotElevRef ref(GeomRef(line), 0.75, SpotElevRef::Type::OnCurve);
        return SpotElevation::create(doc(), project.get<DBView>(plan), ref, {2.5, 0, 10}).getId();
    });
    const ElementId pad = Pad::add(project, level, rectangle(0, 0, 4, 4));
    const ElementId underside = addSpotElevation(project, plan, GeomRef(pad, 1), {1, 2, 50});

    project.edit("Stretch", [&] { doc().require<CurveElem>(line).setGeomCurve(GLine({0, 0, 0}, {20, 0, 0})); });
    project.move(level, {0, 0, 2});
    setReferenceHeight(project, BaseElevationType::Project, 1);
    EXPECT_TRUE(isNear(spot(fromStart), {15, 0, 12}));
    EXPECT_TRUE(isNear(spot(fromEnd), {5, 0, 12}));
    EXPECT_TRUE(isNear(spot(underside), {1, 2, 11}));
    // The underside is at 11, and heights count from the reference height of 1.
    EXPECT_EQ(measure(project, underside), Arr<double>{10});
}

TEST_F(Annotation, BadInputIsRefusedAndChangesNothing) {
    // Among the cases are a level passed as the view, a level's type passed as a tag type, and a
    // dimension with a single reference.
    const std::function<void()> commands[] = {
        [&] { addTag(project, plan, ElementId{987654}); },
        [&] { addTag(project, level, line, {}, tagType); },
        [&] {
            addTag(project, plan, line, XYZ{NAN, 0, 0}, tagType);
        },
        [&] { addTag(project, plan, line, {}, project.get(level).getTypeId()); },
        [&] { addDimension(project, plan, {GeomRef(line)}, {}); },
        [&] {
            addDimension(project, plan, {GeomRef(line), GeomRef(level)}, {});
        },
        [&] { addSpotElevation(project, plan, GeomRef(plan), {}); },
    };
    for (const auto& command : commands) {
        // The commands are an array taken by reference, so the difference of addresses is the
        // index of the failing one.
        EXPECT_TRUE(refuses<ArgumentException>(command)) << "command " << &command - commands;
    }
}

TEST_F(Annotation, ATextNoteWrapsAtItsWidthAndFollowsUndo) {
    const AString text = "ONE TWO THREE FOUR FIVE";
    const ElementId wide = addTextNote(project, plan, text, {1, 2, 10});
    const ElementId narrow = addTextNote(project, plan, text, {1, 2, 10}, 0.05);
    const auto drawn = [&](ElementId id) {
        const std::shared_ptr<const GRep> gRep = project.get<DBView>(plan).getGRep(id);
        const Arr<PlacedNode<GText>> texts = parseForGNodes<GText>(*gRep);
        EXPECT_EQ(texts.size(), 1u);
        // The node is reached through gRep, whose hold on the drawing ends with the lambda, so the
        // caller gets a copy.
        return std::make_unique<GText>(*texts.front().node);
    };
    EXPECT_EQ(drawn(wide)->getText(), text);
    EXPECT_TRUE(isNear(drawn(wide)->getPosition(), {1, 2, 10}));
    EXPECT_EQ(drawn(wide)->layOut().size(), 1u);
    // A box of 0.05 on paper holds fewer characters than the text has.
    EXPECT_GT(drawn(narrow)->layOut().size(), 1u);
    EXPECT_GT(drawn(narrow)->getModelMultiLineHeight(), drawn(wide)->getModelMultiLineHeight());

    setTextNoteText(project, wide, "NEW");
    EXPECT_EQ(drawn(wide)->getText(), "NEW");
    // Undo has to bring back the text of the element and not just its drawing.
    project.undo();
    EXPECT_EQ(project.get<TextNote>(wide).getText(), text);
    EXPECT_TRUE(refuses<ArgumentException>([&] { addTextNote(project, plan, text, {}, -1); }));
    EXPECT_TRUE(refuses<ArgumentException>([&] { addTextNote(project, plan, text, {NAN, 0, 0}); }));
}

TEST_F(Annotation, ADimensionLineIsDraggedByItsHandleInItsOwnView) {
    const ElementId west = addGrid(project, "1", {-5, 0, 0}, {-5, 9, 0});
    const ElementId east = addGrid(project, "2", {5, 0, 0}, {5, 9, 0});
    const ElementId id = addDimension(project, plan, {GeomRef(west), GeomRef(east)}, {0, 8, 10});
    activateView(project, plan);
    select(project, id);
    const Arr<const DimControl*> found = controlsOfClass<DimControl>(project);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->getOwnerDBViewId(), plan);
    EXPECT_EQ(controls(project, CoreId::DragEnd), Arr<ElementId>{found.front()->getId()});
    const XYZ handle = found.front()->getHandlePoint();
    // The handle is moved by (3, 4, 7): the line point goes from (0, 8) to (3, 12) and keeps z 10.
    drag(project, found.front()->getId(), handle + XYZ{3, 4, 7});
    // Only the move across the view counts, and what it measures stays.
    EXPECT_TRUE(isNear(project.get<LinearDim>(id).getLinePoint(), {3, 12, 10}));
    EXPECT_EQ(measure(project, id), Arr<double>{10});

    // A second plan of the same level: the dimension belongs to the first, so selecting it here
    // offers no handle.
    const ElementId other = addPlan(project, level);
    activateView(project, other);
    select(project, id);
    EXPECT_TRUE(controls(project, CoreId::DragEnd).empty());
}

}  // namespace
}  // namespace trabeon
