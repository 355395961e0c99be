// Injected faults: a command that fails at its nth regeneration step, posted callback, event observer or allocation
// leaves the document as it was, and usable; a save that fails or is killed at any system call leaves the old file
// whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "addins/steel_model/SteelModel.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Analysis.h"
#include "app/AnalyticalNodes.h"
#include "app/Annotations.h"
#include "app/BeamEnds.h"
#include "app/BeamSystems.h"
#include "app/Building.h"
#include "app/ColumnSchedules.h"
#include "app/Columns.h"
#include "app/ConnectivityEditing.h"
#include "app/CopyMonitor.h"
#include "app/CustomConnections.h"
#include "app/Datums.h"
#include "app/EndConnections.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Openings.h"
#include "app/Settings.h"
#include "app/Sheets.h"
#include "app/Sketching.h"
#include "app/SpanSymbols.h"
#include "app/Splitting.h"
#include "app/SteelConnections.h"
#include "app/Supports.h"
#include "app/TrimExtend.h"
#include "app/Trusses.h"
#include "app/Views.h"
#include "app/Worksharing.h"
#include "building/foundations/WallFoundation.h"
#include "database/DocumentState.h"
#include "database/Transaction.h"
#include "database/events/DocumentEvents.h"
#include "database/files/DocumentFile.h"
#include "database/files/FileSystem.h"
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "database/merging/CentralModel.h"
#include "database/records/CentralModelInfo.h"
#include "database/records/EditModeMgr.h"
#include "database/records/Worksharing.h"
#include "database/regeneration/engine/DeclaredStep.h"
#include "database/regeneration/engine/IdMarks.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/sketches/CurveElem.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/DebugModes.h"
#include "foundation/Events.h"
#include "foundation/FaultInjection.h"
#include "foundation/OpenTable.h"
#include "foundation/ScopeGuard.h"
#include "foundation/memory/RollbackReserve.h"
#include "foundations/wall/AnalyticalWallFoundationGStep.h"
#include "foundations/wall/StructContFootingUserData.h"
#include "foundations/wall/WallFoundationAnalyticalRegenChecker.h"
#include "framing/connectivity/StructCardinalLine.h"
#include "framing/connectivity/StructConnectivityEditModeMgr.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GEllipse.h"
#include "geometry/curves/GHermiteSpline.h"
#include "geometry/curves/GLine.h"
#include "geometry/curves/GPolyLine.h"
#include "soak/AllocationFaults.h"
#include "soak/FaultRound.h"
#include "soak/SoakRound.h"
#include "soak/SoundnessChecks.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"
#include "support/DetailedConnections.h"
#include "support/DocumentSnapshot.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

/// Two bays of columns on grids, with beams between them. The provider of connection types is there, as the program
/// installs it; the steel fabrication model only while a custom connection is edited.
class InjectedFaults : public ProviderFirst, public ModelTest {
protected:
    ElementId ground = addLevel(project, "Ground", 0);
    ElementId top = addLevel(project, "Top", 12);
    ElementId columnType = addIShapedType(project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
    ElementId beamType = addIShapedType(project, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
    ElementId gridA = addGrid(project, "A", {-5, 0, 0}, {45, 0, 0});
    ElementId grid1 = addGrid(project, "1", {0, -5, 0}, {0, 5, 0});
    ElementId grid2 = addGrid(project, "2", {20, -5, 0}, {20, 5, 0});
    ElementId column1 = placeColumn(project, columnType, {0, 0, 0}, 12);
    ElementId column2 = placeColumn(project, columnType, {20, 0, 0}, 12);
    ElementId beam = placeBeam(project, beamType, {0, 0, 12}, {20, 0, 12});

    /// What the commands use, made once outside them, so that undoing a command leaves it: a truss type, a floor type
    /// and a plan of the top level, on which a beam system is laid out.
    void madeOnce() {
        if (m_trussType.isValid()) {
            return;
        }
        m_trussType = addType(project, postTrussFamily(), "Truss",
                              {{"Top Chord Framing Type", beamType},
                               {"Bottom Chord Framing Type", beamType},
                               {"Vertical Web Framing Type", beamType},
                               {"Diagonal Web Framing Type", beamType}});
        m_floorType = addFloorType(project, "Slab", 0.5);
        m_plan = addPlan(project, top);
        FamilyDefinition arrow{"Arrow", CategoryId::genericAnnotations, {{"Reach", 0.05, true}}};
        arrow.geometry.curves = {{{0, 0}, {Formula::parameter("Reach"), 0}}};
        m_symbolType = addType(project, arrow);
        addTagType(project, CategoryId::structuralColumns, "Column Tag");
        // Over the bay, crossing grids 1 and 2 just below grid A.
        m_arc = addArcGrid(project, "R", {10, -20, 0}, 22, 0, kPi);
        const ElementId familyBeamType = addIShapedType(m_family, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
        m_familyBeam = placeBeam(m_family, familyBeamType, {0, 0, 12}, {20, 0, 12});
        m_heavyBeamType = addIShapedType(project, MemberKind::Framing, "B2", {0.75, 1.5, 0.08, 0.06});
        m_wallType = addWallType(project, "Concrete", 1);
        m_wallFoundationType = addWallFoundationType(project, "Strip", 3, 1.5);
    }
    ElementId m_trussType;
    ElementId m_floorType;
    ElementId m_plan;
    ElementId m_symbolType;
    ElementId m_arc;
    ElementId m_heavyBeamType;
    ElementId m_wallType;
    ElementId m_wallFoundationType;
    /// A beam built in a family document.
    Project m_family = app.newFamilyDocument();
    ElementId m_familyBeam;

    /// The spreads of a command's tries, as `Command::spread` tells.
    static constexpr std::size_t kSpread = 12;
    static constexpr std::size_t kFewer = 4;

    struct Command {
        AString name;
        std::function<void()> run;
        /// Takes back what the command did; by default it is undone.
        std::function<void()> takeBack;
        /// Makes what the command needs, such as a step to undo, and after all its tries puts the fixture back.
        std::function<void()> prepare;
        std::function<void()> tidy;
        /// For a command that cannot always fail without trace: after a failure that has changed the undo or the redo
        /// list, the edit mode or the temporary elements, whether what it left is sound, and back to where the command
        /// starts. The document must then be as it was.
        std::function<testing::AssertionResult()> leftSound;
        /// How many places of each kind a short round tries, spread over all the command meets; a long round tries
        /// them all. The later commands are tried at fewer, so that the short round keeps its time.
        std::size_t spread = kSpread;
    };

    Arr<Command> commands() {
        madeOnce();
        return {
            {"move a grid",
             [&] {
                 project.move(grid2, {4, 0, 0});
             }},
            {"move a column",
             [&] {
                 project.move(column1, {0, 2, 0});
             }},
            {"delete a column", [&] { project.remove(column2); }},
            // The column on it lets go of it.
            {"delete a grid", [&] { project.remove(grid1); }, {}, {}, {}, {}, kFewer},
            {"place a beam",
             [&] {
                 placeBeam(project, beamType, {20, 0, 12}, {40, 0, 12});
             }},
            {"copy a beam",
             [&] {
                 project.copy(beam, {0, 10, 0});
             }},
            // The beams of a system and the members of a truss are made by callbacks that their steps post.
            {"place a beam system",
             [&] {
                 const GLine sides[] = {GLine({0, 0, 12}, {20, 0, 12}), GLine({20, 0, 12}, {20, 10, 12}),
                                        GLine({20, 10, 12}, {0, 10, 12}), GLine({0, 10, 12}, {0, 0, 12})};
                 createBeamSystem(project, top, {&sides[0], &sides[1], &sides[2], &sides[3]}, kYAxis);
             }},
            {"place a truss",
             [&] {
                 placeTruss(project, m_trussType, top, {0, 0, 12}, {20, 0, 12});
             }},
            {"place a floor",
             [&] {
                 placeFloor(project, m_floorType, {0, 0, 12}, {20, 10, 12});
             }},
            {"place a symbol",
             [&] {
                 placeSymbol(project, m_symbolType, m_plan, {10, 5, 12});
             },
             {},
             {},
             {},
             {},
             kFewer},
            {"dimension an arc",
             [&] { addArcLengthDimension(project, m_plan, GeomRef(m_arc), GeomRef(grid1), GeomRef(grid2)); },
             {},
             {},
             {},
             {},
             kFewer},
            // The program's choice, and the plan as the active view, hold only while the command runs, so that the
            // other commands place no tags and draw no view.
            {"place a column that is tagged",
             [&] {
                 setTagColumnsOnPlacement(true);
                 doc().setActiveViewId(m_plan);
                 const ScopeGuard untagged([&] {
                     setTagColumnsOnPlacement(false);
                     doc().setActiveViewId({});
                 });
                 placeColumn(project, columnType, {40, 0, 0}, 12);
             },
             {},
             {},
             {},
             {},
             kFewer},
            {"paste from a family document",
             [&] {
                 project.paste(m_family, {m_familyBeam}, {0, 30, 0});
             },
             {},
             {},
             {},
             {},
             kFewer},
            // The beam's new section changes its joins, its analytical model and its supports.
            {"change a beam's type", [&] { project.changeType(beam, m_heavyBeamType); }, {}, {}, {}, {}, kFewer},
            {"split a beam",
             [&] {
                 splitMember(project, beam, {10, 0, 12});
             },
             {},
             {},
             {},
             {},
             kFewer},
            {"place a connection",
             [&] {
                 placeConnection(project, Arr<ElementId>{column1, beam});
             },
             {},
             {},
             {},
             {},
             kFewer},
            {"offset a beam's analytical model",
             [&] {
                 setAnalyticalOffset(project, beam, {0, 0, 0.5});
             },
             {},
             {},
             {},
             {},
             kFewer},
            {"place a wall on its foundation",
             [&] {
                 project.edit("Wall", [&] {
                     const ElementId wall = placeWall(project, m_wallType, {0, 20, 0}, {20, 20, 0}, 12);
                     placeWallFoundation(project, m_wallFoundationType, wall);
                 });
             },
             {},
             {},
             {},
             {},
             kFewer},
            {"add a column schedule", [&] { addColumnSchedule(project); }, {}, {}, {}, {}, kFewer},
        };
    }

    /// Commands that the random editing gives besides those above, each on the two bays: members of other kinds, their
    /// ends and joins, datums, phases, options and groups, walls, floors, a roof, trusses and beam systems edited,
    /// views, annotations, an opening, the analytical model and its settings, loads and connections. What one works on
    /// is made by its `prepare`, as a step of its own, which its `tidy` undoes.
    Arr<Command> moreCommands() {
        madeOnce();
        const auto undo = [&] { project.undo(); };
        const auto wall = [&] { m_made = placeWall(project, m_wallType, {0, 20, 0}, {20, 20, 0}, 12); };
        const auto truss = [&] { m_made = placeTruss(project, m_trussType, top, {0, 0, 12}, {20, 0, 12}); };
        const auto floor = [&] { m_made = placeFloor(project, m_floorType, {0, 0, 12}, {20, 10, 12}); };
        const auto beamSystem = [&] {
            const GLine sides[] = {GLine({0, 0, 12}, {20, 0, 12}), GLine({20, 0, 12}, {20, 10, 12}),
                                   GLine({20, 10, 12}, {0, 10, 12}), GLine({0, 10, 12}, {0, 0, 12})};
            m_made = createBeamSystem(project, top, {&sides[0], &sides[1], &sides[2], &sides[3]}, kYAxis);
        };
        const auto some = [&](std::function<void()> run, std::function<void()> prepare = {}) {
            return Command{"", std::move(run), {}, prepare, prepare ? std::function<void()>(undo) : nullptr};
        };
        const std::pair<AString, Command> listed[] = {
            {"place a slanted column", some([&] {
                 placeSlantedColumn(project, columnType, {40, 0, 0}, {32, 0, 12});
             })},
            {"place an arc beam", some([&] {
                 placeArcBeam(project, beamType, {0, 0, 12}, {10, 4, 12}, {20, 0, 12});
             })},
            {"place a brace", some([&] {
                 placeBrace(project, beamType, {0, 0, 0}, {20, 0, 12});
             })},
            {"place a footing under a column", some([&] {
                 placeFooting(project, m_footingType, {0, 0, 0});
             })},
            {"move a beam's end", some([&] {
                 moveEnd(project, beam, 1, {20, 8, 12});
             })},
            {"extend a beam's end into a corner",
             some([&] { setEndExtended(project, m_made, 1, true); },
                  [&] {
                      project.edit("Corner", [&] {
                          m_made = placeBeam(project, beamType, {30, 10, 12}, {40, 10, 12});
                          placeBeam(project, beamType, {40, 10, 12}, {40, 20, 12});
                      });
                  })},
            {"forbid a beam's end to join", some([&] { setJoinAllowed(project, beam, 1, false); })},
            {"give a beam an offset", some([&] { project.set(beam, ParamId::startLevelOffset, 1.0); })},
            {"cut a beam with a grid", some([&] { cutWithPlane(project, m_longBeam, grid2); },
                                            [&] {
                                                m_longBeam = placeBeam(project, beamType, {-4, 4, 12}, {24, 4, 12});
                                            })},
            {"attach a column to a beam", some([&] { attachColumn(project, m_made, 1, beam); },
                                               [&] {
                                                   m_made = placeColumn(project, columnType, {10, 0, 0}, 16);
                                               })},
            {"trim a beam to another", some([&] { trimOrExtend(project, m_made, 1, beam); },
                                            [&] {
                                                m_made = placeBeam(project, beamType, {10, 10, 12}, {10, 4, 12});
                                            })},
            {"leave a slanted column's end uncut",
             some([&] { setColumnEndUncut(project, m_made, 1, true); },
                  [&] {
                      m_made = placeSlantedColumn(project, columnType, {40, 0, 0}, {32, 0, 12});
                  })},
            {"rotate a column", some([&] {
                 project.rotate(IdSet{column1}, {0, 0, 0}, kPi / 2);
             })},
            {"mirror a beam", some([&] {
                 project.mirror(IdSet{beam}, {0, 5, 0}, kYAxis);
             })},
            {"pin a column", some([&] { project.setPinned(column1, true); })},
            {"set a grid's end", some([&] {
                 setGridEnd(project, grid1, 1, {0, 8, 0});
             })},
            {"rename a grid", some([&] { rename(project, grid1, "9"); })},
            {"set a beam's phases", some([&] { setPhases(project, beam, phases(project).front(), m_phase); },
                                         [&] { m_phase = addPhase(project, "Later"); })},
            {"move a beam into a design option", some([&] {
                 project.edit("Design option",
                              [&] { moveToDesignOption(project, {beam}, addDesignOption(project, "Option", true)); });
             })},
            {"group a column and a beam", some([&] {
                 group(project, {column1, beam});
             })},
            {"flip a wall", some([&] { flipWall(project, m_made); }, wall)},
            {"move a wall's end", some(
                                      [&] {
                                          moveWallEnd(project, m_made, 1, {28, 20, 0});
                                      },
                                      wall)},
            {"slope a floor", some(
                                  [&] {
                                      slopeFloor(project, m_made, {0, 0, 12}, {0.1, 0, 0});
                                  },
                                  floor)},
            {"attach a truss's chord to a floor",
             some([&] { attachTrussChord(project, m_made, m_secondMade, TrussChordLocation::Top); },
                  [&, truss] {
                      project.edit("Truss and floor", [&] {
                          truss();
                          m_secondMade = placeFloor(project, m_floorType, {0, -2, 18}, {20, 2, 18});
                      });
                  })},
            {"mirror a truss", some(
                                   [&] {
                                       mirrorTruss(project, m_made, {0, 5, 0}, kYAxis);
                                   },
                                   truss)},
            {"explode a truss", some([&] { explodeTruss(project, m_made); }, truss)},
            {"reset a beam system", some([&] { resetBeamSystem(project, m_made); }, beamSystem)},
            {"drop a beam system", some([&] { dropBeamSystem(project, m_made); }, beamSystem)},
            {"place a span symbol on a floor", some(
                                                   [&] {
                                                       project.edit("Span symbol", [&] {
                                                           placeSpanSymbol(project, m_plan, m_made,
                                                                           addSpanSymbolType(project));
                                                       });
                                                   },
                                                   floor)},
            {"move a floor's sketch",
             some(
                 [&] {
                     const Arr<ElementId> curves = sketchCurves(project, m_made);
                     editSketch(project, m_made, [&](SketchEditor& sketch) {
                         for (const ElementId id : curves) {
                             sketch.setCurve(id, *project.get<CurveElem>(id).getGeomCurve().createTransformed(
                                                     Trf::translation({0, 4, 0})));
                         }
                     });
                 },
                 floor)},
            {"ungroup", some([&] { ungroup(project, m_made); },
                             [&] {
                                 m_made = group(project, {column2, beam});
                             })},
            {"join a beam's geometry to a column's", some([&] { joinGeometry(project, beam, column2); })},
            {"add a member to a connection",
             some([&] { addConnectionMembers(project, m_made, {m_secondMade}); },
                  [&] {
                      project.edit("Connection", [&] {
                          m_secondMade = placeBeam(project, beamType, {0, 0, 12}, {0, -10, 12});
                          m_made = placeConnection(project, Arr<ElementId>{column1, beam});
                      });
                  })},
            {"add a level", some([&] { addLevel(project, "Middle", 6); })},
            {"add a grid", some([&] {
                 addGrid(project, "3", {40, -5, 0}, {40, 5, 0});
             })},
            {"chain two grids", some([&] {
                 chainGrids(project, {grid1, grid2});
             })},
            {"add a reference plane", some([&] {
                 addReferencePlane(project, {0, 10, 0}, {20, 10, 0});
             })},
            {"attach a wall's top to a floor",
             some([&] { attachWall(project, m_made, WallEdge::Top, m_secondMade); },
                  [&] {
                      project.edit("Wall and floor", [&] {
                          m_made = placeWall(project, m_wallType, {0, 20, 0}, {20, 20, 0}, 10);
                          m_secondMade = placeFloor(project, m_floorType, {0, 16, 12}, {20, 24, 12});
                      });
                  })},
            {"give a floor's edge a cantilever",
             some([&] { setCantilevers(project, sketchCurves(project, m_made).front(), 1, 0.5); }, floor)},
            {"place a roof", some(
                                 [&] {
                                     placeRoof(project, m_made, RoofShape::Gable, {0, 0, 12}, {20, 10, 12}, 4);
                                 },
                                 [&] { m_made = addRoofType(project, "Roof", 0.5); })},
            {"dimension two grids", some([&] {
                 addDimension(project, m_plan, {GeomRef(grid1), GeomRef(grid2)}, {10, 3, 12});
             })},
            {"make a beam a brace", some([&] { setFramingKind(project, beam, StructType::Brace); })},
            {"match a beam's ends to another's",
             some([&] { matchBeamEnds(project, beam, m_made); },
                  [&] {
                      m_made = placeBeam(project, beamType, {0, 10, 12}, {20, 10, 12});
                  })},
            {"detach a column from a beam", some([&] { detachColumn(project, m_made, 1); },
                                                 [&] {
                                                     project.edit("Attached column", [&] {
                                                         m_made = placeColumn(project, columnType, {10, 0, 0}, 16);
                                                         attachColumn(project, m_made, 1, beam);
                                                     });
                                                 })},
            {"place an analytical node", some([&] {
                 placeAnalyticalNode(project, {10, 10, 12});
             })},
            {"analyze a beam as lateral", some([&] { setAnalyzeAs(project, beam, AnalyzeAs::Lateral); })},
            {"place a load", some([&] { placeLoad(project); })},
            {"add a material", some([&] { addMaterial(project, "Steel S2", 490); })},
            {"change the autofix tolerance", some([&] {
                 changeStructuralSettings(project, [](StructuralSettings& settings) {
                     settings.setAnalyticalModelHorizontalAutofixTolerance(1.5);
                 });
             })},
            {"unpin a truss member",
             some([&] { setTrussMemberPinned(project, getTrussMembers(project, m_made).front(), false); }, truss)},
            {"remove a member from a connection",
             some([&] { removeConnectionMembers(project, m_made, {m_secondMade}); },
                  [&] {
                      project.edit("Connection", [&] {
                          m_secondMade = placeBeam(project, beamType, {0, 0, 12}, {0, -10, 12});
                          m_made = placeConnection(project, Arr<ElementId>{column1, beam, m_secondMade});
                      });
                  })},
            {"duplicate a column schedule",
             some([&] { duplicateColumnSchedule(project, m_made); }, [&] { m_made = addColumnSchedule(project); })},
            {"add a section view", some([&] {
                 addSection(project, "Section A", {10, -5, 6}, kYAxis);
             })},
            {"duplicate a plan", some([&] { duplicateView(project, m_plan); })},
            {"crop a plan", some([&] {
                 cropView(project, m_plan, {-5, -5, 12}, {25, 15, 12});
             })},
            {"change a plan's scale", some([&] { setViewScale(project, m_plan, 50); })},
            {"open a beam's web", some([&] {
                 const GeomRef face(pickFace(project, beam, -kYAxis));
                 addOpening(project, beam, face,
                            {{9.5, -0.5, 11.3}, {10.5, -0.5, 11.3}, {10.5, 0.5, 11.7}, {9.5, 0.5, 11.7}});
             })},
            {"tag a beam system", some(
                                      [&] {
                                          project.edit("Tag beam system", [&] {
                                              tagBeamSystem(project, m_plan, m_made, addBeamSystemTagType(project));
                                          });
                                      },
                                      beamSystem)},
            {"move a truss's base line", some(
                                             [&] {
                                                 setTrussBaseLine(project, m_made, {0, 4, 12}, {20, 4, 12});
                                             },
                                             truss)},
            {"set the project's reference height",
             some([&] { setReferenceHeight(project, BaseElevationType::Project, 2); })},
            {"add a note", some([&] {
                 addTextNote(project, m_plan, "Note", {5, 5, 12});
             })},
            {"place a plan on a sheet",
             some([&] { project.edit("Sheet", [&] { placeOnSheet(project, addSheet(project, "S1"), m_plan); }); })},
            {"give a beam an end connection", some([&] {
                 project.edit("End connection", [&] {
                     const ElementId type =
                         addEndConnectionType(project, StructuralConnectionApplyTo::BeamsAndBraces, "Moment");
                     project.set(beam, ParamId::startConnectionType, type);
                 });
             })},
            {"turn a beam's analytical model off", some([&] { setAnalyticalModelEnabled(project, beam, false); })},
            {"fix a beam's end", some([&] { setRelease(project, beam, 0, ReleaseType::Fixed); })},
            {"turn a beam's autofix off", some([&] { setAutofix(project, beam, false); })},
            {"add a free node", some([&] {
                 addFreeNode(project, {10, 10, 12});
             })},
            {"place a generic connection", some([&] {
                 placeGenericConnection(project, {column1, beam});
             })},
        };
        Arr<Command> all;
        for (const auto& [name, command] : listed) {
            all.push_back(command);
            all.back().name = name;
            all.back().spread = kFewer;
        }
        return all;
    }
    ElementId m_footingType = addFootingType(project, 3, 3, 1);
    /// What a command of `moreCommands` works on, made by its `prepare`.
    ElementId m_made;
    ElementId m_secondMade;
    ElementId m_longBeam;
    ElementId m_phase;

    /// An edit mode's command answers whether it was done; one that was not must throw here, as the others do.
    static void done(Err err) {
        if (failed(err)) {
            throw std::runtime_error("refused");
        }
    }

    /// What was left by a cancel that failed as it rolled back the mode's group: the mode must still be on, with its
    /// group; only after its own transaction has committed, which ended the temporary elements; and cancelling again
    /// must take the whole edit back. Then the edit starts again.
    testing::AssertionResult cancelledPart(bool on, const std::function<void()>& cancel,
                                           const std::function<void()>& start) {
        const EditModeMgr* mode = EditModeMgr::getActive(doc());
        if (!on || !mode || !mode->isPersistentTransactionGroupOpen()) {
            return testing::AssertionFailure() << "a cancel that failed has left the mode without its group";
        }
        if (!doc().getTemporaryElementIds().empty()) {
            return testing::AssertionFailure() << "a cancel that failed in its transaction has left a trace";
        }
        cancel();
        testing::AssertionResult cancelled = m_beforeEdit->matches(doc());
        if (cancelled && doc().getUndoMgr().getUndoTexts() != m_undoBeforeEdit) {
            cancelled = testing::AssertionFailure() << "cancelling again has left a step of the edit";
        }
        start();
        return cancelled;
    }

    /// Notes the document and its undo list before an edit mode starts.
    void noteBeforeEdit() {
        m_beforeEdit.emplace(doc());
        m_undoBeforeEdit = doc().getUndoMgr().getUndoTexts();
    }

    /// Starting, finishing and cancelling an edit mode, and undoing and redoing what a finish keeps. Each starts from
    /// the mode as `start` leaves it, or from before the start.
    struct EditMode {
        AString name;
        /// Makes what the mode works on, and after all its commands takes it away again.
        std::function<void()> prepare;
        std::function<void()> tidy;
        std::function<void()> start;
        /// What the user does in the mode, after the start.
        std::function<void()> work;
        std::function<void()> finish;
        std::function<void()> cancel;
        std::function<bool()> on;
        std::size_t spread = kSpread;
    };

    Arr<Command> editModeCommands(const EditMode& mode) {
        const std::function<void()> started = [mode] {
            mode.start();
            mode.work();
        };
        const std::function<void()> prepareOff = [this, mode] {
            mode.prepare();
            noteBeforeEdit();
        };
        const std::function<void()> prepareOn = [prepareOff, started] {
            prepareOff();
            started();
        };
        const std::function<void()> tidyOn = [mode] {
            mode.cancel();
            mode.tidy();
        };
        const std::function<void()> undo = [this] { project.undo(); };
        const std::function<void()> redo = [this] { project.redo(); };
        const std::function<void()> finished = [prepareOff, started, mode] {
            prepareOff();
            started();
            mode.finish();
        };
        return {
            {"start " + mode.name, mode.start, mode.cancel, prepareOff, mode.tidy, {}, mode.spread},
            {"finish " + mode.name,
             mode.finish,
             [undo, started] {
                 undo();
                 started();
             },
             prepareOn,
             tidyOn,
             {},
             mode.spread},
            {"cancel " + mode.name, mode.cancel, started, prepareOn, tidyOn,
             [this, mode, started] { return cancelledPart(mode.on(), mode.cancel, started); }, mode.spread},
            {"undo finish " + mode.name,
             undo,
             redo,
             finished,
             [undo, mode] {
                 undo();
                 mode.tidy();
             },
             {},
             mode.spread},
            {"redo finish " + mode.name,
             redo,
             undo,
             [finished, undo] {
                 finished();
                 undo();
             },
             mode.tidy,
             {},
             mode.spread},
        };
    }

    /// A custom connection made of two clips, one on each beam that frames into column 1: the fabrication model builds
    /// them, so it is installed meanwhile.
    EditMode customConnectionEdit() {
        return {
            "a custom connection",
            [&] {
                m_fabrication.install();
                const ElementId clipType = project.edit(
                    "Load type", [&] { return detailedConnectionType(doc(), steel_model::ConnectionTypeIds::clip); });
                m_sideBeam = placeBeam(project, beamType, {0, 0, 12}, {0, -10, 12});
                m_clips = {placeConnection(project, {column1, beam}, clipType),
                           placeConnection(project, {column1, m_sideBeam}, clipType)};
            },
            [&] {
                for (int step = 0; step < 4; ++step) {
                    project.undo();
                }
                m_fabrication.uninstall();
            },
            [&] { done(startCustomConnection(project, m_clips, "Knee")); },
            [] {},
            [&] { done(finishCustomConnection(project)); },
            [&] { done(cancelCustomConnection(project)); },
            [&] { return inCustomConnectionEditing(doc()); },
            kFewer,
        };
    }
    steel_model::SteelModel m_fabrication;
    ElementId m_sideBeam;
    IdSet m_clips;

    /// Copying the levels and grids of a linked project, with a column, and watching them.
    EditMode copyMonitorEdit() {
        return {
            "copying from a link",
            [&] {
                if (!m_linked) {
                    m_linked.emplace(app.newProject());
                    const ElementId base = addLevel(*m_linked, "Base", 0);
                    const ElementId upper = addLevel(*m_linked, "Upper", 12);
                    addGrid(*m_linked, "L", {0, -20, 0}, {0, 20, 0});
                    placeColumn(*m_linked, addRectangularType(*m_linked, MemberKind::Column, 1, 1), {0, 0, 0},
                                {base, upper, 0, 0});
                }
                m_link = linkModel(project, *m_linked, Trf::translation({0, 30, 0}));
            },
            [&] { project.undo(); },
            [&] { startCopyMonitor(project, m_link); },
            [&] { copyAllFromLink(project); },
            [&] { finishCopyMonitor(project); },
            [&] { cancelCopyMonitor(project); },
            [&] { return isInCopyMonitor(project); },
            kFewer,
        };
    }
    std::optional<Project> m_linked;
    ElementId m_link;

    /// A connectivity edit on the end of a joist that frames into the beam, in which the frame of reference goes round
    /// once, back to the beam, whose cardinal lines are shown.
    EditMode connectivityEdit() {
        return {
            "a connectivity edit",
            [&] {
                DebugModes::EnableLocationLineOffsetting.setEnabled(true);
                m_joist = placeBeam(project, beamType, {10, 0, 12}, {10, 10, 12});
            },
            [&] {
                project.undo();
                DebugModes::EnableLocationLineOffsetting.setEnabled(false);
            },
            [&] { startConnectivityEdit(project, m_joist, 0); },
            [&] {
                for (int toggle = 0; toggle < 3; ++toggle) {
                    toggleConnectivityReference(project);
                }
            },
            [&] { finishConnectivityEdit(project); },
            [&] { cancelConnectivityEdit(project); },
            [&] { return isInConnectivityEdit(project); },
        };
    }
    ElementId m_joist;
    /// The document and its undo list before an edit mode starts.
    std::optional<DocumentSnapshot> m_beforeEdit;
    Arr<AString> m_undoBeforeEdit;

    /// Undoing and redoing each command, by default of those above, after what the command's `prepare` makes.
    Arr<Command> undoAndRedo(std::optional<Arr<Command>> of = std::nullopt) {
        Arr<Command> steps;
        const std::function<void()> undo = [&] { project.undo(); };
        const std::function<void()> redo = [&] { project.redo(); };
        for (const Command& command : of ? *of : commands()) {
            const std::function<void()> run = command.run;
            const std::function<void()> prepared = [command] { prepare(command); };
            const std::function<void()> tidied = [command] { tidy(command); };
            steps.push_back({"undo " + command.name,
                             undo,
                             redo,
                             [prepared, run] {
                                 prepared();
                                 run();
                             },
                             [undo, tidied] {
                                 undo();
                                 tidied();
                             },
                             {},
                             command.spread});
            steps.push_back({"redo " + command.name,
                             redo,
                             undo,
                             [prepared, run, undo] {
                                 prepared();
                                 run();
                                 undo();
                             },
                             tidied,
                             {},
                             command.spread});
        }
        return steps;
    }

    /// The commands, then undoing and redoing each, and the commands of the edit modes.
    Arr<Command> commandsAndUndo() {
        Arr<Command> all = commands();
        std::ranges::move(undoAndRedo(), std::back_inserter(all));
        std::ranges::move(editModeCommands(connectivityEdit()), std::back_inserter(all));
        std::ranges::move(editModeCommands(customConnectionEdit()), std::back_inserter(all));
        std::ranges::move(editModeCommands(copyMonitorEdit()), std::back_inserter(all));
        return all;
    }

    static void prepare(const Command& command) {
        if (command.prepare) {
            command.prepare();
        }
    }

    static void tidy(const Command& command) {
        if (command.tidy) {
            command.tidy();
        }
    }

    void takeBack(const Command& command) { command.takeBack ? command.takeBack() : project.undo(); }

    /// The allocations to try of a command that makes `count` of them. A round of one command alone tries every
    /// allocation of a range: TRABEON_SOAK_FAULT_COMMAND names the command, and TRABEON_SOAK_FAULT_FROM and
    /// TRABEON_SOAK_FAULT_TO give the first and the last allocation (by default all of them). Other commands are then
    /// not tried at all.
    static Arr<std::size_t> allocationTries(const Command& command, std::size_t count) {
        const char* only = std::getenv("TRABEON_SOAK_FAULT_COMMAND");
        if (!only || !*only) {
            return faultTries(count, command.spread);
        }
        if (AString(only) != command.name) {
            return {};
        }
        Arr<std::size_t> chosen;
        const std::size_t last = std::min(count, soakCount("TRABEON_SOAK_FAULT_TO", count));
        const std::size_t first = std::max<std::size_t>(1, soakCount("TRABEON_SOAK_FAULT_FROM", 1));
        for (std::size_t i = first; i <= last; ++i) {
            chosen.push_back(i);
        }
        std::printf("%s: allocations %zu to %zu of %zu\n", command.name.c_str(), first, last, count);
        return chosen;
    }

    /// Where what is kept beside the elements, such as their index, the octree and the grid intersections, no longer
    /// follows them, an analytical model and its member do not name each other, or the dependency record is not as it
    /// was.
    testing::AssertionResult keptStateHolds(const DependencyIndex::Contents& dependencies) {
        for (const Arr<AString>& differences :
             {elementIndexDifferences(doc()), octreeDifferences(doc()), chainIndexDifferences(doc()),
              gridIntersectionDifferences(doc()), analyticalMemberDifferences(doc()),
              dependencyRecordDifferences(dependencies, doc()), dependencyRecordInconsistencies(doc())}) {
            if (!differences.empty()) {
                return testing::AssertionFailure() << differences.front();
            }
        }
        return testing::AssertionSuccess();
    }

    /// The document and its dependency record before a try. A series of tries of one command keeps it from one try to
    /// the next, which starts where the one before has been found to end: as it was.
    struct StateBefore {
        std::optional<DocumentSnapshot> snapshot;
        std::optional<DependencyIndex::Contents> dependencies;
    };

    /// Runs the command with a fault at the place, and answers whether the document is as it was, with all that is
    /// kept beside it, and the undo and redo lists too when the command failed.
    testing::AssertionResult failsWithoutTrace(const Command& command, const std::function<void()>& arm,
                                               const std::function<void()>& disarm, StateBefore* series = nullptr) {
        StateBefore own;
        StateBefore& before = series ? *series : own;
        if (!before.snapshot) {
            before.snapshot.emplace(doc());
            before.dependencies = dependencyRecordOf(doc());
        }
        // What this try leaves is taken afresh for the next unless it is found as it was.
        StateBefore kept = std::exchange(before, {});
        const Arr<AString> undoTexts = doc().getUndoMgr().getUndoTexts();
        const Arr<AString> redoTexts = doc().getUndoMgr().getRedoTexts();
        const AString mode = editModeState();
        if (!throwsWhenArmed(command.run, arm, disarm)) {
            // The fault was met and dealt with, or came too late to matter: the command took effect.
            takeBack(command);
        } else if (const bool listsKept =
                       doc().getUndoMgr().getUndoTexts() == undoTexts && doc().getUndoMgr().getRedoTexts() == redoTexts;
                   !listsKept || editModeState() != mode) {
            if (command.leftSound) {
                return command.leftSound();
            }
            if (!listsKept) {
                return testing::AssertionFailure() << "the undo or the redo list has changed";
            }
            return testing::AssertionFailure() << "the edit mode had " << mode << ", has " << editModeState();
        }
        testing::AssertionResult matches = kept.snapshot->matches(doc());
        if (matches) {
            matches = keptStateHolds(*kept.dependencies);
        }
        if (matches) {
            before = std::move(kept);
        }
        return matches;
    }

    /// The edit mode that is on, its edited element and whether its group is open, and the temporary elements, which
    /// the snapshot of the document leaves out.
    AString editModeState() {
        AString state = "mode";
        if (const EditModeMgr* mode = EditModeMgr::getActive(doc())) {
            state += formatString(" %d on %s, group %s", static_cast<int>(mode->getInfoType()),
                                  std::to_string(mode->getEditedElemId().value()).c_str(),
                                  mode->isPersistentTransactionGroupOpen() ? "open" : "closed");
        } else {
            state += " off";
        }
        state += ", temporary elements";
        for (const ElementId id : doc().getTemporaryElementIds()) {
            state += " " + std::to_string(id.value());
        }
        return state;
    }

    /// Which allocations of a command `failEachAllocation` fails: those that `allocationTries` picks, or every one, for
    /// a command that a test of its own walks whole.
    enum class Tries { picked, every };

    /// Fails the command at each allocation that `tries` names, armed by `fail` with the allocation's number, and then
    /// runs it once more with nothing failing. `what` says in a failure how the memory ran out.
    void failEachAllocation(const Command& command, const std::function<void(std::size_t)>& fail, const char* what,
                            Tries tries = Tries::picked) {
        prepare(command);
        allocation_faults::startCounting();
        command.run();
        const std::size_t allocations = allocation_faults::counted();
        takeBack(command);
        Arr<std::size_t> chosen;
        if (tries == Tries::every) {
            for (std::size_t allocation = 1; allocation <= allocations; ++allocation) {
                chosen.push_back(allocation);
            }
        } else {
            chosen = allocationTries(command, allocations);
        }
        StateBefore series;
        for (const std::size_t allocation : chosen) {
            EXPECT_TRUE(failsWithoutTrace(
                command, [&] { fail(allocation); }, [] { allocation_faults::failAt(0); }, &series))
                << command.name << " " << what << " " << allocation << " of " << allocations;
            EXPECT_TRUE(hasRollbackReserve()) << command.name << " " << what << " " << allocation;
        }
        EXPECT_TRUE(stillWorks(command)) << command.name;
        tidy(command);
    }

    /// The command still works, and undoing it gives the state before.
    testing::AssertionResult stillWorks(const Command& command) {
        const DocumentSnapshot before(doc());
        const DependencyIndex::Contents dependencies = dependencyRecordOf(doc());
        command.run();
        takeBack(command);
        const testing::AssertionResult matches = before.matches(doc());
        return matches ? keptStateHolds(dependencies) : matches;
    }
};

TEST_F(InjectedFaults, AThrowFromAStepACallbackOrAnObserverLeavesTheDocumentAsItWas) {
    // A step that throws is reported, as anything else that goes wrong inside a commit may be.
    allowDebugWarning("");
    std::size_t callbacks = 0;
    for (const Command& command : commandsAndUndo()) {
        prepare(command);
        for (const FaultSite site :
             {FaultSite::regenerationStep, FaultSite::postedCallback, FaultSite::eventObserver}) {
            const std::size_t places = placesMet(site, command.run);
            takeBack(command);
            callbacks += site == FaultSite::postedCallback ? places : 0;
            // Undo and redo run no regeneration, but observers hear of them.
            if (site == FaultSite::eventObserver || (site == FaultSite::regenerationStep && !command.prepare)) {
                EXPECT_GT(places, 0u) << command.name << " meets no place of site " << int(site);
            }
            StateBefore series;
            for (const std::size_t place : faultTries(places, command.spread)) {
                std::size_t met = 0;
                const auto arm = [&] {
                    setFaultHandler([&, site](FaultSite reached) { return reached == site && ++met == place; });
                };
                EXPECT_TRUE(failsWithoutTrace(
                    command, arm, [] { setFaultHandler({}); }, &series))
                    << command.name << " failing at place " << place << " of " << places << " of site " << int(site);
            }
            EXPECT_TRUE(stillWorks(command)) << command.name;
        }
        tidy(command);
    }
    EXPECT_GT(callbacks, 0u) << "no command meets a posted callback";
}

TEST_F(InjectedFaults, AFailedAllocationLeavesTheDocumentAsItWas) {
    allowDebugWarning("");
    for (const Command& command : commandsAndUndo()) {
        failEachAllocation(command, allocation_faults::failAt, "failing at allocation");
    }
}

// A wall foundation's analytical step compares its new curves with the old as the checker that kept the old goes, in a
// destructor, which has nobody to hand a failed allocation to. Each allocation of placing a foundation under a wall
// fails in turn, those of the comparison too: the foundation is placed or the document is as it was, and usable.
TEST_F(InjectedFaults, AFoundationPlacedUnderAWallThatFailsAtAnAllocationLeavesTheDocumentAsItWas) {
    allowDebugWarning("");
    const ElementId foundationType = addWallFoundationType(project, "Strip", 3, 1.5);
    const ElementId wall = placeWall(project, addWallType(project, "Concrete", 1), {0, 20, 0}, {20, 20, 0}, 12);
    const Command found{"place a foundation under a wall", [&] { placeWallFoundation(project, foundationType, wall); }};
    failEachAllocation(found, allocation_faults::failAt, "failing at allocation", Tries::every);
}

// Where even the rollback reserve cannot answer an allocation of that comparison, the step is told that all of its old
// and its new curves may have changed: each allocation of moving the wall fails in turn for good, and where the move
// still takes effect the foundation's model has followed the wall, and the step's outline holds both lines whole.
TEST_F(InjectedFaults, AFoundationWhoseComparisonFindsNoMemoryIsTakenToHaveChangedEverywhere) {
    allowDebugWarning("");
    const ElementId foundationType = addWallFoundationType(project, "Strip", 3, 1.5);
    const ElementId wall = placeWall(project, addWallType(project, "Concrete", 1), {0, 20, 0}, {20, 20, 0}, 12);
    const ElementId foundation = placeWallFoundation(project, foundationType, wall);
    std::size_t takenAsChangedEverywhere = 0;
    const Command move{"move a wall on its foundation", [&] {
                           project.move(wall, {0, 5, 0});
                           if (!allocation_faults::hasFailed()) {
                               return;
                           }
                           const Arr<const GCurve*> curves = project.get(foundation).getAnalyticalModel()->getCurves();
                           ASSERT_EQ(curves.size(), 1u);
                           EXPECT_TRUE(vecAlmostEqual(curves[0]->getEnd(0), {0, 25, 0}));
                           EXPECT_TRUE(vecAlmostEqual(curves[0]->getEnd(1), {20, 25, 0}));
                           const AnalyticalOutline* outline =
                               StructContFootingUserData::getAnalyticalGStep(project.get<WallFoundation>(foundation))
                                   ->getAnalyticalOutline();
                           ASSERT_NE(outline, nullptr);
                           if (outline->getSubOutlines().empty()) {
                               ++takenAsChangedEverywhere;
                               for (const XYZ& point : {XYZ{0, 20, 0}, XYZ{20, 20, 0}, XYZ{0, 25, 0}, XYZ{20, 25, 0}}) {
                                   EXPECT_TRUE(outline->outlinesIntersect(Outline::at(point)));
                               }
                           }
                           EXPECT_TRUE(hasRollbackReserve());
                       }};
    failEachAllocation(move, allocation_faults::failAtForGood, "failing for good at allocation", Tries::every);
    EXPECT_GT(takenAsChangedEverywhere, 0u);
}

// Where even the reserve is gone, the checker of a wall foundation's analytical step tells the step that all of its old
// and its new curves may have changed, which must take no memory. The step makes only lines and arcs, but a file may
// give it an old curve of any kind, and the box of some kinds takes memory to find. Over an old curve of each kind, the
// checker goes with the memory out and the reserve spent, and the step's outline holds the old curve and the new box.
TEST_F(InjectedFaults, AWallFoundationCheckerWithNoMemoryNorReserveLeftTakesNoneForAnOldCurveOfAnyKind) {
    allowDebugWarning("");
    const ElementId foundationType = addWallFoundationType(project, "Strip", 3, 1.5);
    const ElementId wall = placeWall(project, addWallType(project, "Concrete", 1), {0, 20, 0}, {20, 20, 0}, 12);
    const ElementId foundation = placeWallFoundation(project, foundationType, wall);
    GEllipse half({10, 20, 0}, 10, 2);
    ASSERT_TRUE(half.boundCurve(0, kPi));
    const Arr<XYZ> bent{{0, 20, 0}, {10, 21, 0}, {20, 20, 0}};
    OwnerArr<GCurve> kinds;
    kinds.push_back(std::make_unique<GLine>(XYZ{0, 20, 0}, XYZ{20, 20, 0}));
    kinds.push_back(GArc::throughPoints(bent[0], bent[1], bent[2])->copy());
    kinds.push_back(half.copy());
    kinds.push_back(std::make_unique<GHermiteSpline>(bent));
    kinds.push_back(std::make_unique<GPolyLine>(bent));
    const auto stepOf = [&] {
        return cloneObject(*StructContFootingUserData::getAnalyticalGStep(project.get<WallFoundation>(foundation)));
    };
    const StoredDocument made(doc());
    project.move(wall, {0, 5, 0});
    const Owner<AnalyticalWallFoundationGStep> regenerated = stepOf();
    project.undo();
    ASSERT_EQ(regenerated->getAnalyticalCurves().size(), 1u);
    const Outline moved{{0, 25, 0}, {20, 25, 0}};
    for (const Owner<GCurve>& old : kinds) {
        const int kind = static_cast<int>(old->curveType());
        StoredDocument file = made;
        OwnerArr<GCurve> curves;
        curves.push_back(old->copy());
        for (StoredObject* step : file.objects<AnalyticalWallFoundationGStep>()) {
            step->set("m_oaCurves", curves);
        }
        continueWith(file.open());
        const Owner<AnalyticalWallFoundationGStep> step = stepOf();
        ASSERT_EQ(step->getAnalyticalCurves().size(), 1u);
        ASSERT_EQ(static_cast<int>(step->getAnalyticalCurves()[0]->curveType()), kind);
        // As a regeneration of the step after the wall's move.
        auto checker = std::make_unique<WallFoundationAnalyticalRegenChecker>(*step);
        copyFields(*step, *regenerated);
        checker->setOutline(moved);
        {
            const RollbackRunning spent;
            ASSERT_TRUE(giveBackRollbackReserve());
            allocation_faults::failFrom(1);
            checker.reset();
            EXPECT_TRUE(allocation_faults::hasFailed()) << "kind " << kind;
            allocation_faults::failAt(0);
        }
        const AnalyticalOutline* outline = step->getAnalyticalOutline();
        ASSERT_NE(outline, nullptr) << "kind " << kind;
        EXPECT_TRUE(outline->getSubOutlines().empty()) << "kind " << kind;
        for (const XYZ& point : {old->getEnd(0), old->getMidpoint(), old->getEnd(1), moved.min, moved.max}) {
            EXPECT_TRUE(outline->outlinesIntersect(Outline::at(point))) << "kind " << kind;
        }
    }
}

/// A clip of the fabrication model on the first column and the beam, with a tag on its plate.
class InjectedFaultsOnASteelConnection : public InjectedFaults {
protected:
    InjectedFaultsOnASteelConnection() {
        allowDebugWarning("");
        madeOnce();
        m_fabrication.install();
        const ElementId clipType = project.edit(
            "Load type", [&] { return detailedConnectionType(doc(), steel_model::ConnectionTypeIds::clip); });
        clip = placeConnection(project, {column1, beam}, clipType);
        constexpr int kPlate = 3;
        tag = addTag(project, m_plan, TaggedRef(clip, kPlate), XYZ{1, 1, 12},
                     addTagType(project, CategoryId::steelPlates, "Plate tag"));
    }
    ~InjectedFaultsOnASteelConnection() override { m_fabrication.uninstall(); }

    /// Runs the command with the memory out from each of its allocations in turn.
    void runOutOfMemoryAtEach(const Command& command) {
        failEachAllocation(command, allocation_faults::failFrom, "with memory out from allocation", Tries::every);
        EXPECT_FALSE(project.get(tag).isDummy()) << command.name;
    }

    void breakIt() { ASSERT_TRUE(breakConnections(project, {clip})); }

    ElementId clip;
    ElementId tag;
};

// Breaking a connection sets the tags of its parts aside while the fabrication model breaks it, and gives them their
// own state back as the break ends, however it ends, in a destructor. With the memory out from each allocation of the
// break in turn, the document must be as it was, and usable.
TEST_F(InjectedFaultsOnASteelConnection, ABreakThatRunsOutOfMemoryLeavesTheDocumentAsItWas) {
    runOutOfMemoryAtEach({"break a connection with a tagged part", [&] { breakIt(); }});
}

// Deleting a connection lets the records that follow the steel model go of its links, which a failed deletion has them
// take again for the elements that stay. Undoing a break replays the steel model's own undo beside the dependency
// record's, and a replay that fails takes those before it back. With the memory out from each allocation of either in
// turn, the document must be as it was, and usable.
TEST_F(InjectedFaultsOnASteelConnection, ADeletionOrTheUndoOfABreakThatRunsOutOfMemoryLeavesTheDocumentAsItWas) {
    runOutOfMemoryAtEach({"delete a connection with a tagged part", [&] { project.remove(clip); }});
    const auto undo = [&] { project.undo(); };
    runOutOfMemoryAtEach(
        {"undo breaking a connection with a tagged part", undo, [&] { project.redo(); }, [&] { breakIt(); }, undo});
}

// A command refused for its own reason rolls back as the refusal leaves it, in a destructor, with nobody to take a
// failure of the rollback's own: each allocation of the command fails in turn, those of its rollback too, once or with
// the memory staying out from there on, and the document must be as it was, and usable. So too where the embedding
// program has put a new handler of its own in place of the host's, one that throws at once.
TEST_F(InjectedFaults, ARefusedCommandWhoseRollbackRunsOutOfMemoryLeavesTheDocumentAsItWas) {
    allowDebugWarning("");
    // The command moves a column and the beam on it, and regenerates, before the offset that it then gives the
    // beam's model is refused.
    bool refusedItself = false;
    const Command refused{"move a column and offset a beam's model by no number", [&] {
                              refusedItself = false;
                              try {
                                  project.edit("Move and offset", [&] {
                                      project.move(column1, {0, 2, 0});
                                      setAnalyticalOffset(project, beam, {std::nan(""), 0, 0});
                                  });
                              } catch (const ArgumentException&) {
                                  refusedItself = true;
                                  throw;
                              }
                          }};
    ASSERT_THROW(refused.run(), ArgumentException);
    allocation_faults::startCounting();
    EXPECT_THROW(refused.run(), ArgumentException);
    const std::size_t allocations = allocation_faults::counted();
    const Command move{"move the beam", [&] { project.move(beam, {0, 2, 0}); }};
    const std::new_handler embeddersHandler = [] { throw std::bad_alloc(); };
    for (const auto& [memoryStaysOut, handlerOfItsOwn] : {std::pair{false, false}, {true, false}, {false, true}}) {
        std::size_t rolledBackShort = 0;
        StateBefore series;
        bool reached = true;
        for (std::size_t allocation = 1; reached; ++allocation) {
            std::new_handler hostsHandler = nullptr;
            const auto arm = [&] {
                if (handlerOfItsOwn) {
                    hostsHandler = std::set_new_handler(embeddersHandler);
                }
                memoryStaysOut ? allocation_faults::failFrom(allocation) : allocation_faults::failAt(allocation);
            };
            const auto disarm = [&] {
                reached = allocation_faults::hasFailed();
                allocation_faults::failAt(0);
                if (handlerOfItsOwn) {
                    std::set_new_handler(hostsHandler);
                }
            };
            EXPECT_TRUE(failsWithoutTrace(refused, arm, disarm, &series))
                << (memoryStaysOut ? "memory out from allocation " : "failing at allocation ") << allocation << " of "
                << allocations << (handlerOfItsOwn ? " under a handler of the program's own" : "");
            // Still refused for its own reason: the allocation failed on the way back.
            rolledBackShort += reached && refusedItself;
        }
        EXPECT_GT(rolledBackShort, 0u) << memoryStaysOut << handlerOfItsOwn;
        // The rollback that spent the reserve took it again as it ended.
        EXPECT_TRUE(hasRollbackReserve());
        // A following command, its undo and its redo.
        EXPECT_TRUE(stillWorks(move));
        const DocumentSnapshot before(doc());
        move.run();
        const DocumentSnapshot moved(doc());
        project.undo();
        project.redo();
        EXPECT_TRUE(moved.matches(doc()));
        project.undo();
        EXPECT_TRUE(before.matches(doc()));
    }
}

// A move whose regeneration fails unwinds the regeneration and rolls back, and an undo or a redo that fails once it has
// exchanged the elements rolls that exchange back, with nobody to take a failure of the rollback's own: with the memory
// staying out from each allocation in turn, the document must be as it was, and usable.
TEST_F(InjectedFaults, AMoveItsUndoOrItsRedoThatRunsOutOfMemoryLeavesTheDocumentAsItWas) {
    allowDebugWarning("");
    Arr<Command> moves = commands();
    std::ranges::move(undoAndRedo(), std::back_inserter(moves));
    for (const Command& command : moves) {
        if (!command.name.ends_with("move a grid") && !command.name.ends_with("move a column")) {
            continue;
        }
        failEachAllocation(command, allocation_faults::failFrom, "with memory out from allocation");
    }
}

// The commands that the random editing gives besides the list above, their undo and their redo, with the memory staying
// out from each allocation in turn: each takes effect whole, or the document is as it was, and usable, and the
// rollback reserve is back.
TEST_F(InjectedFaults, AnotherCommandItsUndoOrItsRedoThatRunsOutOfMemoryLeavesTheDocumentAsItWas) {
    allowDebugWarning("");
    Arr<Command> all = moreCommands();
    // Each is a step of its own, which undo takes back.
    for (const Command& command : all) {
        prepare(command);
        const std::size_t steps = doc().getUndoMgr().getUndoTexts().size();
        command.run();
        ASSERT_EQ(doc().getUndoMgr().getUndoTexts().size(), steps + 1) << command.name;
        project.undo();
        tidy(command);
    }
    std::ranges::move(undoAndRedo(moreCommands()), std::back_inserter(all));
    for (const Command& command : all) {
        failEachAllocation(command, allocation_faults::failFrom, "with memory out from allocation");
    }
}

// Finishing a sketch keeps the edit and then selects the finished element, which needs memory too: with the memory
// staying out from each allocation of moving a floor's sketch in turn, the edit is kept and reported as done, or the
// document is as it was, and usable.
TEST_F(InjectedFaults, ASketchEditThatRunsOutOfMemoryIsKeptWholeOrNotAtAll) {
    allowDebugWarning("");
    for (const Command& command : moreCommands()) {
        if (command.name == "move a floor's sketch") {
            failEachAllocation(command, allocation_faults::failFrom, "with memory out from allocation", Tries::every);
        }
    }
}

// Undo and redo give the autofix tracker back the chains of the other state, and its index of the chains files anew
// those that differ, which takes memory as the states are exchanged. A wall placed in line with another joins it into
// a run; undoing and redoing that, each allocation fails in turn, and the document must be as it was, and usable.
TEST_F(InjectedFaults,
       AnUndoOrARedoThatTakesAWallOutOfARunOrPutsItBackAndFailsAtAnAllocationLeavesTheChainsAsTheyWere) {
    allowDebugWarning("");
    const ElementId wallType = addWallType(project, "Concrete", 1);
    placeWall(project, wallType, {0, 20, 0}, {10, 20, 0}, 12);
    const auto& tracker = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc());
    const Command place{"place a wall in line with another", [&] {
                            placeWall(project, wallType, {10, 20, 0}, {20, 20, 0}, 12);
                        }};
    place.run();
    ASSERT_EQ(tracker.getChainsByType(AnalyticalChainType::Wall).size(), 1u);
    project.undo();
    ASSERT_TRUE(tracker.getChainIdMap().empty());
    const auto undo = [&] { project.undo(); };
    const auto redo = [&] { project.redo(); };
    place.run();
    failEachAllocation({"undo " + place.name, undo, redo}, allocation_faults::failAt, "failing at allocation",
                       Tries::every);
    project.undo();
    failEachAllocation({"redo " + place.name, redo, undo}, allocation_faults::failAt, "failing at allocation",
                       Tries::every);
}

// A run of walls that goes leaves its entry of the chain array empty, and the next run made takes it. A wall placed in
// line with another makes a run there, and fails at each of its allocations in turn: the document must be as it was,
// and the run that the wall then makes must still take the entry that the first run left.
TEST_F(InjectedFaults, ARunOfWallsMadeWhereAnotherWentThatFailsAtAnAllocationLeavesTheEntryForTheNext) {
    allowDebugWarning("");
    const ElementId wallType = addWallType(project, "Concrete", 1);
    const ElementId gone = placeWall(project, wallType, {0, 20, 0}, {10, 20, 0}, 12);
    placeWall(project, wallType, {10, 20, 0}, {20, 20, 0}, 12);
    placeWall(project, wallType, {0, 40, 0}, {10, 40, 0}, 12);
    placeWall(project, wallType, {10, 40, 0}, {20, 40, 0}, 12);
    const auto& tracker = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc());
    project.remove(gone);
    placeWall(project, wallType, {0, 60, 0}, {10, 60, 0}, 12);
    ASSERT_EQ(tracker.getChain(0), nullptr);
    ASSERT_NE(tracker.getChain(1), nullptr);
    const Command place{"place a wall in line with one that is in no run", [&] {
                            placeWall(project, wallType, {10, 60, 0}, {20, 60, 0}, 12);
                        }};
    allocation_faults::startCounting();
    place.run();
    const std::size_t allocations = allocation_faults::counted();
    project.undo();
    StateBefore series;
    for (std::size_t allocation = 1; allocation <= allocations; ++allocation) {
        EXPECT_TRUE(failsWithoutTrace(
            place, [&] { allocation_faults::failAt(allocation); }, [] { allocation_faults::failAt(0); }, &series))
            << "failing at allocation " << allocation << " of " << allocations;
        place.run();
        EXPECT_TRUE(tracker.getChain(0) && tracker.getChains().size() == 2u)
            << "after failing at allocation " << allocation << " of " << allocations;
        project.undo();
    }
}

// A document just opened has yet to file its chains, which the first edit that looks for a chain near a member does.
// A third wall placed in line with a run of two, in the document opened anew for each try, fails at each of its
// allocations in turn: the document must be as it was, with every chain filed as it would be anew.
TEST_F(InjectedFaults, AFirstEditAfterOpeningThatFilesTheChainsAndFailsAtAnAllocationLeavesThemFiledWhole) {
    allowDebugWarning("");
    const ElementId wallType = addWallType(project, "Concrete", 1);
    placeWall(project, wallType, {0, 20, 0}, {10, 20, 0}, 12);
    placeWall(project, wallType, {10, 20, 0}, {20, 20, 0}, 12);
    ASSERT_EQ(
        AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc())->getChainsByType(AnalyticalChainType::Wall).size(), 1u);
    const AString saved = saveDocumentToBytes(doc());
    const auto placeThird = [&](Project& opened) { placeWall(opened, wallType, {20, 20, 0}, {30, 20, 0}, 12); };
    std::size_t allocations = 0;
    {
        Project opened(openDocumentFromBytes(saved));
        allocation_faults::startCounting();
        placeThird(opened);
        allocations = allocation_faults::counted();
    }
    for (std::size_t allocation = 1; allocation <= allocations; ++allocation) {
        Project opened(openDocumentFromBytes(saved));
        const DocumentSnapshot before(opened.document());
        if (!throwsWhenArmed([&] { placeThird(opened); }, [&] { allocation_faults::failAt(allocation); },
                             [] { allocation_faults::failAt(0); })) {
            continue;
        }
        EXPECT_TRUE(before.matches(opened.document()))
            << "failing at allocation " << allocation << " of " << allocations;
        const Arr<AString> differences = chainIndexDifferences(opened.document());
        EXPECT_TRUE(differences.empty()) << "failing at allocation " << allocation << " of " << allocations << ": "
                                         << (differences.empty() ? "" : differences.front());
    }
}

// Finishing commits the mode's transaction and then its group, which must then be unable to fail; cancelling commits
// its transaction and then rolls the group back, which leaves the mode on, with its group, where it fails. Every
// allocation of each is tried.
TEST_F(InjectedFaults, AConnectivityEditThatFailsToFinishOrCancelAtAnAllocationStaysOnWithAllItsEdits) {
    allowDebugWarning("");
    for (const Command& command : editModeCommands(connectivityEdit())) {
        if (!command.name.starts_with("finish") && !command.name.starts_with("cancel")) {
            continue;
        }
        prepare(command);
        ASSERT_EQ(StructConnectivityEditModeMgr::get(doc())->getCardinalLineIds(doc()).size(), 9u) << command.name;
        allocation_faults::startCounting();
        command.run();
        const std::size_t allocations = allocation_faults::counted();
        takeBack(command);
        StateBefore series;
        for (std::size_t allocation = 1; allocation <= allocations; ++allocation) {
            EXPECT_TRUE(failsWithoutTrace(
                command, [&] { allocation_faults::failAt(allocation); }, [] { allocation_faults::failAt(0); }, &series))
                << command.name << " failing at allocation " << allocation << " of " << allocations;
        }
        tidy(command);
    }
}

// A start that fails at any allocation, once or with the memory staying out from there on, leaves the mode off, with no
// group open, and leaves its record, which no file holds, as the edit before left it: on the joist's other end, in its
// first frame of reference. The mode then starts.
TEST_F(InjectedFaults, AConnectivityEditThatFailsToStartAtAnAllocationLeavesItsRecordAsTheEditBefore) {
    allowDebugWarning("");
    const EditMode edit = connectivityEdit();
    edit.prepare();
    startConnectivityEdit(project, m_joist, 1);
    finishConnectivityEdit(project);
    const StructConnectivityEditModeMgr& mode = *StructConnectivityEditModeMgr::get(doc());
    const auto record = [&] {
        const std::optional<ActiveState> state = mode.getActiveState();
        return std::tuple{mode.getActiveElementId(), mode.getActiveEnd(), mode.isSingleEndEditMode(),
                          state ? state->refId : kInvalidId, mode.getCardinalLineIds(doc())};
    };
    const auto before = record();
    ASSERT_EQ(std::get<0>(before), m_joist);
    const Arr<AString> undoTexts = doc().getUndoMgr().getUndoTexts();
    for (const bool memoryStaysOut : {false, true}) {
        const char* how = memoryStaysOut ? " with memory out from there" : "";
        const std::size_t failures = allocation_faults::failEachInTurn<std::bad_alloc>(
            edit.start,
            [&](std::size_t allocation, bool threw) {
                if (!threw) {
                    // The failure was met and dealt with on the way: the mode is on, and is cancelled for the next
                    // try.
                    ASSERT_TRUE(edit.on()) << "allocation " << allocation << how;
                    edit.cancel();
                }
                EXPECT_FALSE(edit.on()) << "allocation " << allocation << how;
                EXPECT_FALSE(mode.isPersistentTransactionGroupOpen()) << "allocation " << allocation << how;
                EXPECT_EQ(record(), before) << "allocation " << allocation << how;
                EXPECT_EQ(doc().getUndoMgr().getUndoTexts(), undoTexts) << "allocation " << allocation << how;
            },
            memoryStaysOut);
        EXPECT_GT(failures, 0u);
        ASSERT_TRUE(edit.on());
        EXPECT_EQ(mode.getActiveEnd(), 0);
        edit.cancel();
        if (!memoryStaysOut) {
            // The next round starts from the same edit before.
            project.undo();
            startConnectivityEdit(project, m_joist, 1);
            finishConnectivityEdit(project);
            ASSERT_EQ(record(), before);
        }
    }
    project.undo();
    edit.tidy();
}

/// The cardinal lines that a connectivity edit shows over the fixture's beam, which the joist frames into.
class InjectedFaultsInConnectivityEdit : public InjectedFaults {
protected:
    EditMode edit = connectivityEdit();

    IdSet linesInDocument() {
        IdSet lines;
        for (const ElementId id : doc().getTemporaryElementIds()) {
            if (doc().get<StructCardinalLine>(id)) {
                lines.insert(id);
            }
        }
        return lines;
    }

    /// Whether the frame of reference is the beam's, after checking that the mode knows each of the lines and that
    /// they show that frame: the beam's nine, or none. A cancel that failed after its own transaction had ended the
    /// lines may leave none at all, whatever the frame, until undo or the mode's own updates show them again.
    bool linesFitTheFrame(const AString& when, bool mayLack = false) {
        const StructConnectivityEditModeMgr& mode = *StructConnectivityEditModeMgr::get(doc());
        const IdSet lines = linesInDocument();
        EXPECT_EQ(mode.getCardinalLineIds(doc()), lines) << when;
        const std::optional<ActiveState> state = mode.getActiveState();
        const bool joined = state && state->type == LocationLineOffsetType::JoinedElementAxes &&
                            doc().get<FamilyInstance>(state->refId);
        std::size_t visible = 0;
        for (const ElementId id : lines) {
            const StructCardinalLine& line = *doc().get<StructCardinalLine>(id);
            if (line.isVisible()) {
                ++visible;
                EXPECT_EQ(line.getElemId(), beam) << when;
            }
        }
        if (!mayLack || !lines.empty()) {
            EXPECT_EQ(lines.size(), joined ? 9u : lines.size()) << when;
            EXPECT_EQ(visible, joined ? 9u : 0u) << when;
        }
        return joined;
    }

    /// Runs the change with the allocation failing; whether it failed.
    static bool failsAt(std::size_t allocation, const std::function<void()>& change) {
        allocation_faults::failAt(allocation);
        const ScopeGuard disarmed([] { allocation_faults::failAt(0); });
        try {
            change();
        } catch (const std::bad_alloc&) {
            return true;
        }
        return false;
    }

    static std::size_t allocationsOf(const std::function<void()>& change) {
        allocation_faults::startCounting();
        change();
        return allocation_faults::counted();
    }
};

// A cancel that fails as it takes the edit's steps back leaves the mode on at one of them. Undo goes on from there, and
// the cardinal lines then show the frame of reference that it restores, the beam's nine or none, as do those that a
// cancel left after failing in its own transaction. Each allocation of the cancel is tried.
TEST_F(InjectedFaultsInConnectivityEdit, AfterACancelThatFailsAtAnAllocationUndoShowsTheLinesOfTheFrameThatItRestores) {
    allowDebugWarning("");
    edit.prepare();
    edit.start();
    edit.work();
    const std::size_t allocations = allocationsOf(edit.cancel);
    std::size_t undoneToTheBeam = 0;
    for (std::size_t allocation = 1; allocation <= allocations; ++allocation) {
        const AString at = "allocation " + std::to_string(allocation);
        edit.start();
        edit.work();
        if (!failsAt(allocation, edit.cancel)) {
            ASSERT_FALSE(edit.on()) << at;
            continue;
        }
        ASSERT_TRUE(edit.on()) << at;
        linesFitTheFrame("after the cancel, " + at, true);
        if (project.canUndo()) {
            project.undo();
            ASSERT_TRUE(edit.on()) << at;
            undoneToTheBeam += linesFitTheFrame("after an undo, " + at);
        }
        edit.cancel();
        EXPECT_TRUE(linesInDocument().empty()) << at;
    }
    // The toggles go from the beam and back to it, so that some undo brings the beam's frame back.
    EXPECT_GT(undoneToTheBeam, 0u);
    edit.tidy();
}

// What the user does inside the mode, and a finish, failing at an allocation, leave the lines as the frame of reference
// that the mode is left at wants them, each known to the mode; a cancel then takes them all away.
TEST_F(InjectedFaultsInConnectivityEdit, AStepInsideTheModeThatFailsAtAnAllocationLeavesTheLinesOfItsFrame) {
    allowDebugWarning("");
    const auto toggle = [&] { toggleConnectivityReference(project); };
    const auto toTheWorld = [&] {
        edit.start();
        toggle();
        toggle();
    };
    const struct {
        const char* name;
        std::function<void()> before;
        std::function<void()> change;
    } steps[] = {
        {"a toggle to the beam", toTheWorld, toggle},
        {"a toggle from the beam", edit.start, toggle},
        {"a pick of the joist's end", [&] { startConnectivityEdit(project); },
         [&] { setConnectivityActiveEnd(project, m_joist, 0); }},
        {"a deletion of the beam", edit.start, [&] { project.remove(beam); }},
        {"a finish", edit.start, edit.finish},
        {"an undo to the beam",
         [&] {
             toTheWorld();
             toggle();
             toggle();
         },
         [&] { project.undo(); }},
        {"a redo to the beam",
         [&] {
             toTheWorld();
             toggle();
             project.undo();
         },
         [&] { project.redo(); }},
    };
    edit.prepare();
    for (const auto& step : steps) {
        step.before();
        const std::size_t allocations = allocationsOf(step.change);
        // A finish that is done keeps what was done, which undo takes back before the next try.
        const auto tidied = [&](const AString& at) {
            if (edit.on()) {
                edit.cancel();
            } else {
                project.undo();
            }
            EXPECT_TRUE(linesInDocument().empty()) << at;
        };
        if (edit.on()) {
            linesFitTheFrame(step.name);
        }
        tidied(step.name);
        for (const std::size_t allocation : faultTries(allocations, kSpread)) {
            const AString at = AString(step.name) + " failing at allocation " + std::to_string(allocation);
            step.before();
            if (failsAt(allocation, step.change)) {
                ASSERT_TRUE(edit.on()) << at;
                linesFitTheFrame(at);
            }
            tidied(at);
        }
    }
    edit.tidy();
}

// A start, a finish or a cancel of an edit mode whose commit is refused says so, and leaves the document, the undo and
// redo lists and the mode as they were: a refused commit takes back all that was done in its transaction. The ends of
// transactions from the nth on are refused, for each n that the command reaches, so that a command that meets a
// refusal and then commits again to take back what it did is refused there too.
TEST_F(InjectedFaults, AnEditModeCommandWhoseCommitIsRefusedSaysSoAndLeavesTheModeAsItWas) {
    allowDebugWarning("");
    std::size_t reached = 0;
    std::size_t refusedFrom = 0;
    const EventObserver<EndOfTransactionEnterLeave> refuser{
        "RefuseCommits", [&](EndOfTransactionEnterLeave& event) {
            if (event.entering && event.outermost && ++reached >= refusedFrom && refusedFrom != 0) {
                event.error = Err::Failed;
            }
        }};
    Arr<Command> commands;
    for (const EditMode& mode : {connectivityEdit(), customConnectionEdit(), copyMonitorEdit()}) {
        for (Command& command : editModeCommands(mode)) {
            if (!command.name.starts_with("undo") && !command.name.starts_with("redo")) {
                commands.push_back(std::move(command));
            }
        }
    }
    for (const Command& command : commands) {
        prepare(command);
        reached = 0;
        command.run();
        const std::size_t ends = reached;
        takeBack(command);
        EXPECT_GT(ends, 0u) << command.name << " commits nothing";
        StateBefore series;
        for (std::size_t from = 1; from <= ends; ++from) {
            bool threw = false;
            Command refused = command;
            refused.run = [&threw, run = command.run] {
                try {
                    run();
                } catch (...) {
                    threw = true;
                    throw;
                }
            };
            EXPECT_TRUE(failsWithoutTrace(
                refused,
                [&] {
                    reached = 0;
                    refusedFrom = from;
                },
                [&] { refusedFrom = 0; }, &series))
                << command.name << " refused from the end of transaction " << from << " of " << ends;
            EXPECT_TRUE(threw) << command.name << " refused from the end of transaction " << from << " of " << ends
                               << " was reported as done";
        }
        EXPECT_TRUE(stillWorks(command)) << command.name;
        tidy(command);
    }
}

// An edit mode commits its group after the transaction that ends it, which leaves no way back: each transaction in a
// group makes the room that committing the group needs, so that the commit right after it allocates nothing.
TEST_F(InjectedFaults, AGroupCommittedRightAfterATransactionInItAllocatesNothing) {
    TransactionGroup group(doc(), "Rearrange");
    project.move(column1, {0, 2, 0});
    project.move(grid2, {4, 0, 0});
    project.setPinned(gridA, true);
    allocation_faults::startCounting();
    group.commit();
    EXPECT_EQ(allocation_faults::counted(), 0u);
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts().back(), "Rearrange");
}

// A beam on a bay of its own: its element is filed in the index and noted in the undo step as it enters the document,
// and a failure there must leave nothing half entered.
TEST_F(InjectedFaults, AnAdditionThatFailsAtAnAllocationLeavesNoElementBehind) {
    allowDebugWarning("");
    const Command place{"place a beam on a bay of its own", [&] {
                            placeBeam(project, beamType, {0, 20, 12}, {20, 20, 12});
                        }};
    allocation_faults::startCounting();
    place.run();
    const std::size_t allocations = allocation_faults::counted();
    project.undo();
    for (const std::size_t allocation : faultTries(allocations, kSpread)) {
        EXPECT_TRUE(failsWithoutTrace(
            place, [&] { allocation_faults::failAt(allocation); }, [] { allocation_faults::failAt(0); }))
            << "failing at allocation " << allocation << " of " << allocations;
    }
}

/// An index of what has changed, as a module keeps one beside the document: taking note of a change needs memory.
class ChangedIds : public DocumentState {
public:
    using DocumentState::DocumentState;

    void onElementChanged(ElementId id) override { ids.insert(id); }

    IdSet ids;
};

// A command that goes on when a deletion fails, and changes the element that was to go, has that change undone with the
// rest: a deletion that fails as its element leaves the document leaves the undo step as it was, so that the change
// keeps the element's state. Every allocation of the deletion fails in turn, with the index above hearing of changes.
TEST_F(InjectedFaults, AnElementThatFailedToGoIsUndoneWithTheChangesThatFollow) {
    allowDebugWarning("");
    const ElementId grid = addGrid(project, "Z", {-5, 40, 0}, {45, 40, 0});
    IdSet& changed = doc().getState<ChangedIds>().ids;
    std::size_t failing = 0;
    std::size_t stayed = 0;
    const Command command{"delete a grid, or rename it when that fails", [&] {
                              project.edit("Delete or rename", [&] {
                                  changed.clear();
                                  allocation_faults::failAt(failing);
                                  try {
                                      doc().deleteElements({grid});
                                  } catch (const std::bad_alloc&) {
                                  }
                                  allocation_faults::failAt(0);
                                  if (doc().getElement(grid)) {
                                      ++stayed;
                                      rename(project, grid, "Y");
                                  }
                              });
                          }};
    std::size_t allocations = 0;
    project.edit("Delete", [&] {
        changed.clear();
        allocation_faults::startCounting();
        doc().deleteElements({grid});
        allocations = allocation_faults::counted();
    });
    project.undo();
    for (failing = 1; failing <= allocations; ++failing) {
        EXPECT_TRUE(failsWithoutTrace(
            command, [] {}, [] {}))
            << "failing at allocation " << failing << " of " << allocations;
    }
    EXPECT_GT(stayed, 0u);
}

// The undo list grows now and then as a step joins it, at the very end of a commit. A failure there must still leave
// the document as it was, with the transaction rolled back. A command that has run once has made that room, so each is
// tried from its first allocation on, until one that it does not reach.
TEST_F(InjectedFaults, ACommitThatFailsAsTheUndoListGrowsLeavesTheDocumentAsItWas) {
    allowDebugWarning("");
    // Enough steps for the undo list to double at least once.
    const std::size_t steps = doc().getUndoMgr().getUndoTexts().size() + 1;
    for (std::size_t step = 0; step < steps; ++step) {
        const Command pin{"pin a grid", [&, pinned = step % 2 == 0] { project.setPinned(gridA, pinned); }};
        bool reached = true;
        for (std::size_t allocation = 1; reached; ++allocation) {
            EXPECT_TRUE(failsWithoutTrace(
                pin, [&] { allocation_faults::failAt(allocation); },
                [&] {
                    reached = allocation_faults::hasFailed();
                    allocation_faults::failAt(0);
                }))
                << "step " << step << " failing at allocation " << allocation;
        }
        pin.run();
    }
}

// Its undo item is made at the very end of a commit, which is the last allocation of each command here.
TEST_F(InjectedFaults, ACommitThatFailsAsItKeepsItsDependenciesRollsThemBackToo) {
    allowDebugWarning("");
    constexpr std::size_t kLast = 3;
    for (const Command& command : commands()) {
        // The first run makes the room that later ones reuse.
        command.run();
        takeBack(command);
        const DependencyIndex::Contents before = dependencyRecordOf(doc());
        allocation_faults::startCounting();
        command.run();
        const std::size_t allocations = allocation_faults::counted();
        EXPECT_NE(dependencyRecordOf(doc()), before) << command.name << " changes no dependency";
        takeBack(command);
        for (std::size_t allocation = allocations; allocation > allocations - kLast; --allocation) {
            EXPECT_TRUE(failsWithoutTrace(
                command, [&] { allocation_faults::failAt(allocation); }, [] { allocation_faults::failAt(0); }))
                << command.name << " failing at allocation " << allocation << " of " << allocations;
        }
    }
}

// A temporary element, such as a control, that a transaction makes goes with it, also when the commit fails at its end,
// where the dependencies are kept for undo and the step leaves out what it need not keep, such as that element. (The
// document's snapshot and the comparison of dependencies leave temporary elements out.)
TEST_F(InjectedFaults, ACommitThatFailsAtItsEndTakesBackTheTemporaryElementThatItMade) {
    allowDebugWarning("");
    constexpr std::size_t kLast = 40;
    const Command command{
        "place a beam with a temporary grid",
        [&] {
            Transaction transaction(doc(), "Place a beam with a temporary grid");
            placeBeam(project, beamType, {20, 0, 12}, {40, 0, 12});
            doc().addTemporaryElement(doc().copyElement(doc().require(grid1), [](ElementId) { return false; }));
            transaction.commit();
        },
        [&] {
            project.undo();
            doc().deleteElements(doc().getTemporaryElementIds());
        }};
    // The first run makes the room that later ones reuse.
    command.run();
    takeBack(command);
    allocation_faults::startCounting();
    command.run();
    const std::size_t allocations = allocation_faults::counted();
    takeBack(command);
    ASSERT_EQ(doc().getTemporaryElementIds(), IdSet{});
    for (std::size_t allocation = allocations; allocation > allocations - kLast; --allocation) {
        EXPECT_TRUE(failsWithoutTrace(
            command, [&] { allocation_faults::failAt(allocation); }, [] { allocation_faults::failAt(0); }))
            << "failing at allocation " << allocation << " of " << allocations;
        EXPECT_EQ(doc().getTemporaryElementIds(), IdSet{})
            << "failing at allocation " << allocation << " of " << allocations;
    }
}

// Undoing a beam's placement takes its dependencies away, and those of the elements that come with it, and redoing it
// brings them back: each fails at every allocation, and must then leave the dependency record as it was. (The
// allocation round looks at the rest of the document.)
TEST_F(InjectedFaults, AnUndoOrRedoThatFailsAtAnyAllocationLeavesTheDependencyRecordAsItWas) {
    allowDebugWarning("");
    placeBeam(project, beamType, {20, 0, 12}, {40, 0, 12});
    for (const bool undoing : {true, false}) {
        const auto step = [&](bool undo) { undo ? project.undo() : project.redo(); };
        allocation_faults::startCounting();
        step(undoing);
        const std::size_t allocations = allocation_faults::counted();
        step(!undoing);
        const DependencyIndex::Contents before = dependencyRecordOf(doc());
        for (std::size_t allocation = 1; allocation <= allocations; ++allocation) {
            allocation_faults::failAt(allocation);
            bool failed = false;
            try {
                step(undoing);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            allocation_faults::failAt(0);
            if (!failed) {
                step(!undoing);
            }
            const Arr<AString> differences = dependencyRecordDifferences(before, doc());
            EXPECT_EQ(differences, Arr<AString>{})
                << (undoing ? "undo" : "redo") << " failing at allocation " << allocation << " of " << allocations;
        }
        step(undoing);
    }
}

// A record of the dependencies of the fixture's elements, kept apart from the document's. The records of some elements
// are loaded, and then elements gain, lose and change theirs, each change failing at every allocation first; the
// journal of it all is undone and redone in the same way.
TEST_F(InjectedFaults, TheDependencyRecordChangesWholeOrNotAtAllWhenMemoryRunsOut) {
    Arr<std::pair<ElementId, DependencyRecord>> records;
    for (const ElementId id : doc().getAllElementIds()) {
        const Declaration declaration = declareSteps(doc().require(id));
        records.emplace_back(id, DependencyRecord{id, declaration.getSteps()});
    }
    const std::size_t half = records.size() / 2;

    DependencyIndex index;
    for (const auto& [id, record] : std::span(records).first(half)) {
        index.storeLoaded(id, record);
    }
    const DependencyIndex::Contents loaded = index.getContents();
    const auto change = [&](const char* what, ElementId id, const std::function<void()>& changeIt) {
        const DependencyIndex::Contents before = index.getContents();
        const std::size_t journal = index.getJournalSize();
        allocation_faults::failEachInTurn<std::bad_alloc>(changeIt, [&](std::size_t allocation, bool) {
            EXPECT_EQ(index.getContents(), before) << what << " " << id << " failing at allocation " << allocation;
            EXPECT_EQ(index.getJournalSize(), journal) << what << " " << id << " failing at allocation " << allocation;
        });
        EXPECT_NE(index.getContents(), before) << what << " " << id;
    };
    for (const auto& [id, record] : std::span(records).subspan(half)) {
        change("adding", id, [&, id = id, record = record] { index.store(id, record); });
    }
    for (const auto& [id, record] : std::span(records).first(2)) {
        change("emptying", id, [&, id = id] { index.store(id, DependencyRecord{id, {}}); });
        change("filling", id, [&, id = id, record = record] { index.store(id, record); });
    }
    change("removing", records[2].first, [&] { index.remove(records[2].first); });
    change("removing", records.back().first, [&] { index.remove(records.back().first); });
    const DependencyIndex::Contents changed = index.getContents();
    ASSERT_NE(changed.watches, loaded.watches);

    DependencyIndex::Journal journal = index.takeJournal();
    for (const DependencyIndex::Contents* restored : {&loaded, &changed}) {
        const DependencyIndex::Contents before = index.getContents();
        const DependencyIndex::Journal kept = journal;
        allocation_faults::failEachInTurn<std::bad_alloc>(
            [&] { index.revert(journal); },
            [&](std::size_t allocation, bool) {
                EXPECT_EQ(index.getContents(), before) << "failing at allocation " << allocation;
                EXPECT_EQ(journal, kept) << "failing at allocation " << allocation;
            });
        EXPECT_EQ(index.getContents(), *restored);
    }
}

// The marks of the elements that a regeneration has announced: one that fails as memory runs out leaves its element
// unmarked, then and after the marks are emptied for the next regeneration.
TEST(MarksWithoutMemory, AnIdWhoseMarkFailsStaysUnmarked) {
    IdMarks marks;
    constexpr std::int64_t kCount = 200;
    for (std::int64_t value = 1; value <= kCount; ++value) {
        const ElementId id{value};
        allocation_faults::failEachInTurn<std::bad_alloc>([&] { marks.insert(id); },
                                                          [&](std::size_t allocation, bool) {
                                                              EXPECT_FALSE(marks.contains(id))
                                                                  << id << " failing at allocation " << allocation;
                                                          });
    }
    marks.clear();
    for (std::int64_t value = 1; value <= kCount; ++value) {
        EXPECT_FALSE(marks.contains(ElementId{value})) << value;
    }
}

/// A document that closes tells every observer so, also when no memory is left, as when a command that ran out of it
/// closes the documents that it opened.
TEST(EventsWithoutMemory, AnEventThatCannotBeStoppedReachesEveryObserver) {
    struct Closing {
        int heard = 0;
    };
    const EventObserver<Closing> first{"AnObserverWithAName longer than a short string", [](Closing& e) { ++e.heard; }};
    const EventObserver<Closing> second{"AnotherObserver with a name longer than a short one",
                                        [](Closing& e) { ++e.heard; }};
    Closing closing;
    allocation_faults::failFrom(1);
    raiseEventToAll(closing);
    allocation_faults::failAt(0);
    EXPECT_EQ(closing.heard, 2);
}

/// A table that gives back its room as a regeneration ends, which cannot fail, empties itself in the room that it has
/// when no memory is left for a smaller one.
TEST(TablesWithoutMemory, ATableThatCannotShrinkIsEmptiedInItsRoom) {
    OpenTable<std::uint64_t, std::uint64_t{0}> table;
    const auto hashOf = [](std::uint64_t key) { return key; };
    table.makeRoomFor(1000, 16, hashOf);
    for (std::uint64_t key = 1; key <= 1000; ++key) {
        table.fill(table.probe(key, [&](std::uint64_t slot) { return slot == key; }), key);
    }
    const std::size_t room = table.getRoom();
    allocation_faults::failFrom(1);
    table.trimRoom(16);
    const bool failed = allocation_faults::hasFailed();
    allocation_faults::failAt(0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.getRoom(), room);
    for (std::size_t at = 0; at < room; ++at) {
        EXPECT_TRUE(table.isEmpty(table[at])) << at;
    }
    table.trimRoom(16);
    EXPECT_EQ(table.getRoom(), 16u);
}

class FailedSaves : public InjectedFaults {
protected:
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("failed-saves-" + std::to_string(getpid()));
    const std::filesystem::path file = folder / "model.brelm";

    FailedSaves() {
        std::filesystem::create_directories(folder);
        project.save(file);
        old = readFile(file);
        project.move(beam, {0, 3, 0});
    }
    ~FailedSaves() override { std::filesystem::remove_all(folder); }

    /// Every file in the folder but the model.
    Arr<AString> leftOver() const {
        Arr<AString> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path() != file) {
                names.push_back(entry.path().filename());
            }
        }
        return names;
    }

    AString old;
};

TEST_F(FailedSaves, ASaveThatFailsAtAnySystemCallLeavesTheOldFileWholeAndNothingBeside) {
    const std::size_t calls = placesMet(FaultSite::fileSystemCall, [&] { project.save(folder / "counted.brelm"); });
    std::filesystem::remove(folder / "counted.brelm");
    ASSERT_GT(calls, 3u);
    // Syncing the folder is the last call; a failure there leaves the new file in place.
    for (std::size_t call = 1; call < calls; ++call) {
        std::size_t met = 0;
        setFaultHandler([&](FaultSite) { return ++met == call; });
        EXPECT_THROW(project.save(file), FileException) << "failing at call " << call;
        setFaultHandler({});
        EXPECT_EQ(readFile(file), old) << "failing at call " << call;
        EXPECT_EQ(leftOver(), Arr<AString>{}) << "failing at call " << call;
    }
    project.save(file);
    EXPECT_NE(readFile(file), old);
}

TEST_F(FailedSaves, ASaveThatIsKilledAtAnySystemCallLeavesTheOldFileOrTheNewOne) {
    const AString saved = saveDocumentToBytes(doc());
    const std::size_t calls = placesMet(FaultSite::fileSystemCall, [&] { project.save(folder / "counted.brelm"); });
    std::filesystem::remove(folder / "counted.brelm");
    for (std::size_t call = 1; call <= calls; ++call) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::size_t met = 0;
            setFaultHandler([&](FaultSite) {
                if (++met == call) {
                    _exit(0);
                }
                return false;
            });
            project.save(file);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save went through call " << call;
        const AString now = readFile(file);
        EXPECT_TRUE(now == old || now == saved) << "killed at call " << call;
        EXPECT_NO_THROW(app.open(file)) << "killed at call " << call;
        // A draft of a killed save may stay beside the file; it is hidden, and the next save does not trip on it.
        for (const AString& name : leftOver()) {
            EXPECT_TRUE(name.starts_with(".") && name.ends_with(".tmp")) << name;
            std::filesystem::remove(folder / name);
        }
    }
}

// Making the central saves the project as the central's first version. Where an allocation fails on the way, once or
// with the memory staying out from there on, the project is either shared with its central whole or, where making the
// central fails, shared by nobody and as it was, its undo and redo lists too, with no central where it was to be.
// Either way the project goes on: shared, a copy of it works; not shared, making the central goes through once there
// is memory again. A small project of its own keeps the walk over every allocation short.
TEST_F(FailedSaves, AProjectWhoseCentralFailsToBeSavedAtAnAllocationIsSharedByNobody) {
    Project small = app.newProject();
    addLevel(small, "Ground", 0);
    const ElementId column =
        placeColumn(small, addIShapedType(small, MemberKind::Column, "C1", {1, 1, 0.05, 0.05}), {0, 0, 0}, 12);
    // The move can be redone after each failure.
    small.move(column, {1, 0, 0});
    small.undo();
    const ADocument& doc = small.document();
    const DocumentSnapshot before(doc);
    const Arr<AString> undoTexts = doc.getUndoMgr().getUndoTexts();
    Arr<AString> redoTexts = doc.getUndoMgr().getRedoTexts();
    const std::filesystem::path central = folder / "central.brelm";
    // A copy of the central holds what the project holds, and what it changes reaches the central. Undone, the making
    // of the central leaves the project shared by nobody again, with the making to redo.
    const auto shareOnward = [&]() -> testing::AssertionResult {
        Project copy = createLocalCopy(central);
        if (getElementStates(copy.document()) != getElementStates(doc)) {
            return testing::AssertionFailure() << "the central differs from the project";
        }
        copy.move(column, {0, 1, 0});
        synchronise(copy);
        if (testing::AssertionResult same =
                DocumentSnapshot(createLocalCopy(central).document()).matches(copy.document());
            !same) {
            return same;
        }
        small.undo();
        std::filesystem::remove(central);
        redoTexts = doc.getUndoMgr().getRedoTexts();
        if (doc.isWorksharingEnabled() || !before.matches(doc)) {
            return testing::AssertionFailure() << "the project is still shared once its sharing is undone";
        }
        return testing::AssertionSuccess();
    };
    for (const bool memoryStaysOut : {false, true}) {
        const auto failing = [&](std::size_t allocation) {
            return formatString("%s %d", memoryStaysOut ? "memory out from allocation" : "failing at allocation",
                                allocation);
        };
        std::size_t refused = 0;
        allocation_faults::failEachInTurn(
            [&] { makeCentral(small, central); },
            [&](std::size_t allocation, bool threw) {
                if (!threw) {
                    ASSERT_TRUE(doc.isWorksharingEnabled()) << failing(allocation);
                    EXPECT_TRUE(shareOnward()) << failing(allocation);
                    return;
                }
                ++refused;
                EXPECT_FALSE(doc.isWorksharingEnabled()) << failing(allocation);
                EXPECT_TRUE(getCentralPath(doc).isEmpty()) << failing(allocation);
                EXPECT_FALSE(std::filesystem::exists(central)) << failing(allocation);
                EXPECT_TRUE(before.matches(doc)) << failing(allocation);
                EXPECT_EQ(doc.getUndoMgr().getUndoTexts(), undoTexts) << failing(allocation);
                EXPECT_EQ(doc.getUndoMgr().getRedoTexts(), redoTexts) << failing(allocation);
            },
            memoryStaysOut);
        EXPECT_GT(refused, 0u);
        ASSERT_TRUE(doc.isWorksharingEnabled());
        EXPECT_TRUE(shareOnward());
    }
}

/// Runs the command with its save failing at its first system call, and each observer that hears of an event after
/// it; answers how many did.
std::size_t failingTheSaveAndTheObserversAfter(const std::function<void()>& command) {
    bool saveFailed = false;
    std::size_t observersFailed = 0;
    const FaultHandler previous = setFaultHandler([&](FaultSite site) {
        saveFailed = saveFailed || site == FaultSite::fileSystemCall;
        observersFailed += saveFailed && site == FaultSite::eventObserver;
        return saveFailed;
    });
    EXPECT_THROW(command(), FileException);
    setFaultHandler(previous);
    return observersFailed;
}

// A save of the central that fails takes back what the command did before it, as a rollback does: also where the
// observers fail to hear of that, each is owed it and hears of it before the document next changes, and the rest goes
// on. Making the central then leaves the project shared by nobody and as it was, its undo and redo lists too.
TEST_F(FailedSaves, AProjectWhoseCentralFailsToBeSavedIsSharedByNobodyThoughItsObserversFailToHearOfTheRollback) {
    allowDebugWarning("The observer ");
    Project small = app.newProject();
    const ElementId plane = addReferencePlane(small, {0, 0, 0}, {10, 0, 0});
    small.move(plane, {1, 0, 0});
    small.undo();
    const DocumentSnapshot before(small.document());
    const Arr<AString> undoTexts = small.document().getUndoMgr().getUndoTexts();
    const Arr<AString> redoTexts = small.document().getUndoMgr().getRedoTexts();
    const std::filesystem::path central = folder / "central.brelm";
    EXPECT_GT(failingTheSaveAndTheObserversAfter([&] { makeCentral(small, central); }), 0u);
    EXPECT_FALSE(small.document().isWorksharingEnabled());
    EXPECT_TRUE(getCentralPath(small.document()).isEmpty());
    EXPECT_FALSE(std::filesystem::exists(central));
    EXPECT_TRUE(before.matches(small.document()));
    EXPECT_EQ(small.document().getUndoMgr().getUndoTexts(), undoTexts);
    EXPECT_EQ(small.document().getUndoMgr().getRedoTexts(), redoTexts);
    makeCentral(small, central);
    EXPECT_EQ(getElementStates(createLocalCopy(central).document()), getElementStates(small.document()));
}

// The same for a synchronisation: the copy is as it was, with the element that it has checked out, and the central
// file too; once the central can be written, both users' work meets there.
TEST_F(FailedSaves, ASynchronisationWhoseCentralFailsToBeSavedLeavesTheCopyAsItWasThoughItsObserversFailToHearOfIt) {
    allowDebugWarning("The observer ");
    Project small = app.newProject();
    const ElementId ours = addReferencePlane(small, {0, 0, 0}, {10, 0, 0});
    const ElementId others = addReferencePlane(small, {0, 20, 0}, {10, 20, 0});
    const std::filesystem::path central = folder / "central.brelm";
    makeCentral(small, central);
    Project copy = createLocalCopy(central);
    {
        Project other = createLocalCopy(central);
        other.move(others, {0, 5, 0});
        synchronise(other);
    }
    checkOut(copy, {ours});
    copy.move(ours, {0, 2, 0});
    copy.move(ours, {2, 0, 0});
    copy.undo();
    const AString withTheirWork = readFile(central);
    const DocumentSnapshot before(copy.document());
    const Arr<AString> undoTexts = copy.document().getUndoMgr().getUndoTexts();
    const Arr<AString> redoTexts = copy.document().getUndoMgr().getRedoTexts();
    EXPECT_GT(failingTheSaveAndTheObserversAfter([&] { synchronise(copy); }), 0u);
    EXPECT_TRUE(readFile(central) == withTheirWork);
    EXPECT_TRUE(before.matches(copy.document()));
    EXPECT_EQ(copy.document().getUndoMgr().getUndoTexts(), undoTexts);
    EXPECT_EQ(copy.document().getUndoMgr().getRedoTexts(), redoTexts);
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(copy.document(), ours), CheckoutStatus::ownedByCurrentUser);
    synchronise(copy);
    EXPECT_TRUE(DocumentSnapshot(createLocalCopy(central).document()).matches(copy.document()));
    EXPECT_NE(getElementStates(copy.document()).at(others), getElementStates(small.document()).at(others));
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(copy.document(), ours), CheckoutStatus::notOwned);
}

// The same for a check out: the copy shows nothing checked out, its undo and redo lists are as they were, and so is the
// central file; once the central can be written, the check out holds in both.
TEST_F(FailedSaves, ACheckOutWhoseCentralFailsToBeSavedLeavesTheCopyAsItWasThoughItsObserversFailToHearOfIt) {
    allowDebugWarning("The observer ");
    Project small = app.newProject();
    const ElementId plane = addReferencePlane(small, {0, 0, 0}, {10, 0, 0});
    const std::filesystem::path central = folder / "central.brelm";
    makeCentral(small, central);
    Project copy = createLocalCopy(central);
    copy.move(plane, {0, 2, 0});
    copy.move(plane, {2, 0, 0});
    copy.undo();
    const AString shared = readFile(central);
    const DocumentSnapshot before(copy.document());
    const Arr<AString> undoTexts = copy.document().getUndoMgr().getUndoTexts();
    const Arr<AString> redoTexts = copy.document().getUndoMgr().getRedoTexts();
    EXPECT_GT(failingTheSaveAndTheObserversAfter([&] { checkOut(copy, {plane}); }), 0u);
    EXPECT_TRUE(readFile(central) == shared);
    EXPECT_TRUE(before.matches(copy.document()));
    EXPECT_EQ(copy.document().getUndoMgr().getUndoTexts(), undoTexts);
    EXPECT_EQ(copy.document().getUndoMgr().getRedoTexts(), redoTexts);
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(copy.document(), plane), CheckoutStatus::notOwned);
    checkOut(copy, {plane});
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(copy.document(), plane), CheckoutStatus::ownedByCurrentUser);
    EXPECT_EQ(openDocument(central)->getAppInfo<CentralModelInfo>()->getCheckouts(),
              (Map<ElementId, GUIDvalue>{{plane, copy.document().getGuid()}}));
}

// Synchronising takes another user's work into the copy and saves the copy's work as the central. Once the central is
// written the synchronisation has gone through, and nothing after it may fail: where an allocation fails, once or with
// the memory staying out from there on, the synchronisation either went through, the central then holding both users'
// work as the copy does and the copy's undo and redo lists cleared, or it was refused, and the copy, its undo and redo
// lists, and the central file are as they were. The walk goes back from the last allocation of a synchronisation to the
// last one that comes before the central is in place; earlier failures leave the central file alone all the more. The
// copy has its own work to hand over, a change that gives way to the other user's and so a warning to keep, and the
// other user's work to take in.
TEST_F(FailedSaves, ASynchronisationThatFailsAtAnAllocationLeavesTheCopyAndTheCentralAsTheyWere) {
    Project small = app.newProject();
    addLevel(small, "Ground", 0);
    const ElementId type = addIShapedType(small, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
    const ElementId ours = placeColumn(small, type, {0, 0, 0}, 12);
    const ElementId others = placeColumn(small, type, {20, 0, 0}, 12);
    const std::filesystem::path central = folder / "central.brelm";
    makeCentral(small, central);
    const AString shared = readFile(central);
    {
        Project other = createLocalCopy(central);
        other.move(others, {0, 5, 0});
        synchronise(other);
    }
    const AString withTheirWork = readFile(central);
    ASSERT_NE(withTheirWork, shared);

    std::optional<Project> copy;
    std::optional<DocumentSnapshot> before;
    Arr<AString> undoTexts;
    Arr<AString> redoTexts;
    ElementStates ourStates;
    // Made from the central as it was before the other user synchronised, the copy moves its column twice and undoes
    // the second move, so that it has steps to undo and one to redo; the central then holds the other user's work.
    const auto makeCopy = [&] {
        replaceFile(central, shared);
        copy.emplace(createLocalCopy(central));
        copy->move(ours, {2, 0, 0});
        copy->move(ours, {0, 2, 0});
        copy->undo();
        // Not checked out, this move gives way to the other user's, which the synchronisation warns of.
        copy->move(others, {0, -3, 0});
        replaceFile(central, withTheirWork);
        before.emplace(copy->document());
        undoTexts = copy->document().getUndoMgr().getUndoTexts();
        redoTexts = copy->document().getUndoMgr().getRedoTexts();
        ourStates = getElementStates(copy->document());
    };
    // The copy and the central hold alike, with the copy's column where it moved it and the other user's where he
    // moved it, and the copy's history is cleared.
    const auto synchronised = [&]() -> testing::AssertionResult {
        const ADocument& doc = copy->document();
        if (!doc.getUndoMgr().getUndoTexts().empty() || !doc.getUndoMgr().getRedoTexts().empty()) {
            return testing::AssertionFailure() << "the copy's undo and redo lists are not cleared";
        }
        Project fromCentral = createLocalCopy(central);
        if (testing::AssertionResult same = DocumentSnapshot(fromCentral.document()).matches(doc); !same) {
            return same;
        }
        const ElementStates now = getElementStates(doc);
        if (now.at(ours) != ourStates.at(ours)) {
            return testing::AssertionFailure() << "the copy's own work did not reach the central";
        }
        if (now.at(others) == ourStates.at(others)) {
            return testing::AssertionFailure() << "the other user's work did not reach the copy";
        }
        return testing::AssertionSuccess();
    };
    {
        const allocation_faults::Paused paused;
        makeCopy();
    }
    allocation_faults::startCounting();
    synchronise(*copy);
    const std::size_t allocations = allocation_faults::counted();
    ASSERT_TRUE(synchronised());
    for (const bool memoryStaysOut : {false, true}) {
        bool centralWritten = true;
        for (std::size_t allocation = allocations; centralWritten && allocation > 0; --allocation) {
            const AString failing =
                formatString("%s %d of %d", memoryStaysOut ? "memory out from allocation" : "failing at allocation",
                             allocation, allocations);
            {
                const allocation_faults::Paused paused;
                makeCopy();
            }
            memoryStaysOut ? allocation_faults::failFrom(allocation) : allocation_faults::failAt(allocation);
            bool threw = false;
            try {
                synchronise(*copy);
            } catch (const std::exception&) {
                threw = true;
            }
            const bool failed = allocation_faults::hasFailed();
            allocation_faults::failAt(0);
            EXPECT_TRUE(failed || !threw) << failing;
            if (!threw) {
                EXPECT_TRUE(synchronised()) << failing;
                continue;
            }
            centralWritten = readFile(central) != withTheirWork;
            const ADocument& doc = copy->document();
            EXPECT_FALSE(centralWritten) << "the central was written, " << failing;
            EXPECT_TRUE(before->matches(doc)) << failing;
            EXPECT_EQ(doc.getUndoMgr().getUndoTexts(), undoTexts) << failing;
            EXPECT_EQ(doc.getUndoMgr().getRedoTexts(), redoTexts) << failing;
            EXPECT_NO_THROW(synchronise(*copy)) << failing;
            EXPECT_TRUE(synchronised()) << failing;
        }
    }
}

// Checking an element out records it in the central as the copy's, and shows it so in the copy as one undo step of its
// own. Where an allocation fails on the way, once or with the memory staying out from there on, the check out either
// went through, in both, or it was refused, and the copy, its undo and redo lists, and the central file are as they
// were: no other user is refused an element that the copy does not show as its own. Each check out after a refused one
// is refused as cleanly or goes through, as the last of the walk does. The copy has steps to undo and one to redo. The
// long round fails every allocation; the short one every tenth or so, which meets the copy's own step a few times
// among the thousands of allocations that reading and writing the central take.
TEST_F(FailedSaves, ACheckOutThatFailsAtAnAllocationLeavesTheCopyAndTheCentralAsTheyWere) {
    Project small = app.newProject();
    addLevel(small, "Ground", 0);
    const ElementId column =
        placeColumn(small, addIShapedType(small, MemberKind::Column, "C1", {1, 1, 0.05, 0.05}), {0, 0, 0}, 12);
    const std::filesystem::path central = folder / "central.brelm";
    makeCentral(small, central);
    const AString shared = readFile(central);

    std::optional<Project> copy;
    std::optional<DocumentSnapshot> before;
    Arr<AString> undoTexts;
    Arr<AString> redoTexts;
    const auto makeCopy = [&] {
        const allocation_faults::Paused paused;
        replaceFile(central, shared);
        copy.emplace(createLocalCopy(central));
        copy->move(column, {2, 0, 0});
        copy->move(column, {0, 2, 0});
        copy->undo();
        before.emplace(copy->document());
        undoTexts = copy->document().getUndoMgr().getUndoTexts();
        redoTexts = copy->document().getUndoMgr().getRedoTexts();
    };
    const auto checkedOut = [&]() -> testing::AssertionResult {
        const allocation_faults::Paused paused;
        const ADocument& doc = copy->document();
        if (WorksharingUtils::getCheckoutStatus(doc, column) != CheckoutStatus::ownedByCurrentUser) {
            return testing::AssertionFailure() << "the copy does not show the check out";
        }
        Arr<AString> steps = undoTexts;
        steps.push_back("Check Out");
        if (doc.getUndoMgr().getUndoTexts() != steps || !doc.getUndoMgr().getRedoTexts().empty()) {
            return testing::AssertionFailure() << "the check out is no undo step of its own";
        }
        const Map<ElementId, GUIDvalue> recorded =
            openDocument(central)->getAppInfo<CentralModelInfo>()->getCheckouts();
        if (recorded != Map<ElementId, GUIDvalue>{{column, doc.getGuid()}}) {
            return testing::AssertionFailure() << "the central does not record the check out";
        }
        return testing::AssertionSuccess();
    };
    makeCopy();
    allocation_faults::startCounting();
    checkOut(*copy, {column});
    const std::size_t allocations = allocation_faults::counted();
    ASSERT_TRUE(checkedOut());
    for (const bool memoryStaysOut : {false, true}) {
        makeCopy();
        std::size_t refused = 0;
        for (const std::size_t allocation : faultTries(allocations, 512)) {
            const AString failing =
                formatString("%s %d of %d", memoryStaysOut ? "memory out from allocation" : "failing at allocation",
                             allocation, allocations);
            memoryStaysOut ? allocation_faults::failFrom(allocation) : allocation_faults::failAt(allocation);
            bool threw = false;
            try {
                checkOut(*copy, {column});
            } catch (const std::exception&) {
                threw = true;
            }
            const bool failed = allocation_faults::hasFailed();
            allocation_faults::failAt(0);
            if (!threw) {
                EXPECT_TRUE(checkedOut()) << failing;
                makeCopy();
                continue;
            }
            ASSERT_TRUE(failed) << "refused with no allocation failing, " << failing;
            ++refused;
            const ADocument& doc = copy->document();
            EXPECT_TRUE(readFile(central) == shared) << "the central was written, " << failing;
            EXPECT_TRUE(before->matches(doc)) << failing;
            EXPECT_EQ(doc.getUndoMgr().getUndoTexts(), undoTexts) << failing;
            EXPECT_EQ(doc.getUndoMgr().getRedoTexts(), redoTexts) << failing;
            EXPECT_FALSE(doc.getUndoMgr().inGroup()) << failing;
        }
        EXPECT_GT(refused, 0u);
        checkOut(*copy, {column});
        EXPECT_TRUE(checkedOut());
    }
}

// A process that is killed as it saves, at any moment: in the middle of writing the draft, syncing it, or putting it in
// the file's place.
TEST_F(FailedSaves, ASaveThatIsKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    const AString saved = saveDocumentToBytes(doc());
    const auto start = std::chrono::steady_clock::now();
    project.save(folder / "timed.brelm");
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::filesystem::remove(folder / "timed.brelm");
    const std::size_t kills = soakCount("TRABEON_SOAK_KILLS", 24);
    std::mt19937_64 random(soakSeed());
    for (std::size_t kill = 0; kill < kills; ++kill) {
        // From before the first save begins to well into the ones that follow it, each at its own moment of a save.
        const auto after = took * 3 * kill / kills +
                           std::chrono::microseconds(std::uniform_int_distribution<long>(0, took.count())(random));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                project.save(file);
            }
        }
        std::this_thread::sleep_for(after);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "killed after " << after.count() << " us";
        const AString now = readFile(file);
        EXPECT_TRUE(now == old || now == saved) << "killed after " << after.count() << " us";
        EXPECT_NO_THROW(app.open(file)) << "killed after " << after.count() << " us";
        for (const AString& name : leftOver()) {
            EXPECT_TRUE(name.starts_with(".") && name.ends_with(".tmp")) << name;
            std::filesystem::remove(folder / name);
        }
        replaceFile(file, old);
    }
}

}  // namespace
}  // namespace trabeon
