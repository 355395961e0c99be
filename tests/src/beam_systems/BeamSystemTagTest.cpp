// The beam system tag: its extents reach the outermost beams across the system, on the tag and its hidden instance.
#include "app/Annotations.h"
#include "app/BeamSystems.h"
#include "app/Datums.h"
#include "app/Members.h"
#include "app/Views.h"
#include "beam_systems/tags/BeamSystemTag.h"
#include "database/ids/CategoryId.h"
#include "essentials/views/DBView.h"
#include "graphics/GRep.h"
#include "src/beam_systems/BeamSystemScenario.h"
#include "support/FailingSteps.h"

namespace trabeon {
namespace {

class BeamSystemTagTest : public BeamSystemScenario {
protected:
    BeamSystemTagTest() { setViewScale(project, plan, 0.01); }

    const BeamSystemTag& tagOf(ElementId id) const { return project.get<BeamSystemTag>(id); }

    /// Left and right, on the tag and on its hidden instance.
    testing::AssertionResult reaches(ElementId tagId, double left, double right) const {
        for (const ElementId shown : {tagId, tagOf(tagId).getDummyInstanceId()}) {
            const Arr<double> extents{project.parameter(shown, ParamId::beamSystemTagLeftExtent).asDouble(),
                                      project.parameter(shown, ParamId::beamSystemTagRightExtent).asDouble()};
            if (testing::AssertionResult same = areAlmost(extents, {left, right}, 1e-9); !same) {
                return same << " on element " << shown;
            }
        }
        return testing::AssertionSuccess();
    }

    const ElementId tagType = addBeamSystemTagType(project);
};

TEST_F(BeamSystemTagTest, ReachesTheOutermostBeamsAndFollowsThem) {
    const ElementId system = baseSystem();
    const ElementId tag = tagBeamSystem(project, plan, system, tagType, XYZ{7, 6, 10});
    // Across the beams is +X, and the beams at 4, 10 and 16 lie 3 to the left and 9 to the right of the head.
    EXPECT_TRUE(reaches(tag, 0.03, 0.09));
    EXPECT_EQ(project.get(tag).getCategoryId(), CategoryId::beamSystemTags);
    EXPECT_DOUBLE_EQ(tagOf(tag).getRotationAngle(project.get<DBView>(plan)), 0);

    project.remove(beamsOf(system).back());
    EXPECT_TRUE(reaches(tag, 0.03, 0.03));

    setViewScale(project, plan, 0.02);
    EXPECT_TRUE(reaches(tag, 0.06, 0.06));

    const ElementId hidden = tagOf(tag).getDummyInstanceId();
    project.remove(tag);
    EXPECT_FALSE(project.contains(hidden));
}

// Drawn in its view it shows its symbol and its reference line, which runs across the beams from the outermost on
// one side to the outermost on the other; it lists none of the parameters that it works out itself.
TEST_F(BeamSystemTagTest, IsDrawnWithItsSymbolAndAReferenceLineFromBeamToBeam) {
    const ElementId system = baseSystem();
    const ElementId tag = tagBeamSystem(project, plan, system, tagType, XYZ{7, 6, 10});
    bool useModel = false;
    const Owner<GRep> drawn = tagOf(tag).generateGRep(project.get<DBView>(plan), useModel);
    ASSERT_TRUE(drawn);
    int symbols = 0;
    const GLine* reference = nullptr;
    for (const Owner<GNode>& node : drawn->getSubNodes()) {
        symbols += node->getTag() == IndependentTag::kSymbolTag;
        if (node->getTag() == BeamSystemTag::kReferenceLine) {
            reference = dynamic_cast<const GLine*>(node.get());
        }
    }
    EXPECT_EQ(symbols, 1);
    ASSERT_TRUE(reference);
    EXPECT_TRUE(reference->hasFlag(NodeFlag::Referenceable));
    EXPECT_EQ(reference->getVisibleType(), VisibleType::Reference);
    EXPECT_TRUE(isNear(reference->getEnd(0), {16, 6, 10}) && isNear(reference->getEnd(1), {4, 6, 10}))
        << reference->getEnd(0) << " " << reference->getEnd(1);

    const Arr<ElementId> listed = project.get(tag).getParameterIds();
    for (const ElementId worked : {ParamId::tagHasLeader, ParamId::beamSystemTagAngle, ParamId::tagOrientation,
                                   ParamId::beamSystemTagLeftExtent, ParamId::beamSystemTagRightExtent}) {
        EXPECT_EQ(std::ranges::count(listed, worked), 0) << worked;
    }
}

TEST_F(BeamSystemTagTest, TakesAnotherTypeTogetherWithItsHiddenInstance) {
    const ElementId system = baseSystem();
    const ElementId tag = tagBeamSystem(project, plan, system, tagType, XYZ{7, 6, 10});
    const ElementId other = addBeamSystemTagType(project, "Beam System Tag Heavy");
    project.changeType(tag, other);
    EXPECT_EQ(tagOf(tag).getTypeId(), other);
    EXPECT_EQ(project.get(tagOf(tag).getDummyInstanceId()).getTypeId(), other);
    EXPECT_TRUE(reaches(tag, 0.03, 0.09));
}

TEST_F(BeamSystemTagTest, ADimensionToItsLineFollowsTheTag) {
    const ElementId system = baseSystem();
    const ElementId tag = tagBeamSystem(project, plan, system, tagType, XYZ{7, 6, 10});
    const ElementId grid = addGrid(project, "A", {-5, 0, 0}, {25, 0, 0});
    // The tag's line runs across the beams, along X through its head.
    const ElementId dimension = addDimension(project, plan, {GeomRef(grid), GeomRef(tag, 2)}, {-2, 0, 10});
    EXPECT_TRUE(areAlmost(measure(project, dimension), {6}));
    project.move(tag, {0, 2, 0});
    EXPECT_TRUE(areAlmost(measure(project, dimension), {8}));
}

TEST_F(BeamSystemTagTest, WithoutAHeadItStandsInTheMiddleOfTheSystem) {
    const ElementId system = baseSystem();
    const ElementId tag = tagBeamSystem(project, plan, system, tagType);
    EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), {10, 6, 10}));
    EXPECT_TRUE(reaches(tag, 0.06, 0.06));
}

TEST_F(BeamSystemTagTest, TurnsWithTheSystemAndStaysReadable) {
    // Beams along -Y are spaced towards -X, half a turn from the view's right, so the tag turns back by it.
    const ElementId system = createSystem(rectangle(0, 0, 20, 12), {0, -1, 0});
    const ElementId tag = tagBeamSystem(project, plan, system, tagType, XYZ{7, 6, 10});
    EXPECT_NEAR(tagOf(tag).getBeamSystemTagAngle(&project.get<DBView>(plan)), kPi, 1e-9);
    EXPECT_NEAR(tagOf(tag).getRotationAngle(project.get<DBView>(plan)), 0, 1e-9);
    // Turned back, the tag still reads left to right: the beam at 4 lies 3 to its left and the one at 16 9 to its
    // right.
    EXPECT_TRUE(reaches(tag, 0.03, 0.09));
    EXPECT_EQ(tagOf(tag).getReferenceLine(3, &project.get<DBView>(plan)), nullptr);
}

TEST_F(BeamSystemTagTest, ReadsInADependentViewAsInItsPrimaryView) {
    const ElementId system = baseSystem();
    const ElementId tag = tagBeamSystem(project, plan, system, tagType, XYZ{7, 6, 10});
    const ElementId dependent = addDependentView(project, plan);
    // Turned by half a turn, the dependent view would show the tag upside down.
    project.edit("Turn", [&] { doc().require<DBView>(dependent).setViewFrame(kOrigin, -kXAxis, -kYAxis); });
    EXPECT_NEAR(tagOf(tag).getRotationAngle(project.get<DBView>(dependent)), kPi, 1e-9);
    EXPECT_NEAR(tagOf(tag).getRotationAngle(project.get<DBView>(plan)), 0, 1e-9);
}

TEST_F(BeamSystemTagTest, NewBeamsAreTaggedInTheTaggingView) {
    const ElementId framingTag = addTagType(project, CategoryId::structuralFraming, "Framing Tag");
    const ElementId system = baseSystem();
    project.set(system, ParamId::beamSystemTaggingView, plan);
    project.edit("Reset", [&] { doc().require<JoistSystem>(system).resetBeams(); });

    const Arr<ElementId> beams = beamsOf(system);
    ASSERT_EQ(beams.size(), 3u);
    for (const ElementId beam : beams) {
        const auto tagged =
            std::ranges::count_if(IndependentTag::traverseDBViewForElements(doc(), plan), [&](ElementId id) {
                const auto* tag = doc().get<IndependentTag>(id);
                return tag && tag->getTypeId() == framingTag && tag->getFirstTaggedLocalElementId() == beam;
            });
        EXPECT_EQ(tagged, 1) << "beam " << beam;
    }
}

TEST_F(BeamSystemTagTest, FollowsItsSystemWhenMovedOrCopied) {
    const ElementId system = baseSystem();
    const ElementId tag = tagBeamSystem(project, plan, system, tagType, XYZ{7, 6, 10});
    const XYZ delta{30, 0, 0};

    // Moved alone, with its tag and copied with it, the system takes the head along; the beams then lie 3 to the
    // left and 9 to the right of it as before.
    project.move(system, delta);
    EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), XYZ{37, 6, 10}));
    EXPECT_TRUE(reaches(tag, 0.03, 0.09));

    project.move({system, tag}, delta);
    EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), XYZ{67, 6, 10}));
    EXPECT_TRUE(reaches(tag, 0.03, 0.09));

    const Map<ElementId, ElementId> copies = project.copy({system, tag}, delta);
    const ElementId copiedTag = copies.at(tag);
    EXPECT_EQ(tagOf(copiedTag).getFirstTaggedLocalElementId(), copies.at(system));
    EXPECT_TRUE(isNear(tagOf(copiedTag).getHeadPos(), XYZ{97, 6, 10}));
    EXPECT_TRUE(reaches(copiedTag, 0.03, 0.09));
    EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), XYZ{67, 6, 10}));
    EXPECT_TRUE(reaches(tag, 0.03, 0.09));

    // Raised, the system lifts its beams and the head with them.
    project.move(system, {0, 0, 2});
    EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), XYZ{67, 6, 12}));
    EXPECT_TRUE(reaches(tag, 0.03, 0.09));

    // Moved by itself, the tag leaves its system behind: the beams at 64, 70 and 76 now lie 5 to its
    // left and 1 and 7 to its right.
    project.move(tag, {2, 0, 0});
    EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), XYZ{69, 6, 12}));
    EXPECT_TRUE(reaches(tag, 0.05, 0.07));
}

// On a plane that follows a face, a system takes only the part of a move that lies in the plane, and its tag goes as
// far. The plane rises 1 in 4 along x, so its normal is (-1, 0, 4) / sqrt(17), and of a move m the system takes
// m - (m . n) n: of (0, 0, 2) it takes (8, 0, 2) / 17, and of (3, 0, 0) it takes (48, 0, 12) / 17. On a plane that
// follows nothing, the plane goes along, and so do the system and its tag, the whole way. Across the plane the profile
// is 20 sqrt(17) / 4 wide, and its beams, 6 apart, lie at (that - 12) / 2, and 6 and 12 further, which lie 4 / sqrt(17)
// as far along x; the extents reach them from the head at x 7, and keep doing so.
TEST_F(BeamSystemTagTest, OnATiltedPlaneItGoesAsFarAsItsSystem) {
    const XYZ normal = XYZ{-1, 0, 4}.unit();
    const double alongX = 4 / std::sqrt(17.0);
    const double firstAcross = (20 / alongX - 12) / 2;
    const double left = (7 - firstAcross * alongX) * 0.01;
    const double right = ((firstAcross + 12) * alongX - 7) * 0.01;
    const auto onPlane = [](double x, double y) { return XYZ{x, y, 10 + x / 4}; };
    // A beam 1 deep whose top face is the plane.
    const ElementId beam = placeBeam(project, beamType, onPlane(-5, -3) - normal * 0.5, onPlane(30, -3) - normal * 0.5);
    OwnerArr<GCurve> sides;
    const XYZ corners[] = {onPlane(0, 0), onPlane(20, 0), onPlane(20, 12), onPlane(0, 12)};
    for (int i = 0; i < 4; ++i) {
        sides.push_back(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4]));
    }
    const Arr<const GCurve*> profile{sides[0].get(), sides[1].get(), sides[2].get(), sides[3].get()};
    struct Plane {
        const char* name;
        ElementId id;
        XYZ raised;
        XYZ along;
    };
    const Arr<Plane> planes{
        {"on the face", addSketchPlane(project, GeomRef(pickFace(project, beam, normal))), XYZ{8, 0, 2} / 17,
         XYZ{48, 0, 12} / 17},
        {"free", addSketchPlane(project, onPlane(0, 0), normal), XYZ{0, 0, 2}, XYZ{3, 0, 0}},
    };
    for (const Plane& plane : planes) {
        const ElementId system = createBeamSystemOnPlane(project, plane.id, profile, XYZ{0, 1, 0});
        const ElementId tag = tagBeamSystem(project, plan, system, tagType, onPlane(7, 6));
        const XYZ firstBeam = endOf(beamsOf(system).front(), 0);
        EXPECT_TRUE(reaches(tag, left, right)) << plane.name;

        project.move(system, {0, 0, 2});
        EXPECT_TRUE(isNear(endOf(beamsOf(system).front(), 0), firstBeam + plane.raised)) << plane.name;
        EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), onPlane(7, 6) + plane.raised)) << plane.name;
        EXPECT_TRUE(reaches(tag, left, right)) << plane.name;

        project.move(system, {3, 0, 0});
        EXPECT_TRUE(isNear(endOf(beamsOf(system).front(), 0), firstBeam + plane.raised + plane.along)) << plane.name;
        EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), onPlane(7, 6) + plane.raised + plane.along)) << plane.name;
        EXPECT_TRUE(reaches(tag, left, right)) << plane.name;
        project.remove(system);
    }
}

// The tag watches the beams that its system holds, so that it hears when one goes: the document files it under the
// beams that the system holds now, after a reset too, and after one that fails at any step of its regeneration.
TEST_F(BeamSystemTagTest, IsFiledUnderTheBeamsThatItsSystemHoldsNow) {
    const ElementId system = baseSystem();
    const ElementId tag = tagBeamSystem(project, plan, system, tagType, XYZ{7, 6, 10});
    const auto filedUnderItsBeams = [&]() -> testing::AssertionResult {
        const Arr<ElementId> beams = beamsOf(system);
        if (tagOf(tag).getBeamsHeldInHost() && *tagOf(tag).getBeamsHeldInHost() != IdSet(beams.begin(), beams.end())) {
            return testing::AssertionFailure()
                   << "the tag holds " << testing::PrintToString(*tagOf(tag).getBeamsHeldInHost());
        }
        for (const ElementId beam : beams) {
            if (const Arr<ElementId> children = doc().getChildren(beam);
                std::ranges::find(children, tag) == children.end()) {
                return testing::AssertionFailure() << "the tag is not filed under beam " << beam.value();
            }
        }
        return testing::AssertionSuccess();
    };
    EXPECT_TRUE(filedUnderItsBeams());
    resetBeamSystem(project, system);
    EXPECT_TRUE(filedUnderItsBeams());

    failEachRegenerationStepInTurn(
        [&] { resetBeamSystem(project, system); },
        [&](int failing, bool) { EXPECT_TRUE(filedUnderItsBeams()) << "a failure at step " << failing; });
}

TEST_F(BeamSystemTagTest, TurnsAndMirrorsWithItsSystem) {
    const ElementId system = baseSystem();
    const ElementId tag = tagBeamSystem(project, plan, system, tagType, XYZ{7, 6, 10});

    // A quarter turn about the origin takes the head to (-6, 7) and the beams to y 4, 10 and 16, across them +Y.
    project.rotate({system}, kOrigin, kPi / 2);
    EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), XYZ{-6, 7, 10}));
    EXPECT_TRUE(reaches(tag, 0.03, 0.09));
    project.undo();
    EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), XYZ{7, 6, 10}));
    EXPECT_TRUE(reaches(tag, 0.03, 0.09));

    // Mirrored in x = 20 together, the beams lie at 24, 30 and 36 and the head at 33: 9 to its left, 3 to its right.
    project.mirror({system, tag}, XYZ{20, 0, 0}, kXAxis);
    EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), XYZ{33, 6, 10}));
    EXPECT_TRUE(reaches(tag, 0.09, 0.03));
}

TEST_F(BeamSystemTagTest, TurnedTogetherWithItsSystemItTurnsOnce) {
    const ElementId system = baseSystem();
    const ElementId tag = tagBeamSystem(project, plan, system, tagType, XYZ{7, 6, 10});

    // Turned together a quarter about the origin, the head goes from (7, 6) to (-6, 7), as with its system alone,
    // and not a second quarter to (-7, -6).
    project.rotate({system, tag}, kOrigin, kPi / 2);
    EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), XYZ{-6, 7, 10}));
    EXPECT_TRUE(reaches(tag, 0.03, 0.09));
    project.undo();
    EXPECT_TRUE(isNear(tagOf(tag).getHeadPos(), XYZ{7, 6, 10}));
    EXPECT_TRUE(reaches(tag, 0.03, 0.09));
}

}  // namespace
}  // namespace trabeon
