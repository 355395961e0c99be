// Splitting beams and columns: what hangs on them ends up on the part where it lies, and nothing moves.
#include "app/Annotations.h"
#include "app/BeamEnds.h"
#include "app/Datums.h"
#include "app/EndConnections.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Openings.h"
#include "app/Splitting.h"
#include "app/Views.h"
#include "columns/slanted/SlantedColumnEndGeometryCell.h"
#include "database/helpers/PasteHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/ElementEvaluator.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/SpotElevation.h"
#include "essentials/datums/PlaneRef.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/Opening.h"
#include "essentials/sketches/Sketch.h"
#include "families/FamilyFailures.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CutPairGStep.h"
#include "families/solids/InstanceVoidCut.h"
#include "families/solids/SketchedFormGStep.h"
#include "families/types/Family.h"
#include "framing/StructFramUserData.h"
#include "framing/StructuralFramingUtils.h"
#include "framing/miters/BeamMiterGStep.h"
#include "geometry/curves/GLine.h"
#include "splitter/ElementSplitter.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

// Holds a beam that runs along x from 0 to 20 at z = 12 with a 1 by 1 section, so its top face
// lies at z = 12.5 and its sides at y = -0.5 and y = 0.5. Tests usually cut it at x = 8, which
// leaves 0 to 8 on the original element and 8 to 20, a length of 12, on the new piece. End 0 is a
// member's start or base, end 1 its end or top.
class Splitting : public ModelTest {
protected:
    const FamilyInstance& member(ElementId id) const { return project.get<FamilyInstance>(id); }
    // Dereferences the driver without a check, so it is only for members that have one. Each call
    // fetches it anew, which matters once a split has changed the member.
    const FamInstCurveDriver& driver(ElementId id) const { return *member(id).getFamInstCurveDriver(); }
    std::array<ElementId, 2> connections(ElementId id) const {
        const auto& data = *member(id).getUserData<StructFramUserData>();
        return {data.getConnectionType(0), data.getConnectionType(1)};
    }
    double ratio(ElementId brace) const { return *project.parameter(brace, ParamId::endAttachmentRatio).get<double>(); }
    const SpotElevRef& spotRef(ElementId id) const { return *project.get<SpotElevation>(id).getSpotElevRef(); }
    bool tags(ElementId tagId, ElementId memberId) const {
        return project.get<IndependentTag>(tagId).isTagged(TaggedRef(memberId));
    }

    void changeColumnEnds(ElementId column, SlantedColumnCutStyle base, SlantedColumnCutStyle top) {
        project.set(column, ParamId::baseCutStyle, static_cast<int>(base));
        project.set(column, ParamId::topCutStyle, static_cast<int>(top));
    }
    SlantedColumnCutStyle cutStyle(ElementId column, int end) const {
        return member(column).getCell<SlantedColumnEndGeometryCell>()->getCutStyle(end);
    }

    /// The extent of each opening of the member along the axis, lowest first.
    Arr<Interval> openingSpans(ElementId memberId, int axis) const {
        Arr<Interval> spans;
        // An opening is a child of the member it cuts, so the children of each part show which
        // part has which opening. One made again on the piece has a new id, which is why tests
        // compare spans there and not ids.
        for (const ElementId id : project.document().getChildren(memberId)) {
            if (const auto* hole = project.document().get<Opening>(id)) {
                Interval span = Interval::empty();
                for (const GCurve* curve : hole->getSketch()->getAbsorbedCurves()) {
                    // The outline is closed, so the starts of its curves already visit each
                    // corner; for straight sides these give the full extent.
                    span.add(curve->getEnd(0)[axis]);
                }
                spans.push_back(span);
            }
        }
        std::ranges::sort(spans, {}, &Interval::low);
        return spans;
    }

    /// Rests on the beam by a ratio, measured from the beam's start.
    ElementId braceAt(double x) {
        // The upper end, end 1, meets the beam's axis at x. On the beam of 20 the ratio is 0.25
        // for x = 5, but the same number means another point as soon as the beam is shortened, so
        // a split has to rewrite it.
        const ElementId brace = placeBrace(project, steel, {x, -6, 0}, {x, 0, 12});
        project.set(brace, ParamId::endAttachmentType, static_cast<int>(StructAttachmentType::Ratio));
        return brace;
    }

    const ElementId ground = addLevel(project, "Ground", 0);
    const ElementId roof = addLevel(project, "Roof", 12);
    const ElementId steel = addRectangularType(project, MemberKind::Framing, 1, 1);
    const ElementId posts = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId plan = addPlan(project, roof);
    const ElementId beam = placeBeam(project, steel, {0, 0, 12}, {20, 0, 12});
};

TEST_F(Splitting, GivesEachPartWhatLiesOnIt) {
    const ElementId c0 = addEndConnectionType(project, StructuralConnectionApplyTo::BeamsAndBraces, "Clip");
    const ElementId c1 = addEndConnectionType(project, StructuralConnectionApplyTo::BeamsAndBraces, "Seat");
    project.set(beam, ParamId::startConnectionType, c0);
    project.set(beam, ParamId::endConnectionType, c1);
    const ElementId nearBrace = braceAt(5);
    const ElementId farBrace = braceAt(17);
    addTagType(project, CategoryId::structuralFraming, "Beam tag");
    const ElementId nearTag = addTag(project, plan, beam, XYZ{3, 2, 12});
    const ElementId farTag = addTag(project, plan, beam, XYZ{15, 2, 12});
    // Far before the start: at a greater distance from it than the cut, but on the other side.
    const ElementId tagBefore = addTag(project, plan, beam, XYZ{-30, 2, 12});
    // Its leader ends freely on the part beyond the cut, which is where it points.
    const ElementId leaderTag = addTag(project, plan, beam, XYZ{6, 3, 12});
    setTagLeaderEnd(project, leaderTag, {18, 0, 12});
    const ElementId spot = addSpotElevation(project, plan, GeomRef(beam), {15, 0, 12});
    const ElementId spotAtCut = addSpotElevation(project, plan, GeomRef(beam), {8, 0, 12});
    // 0.75 is 15 / 20, the fraction along the uncut beam, and shows that the spot starts out
    // measured along the beam's curve.
    ASSERT_NEAR(spotRef(spot).getParam(), 0.75, 1e-9);
    // The joist ends on the beam's axis at x = 12, on the part that becomes the piece, and refers
    // to the beam's +y face, so the split has to point that reference to the same face of the
    // piece.
    const ElementId joist = placeBeam(project, steel, {12, 10, 12}, {12, 0, 12});
    setEndReference(project, joist, 1, pickFace(project, beam, kYAxis));
    // Copied before the split, since the split rewrites the driver's reference to the face.
    const Plane referencedFace = *driver(joist).getEndRefPlane(1);
    const std::array<XYZ, 2> farBraceEnds = member(farBrace).getEnds();
    // Taken just before the split, to show at the end that a single undo takes back all that it
    // did.
    const DocumentSnapshot before(doc());

    // The original keeps its id and the part from its start to the cut; the returned id is the new
    // element from the cut to the old end.
    const ElementId piece = splitMember(project, beam, {8, 0, 12});

    EXPECT_TRUE(isNear(member(beam).getEnds()[1], {8, 0, 12}));
    EXPECT_TRUE(isNear(member(piece).getEnds()[0], {8, 0, 12}));
    EXPECT_TRUE(isNear(member(piece).getEnds()[1], {20, 0, 12}));
    EXPECT_TRUE(member(piece).getAnalyticalModelId().isValid());
    EXPECT_NE(member(piece).getAnalyticalModelId(), member(beam).getAnalyticalModelId());
    // The start type stays with the original and the end type goes to the piece; the two new ends
    // at the cut have none.
    EXPECT_EQ(connections(beam), (std::array{c0, kInvalidId}));
    EXPECT_EQ(connections(piece), (std::array{kInvalidId, c1}));

    // Ratios are taken anew from the start of the part: 5 / 8 = 0.625 on the original, and (17 -
    // 8) / 12 = 0.75 on the piece.
    EXPECT_EQ(driver(nearBrace).getStructRef(1), beam);
    EXPECT_NEAR(ratio(nearBrace), 0.625, 1e-9);
    EXPECT_EQ(driver(farBrace).getStructRef(1), piece);
    EXPECT_NEAR(ratio(farBrace), 0.75, 1e-9);
    // The old ratio of 0.85, kept on the piece, would put the brace's end at x = 18.2 instead of
    // 17.
    EXPECT_TRUE(isNear(member(farBrace).getEnds()[1], farBraceEnds[1]));

    EXPECT_TRUE(tags(nearTag, beam) && !tags(nearTag, piece));
    EXPECT_TRUE(tags(farTag, piece) && !tags(farTag, beam));
    EXPECT_TRUE(tags(tagBefore, beam));
    EXPECT_TRUE(tags(leaderTag, piece));
    // Its place is measured anew from the piece, so the head stays where it was.
    EXPECT_TRUE(isNear(project.get<IndependentTag>(leaderTag).getHeadPos(), {6, 3, 12}));
    EXPECT_TRUE(isNear(project.get<IndependentTag>(farTag).getHeadPos(), {15, 2, 12}));

    EXPECT_EQ(spotRef(spot).getElementId(), piece);
    EXPECT_NEAR(spotRef(spot).getParam(), 7.0 / 12, 1e-9);
    EXPECT_TRUE(isNear(project.get<SpotElevation>(spot).getMeasurePt(), {15, 0, 12}));
    // At the cut the point ends the original's part, which its fraction must say.
    EXPECT_EQ(spotRef(spotAtCut).getElementId(), beam);
    EXPECT_NEAR(spotRef(spotAtCut).getParam(), 1, 1e-9);
    EXPECT_TRUE(isNear(project.get<SpotElevation>(spotAtCut).getMeasurePt(), {8, 0, 12}));

    const Pick* reference = driver(joist).getEndRef(1);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->getElementId(), piece);
    // A reference that was dropped instead of carried over would show here as a reported warning.
    EXPECT_TRUE(reported(FamilyFailures::EndReferenceRemovedWarning).empty());
    // The form that names the face through the piece's family is as good.
    const Pick throughFamily = member(piece).makeFacePick(reference->last().getTagFromEnd());
    EXPECT_TRUE(StructuralFramingUtils::isEndReferenceValid(&member(joist), 1, throughFamily));
    const std::optional<Plane> plane = driver(joist).getEndRefPlane(1);
    ASSERT_TRUE(plane);
    EXPECT_NEAR(distPointToPlane(plane->getOrigin(), referencedFace), 0, 1e-9);
    EXPECT_TRUE(vecsAreParallelApprox(plane->getNorm(), referencedFace.getNorm()) == 1);

    project.undo();
    EXPECT_TRUE(before.matches(doc()));
}

TEST_F(Splitting, AColumnGivesItsTopAndTheBeamsAboveTheCutToThePiece) {
    // This level lies at the height of the cut, so both parts can be tied to it: the column by its
    // top, the piece by its base.
    const ElementId middle = addLevel(project, "Middle", 10);
    const ElementId top = addLevel(project, "Top", 20);
    const ElementId column = placeColumn(project, posts, {30, 0, 0}, ColumnSpan{ground, top});
    const ElementId header = placeBeam(project, steel, {25, 0, 22}, {35, 0, 22});
    const ColumnAttachmentOptions options{ColumnAttachmentCutStyle::CutColumn, ColumnJustification::Midline, 0.5};
    attachColumn(project, column, kTopEnd, header, options);
    const ElementId lower = placeBeam(project, steel, {30, 0, 10}, {40, 0, 10});
    const ElementId upper = placeBeam(project, steel, {30, 0, 15}, {40, 0, 15});
    ASSERT_EQ(driver(upper).getStructRef(0), column);

    const ElementId piece = splitMember(project, column, {30, 0, 10});

    EXPECT_EQ(member(column).getRefId(kTopEnd), middle);
    EXPECT_EQ(member(piece).getRefId(kBaseEnd), middle);
    // The attachment belongs to the old top end, which is now the piece's, and must be gone from
    // the column, whose top is at the cut.
    EXPECT_FALSE(ColumnAttachment::getColumnAttachment(member(column), kTopEnd));
    const ColumnAttachment* attachment = ColumnAttachment::getColumnAttachment(member(piece), kTopEnd);
    ASSERT_TRUE(attachment);
    EXPECT_EQ(attachment->getTargetId(), header);
    EXPECT_EQ(attachment->getCutStyle(), options.cutStyle);
    EXPECT_EQ(attachment->getJustification(), options.justification);
    EXPECT_EQ(attachment->getOffset(), options.offset);
    EXPECT_EQ(driver(upper).getStructRef(0), piece);
    // The lower beam starts exactly at the cut, z = 10, and stays with the original; the upper one
    // at z = 15 goes over to the piece.
    EXPECT_EQ(driver(lower).getStructRef(0), column);
}

TEST_F(Splitting, AColumnOnTheBeamStandsOnThePartAboveIt) {
    // By its levels and offsets the post ends at z = 6, and the attachment ties its top to the
    // beam. At x = 15 it stands under the piece, the other post at x = 3 under the original.
    const ElementId post = placeColumn(project, posts, {15, 0, 0}, ColumnSpan{ground, ground, 0, 6});
    const ElementId nearPost = placeColumn(project, posts, {3, 0, 0}, ColumnSpan{ground, ground, 0, 6});
    attachColumn(project, post, kTopEnd, beam);
    attachColumn(project, nearPost, kTopEnd, beam);

    const ElementId piece = splitMember(project, beam, {8, 0, 12});

    EXPECT_EQ(ColumnAttachment::getColumnAttachment(member(post), kTopEnd)->getTargetId(), piece);
    EXPECT_EQ(ColumnAttachment::getColumnAttachment(member(nearPost), kTopEnd)->getTargetId(), beam);
}

TEST_F(Splitting, OpeningsAndVoidsCutThePartsThatTheyReach) {
    const GeomRef side(pickFace(project, beam, -kYAxis));
    const auto opening = [&](double from, double to) {
        return addOpening(project, beam, side, {{from, 0, 11.8}, {to, 0, 11.8}, {to, 0, 12.2}, {from, 0, 12.2}});
    };
    // With the cut at x = 8 the first opening lies wholly on the original, the second has a share
    // on either side and the third lies wholly on the piece.
    const ElementId first = opening(2, 3);
    const ElementId across = opening(7, 9);
    const ElementId beyond = opening(14, 15);
    const ElementId voids = addFootingType(project, 1, 1, 1);
    const ElementId wideVoids = addFootingType(project, 24, 24, 1);
    FamilyTraits traits = project.get<Family>(familyOf(project, voids)).getTraits();
    traits.cutsWithVoids = true;
    setFamilyTraits(project, familyOf(project, voids), traits);
    // The short void is 1 wide and covers x from 16 to 17, so only the piece meets it. The long
    // one is 24 wide and covers -2 to 22, so it cuts both parts.
    const ElementId shortVoid = placeInstance(project, voids, {16.5, 0, 12.5});
    const ElementId longVoid = placeInstance(project, wideVoids, {10, 0, 12.5});
    cutWithVoid(project, beam, shortVoid);
    cutWithVoid(project, beam, longVoid);
    const ElementId solids = addFootingType(project, 0.5, 0.5, 2);
    const ElementId farBlock = placeInstance(project, solids, {16, 0, 13});
    const ElementId nearBlock = placeInstance(project, solids, {2, 0, 13});
    joinGeometry(project, beam, farBlock);
    joinGeometry(project, beam, nearBlock);
    // Across the cut, and cut by the beam rather than cutting it.
    const ElementId acrossBlock = placeInstance(project, addFootingType(project, 4, 0.5, 2), {8, 0, 13});
    joinGeometry(project, acrossBlock, beam);
    // A pair that splits faces goes to the piece as well, though its element is on the original's part.
    const ElementId facesBlock = placeInstance(project, solids, {4, 0, 13});
    project.edit("Split faces", [&] {
        // Only the beam gets this step, so the check below asks the beam and the piece and not the
        // block. The block covers x from 3.75 to 4.25, clear of the cut.
        CutPairGStep::addCutPairStep(doc().require(beam), facesBlock, {.isCut = true, .splitsFaces = true});
    });

    const ElementId piece = splitMember(project, beam, {8, 0, 12});

    EXPECT_EQ(openingSpans(beam, 0), (Arr<Interval>{{2, 3}, {7, 9}}));
    // The opening from 7 to 9 appears on both parts with its full extent, not trimmed to the cut
    // at 8.
    EXPECT_EQ(openingSpans(piece, 0), (Arr<Interval>{{7, 9}, {14, 15}}));
    EXPECT_TRUE(project.contains(first) && project.contains(across));
    // A new opening on the piece takes the place of this one, while the other two keep their ids
    // on the original.
    EXPECT_FALSE(project.contains(beyond));
    EXPECT_EQ(InstanceVoidCutUtils::getCuttingVoidInstances(member(beam)), Arr<ElementId>{longVoid});
    EXPECT_EQ(InstanceVoidCutUtils::getCuttingVoidInstances(member(piece)), (Arr<ElementId>{shortVoid, longVoid}));
    const auto joined = [&](ElementId a, ElementId b) { return CutPairGStep::getCutPairStep(member(a), b) != nullptr; };
    // A join is recorded on both elements, so the split has to change the block's step as well as
    // the beam's; one left behind would still name the part that the block no longer meets.
    EXPECT_TRUE(joined(piece, farBlock) && joined(farBlock, piece));
    EXPECT_FALSE(joined(beam, farBlock) || joined(farBlock, beam));
    EXPECT_TRUE(joined(beam, nearBlock) && !joined(piece, nearBlock));
    EXPECT_TRUE(joined(beam, acrossBlock) && joined(acrossBlock, beam));
    EXPECT_TRUE(joined(piece, acrossBlock) && joined(acrossBlock, piece));
    // Each side of a join keeps its own part: which one is cut, and which cuts.
    const auto isCut = [&](ElementId a, ElementId b) {
        return CutPairGStep::getCutPairStep(member(a), b)->getFlags().isCut;
    };
    EXPECT_TRUE(isCut(piece, farBlock) && !isCut(farBlock, piece));
    EXPECT_TRUE(!isCut(piece, acrossBlock) && isCut(acrossBlock, piece));
    EXPECT_TRUE(joined(beam, facesBlock) && joined(piece, facesBlock));
    EXPECT_TRUE(CutPairGStep::getCutPairStep(member(piece), facesBlock)->getFlags().splitsFaces);
}

// Split at a height, a column gives the openings in its side by their heights: below the cut they stay, across it
// each part has one, above it they go to the piece.
TEST_F(Splitting, AColumnGivesTheOpeningsAboveItsCutToThePiece) {
    const ElementId column = placeColumn(project, posts, {30, 0, 0}, ColumnSpan{ground, addLevel(project, "Top", 20)});
    const GeomRef side(pickFace(project, column, -kYAxis));
    const auto opening = [&](double from, double to) {
        // The column's section is 1 by 1 about (30, 0), which puts the face at y = -0.5; the last
        // coordinate is the height that decides between the parts.
        return addOpening(project, column, side,
                          {{29.8, -0.5, from}, {30.2, -0.5, from}, {30.2, -0.5, to}, {29.8, -0.5, to}});
    };
    const ElementId below = opening(2, 3);
    const ElementId across = opening(8, 12);
    const ElementId above = opening(15, 16);

    const ElementId piece = splitMember(project, column, {30, 0, 10});

    EXPECT_EQ(openingSpans(column, 2), (Arr<Interval>{{2, 3}, {8, 12}}));
    EXPECT_EQ(openingSpans(piece, 2), (Arr<Interval>{{8, 12}, {15, 16}}));
    EXPECT_TRUE(project.contains(below) && project.contains(across));
    EXPECT_FALSE(project.contains(above));
}

TEST_F(Splitting, AConcreteMemberStaysMergedWithWhatItHostsAcrossTheCut) {
    const ElementId pads = addFootingType(project, 4, 4, 0.1);
    // Both materials go through the same steps, so the only difference is whether the pad, which
    // crosses the cut at x = 8, is joined to the piece too: with concrete it is, with steel it
    // stays joined to the original alone.
    for (const StructuralMaterialType material : {StructuralMaterialType::Concrete, StructuralMaterialType::Steel}) {
        const ElementId type = addRectangularType(project, MemberKind::Framing, 1, 1, material);
        const ElementId member = placeBeam(project, type, {0, 30, 12}, {20, 30, 12});
        const ElementId topFace = addSketchPlane(project, GeomRef(pickFace(project, member, kZAxis)));
        // From x = 5 to 9, standing on the original's part by its origin, and hosted by the member.
        const ElementId pad = placeInstance(project, pads, {7, 30, 20}, topFace);
        ASSERT_EQ(project.get(pad).getHostId(), member);
        joinGeometry(project, member, pad);

        const ElementId piece = splitMember(project, member, {8, 30, 12});

        const bool merged = material == StructuralMaterialType::Concrete;
        EXPECT_TRUE(CutPairGStep::getCutPairStep(project.get(member), pad)) << merged;
        EXPECT_EQ(CutPairGStep::getCutPairStep(project.get(piece), pad) != nullptr, merged);
        EXPECT_EQ(CutPairGStep::getCutPairStep(project.get(pad), piece) != nullptr, merged);
        EXPECT_EQ(project.get(pad).getHostId(), member);
    }
}

TEST_F(Splitting, AnInstanceOnTheFaceBeyondTheCutIsMadeAgainOnThePiece) {
    // One plane on the beam's top carries both pads, so the split cannot simply point that plane
    // at the piece: the near pad still needs it on the beam.
    const ElementId topFace = addSketchPlane(project, GeomRef(pickFace(project, beam, kZAxis)));
    const ElementId pads = addFootingType(project, 1, 1, 0.1);
    const ElementId nearPad = placeInstance(project, pads, {3, 0, 20}, topFace);
    const ElementId farPad = placeInstance(project, pads, {15, 0, 20}, topFace);
    const XYZ farOrigin = member(farPad).getInstanceOrigin();

    const ElementId piece = splitMember(project, beam, {8, 0, 12});

    EXPECT_EQ(member(nearPad).getHostId(), beam);
    EXPECT_FALSE(project.contains(farPad));
    // The new pad has an id that the split does not return, so it is found among the piece's
    // children by its type.
    const auto onPiece = [&] {
        for (const ElementId id : doc().getChildren(piece)) {
            const auto* pad = doc().get<FamilyInstance>(id);
            if (pad && pad->getTypeId() == pads) {
                return id;
            }
        }
        return kInvalidId;
    }();
    ASSERT_TRUE(onPiece.isValid());
    EXPECT_EQ(member(onPiece).getHostId(), piece);
    EXPECT_TRUE(isNear(member(onPiece).getInstanceOrigin(), farOrigin));
    // The piece's top face lies where the beam's did, so the copied plane does.
    EXPECT_TRUE(project.contains(topFace));
}

TEST_F(Splitting, WhatIsModelledInPlaceBeyondTheCutIsMadeAgainOnThePiece) {
    FamilyDefinition family{"Plinth", CategoryId::genericModels};
    family.traits.inPlace = true;
    const ElementId plinths = addType(project, family);
    // On the top face, a foot wide and half a foot high.
    const GeomRef top(pickFace(project, beam, kZAxis));
    const auto plinth = [&](double from, double to) {
        return modelInPlace(project, plinths, top,
                            {{from, -0.5, 12.5}, {to, -0.5, 12.5}, {to, 0.5, 12.5}, {from, 0.5, 12.5}}, 0.5);
    };
    // Goes from the instance by way of its form step to the sketch, and from there to the plane it
    // is drawn on, whose reference names the element that carries it.
    const auto planeOf = [&](ElementId id) -> const SketchPlane& {
        const ElementId sketchId = SketchedFormGStep::getFormStep(member(id))->getSketchId();
        return project.get<Sketch>(sketchId).getSketchPlane();
    };
    const ElementId nearPlinth = plinth(2, 4);
    const ElementId farPlinth = plinth(14, 16);
    reopen();
    const Outline farBox = member(farPlinth).getBoundingBox();
    ASSERT_TRUE(isNear(farBox.min, {14, -0.5, 12.5}) && isNear(farBox.max, {16, 0.5, 13}));
    const DocumentSnapshot before(doc());

    const ElementId piece = splitMember(project, beam, {8, 0, 12});

    EXPECT_EQ(planeOf(nearPlinth).getRefElemId(), beam);
    EXPECT_FALSE(project.contains(farPlinth));
    Arr<ElementId> onPiece;
    for (const ElementId id : doc().getChildren(piece)) {
        if (const auto* sketch = doc().get<Sketch>(id)) {
            // The search finds the sketch among the piece's children; the instance that it belongs
            // to is reached through the sketch's user id.
            onPiece.push_back(sketch->getUserId());
        }
    }
    ASSERT_EQ(onPiece.size(), 1u);
    EXPECT_EQ(member(onPiece[0]).getTypeId(), plinths);
    EXPECT_EQ(planeOf(onPiece[0]).getOwnerId(), onPiece[0]);
    EXPECT_EQ(planeOf(onPiece[0]).getRefElemId(), piece);
    const Outline box = member(onPiece[0]).getBoundingBox();
    EXPECT_TRUE(isNear(box.min, farBox.min) && isNear(box.max, farBox.max))
        << box.min.x << " " << box.max.x << " " << box.min.z << " " << box.max.z;

    project.undo();
    EXPECT_TRUE(before.matches(doc()));
}

/// A work plane that refuses to be copied, so that copying what stands on it fails.
class UncopyablePlane : public SketchPlane {
public:
    // A class of its own lets a paste helper be chosen for this plane alone.
    static const PersistentClass<UncopyablePlane, SketchPlane> kClass;
    using SketchPlane::SketchPlane;
};
const PersistentClass<UncopyablePlane, SketchPlane> UncopyablePlane::kClass{"UncopyablePlane"};

class RefusingPasteHelper : public PasteHelper {
public:
    using PasteHelper::PasteHelper;
    // Refuses whatever ids are asked about, so copying stops at the plane that the pad stands on.
    bool canCopyInternal(const IdPredicate&) const override { return false; }
};
// Ties the refusal to UncopyablePlane only, so the ordinary sketch planes of the other tests can
// still be copied.
const HelperFactory<PasteHelper, UncopyablePlane, RefusingPasteHelper> kRefusingPasteHelper;

TEST_F(Splitting, WhatCannotBeCopiedOntoThePieceStaysOnTheOriginal) {
    const GeomRef top(pickFace(project, beam, kZAxis));
    const ElementId plane = project.edit("Add plane", [&] {
        auto made = std::make_unique<UncopyablePlane>(doc(), Trf{}, std::make_unique<FacePlaneRef>(top));
        return doc().addElement(std::move(made)).getId();
    });
    // At x = 15 the pad lies beyond the cut and would be made again on the piece if its plane
    // could be copied.
    const ElementId pad = placeInstance(project, addFootingType(project, 1, 1, 0.1), {15, 0, 20}, plane);
    expectDebugWarning("Copy openings failed");

    splitMember(project, beam, {8, 0, 12});

    EXPECT_TRUE(project.contains(pad));
    // The pad keeps the beam as its host although the beam now ends at x = 8; the failed copy
    // leads to a debug warning and does not stop the split.
    EXPECT_EQ(member(pad).getHostId(), beam);
}

TEST_F(Splitting, TheFarEndKeepsItsMiterAndABraceItsSupport) {
    const ElementId corner = placeBeam(project, steel, {20, 0, 12}, {20, 10, 12});
    // The corner beam starts where this beam ends, at (20, 0, 12). The assertion below makes sure
    // that a miter is there before the split, so that there is something to carry over to the
    // piece.
    setEndExtended(project, beam, 1, true);
    ASSERT_TRUE(BeamMiterGStep::getBeamMiterGStep(member(corner), 0));
    const ElementId brace = placeBrace(project, steel, {0, -6, 0}, {5, 0, 12});
    ASSERT_EQ(driver(brace).getStructRef(1), beam);

    // The first split leaves the brace on the original, since it meets the beam at x = 5. The
    // second cuts the brace at its middle, and the support goes with the upper end that had it.
    const ElementId piece = splitMember(project, beam, {8, 0, 12});
    const ElementId upperBrace = splitMember(project, brace, {2.5, -3, 6});

    const BeamMiterGStep* cornerMiter = BeamMiterGStep::getBeamMiterGStep(member(corner), 0);
    ASSERT_TRUE(cornerMiter);
    EXPECT_EQ(cornerMiter->getOtherInfoAtMiter(), (EndInfo{piece, 1}));
    EXPECT_FALSE(BeamMiterGStep::getBeamMiterGStep(member(beam), 1));
    EXPECT_FALSE(BeamMiterGStep::getBeamMiterGStep(member(piece), 0));
    EXPECT_EQ(driver(upperBrace).getStructRef(1), beam);
    EXPECT_FALSE(driver(brace).getStructRef(1).isValid());
}

TEST_F(Splitting, ASlantedColumnIsCutAtTheSplitAsAtItsEnds) {
    const ElementId column = placeSlantedColumn(project, posts, {40, 0, 0}, {46, 0, 12});
    // With the same style at both ends the cut takes that style. Once the ends differ, Horizontal
    // and Vertical, the cut is Perpendicular and the upper part keeps Vertical at its top.
    changeColumnEnds(column, SlantedColumnCutStyle::Horizontal, SlantedColumnCutStyle::Horizontal);
    const ElementId piece = splitMember(project, column, {43, 0, 6});
    EXPECT_TRUE(isNear(member(column).getEnds()[1], {43, 0, 6}));
    EXPECT_TRUE(isNear(member(piece).getEnds()[1], {46, 0, 12}));
    EXPECT_EQ(cutStyle(column, 1), SlantedColumnCutStyle::Horizontal);
    EXPECT_EQ(cutStyle(piece, 0), SlantedColumnCutStyle::Horizontal);

    changeColumnEnds(piece, SlantedColumnCutStyle::Horizontal, SlantedColumnCutStyle::Vertical);
    const ElementId upper = splitMember(project, piece, {44.5, 0, 9});
    EXPECT_EQ(cutStyle(piece, 1), SlantedColumnCutStyle::Perpendicular);
    EXPECT_EQ(cutStyle(upper, 0), SlantedColumnCutStyle::Perpendicular);
    EXPECT_EQ(cutStyle(upper, 1), SlantedColumnCutStyle::Vertical);
}

TEST_F(Splitting, SeveralCutsMakeAPieceForEach) {
    const ElementId brace = braceAt(17);
    // The cuts at 5 and 10 leave 0 to 5 on the beam, then 5 to 10 and 10 to 20 on the pieces,
    // returned in that order. The brace lies past both cuts and ends on the last piece at (17 -
    // 10) / 10 = 0.7.
    const Arr<ElementId> pieces = splitMember(project, beam, Arr<XYZ>{{5, 0, 12}, {10, 0, 12}});
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(isNear(member(beam).getEnds()[1], {5, 0, 12}));
    EXPECT_TRUE(isNear(member(pieces[0]).getEnds()[1], {10, 0, 12}));
    EXPECT_TRUE(isNear(member(pieces[1]).getEnds()[1], {20, 0, 12}));
    EXPECT_EQ(driver(brace).getStructRef(1), pieces[1]);
    EXPECT_NEAR(ratio(brace), 0.7, 1e-9);
}

TEST_F(Splitting, IsRefusedAtAnEndOrBeyondTheMember) {
    // Both ends, a point past the end and a point that is not a number. Comparisons with the last
    // are false, so a check that only looked for values out of range would let it through.
    for (const XYZ& point : {XYZ{0, 0, 12}, XYZ{20, 0, 12}, XYZ{25, 0, 12}, XYZ{NAN, 0, 12}}) {
        EXPECT_TRUE(refuses<ArgumentException>([&] { splitMember(project, beam, point); }));
    }
    EXPECT_TRUE(refuses<ArgumentException>([&] { splitMember(project, plan, {5, 0, 12}); }));
    // The open split is shared state; a refusal that left it set would still be seen by whatever
    // asks for it next.
    EXPECT_FALSE(ElementSplitter::current());
}

TEST_F(Splitting, ASpotElevationOnAFaceOrAtAnEndGoesToThePartThatHoldsIt) {
    const GeomRef top(pickFace(project, beam, kZAxis));
    const ElementId nearOnFace = addSpotElevation(project, plan, top, {3, 0, 12.5});
    const ElementId farOnFace = addSpotElevation(project, plan, top, {15, 0, 12.5});
    const ElementId atStart = addSpotElevation(project, plan, GeomRef(beam, kNoTag, 0), {0, 0, 12});
    const ElementId atEnd = addSpotElevation(project, plan, GeomRef(beam, kNoTag, 1), {20, 0, 12});
    ASSERT_EQ(spotRef(farOnFace).getType(), SpotElevRef::Type::OnFace);
    ASSERT_EQ(spotRef(atEnd).getType(), SpotElevRef::Type::AtPoint);

    const ElementId piece = splitMember(project, beam, {8, 0, 12});

    struct Case {
        ElementId spot;
        ElementId on;
        XYZ point;
    };
    for (const Case& c : {Case{nearOnFace, beam, {3, 0, 12.5}}, Case{farOnFace, piece, {15, 0, 12.5}},
                          Case{atStart, beam, {0, 0, 12}}, Case{atEnd, piece, {20, 0, 12}}}) {
        EXPECT_EQ(spotRef(c.spot).getElementId(), c.on) << c.spot;
        EXPECT_TRUE(isNear(project.get<SpotElevation>(c.spot).getMeasurePt(), c.point)) << c.spot;
    }
    // Only the element in the reference changes: the face keeps its tag and the end its number, as
    // end 1 of the piece is the old end of the beam.
    EXPECT_EQ(spotRef(farOnFace).getGeomRef().getTag(), top.getTag());
    EXPECT_EQ(spotRef(atEnd).getGeomRef().getPoint(), 1);
}

TEST_F(Splitting, ASpotElevationWithoutItsKindOfReferenceStopsTheSplit) {
    const ElementId spot = addSpotElevation(project, plan, GeomRef(beam), {15, 0, 12});
    project.edit("Plain reference", [&] {
        // Puts a witness reference in place that is not a SpotElevRef, so the split cannot read
        // from it where on the beam the spot lies.
        doc().require<SpotElevation>(spot).setWitnessRef(0, std::make_unique<GeomSegInPlaneRef>(GeomRef(beam)));
    });
    constexpr std::string_view kFailed = "WitnessRefOp::getWitnessRef failed";
    // The command gives up, closes the split and leaves the document as it was.
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { splitMember(project, beam, {8, 0, 12}); }, kFailed));
    EXPECT_FALSE(ElementSplitter::current());

    // The finish itself leaves the split open for the host to cancel, having tracked the spot elevation.
    const ElementId piece = placeBeam(project, steel, {8, 5, 12}, {20, 5, 12});
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    EXPECT_TRUE(refuses<InvalidOperationException>(
        [&] {
            project.edit("Split", [&] {
                ASSERT_TRUE(module.beginElementSplit(&doc(), &member(beam)));
                ASSERT_TRUE(module.addSplitElement(&doc(), &member(beam), piece));
                ElementEvaluator evaluator(doc());
                EXPECT_TRUE(
                    throws<InvalidOperationException>([&] { module.finishElementSplit(evaluator, {}); }, kFailed));
                EXPECT_TRUE(ElementSplitter::current());
                EXPECT_TRUE(evaluator.isTracked(spot));
                EXPECT_TRUE(module.cancelElementSplit());
                // Leaves the edit by an exception, so that it does not end as a completed change;
                // the outer check waits for this text.
                throw InvalidOperationException("Cancelled");
            });
        },
        "Cancelled"));
    EXPECT_FALSE(ElementSplitter::current());
}

TEST_F(Splitting, TheHostMustOpenASplitFirst) {
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    for (const char* warning : {"Splitter Object is not initialized", "Bad arguments", "Splitter Object is initialized",
                                "Could not get family instance"}) {
        expectDebugWarning(warning);
    }
    // With no split open, adding, finishing and cancelling each answer false instead of throwing,
    // and a null document does not open one.
    EXPECT_FALSE(module.addSplitElement(&doc(), &member(beam), beam));
    ElementEvaluator evaluator(doc());
    EXPECT_FALSE(module.finishElementSplit(evaluator, {}));
    EXPECT_FALSE(module.cancelElementSplit());
    EXPECT_FALSE(module.beginElementSplit(nullptr, &member(beam)));

    EXPECT_TRUE(module.beginElementSplit(&doc(), &member(beam)));
    // A second opening while one is open still answers true, and the one cancel below closes it.
    EXPECT_TRUE(module.beginElementSplit(&doc(), &member(beam)));
    // A piece that is no instance is refused, and the split stays open.
    EXPECT_FALSE(module.addSplitElement(&doc(), &member(beam), plan));
    // The refused id has been recorded all the same, so a caller must go by the answer and not by
    // pieceId.
    EXPECT_EQ(ElementSplitter::current()->pieceId, plan);
    EXPECT_TRUE(module.cancelElementSplit());
    EXPECT_FALSE(ElementSplitter::current());
    EXPECT_FALSE(module.containsSteelElements(&doc(), {beam}));
}

TEST(SplitSides, APointIsInsideOnlyClearOfTheEnds) {
    const GLine line({0, 0, 0}, {10, 0, 0});
    struct Case {
        double x;
        bool inside, before, after;
    };
    // The tolerance is 1e-9 at both ends and includes its limit: 1e-9 counts as before, 2e-9 as
    // inside.
    const Case cases[] = {
        {5, true, false, false},         {1e-9, false, true, false}, {-3, false, true, false},
        {10 - 1e-9, false, false, true}, {12, false, false, true},   {2e-9, true, false, false},
    };
    for (const Case& c : cases) {
        bool before = false;
        bool after = false;
        // At y = 1 the point is off the line, so it is judged by its place along the line and not
        // by its distance from it.
        EXPECT_EQ(classifyPointOnCurve({c.x, 1, 0}, line, &before, &after), c.inside) << c.x;
        EXPECT_EQ(before, c.before) << c.x;
        EXPECT_EQ(after, c.after) << c.x;
    }
}

TEST(SplitSides, WhatSpansAPartLiesInsideIt) {
    const GLine line({0, 0, 0}, {10, 0, 0});
    // Both start as true to show that the call clears them.
    bool before = true;
    bool after = true;
    // Neither point is inside, one being before and the other after, but between them they cover
    // the part; the pair at 12 and 14 lies wholly after it.
    EXPECT_TRUE(classifyPointsOnCurve({{-2, 0, 0}, {12, 0, 0}}, line, &before, &after));
    EXPECT_FALSE(before || after);
    EXPECT_FALSE(classifyPointsOnCurve({{12, 0, 0}, {14, 0, 0}}, line, &before, &after));
    EXPECT_TRUE(after && !before);
    // The range is judged by z, the height, and the two flags may be left out.
    EXPECT_TRUE(classifyPointsInRange({{0, 0, -1}, {0, 0, 30}}, 0, 10));
    bool below = false;
    bool above = false;
    EXPECT_FALSE(classifyPointsInRange({{0, 0, -1}, {0, 0, -2}}, 0, 10, &below, &above));
    EXPECT_TRUE(below && !above);
    // At the tolerance a point lies outside, as along a curve.
    EXPECT_FALSE(classifyPointsInRange({{0, 0, 1e-9}}, 0, 10, &below, &above));
    EXPECT_TRUE(below && !above);
    // The flag below is still true from the call before, so the check also shows that it is reset.
    EXPECT_FALSE(classifyPointsInRange({{0, 0, 10 - 1e-9}}, 0, 10, &below, &above));
    EXPECT_TRUE(above && !below);
}

}  // namespace
}  // namespace trabeon
