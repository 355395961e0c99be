/*
 * Tests steel objects from the sketch that outlines them to the proxy element that shows them in
 * the document. A test typically sketches a plate, bolts or a hole through the host's commands,
 * lets the installed fabrication model make the object, and then compares two views of it: the
 * element in the document and the object that the model holds under a GUID. The same fixture
 * serves reshaping, moving, undo, reopening, failing commands, materials, views and a busy model.
 * The fixture installs the model and sets up the plan before a test body runs, and tests that need
 * another detail level or no model change that themselves.
 */
#include <algorithm>

#include "addins/steel_model/SteelModel.h"
#include "app/CommandFailed.h"
#include "app/Settings.h"
#include "app/Splitting.h"
#include "app/SteelProxies.h"
#include "app/Views.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/categories/CategoryTable.h"
#include "database/categories/MaterialElem.h"
#include "database/events/DocumentEvents.h"
#include "database/failures/HostFailures.h"
#include "database/files/StoredDocument.h"
#include "database/helpers/AsyncModelHelper.h"
#include "database/helpers/MoveHelper.h"
#include "database/helpers/PartitionHelper.h"
#include "database/helpers/PasteHelper.h"
#include "database/helpers/PatternHelper.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/moving/ElemTrfRegenStep.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SteelSubelementUtils.h"
#include "foundation/Events.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Edge.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "geometry/solids/Sweeps.h"
#include "geometry/surfaces/Plane.h"
#include "graphics/GGroup.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "grids/attachment/GeometryFinder.h"
#include "module/TrabeonFailures.h"
#include "src/steel/SteelTest.h"
#include "steel/SteelConnectionSubelementUtil.h"
#include "steel/SteelProxyElement.h"
#include "steel/SteelProxyElementSketchHelper.h"
#include "steel/SteelSubElementUtl.h"
#include "steel/TemporarySteelProxyElement.h"
#include "support/DetailedConnections.h"
#include "support/DocumentSnapshot.h"
#include "support/FailingSteps.h"

namespace trabeon {
namespace {

/// Draws the closed polygon through the corners.
std::function<void(SketchEditor&)> polygon(const Arr<XYZ>& corners) {
    // The corners are captured by copy because the returned function outlives the argument. The
    // remainder closes the loop: with four corners, the last curve (i = 3) runs from corner 3 to
    // corner (3 + 1) % 4 = 0.
    return [corners](SketchEditor& sketch) {
        for (std::size_t i = 0; i < corners.size(); ++i) {
            sketch.addCurve(GLine(corners[i], corners[(i + 1) % corners.size()]));
        }
    };
}

// The sides run along min.y, max.x, max.y and min.x, in that order, and tests that replace curves
// by index rely on it. Both points must have the same z, since only the third corner takes its
// height from `max`: {0, 0, 10} and {2, 1, 10} give (0, 0), (2, 0), (2, 1), (0, 1), all at 10.
std::function<void(SketchEditor&)> rectangle(const XYZ& min, const XYZ& max) {
    return polygon({min, {max.x, min.y, min.z}, max, {min.x, max.y, min.z}});
}

// Horizontal, through z = 10. The corners given to the sketches in these tests have that z as
// well, so that they lie in the sketch plane.
const Plane kAtTop{kZAxis, {0, 0, 10}};

// Definitions are told apart by address, not by text, so a message matches only if it refers to
// the very definition object that is passed in.
bool hasFailure(const Arr<FailureMessage>& messages, const FailureDefinition& definition) {
    return std::ranges::any_of(messages, [&](const FailureMessage& m) { return &m.getDefinition() == &definition; });
}

/// The frame of the steel tests, with the fabrication model installed and a plan of the top shown finely.
class SteelProxy : public ProviderFirst, public SteelTest {
protected:
    // The members are initialized before this body runs, so the plan already exists here. The
    // model has to be in place before a test sketches, because it is the model that makes the
    // object behind the proxy.
    SteelProxy() {
        model.install();
        doc().setActiveViewId(plan);
        setDetailLevel(project, plan, DetailLevel::Fine);
    }

    // The empty list means that the plate has no host members. The command returns a pick, of
    // which the permanent proxy's id is kept.
    ElementId sketchPlate(const XYZ& min, const XYZ& max) {
        return sketchSteelObject(project, GeomObjectType::plate, {}, kAtTop, rectangle(min, max)).getElementId();
    }
    // The GUID links an element with its object in the fabrication model. Tests keep it across a
    // command to show that the object is still the same one.
    GUIDvalue objectOf(ElementId id) { return SteelElementCell::getExternalId(&doc(), id); }
    // Goes through the GUID link, so it needs an element that has an object in the model.
    Outline outlineOf(ElementId id) { return SteelSubElementUtl::getKXObjectOutline(doc(), objectOf(id)); }
    // Only CommandFailed is turned into messages; another exception leaves the function and fails
    // the test. A command that succeeds is reported here and yields an empty list, so a following
    // hasFailure is false too.
    Arr<FailureMessage> failuresOf(const std::function<void()>& command) {
        try {
            command();
        } catch (const CommandFailed& failed) {
            return failed.getMessages();
        }
        ADD_FAILURE() << "the command did not fail";
        return {};
    }
    /// Whether a search of the document's boxes over the box from `min` to `max` finds the element, once.
    bool isFoundIn(ElementId id, const XYZ& min, const XYZ& max) {
        // Comparing with exactly 1 catches an element that is filed twice as well as one that is
        // missing.
        return std::ranges::count(doc().getIdsIntersecting(Outline::around(min, max)), id) == 1;
    }
    /// Redraws the four sides of the plate as the rectangle from (20, 0) to (22, 1) at the top.
    void reshapeFarAway(ElementId plate) {
        // Needs a plate sketched with four curves. They are replaced in the order in which
        // rectangle() drew them, each new side ending where the next one starts, so that the
        // result is again one closed loop.
        reshapeSteelObject(project, plate, [](SketchEditor& sketch) {
            const Arr<ElementId> curves = sketch.getSketch().getCurveElemIds();
            sketch.setCurve(curves[0], GLine({20, 0, 10}, {22, 0, 10}));
            sketch.setCurve(curves[1], GLine({22, 0, 10}, {22, 1, 10}));
            sketch.setCurve(curves[2], GLine({22, 1, 10}, {20, 1, 10}));
            sketch.setCurve(curves[3], GLine({20, 1, 10}, {20, 0, 10}));
        });
    }
    /// Where the fabrication model's own outline of the object starts along x, apart from what the host has drawn.
    double outlineStartOf(ElementId id) {
        // Reads the first curve of the first loop directly. For a plate from sketchPlate that
        // curve starts at the `min` corner, which gives 0 for the usual plate and 20 after
        // reshapeFarAway. Comparing this with outlineOf shows whether the model and the host agree
        // after a failure.
        return model.findObject(doc(), objectOf(id))->m_outline.front()->first()->getEnd(0).x;
    }
    // Looks through the whole document, so it is meaningful only in tests that keep no sketch of
    // their own. A sketch command that has ended, well or badly, should leave neither kind of
    // element.
    bool hasSketchLeft() {
        return !doc().getAll<Sketch>().empty() || !doc().getAll<TemporarySteelProxyElement>().empty();
    }

    // Constructed here but not active until install() is called. Tests also use it directly, to
    // make it refuse, to keep it busy or to look at its objects.
    steel_model::SteelModel model;
    const ElementId plan = addPlan(project, top);
};

// A refusal must also be free of side effects, so the number of proxies and the outline are taken
// beforehand and compared afterwards.
TEST_F(SteelProxy, TheSplitCommandAsksAProxyAndIsRefused) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    const Outline before = outlineOf(plate);
    const std::size_t proxies = doc().getAll<SteelProxyElement>().size();
    // Caught by hand rather than with EXPECT_THROW, because the argument's name and the message
    // are checked too.
    try {
        splitMember(project, plate, XYZ{1, 0.5, 10});
        ADD_FAILURE() << "the plate was split";
    } catch (const ArgumentException& refused) {
        EXPECT_EQ(refused.getArgumentName(), "memberId");
        EXPECT_EQ(refused.getMessage(), "This element cannot be split there.");
    }
    EXPECT_EQ(doc().getAll<SteelProxyElement>().size(), proxies);
    EXPECT_EQ(outlineOf(plate), before);
}

// Cuts a solid by hand and passes the cut to finishCutGeometry, once on behalf of a plate and once
// on behalf of a beam, to show that only the element known to the model has its cut face finished.
TEST_F(SteelProxy, TheCutFaceOfAPlateTakesTheMaterialOfItsFaces) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    const ElementId steel = addMaterial(project, "S355");
    const auto cutFaceOf = [&](ElementId element) {
        // The box has the plan of the plate and reaches 0.1 above and below z = 10. The plane at x
        // = 1 halves it.
        Owner<Geometry> box = createBox(Outline::around({0, 0, 9.9}, {2, 1, 10.1}));
        for (Face* face : box->getFaces()) {
            face->setRenderStyleId(steel);
        }
        PlaneCut cut = box->cutWithPlane(Plane(kXAxis, {1, 0, 10}));
        EXPECT_NE(cut.cutFace, nullptr);
        // The style is cleared so that a material found on the cut face afterwards can only have
        // come from finishCutGeometry, which has to take it from the other faces of the piece.
        cut.cutFace->setRenderStyleId(kInvalidId);
        StructuralConnectionUtil::finishCutGeometry(project.get<DBView>(plan), project.get(element), *cut.piece,
                                                    *cut.cutFace);
        // Both results matter: the material of the face, and whether it is now marked as a cut
        // face.
        return std::pair{cut.cutFace->getRenderStyleId(), cut.cutFace->isCutFace()};
    };
    EXPECT_EQ(cutFaceOf(plate), std::pair(steel, true));
    // A beam that the model does not know keeps its cut face as the cut left it.
    EXPECT_EQ(cutFaceOf(b1), std::pair(kInvalidId, false));
}

// Goes through the kinds in a table. Several kinds share a category, such as the modifiers, so the
// category alone does not tell the kind.
TEST_F(SteelProxy, KindsHaveTheirCategoriesAndOnlyPlatesAPatternHelper) {
    const std::pair<GeomObjectType, ElementId> table[] = {
        {GeomObjectType::profile, CategoryId::steelProfiles},
        {GeomObjectType::plate, CategoryId::steelPlates},
        {GeomObjectType::bolts, CategoryId::steelBolts},
        {GeomObjectType::anchors, CategoryId::steelAnchors},
        {GeomObjectType::shearStuds, CategoryId::steelShearStuds},
        {GeomObjectType::connection, CategoryId::steelOtherParts},
        {GeomObjectType::joiningPart, CategoryId::steelJoiningParts},
        {GeomObjectType::holes, CategoryId::steelHoles},
        {GeomObjectType::shortening, CategoryId::steelModifiers},
        {GeomObjectType::cornerCut, CategoryId::steelModifiers},
        {GeomObjectType::contourCut, CategoryId::steelModifiers},
        {GeomObjectType::otherModifier, CategoryId::steelModifiers},
        {GeomObjectType::unknownObject, CategoryId::steelOtherParts},
        {GeomObjectType::connectionBody, CategoryId::steelOtherParts},
    };
    project.edit("Proxies", [&] {
        // The number of the kind is added to each expectation, since otherwise a failure in the
        // loop would not tell which row it came from.
        for (const auto& [type, category] : table) {
            const SteelProxyElement& proxy = *SteelProxyElement::create(&doc(), type);
            EXPECT_EQ(proxy.getCategoryId(), category) << static_cast<int>(type);
            EXPECT_EQ(proxy.getPatternHelper() != nullptr, type == GeomObjectType::plate) << static_cast<int>(type);
        }
        // A temporary proxy has no pattern helper even when its kind is plate, unlike the
        // permanent proxy of the same kind.
        const TemporarySteelProxyElement& temporary =
            *TemporarySteelProxyElement::create(&doc(), GeomObjectType::plate, {});
        EXPECT_EQ(temporary.getPatternHelper(), nullptr);
        // The cast makes a value that create() does not accept. It has to be refused with an
        // exception and not filed under some default category.
        EXPECT_THROW(SteelProxyElement::create(&doc(), static_cast<GeomObjectType>(18)), ArgumentOutOfRangeException);
        EXPECT_THROW(SteelProxyElement::create(nullptr, GeomObjectType::plate), ArgumentNullException);
    });
}

TEST_F(SteelProxy, APlateIsSketchedAsOneClosedLoopAndTheModelMakesItsObject) {
    // Two loops are no outline.
    const auto twoLoops = [](SketchEditor& sketch) {
        // The rectangles span x from 0 to 2 and from 4 to 6, so each is closed and they do not
        // touch. The failure is therefore about the number of loops, not about a gap.
        rectangle({0, 0, 10}, {2, 1, 10})(sketch);
        rectangle({4, 0, 10}, {6, 1, 10})(sketch);
    };
    EXPECT_TRUE(hasFailure(failuresOf([&] { sketchSteelObject(project, GeomObjectType::plate, {}, kAtTop, twoLoops); }),
                           SketchFailures::NotOneLoop));
    EXPECT_TRUE(doc().getAll<SteelProxyElement>().empty());

    // From here on one plate is followed through its whole life: made, moved, undone and reshaped.
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    ASSERT_TRUE(project.contains(plate));
    EXPECT_FALSE(hasSketchLeft());
    EXPECT_EQ(project.get(plate).getCategoryId(), CategoryId::steelPlates);
    EXPECT_NE(project.get(plate).getPatternHelper(), nullptr);
    // Checks the link from object to element; objectOf goes the other way, so the two together
    // show that it holds in both directions.
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), objectOf(plate)), plate);
    EXPECT_TRUE(DLLAccess_Trabeon::getInstance().containsSteelElements(&doc(), {plate}));
    // A plate needs a thickness, so zero is refused when the parameter is set.
    EXPECT_THROW(project.set(plate, ParamId::steelThickness, 0.0), ApplicationException);

    // A pick of a part of the plate rather than of the plate itself. For such a pick the move
    // helper offers no regeneration step, which it signals with a null pointer.
    Pick part(plate);
    part.pushTag(5);
    part.setSubelement();
    EXPECT_EQ(project.get(plate).getMoveHelper()->getElemTrfRegenStep(&part), nullptr);
    EXPECT_FALSE(project.get(plate).getMoveHelper()->canBePositionallyLocked());
    // The document's search by box finds the plate where the fabrication model now has it.
    const auto filedAt = [&](const Outline& box) { return std::ranges::count(doc().getIdsIntersecting(box), plate); };
    // Kept from before the move, so that the place the plate has left can be searched too. The old
    // box spans x from 0 to 2 and the moved plate x from 5 to 7, so they cannot overlap.
    const Outline before = outlineOf(plate);
    project.move(plate, {5, 0, 0});
    EXPECT_NEAR(outlineOf(plate).min.x, 5, 1e-9);
    EXPECT_NEAR(outlineOf(plate).max.x, 7, 1e-9);
    // The search has to follow the move in both ways: the plate is filed at its new place and no
    // longer at the old one.
    EXPECT_EQ(filedAt(outlineOf(plate)), 1);
    EXPECT_EQ(filedAt(before), 0);
    project.undo();
    EXPECT_NEAR(outlineOf(plate).min.x, 0, 1e-9);
    EXPECT_NEAR(outlineOf(plate).max.x, 2, 1e-9);
    EXPECT_EQ(filedAt(before), 1);

    const GUIDvalue guid = objectOf(plate);
    // Widens the plate from x = 2 to x = 3 by replacing three sides. The fourth runs along x = 0
    // and still fits. Side 1 is moved before side 0 reaches it, so the loop is open between the
    // calls and has to be closed only once the sketch is finished.
    const Pick reshaped = reshapeSteelObject(project, plate, [](SketchEditor& sketch) {
        const Arr<ElementId> curves = sketch.getSketch().getCurveElemIds();
        sketch.setCurve(curves[1], GLine({3, 0, 10}, {3, 1, 10}));
        sketch.setCurve(curves[0], GLine({0, 0, 10}, {3, 0, 10}));
        sketch.setCurve(curves[2], GLine({3, 1, 10}, {0, 1, 10}));
    });
    // Reshaping changes the object in place: the element and the GUID stay, so links to the plate
    // remain valid.
    EXPECT_EQ(reshaped.getElementId(), plate);
    EXPECT_EQ(objectOf(plate), guid);
    EXPECT_NEAR(outlineOf(plate).max.x, 3, 1e-9);
    EXPECT_FALSE(hasSketchLeft());
}

TEST_F(SteelProxy, AReshapedPlateIsFoundWhereItNowLies) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    // Filed now, so that the reshaping must file it anew.
    EXPECT_TRUE(isFoundIn(plate, {0.5, 0.2, 9}, {1.5, 0.8, 11}));
    // The old rectangle spans x from 0 to 2 and the new one from 20 to 22. Each search box lies
    // inside one of them in plan and reaches 1 above and below the sketch plane, so it can find
    // the plate at one place only.
    reshapeFarAway(plate);
    EXPECT_NEAR(outlineOf(plate).min.x, 20, 1e-9);
    EXPECT_TRUE(isFoundIn(plate, {20.5, 0.2, 9}, {21.5, 0.8, 11}));
    EXPECT_FALSE(isFoundIn(plate, {0.5, 0.2, 9}, {1.5, 0.8, 11}));
    // Undo has to take back the filing as well as the shape, so both places are searched again.
    project.undo();
    EXPECT_TRUE(isFoundIn(plate, {0.5, 0.2, 9}, {1.5, 0.8, 11}));
    EXPECT_FALSE(isFoundIn(plate, {20.5, 0.2, 9}, {21.5, 0.8, 11}));
}

/// A plate sketched on two beams, and reshaped, lets go of the one that is deleted, and is on both once that is undone.
TEST_F(SteelProxy, AReshapedPlateLetsGoOfADeletedHost) {
    const ElementId plate =
        sketchSteelObject(project, GeomObjectType::plate, {b1, b2}, kAtTop, rectangle({0, 0, 10}, {2, 1, 10}))
            .getElementId();
    reshapeFarAway(plate);
    // Taken while both beams exist, because b1 cannot be asked for its object once it is deleted.
    // The order matters, as the arrays are compared element by element.
    const Arr<GUIDvalue> both{objectOf(b1), objectOf(b2)};
    // Looks the object up at each call, so that no pointer into the model is held across the
    // removal and the undo.
    const auto inputs = [&] { return model.findObject(doc(), objectOf(plate))->m_inputs; };
    // The reshape in between must not have dropped or reordered the hosts that were given when the
    // plate was sketched.
    EXPECT_EQ(inputs(), both);
    project.remove(b1);
    EXPECT_EQ(inputs(), Arr<GUIDvalue>{both[1]});
    project.undo();
    EXPECT_EQ(inputs(), both);
}

// Runs each command repeatedly with a regeneration step made to fail, and checks after each failed
// run that the document and the model's own data are both back at the start.
TEST_F(SteelProxy, AReshapeOrMoveWhoseRegenerationFailsAtAnyStepLeavesTheFabricationModelAsItWas) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    // Both commands bring the plate from x = 0 to x = 20, so the same checks serve for either of
    // them.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"reshape", [&] { reshapeFarAway(plate); }},
        {"move",
         [&] {
             project.move(plate, {20, 0, 0});
         }},
    };
    for (const auto& [name, command] : commands) {
        // Taken anew for each command, after the previous one has been undone, so that the
        // comparison is with the state from which this command starts.
        const DocumentSnapshot before(doc());
        failEachRegenerationStepInTurn<InternalException>(command, [&](int failing, bool wentThrough) {
            // A run that went through has moved the plate and must not be compared with the
            // snapshot. Its result is checked after the loop of failures.
            if (!wentThrough) {
                EXPECT_TRUE(before.matches(doc())) << name << " failing at step " << failing;
                // The model's own outline is read besides the host's, because taking back the
                // document alone could leave the model's object at x = 20.
                EXPECT_NEAR(outlineStartOf(plate), 0, 1e-9) << name << " failing at step " << failing;
                EXPECT_NEAR(outlineOf(plate).min.x, 0, 1e-9) << name << " failing at step " << failing;
            }
        });
        EXPECT_NEAR(outlineOf(plate).min.x, 20, 1e-9) << name;
        // Puts the plate back at x = 0, which the next command takes as its start.
        project.undo();
        EXPECT_NEAR(outlineStartOf(plate), 0, 1e-9) << name;
    }
}

// The reshape and the refused edit share one outer edit. Taking back the inner one must not take
// the model's outline back to the time before the reshape.
TEST_F(SteelProxy, AReshapeKeepsItsOutlineWhenALaterPartOfTheSameCommandFailsAndIsTakenBack) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    project.edit("Reshape, then try more", [&] {
        reshapeFarAway(plate);
        // The exception is caught inside the outer edit, so that one continues and is completed
        // with the reshape in it.
        EXPECT_THROW(project.edit("Refused", [] { throw InvalidOperationException("Not now."); }),
                     InvalidOperationException);
    });
    EXPECT_NEAR(outlineStartOf(plate), 20, 1e-9);
    EXPECT_NEAR(outlineOf(plate).min.x, 20, 1e-9);
    // What the project file keeps is the reshaped plate too.
    reopen();
    EXPECT_NEAR(outlineStartOf(plate), 20, 1e-9);
}

// The counterpart of the reshape test for a move: 20 along x takes the plate from 0..2 to 20..22,
// so the same pairs of search boxes apply.
TEST_F(SteelProxy, AMovedPlateIsFoundWhereItNowLies) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    EXPECT_TRUE(isFoundIn(plate, {0.5, 0.2, 9}, {1.5, 0.8, 11}));
    project.move(plate, {20, 0, 0});
    EXPECT_TRUE(isFoundIn(plate, {20.5, 0.2, 9}, {21.5, 0.8, 11}));
    EXPECT_FALSE(isFoundIn(plate, {0.5, 0.2, 9}, {1.5, 0.8, 11}));
    project.undo();
    EXPECT_TRUE(isFoundIn(plate, {0.5, 0.2, 9}, {1.5, 0.8, 11}));
    EXPECT_FALSE(isFoundIn(plate, {20.5, 0.2, 9}, {21.5, 0.8, 11}));
}

TEST_F(SteelProxy, ARefusingModelLeavesNoProxyBehind) {
    // The model now declines to make the object, so the command has to fail after the sketch was
    // drawn and take with it both the proxy and what belonged to the sketch.
    model.setRefusing(true);
    EXPECT_THROW(sketchPlate({0, 0, 10}, {2, 1, 10}), InvalidOperationException);
    EXPECT_TRUE(doc().getAll<SteelProxyElement>().empty());
    EXPECT_FALSE(hasSketchLeft());
}

TEST_F(SteelProxy, BoltsAndHolesAreRoundOrRectangular) {
    // A closed loop, and so a valid outline, but neither round nor rectangular. That keeps the
    // refusals below about the shape alone.
    const auto triangle = polygon({{0, -0.2, 10}, {1, -0.2, 10}, {0.5, 0.2, 10}});
    // Holes are tried with host members and bolts without, and the same failure is expected for
    // both.
    EXPECT_TRUE(hasFailure(failuresOf([&] {
                               sketchSteelObject(project, GeomObjectType::holes, {b1, b2}, kAtTop, triangle);
                           }),
                           SketchFailures::SketchedShapeNotAvailable));
    EXPECT_TRUE(hasFailure(failuresOf([&] { sketchSteelObject(project, GeomObjectType::bolts, {}, kAtTop, triangle); }),
                           SketchFailures::SketchedShapeNotAvailable));
    // A circle is two arcs, which will do, and a triangle of a plate too.
    const Pick bolts = sketchSteelObject(project, GeomObjectType::bolts, {}, kAtTop, [](SketchEditor& sketch) {
        const CurveLoop circle = CurveLoop::circle({3, 0, 10}, 0.1);
        for (const GCurve& arc : circle) {
            sketch.addCurve(arc);
        }
    });
    EXPECT_EQ(project.get(bolts.getElementId()).getCategoryId(), CategoryId::steelBolts);
    // The same triangle makes a plate, so the restriction depends on the kind of object and not on
    // the sketch.
    EXPECT_TRUE(
        project.contains(sketchSteelObject(project, GeomObjectType::plate, {}, kAtTop, triangle).getElementId()));
}

TEST_F(SteelProxy, AHoleBecomesAPartOfItsFirstMemberAndWarnsWhereModifiersCannotBeSeen) {
    // The fixture has set the plan to Fine. At Medium the plan does not show the hole, which is
    // what brings up the warning.
    setDetailLevel(project, plan, DetailLevel::Medium);
    const Pick hole =
        sketchSteelObject(project, GeomObjectType::holes, {b1, b2}, kAtTop, rectangle({0.2, -0.1, 10}, {0.4, 0.1, 10}));
    // The hole ends up as a part of b1, the first of the two members, and has no proxy element of
    // its own. The pick therefore names b1 and is marked as a subelement.
    EXPECT_TRUE(hole.isSubelement());
    EXPECT_EQ(hole.getElementId(), b1);
    EXPECT_FALSE(hasSketchLeft());
    EXPECT_TRUE(doc().getAll<SteelProxyElement>().empty());
    // Counted rather than just looked for: there has to be a single warning naming both members,
    // not one for each.
    int warnings = 0;
    for (const FailureMessage& message : project.messages()) {
        if (&message.getDefinition() == &EditingFailures::AllInvisibleInViewWarn) {
            ++warnings;
            EXPECT_EQ(message.getFailingElements(), (IdSet{b1, b2}));
            EXPECT_EQ(message.getMessageStrings(), Arr<AString>{project.get<DBView>(plan).getTitle()});
        }
    }
    EXPECT_EQ(warnings, 1);

    // At Fine the hole can be seen. The warning of the first hole must also be gone from
    // messages() by now, or the check below would find it.
    setDetailLevel(project, plan, DetailLevel::Fine);
    sketchSteelObject(project, GeomObjectType::holes, {b1}, kAtTop, rectangle({0.6, -0.1, 10}, {0.8, 0.1, 10}));
    EXPECT_FALSE(hasFailure(project.messages(), EditingFailures::AllInvisibleInViewWarn));
}

/// Reshaping a hole: the sketch opens on its outline, the hole keeps its object and stays the same part of its first
/// member. A part that was not sketched, and a pick of the whole member, are refused.
TEST_F(SteelProxy, AHoleIsReshapedWhereItIsAndStaysThePartItWas) {
    const Pick hole =
        sketchSteelObject(project, GeomObjectType::holes, {b1, b2}, kAtTop, rectangle({0.2, -0.1, 10}, {0.4, 0.1, 10}));
    const Owner<SubelementHelper> helper = SubelementHelper::createHelper(project.get(b1));
    // The key identifies the part within b1. Together with the GUID it is recorded before the
    // reshape, so that both can be compared afterwards.
    const int key = helper->getSubelementKey(hole);
    const GUIDvalue guid = SteelSubelementUtils::getExtId(project.get(b1), key);
    // Collects the ends of the curves as the sketch opens, before the callback changes any of
    // them.
    Arr<std::array<XYZ, 2>> opened;
    const Pick reshaped = reshapeSteelPart(project, hole, [&](SketchEditor& sketch) {
        const Arr<ElementId> curves = sketch.getSketch().getCurveElemIds();
        for (const ElementId id : curves) {
            opened.push_back(project.get<CurveElem>(id).getGeomCurve().getEnds());
        }
        // Three sides are replaced to widen the hole from x = 0.4 to x = 0.6. The side along x =
        // 0.2 is left and still closes the loop.
        sketch.setCurve(curves[0], GLine({0.2, -0.1, 10}, {0.6, -0.1, 10}));
        sketch.setCurve(curves[1], GLine({0.6, -0.1, 10}, {0.6, 0.1, 10}));
        sketch.setCurve(curves[2], GLine({0.6, 0.1, 10}, {0.2, 0.1, 10}));
    });
    ASSERT_EQ(opened.size(), 4U);
    // The start of the first side is the `min` corner and the start of the third is the `max`
    // corner, so these two points fix the rectangle on which the sketch opened.
    EXPECT_TRUE(vecAlmostEqual(opened[0][0], {0.2, -0.1, 10}));
    EXPECT_TRUE(vecAlmostEqual(opened[2][0], {0.4, 0.1, 10}));
    EXPECT_TRUE(reshaped.isSubelement());
    EXPECT_EQ(reshaped.getElementId(), b1);
    // The helper made before the reshape is asked again: the pick that the command returned must
    // lead to the same key as the old one.
    EXPECT_EQ(helper->getSubelementKey(reshaped), key);
    EXPECT_EQ(SteelSubelementUtils::getExtId(project.get(b1), key), guid);
    const Outline box = SteelSubElementUtl::getKXObjectOutline(doc(), guid);
    EXPECT_NEAR(box.min.x, 0.2, 1e-9);
    EXPECT_NEAR(box.max.x, 0.6, 1e-9);
    EXPECT_FALSE(hasSketchLeft());
    EXPECT_TRUE(doc().getAll<SteelProxyElement>().empty());

    // The two refusals differ in type. A pick of a whole member is a wrong argument, while a part
    // of a connection is a proper part that has no sketch to reshape.
    EXPECT_THROW(reshapeSteelPart(project, Pick(b1), [](SketchEditor&) {}), ArgumentException);
    const ElementId k1 = project.edit("Connect", [&] {
        return createDetailedConnection(doc(), {c, b2}, steel_model::ConnectionTypeIds::clip).getId();
    });
    // Asserted before use, since it is dereferenced below and would be null if the connection had
    // no part under this key.
    const Owner<Pick> bolts = SubelementHelper::createHelper(project.get(k1))->getSubelementPick(7);
    ASSERT_TRUE(bolts);
    EXPECT_THROW(reshapeSteelPart(project, *bolts, [](SketchEditor&) {}), InvalidOperationException);
}

TEST_F(SteelProxy, APlateThatTheViewCannotShowIsWarnedAbout) {
    // The object is made all the same; at this level of detail the command only adds a warning.
    setDetailLevel(project, plan, DetailLevel::Coarse);
    sketchPlate({0, 0, 10}, {2, 1, 10});
    EXPECT_TRUE(hasFailure(project.messages(), SteelElementsFailures::SteelElementInvisibleInCurrentLevelOfDetailWarn));

    setDetailLevel(project, plan, DetailLevel::Fine);
    // Now the detail level would do, but the category of the connections is hidden, although the
    // plate itself has the category steelPlates. That brings up a different warning, and the one
    // about the detail level must not come with it.
    setCategoryHidden(project, plan, CategoryId::structuralConnections, true);
    sketchPlate({4, 0, 10}, {6, 1, 10});
    EXPECT_TRUE(hasFailure(project.messages(), EditingFailures::AllInvisibleInPlanViewWarn));
    EXPECT_FALSE(
        hasFailure(project.messages(), SteelElementsFailures::SteelElementInvisibleInCurrentLevelOfDetailWarn));
}

// The order in which a contour cut's curves were drawn is kept in the temporary proxy, apart from
// the sketch, and decides where the loop begins.
TEST_F(SteelProxy, AContourCutStartsWhereItsFirstRemainingCurveWasDrawn) {
    project.edit("Order", [&] {
        TemporarySteelProxyElement& temporary =
            *TemporarySteelProxyElement::create(&doc(), GeomObjectType::contourCut, {});
        Sketch& sketch = createSketch(doc(), kAtTop);
        // The link is set both ways: the sketch names its user and the proxy names its sketch.
        sketch.setUserId(temporary.getId());
        temporary.setSketchId(sketch.getId());
        // Drawn as A, B, C; the sketch chains them from C, its earliest curve.
        const ElementId c3 = sketch.addCurve(GLine({0, 1, 10}, {0, 0, 10})).getId();
        const ElementId a = sketch.addCurve(GLine({0, 0, 10}, {1, 0, 10})).getId();
        const ElementId b = sketch.addCurve(GLine({1, 0, 10}, {0, 1, 10})).getId();
        temporary.addSketchCurveElemId(a);
        temporary.addSketchCurveElemId(b);
        temporary.addSketchCurveElemId(c3);
        // Adding a curve a second time changes nothing: the list stays a, b, c3 and does not get a
        // second a at its end.
        temporary.addSketchCurveElemId(a);
        EXPECT_EQ(temporary.getSketchCurveElemIds(), (Arr<ElementId>{a, b, c3}));

        OwnerArr<CurveLoop> loops;
        getOrderedCurveLoops(temporary, &sketch, loops);
        ASSERT_EQ(loops.size(), 1u);
        // The curves of a loop carry tags, not element ids, so each id is translated to its tag
        // for the comparison.
        const auto tagOf = [&](ElementId id) { return sketch.getAbsorbedCurveGeomTagFromCurveElem(id); };
        EXPECT_EQ((*loops[0])[0].getTag(), tagOf(a));
        EXPECT_EQ((*loops[0])[1].getTag(), tagOf(b));
        EXPECT_EQ((*loops[0])[2].getTag(), tagOf(c3));

        // A plate that is no temporary proxy starts at its lowest tag.
        const SteelProxyElement& plate = *SteelProxyElement::create(&doc(), GeomObjectType::plate);
        // The array still holds the loops of the call before. Its first entry must now be the new
        // loop, so results are not appended after the old ones.
        getOrderedCurveLoops(plate, &sketch, loops);
        EXPECT_EQ((*loops[0])[0].getTag(), tagOf(c3));

        // A deleted curve leaves an invalid id in its place, so the remaining ones keep their
        // positions and the drawn order can still be read.
        doc().deleteElements({b});
        EXPECT_EQ(temporary.getSketchCurveElemIds(), (Arr<ElementId>{a, kInvalidId, c3}));
    });
}

TEST_F(SteelProxy, DeletingHostsAndTheSketchLeavesTheRestInPlace) {
    const ElementId b3 = placeBeam(project, beamType, {0, 0, 10}, {-20, 0, 10});
    const ElementId proxy = project.edit("Proxy", [&] {
        SteelProxyElement& made = *SteelProxyElement::create(&doc(), GeomObjectType::bolts);
        // Three hosts, of which the first and the last are deleted below, so that the one in the
        // middle has to survive on its own.
        made.setHostIds_(InputMemberId::wholeElements({b1, b2, b3}));
        Sketch& sketch = createSketch(doc(), kAtTop);
        made.setSketchId(sketch.getId());
        return made.getId();
    });
    const ElementId sketchId = project.get<SteelProxyElement>(proxy).getSketchId();
    // The beams go in one command and the sketch in another, which is why two undos are needed at
    // the end.
    project.remove(IdSet{b1, b3});
    project.remove(sketchId);
    ASSERT_TRUE(project.contains(proxy));
    // The deleted hosts are taken out of the list, whereas the sketch id is set to invalid. The
    // proxy itself is not deleted with either.
    EXPECT_EQ(project.get<SteelProxyElement>(proxy).getHostIds_(), InputMemberId::wholeElements({b2}));
    EXPECT_EQ(project.get<SteelProxyElement>(proxy).getSketchId(), kInvalidId);
    project.undo();
    project.undo();
    EXPECT_EQ(project.get<SteelProxyElement>(proxy).getHostIds_(), InputMemberId::wholeElements({b1, b2, b3}));
}

// A proxy is one whole without parts, so its helper gives the plain answers: no subelements, no
// types and nothing to change.
TEST_F(SteelProxy, AProxyHasThePlainSubelementHelperAndCanBeScheduled) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    const Owner<SubelementHelper> helper = SubelementHelper::createHelper(project.get(plate));
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->getSubelements().empty());
    EXPECT_TRUE(helper->areSubelementsEnabled());
    EXPECT_EQ(helper->getTypeId(0), kInvalidId);
    EXPECT_EQ(helper->setTypeId(0, plate), Err::NotMine);
    EXPECT_FALSE(helper->isTypeAllowed(0, project.get(plate)));
    EXPECT_EQ(helper->getHelperModeValue(), PartsDisplay::computed);
    EXPECT_FALSE(helper->isHelperFlagSet());
    Arr<Atom> atoms;
    // Having nothing to report is a success with an empty array; a null array is answered with an
    // error code.
    EXPECT_EQ(helper->getParameterChangeAtoms(&atoms), Err::Ok);
    EXPECT_TRUE(atoms.empty());
    EXPECT_EQ(helper->getParameterChangeAtoms(nullptr), Err::Failed);
    const Owner<ScheduleHelper> schedule = ScheduleHelper::createHelper(project.get(plate));
    ASSERT_NE(schedule, nullptr);
    EXPECT_TRUE(schedule->isSchedulable());
}

TEST_F(SteelProxy, BoltsAreCopiedOnlyWithTheirMembersAndAPlateOnItsOwn) {
    const ElementId bolts =
        sketchSteelObject(project, GeomObjectType::bolts, {b1}, kAtTop, rectangle({1, -0.2, 10}, {1.4, 0.2, 10}))
            .getElementId();
    EXPECT_EQ(project.get<SteelProxyElement>(bolts).getHostIds_(), InputMemberId::wholeElements({b1}));
    EXPECT_EQ(SteelSubElementUtl::getConnectedElements(&project.get<SteelProxyElement>(bolts)),
              InputMemberId::wholeElements({b1}));
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    // Answers which elements are copied along. This one leaves out the host of the bolts, the case
    // that separates bolts from a plate without hosts.
    const IdPredicate allButB1 = [&](ElementId id) { return id != b1; };
    EXPECT_FALSE(project.get(bolts).getPasteHelper()->canCopyInternal(allButB1));
    EXPECT_TRUE(project.get(bolts).getPasteHelper()->canCopyInternal([](ElementId) { return true; }));
    EXPECT_TRUE(project.get(plate).getPasteHelper()->canCopyInternal(allButB1));
    EXPECT_FALSE(project.get(plate).getPasteHelper()->canGroupElement());
    IdSet dummies;
    // Bolts name their host as a parent to be stood in for, while the plate has none. The set is
    // cleared in between, or b1 from the bolts would still be in it.
    project.get(bolts).getPasteHelper()->addDummyParents(dummies);
    EXPECT_TRUE(dummies.contains(b1));
    dummies.clear();
    project.get(plate).getPasteHelper()->addDummyParents(dummies);
    EXPECT_FALSE(dummies.contains(b1));

    // Filled in by the call when the answer is true, so it is read only after that expectation.
    FailureDefinitionId reason;
    EXPECT_TRUE(project.get(plate).getPartitionHelper()->elementNeverInDesignOption(&reason));
    EXPECT_EQ(reason, DesignOptionFailures::FabricationCannotBeInDesignOption.getId());
}

TEST_F(SteelProxy, ATemporaryProxyLetsGoOfWhatIsDeletedAndFaintsAllButWhatItEdits) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    EXPECT_EQ(project.get(plate).getPreferredMoveNormVector(Pick(plate)), std::optional<XYZ>(kZAxis));
    const ElementId temporaryId = project.edit("Temporary", [&] {
        // Set up as during the editing of an existing plate: it has the GUID of the plate's
        // object, the plate as its permanent element and b1 as its host.
        TemporarySteelProxyElement& temporary =
            *TemporarySteelProxyElement::create(&doc(), GeomObjectType::plate, objectOf(plate));
        temporary.setAssociatedPermanentElemId(plate);
        temporary.setHostIds_(InputMemberId::wholeElements({b1}));
        const Owner<SketchHelper> helper = createHelper<SketchHelper>(temporary);
        EXPECT_EQ(helper->getSketchBasedElementName(), "IDS_STRUCT_CONNECTIONS_PLATE");
        // What is being edited and the host it sits on stay clear, and an unrelated beam is made
        // faint.
        EXPECT_FALSE(helper->faintNonSketchElementWhileEditing(project.get(plate)));
        EXPECT_FALSE(helper->faintNonSketchElementWhileEditing(project.get(b1)));
        EXPECT_TRUE(helper->faintNonSketchElementWhileEditing(project.get(b2)));
        return temporary.getId();
    });
    // Deleting something unrelated must not disturb the link to the plate. Only deleting the plate
    // itself clears it, and the temporary proxy outlives both.
    project.remove(b2);
    EXPECT_EQ(project.get<TemporarySteelProxyElement>(temporaryId).getAssociatedPermanentElemId(), plate);
    project.remove(plate);
    EXPECT_EQ(project.get<TemporarySteelProxyElement>(temporaryId).getAssociatedPermanentElemId(), kInvalidId);
}

TEST_F(SteelProxy, ARoundedPlateHidesTheEdgesWhereItsSidesRunIntoItsEndsAndShowsTheOthersAsLines) {
    // A slot: two straight sides, and half circles at the ends that the sides run into without a bend.
    const ElementId plate = sketchSteelObject(project, GeomObjectType::plate, {}, kAtTop, [](SketchEditor& sketch) {
                                // The sides run along y = 0 and y = 1 between x = 0 and x = 2, and
                                // each half circle has a radius of 0.5. The middle points at x =
                                // 2.5 and x = -0.5 make the arcs bulge outwards, so that they
                                // continue the sides tangentially.
                                sketch.addCurve(GLine({0, 0, 10}, {2, 0, 10}));
                                sketch.addCurve(*GArc::throughPoints({2, 0, 10}, {2.5, 0.5, 10}, {2, 1, 10}));
                                sketch.addCurve(GLine({2, 1, 10}, {0, 1, 10}));
                                sketch.addCurve(*GArc::throughPoints({0, 1, 10}, {-0.5, 0.5, 10}, {0, 0, 10}));
                            }).getElementId();
    const GNode* graphics = SteelConnectionSubelementUtil::getSteelElementGraphics(&doc().require(plate));
    ASSERT_TRUE(graphics);

    // The first group that holds a solid is the fine level's.
    const GNode* fine = nullptr;
    // The fine group is recognized by its first subnode being a solid. Once it is found the walk
    // enters no further nodes, and `!fine` keeps a later group from replacing it.
    walkGNodes(*graphics, [&](const GNode& node, const GVisitor&) {
        if (!fine && dynamic_cast<const GGroup*>(&node) && node.numSubNodes() > 0 &&
            dynamic_cast<const Geometry*>(node.getSubNode(0))) {
            fine = &node;
        }
        return fine ? Walk::Past : Walk::Into;
    });
    ASSERT_TRUE(fine);
    const auto& solid = dynamic_cast<const Geometry&>(*fine->getSubNode(0));
    // Four sides on each face and four edges across the thickness, of which those where a side meets an end are
    // smooth.
    int smooth = 0;
    for (const Edge* edge : solid.getEdges()) {
        // The comparison adds 1 for each seam and 0 for the other edges.
        smooth += edge->getVisibleType() == VisibleType::Seam;
    }
    // Four edges around each of the two faces and four across the thickness make 4 + 4 + 4 = 12.
    EXPECT_EQ(solid.getEdges().size(), 12u);
    EXPECT_EQ(smooth, 4);
    // The solid is node 0, followed by a line for each edge that is not smooth: 12 - 4 = 8.
    EXPECT_EQ(fine->numSubNodes(), 1 + 8);
    for (int i = 1; i < fine->numSubNodes(); ++i) {
        EXPECT_TRUE(dynamic_cast<const GLine*>(fine->getSubNode(i))) << "node " << i;
    }
}

TEST_F(SteelProxy, AnOldPlateGainsItsPatternHelperOnOpening) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    const ElementId bolts =
        sketchSteelObject(project, GeomObjectType::bolts, {}, kAtTop, rectangle({3, 0, 10}, {3.4, 0.4, 10}))
            .getElementId();
    StoredDocument file(doc());
    // Makes the stored document look like one from before plates had the helper: the upgrade is
    // dropped from it and the plate's helper is removed. If the plate has one after opening, the
    // opening has made it.
    file.dropUpgrade("B526F046-30A9-4F91-A27C-F78D5658954E");
    file.removeObjectsIn<PatternHelper>(plate);
    continueWith(file.open());
    EXPECT_NE(project.get(plate).getPatternHelper(), nullptr);
    // The upgrade must be limited to plates; bolts have no pattern helper when they are made
    // either.
    EXPECT_EQ(project.get(bolts).getPatternHelper(), nullptr);
}

TEST_F(SteelProxy, TheModelNamesTheHostsOfAProxyWhenItFindsNewMembersOrLoosensAPart) {
    const ElementId bolts =
        sketchSteelObject(project, GeomObjectType::bolts, {b1}, kAtTop, rectangle({1, -0.2, 10}, {1.4, 0.2, 10}))
            .getElementId();
    // Gives b2 an object in the model first, so that objectOf(b2) below has a GUID to return.
    project.edit("Fabricate", [&] { model.addFabricationData(doc(), {b2}, false); });
    project.edit("Found new members", [&] {
        // The map leads from the old member's GUID to the new one's, so the bolts have to exchange
        // b1 for b2 and not end up with both.
        model.onReplaceDummyParents(doc(), bolts, true, {{objectOf(b1), objectOf(b2)}});
    });
    EXPECT_EQ(project.get<SteelProxyElement>(bolts).getHostIds_(), InputMemberId::wholeElements({b2}));

    // A part taken out of a connection becomes a loose object shown by a proxy of its own, on the same members.
    const ElementId clip = project.edit("Connect", [&] {
        return createDetailedConnection(doc(), {c, b1}, steel_model::ConnectionTypeIds::clip).getId();
    });
    // Taken while the plate is still part 3 of the connection. The GUID stays with the object when
    // it is taken out, and so leads to the new proxy below.
    const GUIDvalue plateGuid = InputMemberId(clip, 3).toFabricationUniqueId(doc());
    ASSERT_TRUE(plateGuid.isValid());
    // The bolts stay in the connection under the plate, which is no longer its part; they are drawn under the
    // connection itself.
    allowDebugWarning("Inconsistent steel subelement info");
    const bool excluded = project.edit("Exclude", [&] {
        OwnerArr<Pick> parts;
        parts.push_back(InputMemberId(clip, 3).toReference(doc()));
        return model.excludeFromConnectionAndCreateBrelmElements(doc(), clip, parts);
    });
    EXPECT_TRUE(excluded);
    const ElementId plate = SteelElementCell::getBrelmId(&doc(), plateGuid);
    ASSERT_TRUE(project.contains(plate));
    EXPECT_EQ(project.get(plate).getCategoryId(), CategoryId::steelPlates);
    // The loose plate takes over both members of the connection as its hosts, in the same order.
    // The connection remains without it.
    EXPECT_EQ(project.get<SteelProxyElement>(plate).getHostIds_(), InputMemberId::wholeElements({c, b1}));
    EXPECT_TRUE(project.contains(clip));
}

// The levels are at 10 and 10.2, so the change comes at 10.1. The plate is sketched at 10 and is
// nearer to the first; moving it up by 0.15 takes it past the halfway mark.
TEST_F(SteelProxy, TheClosestLevelIsTheOneNearestTheMiddleOfTheObject) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    const ElementId nearTop = addLevel(project, "Near top", 10.2);
    EXPECT_EQ(project.get<SteelProxyElement>(plate).getClosestLevelId_(), top);
    project.move(plate, {0, 0, 0.15});
    EXPECT_EQ(project.get<SteelProxyElement>(plate).getClosestLevelId_(), nearTop);
    project.edit("Loose", [&] {
        // This proxy was created without an object in the model, so there is no middle to measure
        // from and the answer is an invalid id.
        EXPECT_EQ(SteelProxyElement::create(&doc(), GeomObjectType::plate)->getClosestLevelId_(), kInvalidId);
    });
}

TEST_F(SteelProxy, APlateIsDrawnWhereTheViewLooksInTheStyleOfItsCategory) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    // Asks the view for the graphics, so that the cut plane and the visibility of that view take
    // part, and not only what the model has stored.
    const std::shared_ptr<const GRep> drawn = project.get<DBView>(plan).getGRep(plate);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->getGStyleId(), doc().getCategoryTable().getGStyleId(CategoryId::steelPlates));
    EXPECT_NEAR(drawn->getBBox().min.x, 0, 1e-9);
    EXPECT_NEAR(drawn->getBBox().max.x, 2, 1e-9);
    // A view in which the plate does not appear gives a null pointer rather than empty graphics.
    EXPECT_EQ(project.get<DBView>(addPlan(project, ground)).getGRep(plate), nullptr) << "above the cut plane";
}

/// Where a view cuts a plate, the cut shows the pattern of the plate's material.
TEST_F(SteelProxy, APlateCutByAViewShowsTheCutPatternOfItsMaterialOnTheCut) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    const ElementId m2 = addMaterial(project, "M2");
    project.edit("Pattern", [&] { doc().require<MaterialElem>(m2).setCutPattern(Brush::Pattern::Crosshatch); });
    project.set(plate, ParamId::structuralMaterial, ParameterValue{m2});
    // The section passes through (1, 0.5), the middle of the plate in plan, so it is sure to cut
    // it.
    const ElementId section = addSection(project, "Through the plate", {1, 0.5, 10}, kYAxis);
    // The fixture has set the detail level of the plan only; a new view needs its own.
    setDetailLevel(project, section, DetailLevel::Fine);
    const std::shared_ptr<const GRep> drawn = project.get<DBView>(section).getGRep(plate);
    ASSERT_NE(drawn, nullptr);
    int cuts = 0;
    Arr<const GNode*> found;
    // Collects the solids out of the nested graphics, so that the cast to a Geometry reference
    // below holds for each node found.
    GeometryFinder(&found).dispatch(*drawn);
    for (const GNode* node : found) {
        for (const Face* face : dynamic_cast<const Geometry&>(*node).getFaces()) {
            if (face->isCutFace()) {
                ++cuts;
                EXPECT_EQ(face->getRenderStyleId(), m2);
            }
        }
    }
    // Also guards the loop above, whose expectation would never run if no face were marked as cut.
    EXPECT_EQ(cuts, 1);
    EXPECT_NE(drawSvg(project, section).find("pattern"), AString::npos) << "the cut is filled";
}

/// A plate shows the surface pattern of its material where it is seen; a material without one shows none.
TEST_F(SteelProxy, APlateShowsTheSurfacePatternOfItsMaterial) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    const ElementId m2 = addMaterial(project, "M2");
    project.set(plate, ParamId::structuralMaterial, ParameterValue{m2});
    // A material has no surface pattern until one is set. Checking this first shows that the match
    // found afterwards is due to the pattern.
    EXPECT_EQ(drawSvg(project, plan).find("crosshatch-"), AString::npos);
    project.edit("Pattern", [&] { doc().require<MaterialElem>(m2).setSurfacePattern(Brush::Pattern::Crosshatch); });
    EXPECT_NE(drawSvg(project, plan).find("crosshatch-"), AString::npos);
    // Now the plate's material changes and not the material's pattern; the drawing has to follow
    // that as well.
    project.set(plate, ParamId::structuralMaterial, ParameterValue{addMaterial(project, "Plain")});
    EXPECT_EQ(drawSvg(project, plan).find("crosshatch-"), AString::npos);
}

/// A plate's material styles every face that the model draws, and the plate follows the material's pattern without the
/// model computing anything: after undo and redo, and after opening, as well. Deleting the material leaves the plate.
TEST_F(SteelProxy, APlateFollowsThePatternOfItsMaterialAfterUndoAndOpeningWithoutTheModelComputing) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    const ElementId m2 = addMaterial(project, "M2");
    project.set(plate, ParamId::structuralMaterial, ParameterValue{m2});
    // The model knows a material by its unique id, not by its element id.
    EXPECT_EQ(SteelElementCell::getExternalMaterial(&doc(), m2), project.get<MaterialElem>(m2).getUniqueId());
    // Fetched at each use, because undo, redo and reopening may replace the properties and a kept
    // pointer could then be stale.
    const auto cell = [&] { return SteelElementCell::getSteelElementProperties(project.get(plate)); };
    const auto facesStyledBy = [&](ElementId material) {
        const GNode* graphics = cell()->getViewIndependentGraphics();
        int faces = 0;
        // Without graphics the answer is false. The count of faces does the same for graphics that
        // contain no solid, for which `all` would otherwise stay true.
        bool all = graphics != nullptr;
        if (graphics) {
            walkGNodes(*graphics, [&](const GNode& node, const GVisitor&) {
                if (const auto* solid = dynamic_cast<const Geometry*>(&node)) {
                    for (const Face* face : solid->getFaces()) {
                        ++faces;
                        all = all && face->getRenderStyleId() == material;
                    }
                    return Walk::Past;
                }
                return Walk::Into;
            });
        }
        return all && faces > 0;
    };
    EXPECT_TRUE(facesStyledBy(m2));

    // The model computes nothing when only the pattern changes: its parts are the ones it had.
    const auto patternRaisesTheStampAlone = [&](Brush::Pattern pattern) {
        const int stamp = cell()->getMaterialChange();
        const SubelementItems* cached = SteelSubelementFactory::getFactory()->getSubelementItems(cell());
        project.edit("Pattern", [&] { doc().require<MaterialElem>(m2).setSurfacePattern(pattern); });
        return cell()->getMaterialChange() == stamp + 1 &&
               SteelSubelementFactory::getFactory()->getSubelementItems(cell()) == cached;
    };
    EXPECT_TRUE(patternRaisesTheStampAlone(Brush::Pattern::Crosshatch));
    // The first undo takes back the pattern and the second the material; the redo brings back the
    // material alone. The plate must then be styled by m2 again, still without a pattern.
    project.undo();
    project.undo();
    project.redo();
    EXPECT_TRUE(facesStyledBy(m2));
    // Each call passes a pattern that differs from the one the material has at that time, so that
    // there is a real change to follow.
    EXPECT_TRUE(patternRaisesTheStampAlone(Brush::Pattern::Diagonal));
    reopen();
    EXPECT_TRUE(patternRaisesTheStampAlone(Brush::Pattern::Crosshatch));
    EXPECT_TRUE(facesStyledBy(m2));

    project.edit("Delete", [&] { doc().deleteElements({m2}); });
    EXPECT_TRUE(project.contains(plate));
}

TEST_F(SteelProxy, WithoutTheModelAPlateKeepsItsLinkAndDrawsNothing) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    const GUIDvalue guid = objectOf(plate);
    // Uninstalled before reopening, so that the document is opened with no model to draw the plate
    // or to look up its object.
    model.uninstall();
    reopen();
    // The link between element and GUID is kept in the document itself and needs no model; only
    // the graphics do.
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), guid), plate);
    EXPECT_EQ(project.get<DBView>(plan).getGRep(plate), nullptr);
    model.install();
    reopen();
    EXPECT_NE(project.get<DBView>(plan).getGRep(plate), nullptr);
}

TEST_F(SteelProxy, WhileTheModelIsBusyAPlateKeepsItsOldGraphicsUntilTheQueueIsDrained) {
    const ElementId plate = sketchPlate({0, 0, 10}, {2, 1, 10});
    const double thickness = project.parameter(plate, ParamId::steelThickness).asDouble();
    // Hides the fixture's level of the same name within this test. The plate grows upwards from z
    // = 10, so its upper side shows which thickness the graphics have.
    const auto top = [&] { return project.get(plate).getBoundingBox().max.z; };
    ASSERT_NEAR(top(), 10 + thickness, 1e-9);
    // From now on the model puts off its work: the parameter takes the new thickness at once, but
    // the graphics and the bounding box keep the old one.
    model.setBusy(doc(), true);
    project.set(plate, ParamId::steelThickness, 2 * thickness);
    EXPECT_NE(project.get<DBView>(plan).getGRep(plate), nullptr);
    EXPECT_TRUE(SteelElementCell::getSteelElementProperties(project.get(plate))->getHasTemporaryGraphics());
    EXPECT_NEAR(top(), 10 + thickness, 1e-9);
    // Until then the plate is drawn grey, as what is still being computed; nothing else of the plan is.
    ASSERT_TRUE(AsyncModelHelper::createHelper(project.get(plate)));
    EXPECT_TRUE(isAwaitingAsyncModel(project.get(plate)));
    const auto greyInPlan = [&] { return drawSvg(project, plan).find("\"#b0b0b0\"") != AString::npos; };
    EXPECT_TRUE(greyInPlan());

    int changed = 0;
    // Registered after the change of thickness, so that it counts only what draining the queue
    // announces.
    const EventObserver<DocumentSubelementsChanged> counter{"Count", [&](DocumentSubelementsChanged&) { ++changed; }};
    model.drainQueue(doc());
    model.setBusy(doc(), false);
    // Draining has to announce the finished graphics in one event.
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(SteelElementCell::getSteelElementProperties(project.get(plate))->getHasTemporaryGraphics());
    EXPECT_NEAR(top(), 10 + 2 * thickness, 1e-9);
    EXPECT_FALSE(isAwaitingAsyncModel(project.get(plate)));
    EXPECT_FALSE(greyInPlan());
}

// Needs neither a document nor the model, so it is a plain TEST on a small tree made by hand.
TEST(SubelemGraphicsFinder, FindsTheGroupsOfAPartBelowThoseThatAreNone) {
    GGroup root;
    GGroup& outer = root.add<GGroup>();
    outer.setTag(7);
    // Both nested groups have the tag 7 but only the inner one is flagged as a subelement; the
    // group tagged 3 must never be found.
    GGroup& inner = outer.add<GGroup>();
    inner.setTag(7);
    inner.setFlag(NodeFlag::Subelement);
    root.add<GGroup>().setTag(3);

    Arr<const GNode*> found;
    // Without the demand for the flag, the outer group matches and the search does not go on below
    // it, or the inner one would be in the result too.
    SubelemGraphicsFinder(7, false, found).find(root);
    EXPECT_EQ(found, Arr<const GNode*>{&outer});
    // The finder writes into the array it is given, so the earlier result has to be cleared first.
    found.clear();
    // With the flag demanded, the outer group no longer counts as a match, and the search has to
    // go on into it to reach the inner one.
    SubelemGraphicsFinder(7, true, found).find(root);
    EXPECT_EQ(found, Arr<const GNode*>{&inner});
}

}  // namespace
}  // namespace trabeon
