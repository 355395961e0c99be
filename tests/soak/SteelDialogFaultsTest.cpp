// The steel dialogs of an add-in under injected faults: a hole defined afresh, the ranges of applicability and the
// parameters of a connection changed, and the undo and redo of each; so too a loose plate drawn, redrawn and moved. A
// failed allocation, also with the memory staying out from there on, or a regeneration step, posted callback or event
// observer that throws, anywhere in the command, leaves the document as it was with its undo and redo lists, and the
// dialog works again after it.
#include "addins/steel_model/SteelModel.h"
#include "app/SteelProxies.h"
#include "app/SteelServices.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/sketches/Sketch.h"
#include "foundation/FaultInjection.h"
#include "foundation/memory/RollbackReserve.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/surfaces/Plane.h"
#include "soak/AllocationFaults.h"
#include "soak/FaultRound.h"
#include "src/steel/SteelTest.h"
#include "steel/SteelElementCell.h"
#include "support/DetailedConnections.h"
#include "support/DocumentSnapshot.h"
#include "support/SteelServers.h"

namespace trabeon {
namespace {

/// The steel column and beam, the beam fabricated with a hole.
class SteelHoleFaults : public SteelTest {
protected:
    SteelHoleFaults() { holeKey = fabricateWithHole(model); }

    steel_model::SteelModel model;
    const bool installed = (model.install(), true);
    int holeKey = -1;
};

/// Besides, the beam joined to the column by a clip, and the add-in's servers of the three dialogs, which do their
/// work. The connection types come from a provider that stays for the rest of the program.
class SteelDialogFaults : public ProviderFirst, public SteelHoleFaults {
protected:
    SteelDialogFaults() {
        connection = project.edit("Connect", [&] {
            return createDetailedConnection(doc(), {c, b1}, steel_model::ConnectionTypeIds::clip).getId();
        });
        addSteelServer<HoleServer>(handed, {.works = true});
        addSteelServer<RangesServer>(handed, {.works = true});
        addSteelServer<ParametersServer>(handed, {.works = true});
    }
    ~SteelDialogFaults() override {
        for (const ExternalServiceId& service : kSteelDialogServices) {
            ExternalServiceRegistry::removeServers(service);
        }
    }

    struct Command {
        AString name;
        std::function<void()> run;
        /// Takes back what the command did.
        std::function<void()> takeBack;
        /// Makes what the command needs, and puts the fixture back after all its tries.
        std::function<void()> prepare = [] {};
        std::function<void()> tidy = [] {};
    };

    Arr<Command> dialogs() {
        return withUndoAndRedo({
            {"define a hole",
             [&] {
                 EXPECT_TRUE(defineHole(project, {b1, holeKey}));
             }},
            {"modify the ranges", [&] { EXPECT_TRUE(modifyConnectionRanges(project, connection, &window)); }},
            {"modify the parameters", [&] { EXPECT_TRUE(modifyConnectionParameters(project, connection, nullptr)); }},
        });
    }

    /// A loose plate drawn on the beam, another drawn, the first redrawn elsewhere and moved.
    Arr<Command> plateEdits() {
        const Plane atTop(kZAxis, {0, 0, 10});
        plate = sketchSteelObject(project, GeomObjectType::plate, {b1}, atTop, square(1, 2)).getElementId();
        return withUndoAndRedo({
            {"sketch a plate",
             [=, this] { sketchSteelObject(project, GeomObjectType::plate, {b1}, atTop, square(6, 1)); }},
            {"reshape a plate",
             [&] {
                 reshapeSteelObject(project, plate, [](SketchEditor& sketch) {
                     for (const ElementId curve : Arr<ElementId>(sketch.getSketch().getCurveElemIds())) {
                         sketch.removeCurve(curve);
                     }
                     square(3, 1.5)(sketch);
                 });
             }},
            {"move a plate",
             [&] {
                 project.move(plate, {0, 4, 0});
             }},
        });
    }

    /// The square of the side whose lower corner lies on the beam at the distance along it.
    static std::function<void(SketchEditor&)> square(double along, double side) {
        return [=](SketchEditor& sketch) {
            const XYZ corners[] = {{along, 0, 10}, {along + side, 0, 10}, {along + side, side, 10}, {along, side, 10}};
            for (std::size_t i = 0; i < 4; ++i) {
                sketch.addCurve(GLine(corners[i], corners[(i + 1) % 4]));
            }
        };
    }

    /// Each command, its undo and its redo.
    Arr<Command> withUndoAndRedo(const Arr<std::pair<AString, std::function<void()>>>& runs) {
        Arr<Command> all;
        for (const auto& [name, run] : runs) {
            const auto undo = [&] { project.undo(); };
            const auto redo = [&] { project.redo(); };
            all.push_back({name, run, undo});
            all.push_back({"undo " + name, undo, redo, run, undo});
            all.push_back({"redo " + name, redo, undo, [=] {
                               run();
                               undo();
                           }});
        }
        return all;
    }

    /// A fault at each place of each kind that the command meets, and at each of its allocations.
    void failEverywhere(const Arr<Command>& commands) {
        for (const Command& command : commands) {
            command.prepare();
            for (const FaultSite site :
                 {FaultSite::regenerationStep, FaultSite::postedCallback, FaultSite::eventObserver}) {
                const std::size_t met = placesMet(site, command.run);
                command.takeBack();
                for (const std::size_t place : tries(met)) {
                    std::size_t reached = 0;
                    EXPECT_TRUE(failsWithoutTrace(
                        command,
                        [&] { setFaultHandler([&](FaultSite at) { return at == site && ++reached == place; }); },
                        [] { setFaultHandler({}); }))
                        << command.name << ", place " << place << " of " << met << " of site "
                        << static_cast<int>(site);
                }
            }
            allocation_faults::startCounting();
            command.run();
            const std::size_t allocations = allocation_faults::counted();
            command.takeBack();
            // Once, and with the memory staying out from there on, where a rollback may spend the reserve, which is
            // back once it has run.
            for (const bool memoryStaysOut : {false, true}) {
                const char* how = memoryStaysOut ? ", memory out from allocation " : ", allocation ";
                for (const std::size_t allocation : tries(allocations)) {
                    EXPECT_TRUE(failsWithoutTrace(
                        command,
                        [&] {
                            memoryStaysOut ? allocation_faults::failFrom(allocation)
                                           : allocation_faults::failAt(allocation);
                        },
                        [] { allocation_faults::failAt(0); }))
                        << command.name << how << allocation << " of " << allocations;
                    EXPECT_TRUE(hasRollbackReserve()) << command.name << how << allocation;
                }
            }
            // The command still works, and taking it back gives the document as it was.
            const DocumentSnapshot before(doc());
            command.run();
            command.takeBack();
            EXPECT_TRUE(before.matches(doc())) << command.name;
            command.tidy();
        }
    }

    /// Runs the command with the fault armed, and answers whether it left the document as it was: when it failed,
    /// with its undo and redo lists; when it took effect all the same, once it is taken back.
    testing::AssertionResult failsWithoutTrace(const Command& command, const std::function<void()>& arm,
                                               const std::function<void()>& disarm) {
        const DocumentSnapshot before(doc());
        const Arr<AString> undoTexts = doc().getUndoMgr().getUndoTexts();
        const Arr<AString> redoTexts = doc().getUndoMgr().getRedoTexts();
        if (!throwsWhenArmed(command.run, arm, disarm)) {
            command.takeBack();
        } else if (doc().getUndoMgr().getUndoTexts() != undoTexts || doc().getUndoMgr().getRedoTexts() != redoTexts) {
            return testing::AssertionFailure() << "the undo or the redo list has changed";
        }
        return before.matches(doc());
    }

    /// All places in a long round; a few spread over them in the short one.
    static Arr<std::size_t> tries(std::size_t count) { return faultTries(count, 4); }

    ElementId connection;
    ElementId plate;
    Arr<GUIDvalue> handed;
    int window = 0;
};

TEST_F(SteelDialogFaults, AFaultAnywhereInADialogLeavesTheDocumentAsItWas) {
    // A step that throws is reported, as anything else that goes wrong inside a commit may be.
    allowDebugWarning("");
    ASSERT_EQ(holeKey, 1);
    failEverywhere(dialogs());
}

TEST_F(SteelDialogFaults, AFaultAnywhereInDrawingRedrawingOrMovingAPlateLeavesTheDocumentAsItWas) {
    allowDebugWarning("");
    failEverywhere(plateEdits());
}

TEST_F(SteelHoleFaults, AHoleThatMemoryRunsOutWhileItIsRedrawnKeepsItsOutline) {
    const GUIDvalue hole = model.findPart(doc(), cellOf(b1)->getExtId(), holeKey)->m_guid;
    const auto length = [&] {
        Outline box;
        for (const Owner<CurveLoop>& loop : model.findObject(doc(), hole)->m_outline) {
            box.add(loop->getOutline());
        }
        return box.max.x - box.min.x;
    };
    OwnerArr<CurveLoop> smaller;
    smaller.push_back(std::make_unique<CurveLoop>(
        CurveLoop::polygon({{5, -0.1, 10.5}, {5.25, -0.1, 10.5}, {5.25, 0.1, 10.5}, {5, 0.1, 10.5}})));
    smaller.push_back(smaller.front()->copy());
    smaller.back()->move({0.1, 0, 0});
    OwnerArr<Pick> hosts;
    hosts.push_back(std::make_unique<Pick>(b1));
    const auto redraw = [&] {
        project.edit("Redraw", [&] {
            EXPECT_TRUE(model.modifyExternalObject(doc(), hole, hosts, GeomObjectType::holes, smaller, -kZAxis));
        });
    };
    allocation_faults::startCounting();
    redraw();
    const std::size_t allocations = allocation_faults::counted();
    project.undo();
    ASSERT_DOUBLE_EQ(length(), 0.5);
    for (std::size_t allocation = 1; allocation <= allocations; ++allocation) {
        allocation_faults::failAt(allocation);
        try {
            redraw();
            project.undo();
        } catch (const std::bad_alloc&) {
        }
        allocation_faults::failAt(0);
        ASSERT_DOUBLE_EQ(length(), 0.5) << "allocation " << allocation << " of " << allocations;
    }
}

TEST_F(SteelDialogFaults, APlateThatMemoryRunsOutWhileItMovesStaysWhereItWas) {
    plateEdits();
    const GUIDvalue guid = SteelElementCell::getExternalId(&doc(), plate);
    const auto start = [&] { return model.findObject(doc(), guid)->m_outline.front()->first()->getEnd(0); };
    const XYZ before = start();
    const auto move = [&] { project.move(plate, {0, 4, 0}); };
    allocation_faults::startCounting();
    move();
    const std::size_t allocations = allocation_faults::counted();
    project.undo();
    ASSERT_EQ(start(), before);
    for (std::size_t allocation = 1; allocation <= allocations; ++allocation) {
        allocation_faults::failAt(allocation);
        bool moved = false;
        try {
            move();
            moved = true;
        } catch (const std::bad_alloc&) {
        }
        allocation_faults::failAt(0);
        // A move that needs fewer allocations this time is taken back.
        if (moved) {
            project.undo();
        }
        ASSERT_EQ(start(), before) << "allocation " << allocation << " of " << allocations;
    }
}

}  // namespace
}  // namespace trabeon
