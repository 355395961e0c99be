// Random editing: seeded runs of user commands, each followed by the checks of what must hold after every commit, and
// ended by the fixture's checks. A failure names the seed and the commands that led to it.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <ranges>
#include <string_view>

#include "addins/steel_model/SteelModel.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Analysis.h"
#include "app/Building.h"
#include "app/CommandFailed.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Trusses.h"
#include "app/Worksharing.h"
#include "connections/StructuralConnectionHandler.h"
#include "database/FilteredElementCollector.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/RegenObserver.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/datums/Level.h"
#include "families/definition/StockFamilies.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/ScopeGuard.h"
#include "settings/StructuralSettings.h"
#include "soak/RandomEditor.h"
#include "soak/SoakRound.h"
#include "soak/SoundnessChecks.h"
#include "support/DetailedConnections.h"
#include "support/ModelTest.h"
#include "support/TestCentral.h"
#include "trusses/TrussAttachment.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussFailures.h"

namespace trabeon {
namespace {

/// Long enough for a model to grow and be torn down again, short enough that a failure is quickly read.
constexpr std::size_t kCommandsPerRun = 150;

/// A debug warning that the commands may raise as they are meant to: its text, and where it must come from when only
/// one of the places that give the text is meant.
struct IntendedWarning {
    AString text;
    /// The end of the path of the source file that raises it, or empty for any.
    AString file;
    /// The start of the line of the command that raises it, or empty for any.
    AString command;
    /// What must hold of the element whose regeneration step raised it, or null for nothing.
    bool (*holdsOfRaiser)(const ADocument&, ElementId raiser) = nullptr;
    /// What must hold of the autofix steps that ran in the latest pass of regeneration, or null for nothing.
    bool (*holdsOfAutofix)(const ADocument&, const Arr<Atom>& steps) = nullptr;
    /// What must hold of the document as it is raised, or null for nothing.
    bool (*holdsOfDocument)(const ADocument&) = nullptr;
};

/// What regeneration did lately: the autofix steps that ran in its latest pass, and the step that raised a warning.
class RegenWatch final : public RegenObserver {
public:
    explicit RegenWatch(const ADocument& doc) : RegenObserver(doc), m_doc(doc) {}

    const Arr<Atom>& autofixSteps() const { return m_autofixSteps; }
    /// Tells `then` the element of the next step to finish. A step raises its warnings while it runs, so after a
    /// warning that is the step that raised it.
    void onNextStep(std::function<void(ElementId)> then) { m_waiting.push_back(std::move(then)); }
    /// Tells those that still wait that no step finished, with the invalid id.
    void tellNoStepFinished() { tell(kInvalidId); }

    /// The first place, since last asked, where the element index filed an element otherwise than the element answers,
    /// after a step or at the end of a pass. The end of the transaction reads every changed element again, which would
    /// hide it from the checks after the commit.
    AString takeFilingFault() { return std::exchange(m_filingFault, {}); }

    void onPassBegun() override { m_autofixSteps.clear(); }
    void onPassEnded() override {
        if (const Arr<AString> found = elementFilingDifferences(m_doc); !found.empty() && m_filingFault.empty()) {
            m_filingFault = "after a pass of regeneration, " + found.front();
        }
    }
    void onStepExecuted(const RegenStep& step, bool /*changed*/) override {
        tell(step.getAtom().getElementId());
        // The index answers what a step changed of its own element from then on, also before the element's later steps.
        if (m_filingFault.empty()) {
            if (const Arr<AString> found = elementFilingDifferences(m_doc, step.getAtom().getElementId());
                !found.empty()) {
                m_filingFault = "after a step of regeneration, " + found.front();
            }
        }
        if (step.getAtom().getKind() == AtomKind::autofix) {
            m_autofixSteps.push_back(step.getAtom());
        }
    }

private:
    void tell(ElementId id) {
        for (const auto& then : std::exchange(m_waiting, {})) {
            then(id);
        }
    }

    const ADocument& m_doc;
    Arr<Atom> m_autofixSteps;
    Arr<std::function<void(ElementId)>> m_waiting;
    AString m_filingFault;
};

/// Whether the autofix steps that ran in the latest pass are those of a member with autofix on in height and an end
/// offset in height by at least the tolerance in height, and of what follows it. Following a leader in height puts such
/// a member that far from the leader's plane or farther, and the next search for its leaders reaches only as far as the
/// tolerance: beyond the edge of a sloped floor, whose plane rises past its box, the floor is then out of reach. Let
/// go, the member is within reach again, and the end of the transaction queues it again, and its followers with it,
/// until its passes run out. A step of any other member in that pass is one of another loop.
bool anOffsetMemberFollowsOutOfReachInHeight(const ADocument& doc, const Arr<Atom>& steps) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettings(doc);
    const AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    if (!settings || !tracker) {
        return false;
    }
    const auto offsetByTheTolerance = [&](ElementId id) {
        const auto* model = doc.get<AnalyticalModel>(id);
        const AnalyticalCell* cell = AnalyticalCell::getCell(model);
        return cell && cell->isAutofixEnabled(false) && std::ranges::any_of(std::array{0, 1}, [&](int end) {
                   return std::abs(model->getOffset(selectorOfEnd(end)).z) >=
                          settings->getAnalyticalModelVerticalAutofixTolerance();
               });
    };
    const auto inHeight = [](const Atom& step) { return step.getOtherData() == autofixIndex(false); };
    const auto ofTheLoop = [&](const Atom& step) {
        if (inHeight(step) && offsetByTheTolerance(step.getElementId())) {
            return true;
        }
        const AnalyticalLeaderData* record = tracker->getAnalyticalLeaderData(step.getElementId());
        return record && std::ranges::any_of(record->getLeaders(!inHeight(step)), offsetByTheTolerance);
    };
    return std::ranges::any_of(
               steps, [&](const Atom& step) { return inHeight(step) && offsetByTheTolerance(step.getElementId()); }) &&
           std::ranges::all_of(steps, ofTheLoop);
}

/// Whether an end of the slanted column is driven by a beam whose top and bottom run along the column's axis. The end
/// is cut where the axis crosses the beam's top, centre or bottom, all of them square to the beam's depth, so an axis
/// square to that depth crosses none of them and the end has no plane to be cut by. A beam that runs along the axis
/// is one such; a beam stood on end is another when the column leans in the plane of its faces. The depth of a beam
/// is measured along whichever of its section's up and across lies nearer to upright, up when neither does.
bool theColumnRunsAlongABeamThatDrivesIt(const ADocument& doc, ElementId columnId) {
    const auto* column = doc.get<FamilyInstance>(columnId);
    const StructColumnCurveDriver* driver = column ? column->getStructColumnCurveDriver() : nullptr;
    const std::optional<XYZ> axis = driver ? vecUnit(driver->getEnd() - driver->getStart()) : std::nullopt;
    return axis && std::ranges::any_of(std::array{kBaseEnd, kTopEnd}, [&](int end) {
               ElementId beamId;
               const auto* beam = driver->isDrivenByBeam(end, &beamId) ? doc.get<FamilyInstance>(beamId) : nullptr;
               const StructCurveDriverBase* beamDriver = beam ? beam->getStructCurveDriverBase() : nullptr;
               if (!beamDriver) {
                   return false;
               }
               const auto section = beamDriver->getSection(0);
               const XYZ& up = section.frame.basis[2];
               const XYZ& across = section.frame.basis[1];
               const XYZ& depth = std::abs(across.z) > std::abs(up.z) + kEpsilon ? across : up;
               return std::abs(axis->dot(depth)) < kEpsilon;
           });
}

/// Whether a truss keeps a chord attached after the roof or floor that it followed was deleted. The chord is then
/// attached to no element until the failure that the truss posts is resolved by detaching it, or the deletion is
/// taken back.
bool aTrussChordHasLostItsHost(const ADocument& doc) {
    return std::ranges::any_of(doc.getIdsOfCategory(CategoryId::trusses), [&](ElementId id) {
        const auto* truss = doc.get<TrussElement>(id);
        return truss && std::ranges::any_of(truss->getAllAttachToGSteps(), [](const TrussAttachToGStep* step) {
                   return !step->getAttachToId().isValid();
               });
    });
}

/// Whether a connection that is being pasted, of a kind whose object the fabrication model keeps, stands in for a
/// member on a copy that has no fabrication id. A connection copied without its members is pasted on copies of them
/// until members are found at the new place, and each copy carries the id of its member. A member of such a
/// connection may have none: the connection gives the model its members as it is made or its type changes, not as a
/// member is added, and the model links them as it makes the connection's object, which it may decline to make, as
/// for a connection on an element that it cannot take. The map of old to new fabrication ids that the paste hands the
/// model then has no id to take that pair from, and the paste says so and leaves the pair out.
bool aPastedConnectionStandsOnACopyOfAMemberWithoutFabricationId(const ADocument& doc) {
    return std::ranges::any_of(
        FilteredElementCollector(doc).ofClass<StructuralConnectionHandler>().toElementIds(), [&](ElementId id) {
            const auto* connection = doc.get<StructuralConnectionHandler>(id);
            return connection && (connection->isDetailed() || connection->isCustom()) &&
                   std::ranges::any_of(connection->getInputMemberIds(), [&](const InputMemberId& member) {
                       const Element* copy = doc.getElement(member.getElementId());
                       return !member.isSubelement() && copy && copy->isDummy() &&
                              member.toFabricationUniqueId(doc).isNull();
                   });
        });
}

/// A post truss type whose chords and webs are all of the one framing type.
ElementId addTrussTypeOf(Project& project, ElementId memberType) {
    return addType(project, postTrussFamily(), "Standard",
                   {{"Top Chord Framing Type", memberType},
                    {"Bottom Chord Framing Type", memberType},
                    {"Vertical Web Framing Type", memberType},
                    {"Diagonal Web Framing Type", memberType}});
}

/// The document that a command of the random editing works in, whose state a warning it raises is judged by: what the
/// other user does is done in his own copy, anything else in the present one.
const ADocument& documentOfCommand(const AString& command, const Project* otherUser, const ADocument& present) {
    return command.starts_with("another user:") && otherUser ? otherUser->document() : present;
}

/// While it lives, notes for each debug warning that `concerns` picks whether `isMeant` holds as the warning is raised,
/// and hands every warning on to the sink before it, so that the fixture still judges it.
class MeantWarnings {
public:
    MeantWarnings(std::function<bool(const DebugWarning&)> concerns, std::function<bool()> isMeant)
        : m_concerns(std::move(concerns)),
          m_isMeant(std::move(isMeant)),
          m_before(setDebugWarningSink([this](const DebugWarning& raised) {
              if (m_concerns(raised)) {
                  m_meant.push_back(m_isMeant());
              }
              m_before(raised);
          })) {}
    ~MeantWarnings() { setDebugWarningSink(m_before); }
    MeantWarnings(const MeantWarnings&) = delete;
    MeantWarnings& operator=(const MeantWarnings&) = delete;

    /// Whether each warning noted so far was meant, in the order they were raised.
    Arr<bool>& meant() { return m_meant; }

    static std::function<bool(const DebugWarning&)> mentioning(std::string_view text) {
        return [text](const DebugWarning& raised) { return raised.message.find(text) != AString::npos; };
    }
    static std::function<bool(const DebugWarning&)> raisedIn(std::string_view file) {
        return [file](const DebugWarning& raised) { return std::string_view(raised.file).ends_with(file); };
    }

private:
    Arr<bool> m_meant;
    std::function<bool(const DebugWarning&)> m_concerns;
    std::function<bool()> m_isMeant;
    DebugWarningSink m_before;
};

const IntendedWarning kIntendedWarnings[] = {
    // A column schedule that shows no level says so while it lays out its band of levels.
    {"getLevelElevation of non-existent level"},
    // A chain that a later autofix update of the same edit grows, for instance by the new piece of a split column,
    // gives its older members a new record while their status says no change: only a member that joins or leaves
    // is given one. The column's autofix reports that and goes on.
    {"Chain has changed, but chain status reflects NO CHANGE"},
    // The other side of the same bookkeeping: a member that is given a status by its join finds its chain as it was,
    // which the autofix also reports and goes on.
    {"Chain has not changed, but chain status reflects something other than NO CHANGE"},
    // A beam end that is joined to a wall offers the wall as a frame of reference in the connectivity edit mode; a
    // wall has no cardinal lines to show, which the mode says and goes on.
    {"No joined element."},
    // An arc beam that is made a brace keeps its arc; its stick is drawn along the arc, as the warning says.
    {"Brace has a non-linear driving curve"},
    // A dependent view draws the span symbols of its primary view, to which they belong; a symbol says so and takes
    // the scale of its own view, which the dependent view shares.
    {"Caller did not supply workable a pDBView."},
    // Levels copied from a link nested in another: the columns, whose settings hold whether to split by levels, are
    // not copied through such a link, so the setting is missing; the copy does not split and says so.
    {"missing parameter copyWatchPreCopyLevelFunction()"},
    // Columns of a link nested in another are offered for copying, but their types are not mapped through such a
    // link; each is left out, as the copy says.
    {"No copy symbol"},
    // A column copied from a link into a project whose levels have all been deleted has no level to stand on; the
    // copy says so and is refused.
    {"Can't find level"},
    // A reset beam system deletes its old beams only after the pass in which their replacements are made. An old
    // beam whose end was mitered asks in that pass for its join to be judged again once the pass is over; by then it
    // is gone, and the judgement says so and leaves the join to the beams that stay. The same text from a miter
    // callback, or after any other command, is a fault.
    {"invalid family instance", "framing/joins/BeamEndSteps.cpp", "resetBeamSystem("},
    // A steel dialog that no server carried out, because none is registered, it refused or it failed, says so; the
    // command answers that it did nothing.
    {"Service failed to execute!"},
    // A beam whose top and bottom run along the axis of a slanted column whose end it drives, such as one stood on end
    // along that axis, gives that end no plane: the end is left uncut and the user is told so. Any other cut without a
    // plane is a fault.
    {"Undefined Cutter's Plane", "columns/slanted/CutSlantedColumnEndHpr.cpp", "",
     &theColumnRunsAlongABeamThatDrivesIt},
    // The end of a transaction queues members again eleven times at most, and then says so and queues no more. A
    // member offset in height by the tolerance or more can follow a sloped floor beside it out of the floor's reach,
    // and come back within reach when it is let go, without end. Any other oscillation is a fault.
    {"Analytical Autofix Callback is oscillating between sets of elements", "analytical/autofix/LeaderSteps.cpp", "",
     nullptr, &anOffsetMemberFollowsOutOfReachInHeight},
    // A roof or floor deleted from under a truss's chord, on its own or with its level, leaves the chord attached to
    // no element until the truss's failure is resolved or the deletion refused: each question of whether the truss is
    // attached, of either chord, says so, and so does the chord's step, which finds no host. Either text while no
    // chord is left so is a fault.
    {"Attached to an invalid element id", "trusses/TrussAttachment.cpp", "", nullptr, nullptr,
     &aTrussChordHasLostItsHost},
    {"No AttachTo Element exist", "trusses/TrussAttachment.cpp", "", nullptr, nullptr, &aTrussChordHasLostItsHost},
    // A connection pasted on a copy of a member that the fabrication model never linked: the pair of that copy and
    // the member found in its place is left out of the map of fabrication ids that the model is given, as the paste
    // says. Any other fabrication id missing from a paste is a fault.
    {"Invalid KX object guid", "steel/SteelElemCopyPasteUtil.cpp", "", nullptr, nullptr,
     &aPastedConnectionStandsOnACopyOfAMemberWithoutFabricationId},
};

/// With the steel detailing add-in installed, as the program installs it, so that connections get their parts.
class RandomEditing : public ProviderFirst, public ModelTest {
protected:
    RandomEditing() {
        m_fabrication.install();
        for (const IntendedWarning& intended : kIntendedWarnings) {
            allowDebugWarning(intended.text);
        }
    }

    /// Runs the commands of one seed on a new project. Answers false on the first failure.
    bool run(std::uint64_t seed, std::size_t commands) {
        const std::size_t warningsBefore = debugWarningsRaised();
        Arr<AString> given;
        if (!runCommands(seed, commands, given)) {
            return false;
        }
        // The fixture checks the debug warnings only when the test ends, and cannot tell which run raised one. Those of
        // this run that it will count as unexpected, such as one that the closing checks or the editor's leaving
        // raise, are told now with the run's seed and commands.
        if (const Arr<DebugWarning> unexpected = unexpectedDebugWarnings(warningsBefore); !unexpected.empty()) {
            const DebugWarning& first = unexpected.front();
            report(seed, commands, given,
                   formatString("the run raised the debug warning \"%s\" at %s:%d, which the fixture does not allow",
                                first.message, first.file, first.line));
            return false;
        }
        return true;
    }

    /// Runs the commands and the closing checks, and tells the commands given. Answers false on the first failure.
    bool runCommands(std::uint64_t seed, std::size_t commands, Arr<AString>& given) {
        // A debug warning is a fault too, and is told with the command that raised it. One that the host raises once
        // the editor's injected fault has taken effect tells of that fault, and is neither judged nor kept; one raised
        // before it is of the command's normal path, and judged like any other.
        AString warning;
        const RandomEditor* raising = nullptr;
        const DebugWarningSink fixtureSink = setDebugWarningSink([&](const DebugWarning& raised) {
            // The host tells of a fault that the editor injected, such as an observer that failed to hear of a
            // document closing, as it should.
            if (raising && raising->injectedFault()) {
                return;
            }
            const AString command = raising && !raising->commands().empty() ? raising->commands().back() : "";
            const ADocument& raisedIn = documentOfCommand(command, raising ? raising->otherUser() : nullptr, doc());
            const IntendedWarning* intended =
                std::ranges::find_if(kIntendedWarnings, [&](const IntendedWarning& allowed) {
                    return raised.message.find(allowed.text) != AString::npos &&
                           std::string_view(raised.file).ends_with(allowed.file) &&
                           command.starts_with(allowed.command) &&
                           (!allowed.holdsOfAutofix ||
                            (m_watch && allowed.holdsOfAutofix(doc(), m_watch->autofixSteps()))) &&
                           (!allowed.holdsOfDocument || allowed.holdsOfDocument(raisedIn));
                });
            const auto fault = [&, message = AString(raised.message)] {
                warning = warning.empty() ? message : warning;
            };
            if (intended == std::ranges::end(kIntendedWarnings) || (intended->holdsOfRaiser && !m_watch)) {
                fault();
            } else if (intended->holdsOfRaiser) {
                // Judged by the element of the step that raised it, once that step has finished.
                m_watch->onNextStep([&, fault, holds = intended->holdsOfRaiser](ElementId raiser) {
                    if (!holds(doc(), raiser)) {
                        fault();
                    }
                });
            }
            fixtureSink(raised);
        });
        const ScopeGuard restoreSink([&] { setDebugWarningSink(fixtureSink); });
        // The watch of regeneration is on the present document, and goes before the document does. A warning that no
        // step finished after was raised by none, and is a fault when it must be judged by its step.
        const auto stopWatching = [&] {
            if (m_watch) {
                m_watch->tellNoStepFinished();
                m_watch.reset();
            }
        };
        const auto goOn = [&](const std::function<void()>& going) {
            stopWatching();
            // A refused one goes on with the document that there is, which is watched as well.
            try {
                going();
            } catch (...) {
                m_watch.emplace(doc());
                throw;
            }
            m_watch.emplace(doc());
        };
        const ScopeGuard stopWatchingAtTheEnd(stopWatching);
        goOn([] {});
        RandomEditor editor(
            app, project, seed,
            {.replace = [&](Project next) { goOn([&] { continueWith(std::move(next)); }); },
             .forgetHistory =
                 [&](const std::function<void()>& forgetting) { goOn([&] { forgetHistory(forgetting); }); }});
        raising = &editor;
        const ScopeGuard tellGiven([&] { given = editor.commands(); });
        std::size_t steps = 0;
        const LastWords lastWords([&] { return describe(seed, steps, editor.commands()); });
        editor.prepare();
        goOn([&] { reopen(); });
        for (std::size_t i = 0; i < commands; ++i) {
            steps = i + 1;
            addClassesOf(doc(), m_classes);
            AString fault;
            try {
                const RandomEditor::Outcome outcome = editor.step();
                if (m_watch) {
                    m_watch->tellNoStepFinished();
                    fault = m_watch->takeFilingFault();
                }
                if (fault.empty() && outcome == RandomEditor::Outcome::committed) {
                    fault = firstFault();
                }
                fault = fault.empty() ? editor.fault() : fault;
            } catch (const std::exception& thrown) {
                fault = AString("the command threw ") + typeid(thrown).name() + ": " + thrown.what();
            }
            if (fault.empty() && !warning.empty()) {
                fault = "the command raised the debug warning \"" + warning + "\"";
            }
            if (!fault.empty() || HasFailure()) {
                report(seed, i + 1, editor.commands(), fault);
                return false;
            }
        }
        stopWatching();
        continueWith(app.newProject());
        if (HasFailure()) {
            report(seed, commands, editor.commands(), "the closing checks failed");
            return false;
        }
        return true;
    }

    AString firstFault() {
        const std::function<Arr<AString>()> checks[] = {
            [&] { return m_storedIds.danglingIds(doc(), m_classes); },
            [&] { return elementIndexDifferences(doc()); },
            [&] { return analyticalMemberDifferences(doc()); },
            [&] { return octreeDifferences(doc()); },
            [&] { return leaderRecordDifferences(doc()); },
            [&] { return followedLeaderDifferences(doc()); },
            [&] { return chainRecordDifferences(doc()); },
            [&] { return chainIndexDifferences(doc()); },
            [&] { return gridIntersectionDifferences(doc()); },
            [&] { return connectorDifferences(doc()); },
            [&] { return nodelessEndDifferences(doc()); },
            [&] { return watchDifferences(doc()); },
            [&] { return steelObjectDifferences(doc()); },
            [&] { return dependencyRecordInconsistencies(doc()); },
        };
        for (const auto& check : checks) {
            if (const Arr<AString> found = check(); !found.empty()) {
                return found.front() + (found.size() > 1 ? formatString(" (and %d more)", found.size() - 1) : "");
            }
        }
        return {};
    }

    steel_model::SteelModel m_fabrication;
    std::optional<RegenWatch> m_watch;
    Map<ElementId, AString> m_classes;
    StoredIdCheck m_storedIds;

    static AString describe(std::uint64_t seed, std::size_t steps, const Arr<AString>& given) {
        AString commands;
        for (const AString& command : given) {
            commands += "\n    " + command;
        }
        // Other weights give other commands from the same seed, so they are named too when they are set.
        const char* weights = std::getenv("TRABEON_SOAK_WEIGHTS");
        const AString weighed = weights && *weights ? formatString(" TRABEON_SOAK_WEIGHTS='%s'", weights) : AString();
        return formatString("With seed %d, after:%s\nTRABEON_SOAK_SEED=%d TRABEON_SOAK_COMMANDS=%d%s gives it again.",
                            seed, commands, seed, steps, weighed);
    }

    static void report(std::uint64_t seed, std::size_t steps, const Arr<AString>& given, const AString& fault) {
        ADD_FAILURE() << fault << ". " << describe(seed, steps, given);
    }
};

TEST_F(RandomEditing, KeepsEveryIdTheOctreeAndTheGridIntersectionsSound) {
    const std::uint64_t seed = soakSeed();
    const std::size_t total = soakCount("TRABEON_SOAK_COMMANDS", 600);
    const auto start = std::chrono::steady_clock::now();
    std::size_t given = 0;
    for (std::uint64_t run = 0; given < total; ++run) {
        const std::size_t commands = std::min(kCommandsPerRun, total - given);
        if (!this->run(seed + run, commands)) {
            return;
        }
        given += commands;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    RecordProperty("commands_per_second", std::to_string(given / elapsed.count()));
    std::cout << given << " commands in " << elapsed.count() << " s\n";
}

// A warning that the host raises once an injected fault has taken effect tells of that fault, and only while its step
// runs: the checks after the step, and the next step up to its own fault, are judged like any other.
TEST_F(RandomEditing, TellsOfAnInjectedFaultOnlyWhileItsStepRuns) {
    RandomEditor editor(app, project, 1,
                        {.replace = [&](Project next) { continueWith(std::move(next)); },
                         .forgetHistory = [&](const std::function<void()>& forgetting) { forgetHistory(forgetting); }});
    const DebugWarningSink fixtureSink = setDebugWarningSink([&](const DebugWarning& raised) {
        if (!editor.injectedFault()) {
            fixtureSink(raised);
        }
    });
    const ScopeGuard restoreSink([&] { setDebugWarningSink(fixtureSink); });
    editor.prepare();
    // Steps refused with a fault injected, as one that takes effect refuses the command; without any, none is tried.
    std::size_t refusedWithAFault = 0;
    for (int step = 0; step < 200; ++step) {
        const std::size_t logged = editor.commands().size();
        const bool refused = editor.step() == RandomEditor::Outcome::refused;
        const bool injecting =
            std::ranges::any_of(editor.commands() | std::views::drop(logged), [](const AString& line) {
                return line.starts_with("(in the next command,") &&
                       (line.ends_with(" throws)") || line.ends_with(" fails)"));
            });
        refusedWithAFault += injecting && refused ? 1 : 0;
        EXPECT_FALSE(editor.injectedFault()) << editor.commands().back();
    }
    EXPECT_GT(refusedWithAFault, 0u);
}

TEST_F(RandomEditing, CountsTheOscillationOfAutofixAsMeantOnlyWhereAMemberOffsetByTheToleranceFollowsInHeight) {
    const RegenWatch watch(doc());
    MeantWarnings warnings(MeantWarnings::mentioning("oscillating"),
                           [&] { return anOffsetMemberFollowsOutOfReachInHeight(doc(), watch.autofixSteps()); });
    Arr<bool>& meant = warnings.meant();
    addLevel(project, "Ground", 0);
    const ElementId beamType = addRectangularType(project, MemberKind::Framing, 1, 1);
    const ElementId deck = placeFloor(project, addFloorType(project, "Slab", 1), {16, 32, 0}, {32, 40, 0});
    // Offset by the whole tolerance of 1, the beam follows the sloped deck out of its reach and comes back.
    const ElementId girder = placeBeam(project, beamType, {8.3, 15.8, 0}, {15.9, 40.4, 0});
    project.set(girder, ParamId::zJustification, 0);
    setAutofix(project, girder, true);
    setAnalyticalOffset(project, girder, {0, 0, 1});
    slopeFloor(project, deck, {24, 32, 12}, {-0.05, 0, 0});
    ASSERT_EQ(meant, Arr<bool>{true});
    // Any other member that is queued again too often is a fault: here a beam with no offset between two columns, as if
    // its end of the transaction had queued members ten times already. The eleventh time queues the beam, and its
    // autofix runs in the pass whose queuing is refused.
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    const auto placeBeamBetweenColumnsQueuedTenTimes = [&](double x, const std::function<void()>& alongside) {
        placeColumn(project, columnType, {x, 0, 0}, 10);
        placeColumn(project, columnType, {x + 20, 0, 0}, 10);
        project.edit("Place", [&] {
            AnalyticalSetTracker& sets = *AnalyticalTrackUtil::getAnalyticalSetTracker(doc());
            for (int pass = 0; pass < 10; ++pass) {
                sets.incrementPass();
            }
            placeBeam(project, beamType, {x + 0.5, 0, 10.4}, {x + 19.25, 0, 10.4});
            alongside();
        });
    };
    placeBeamBetweenColumnsQueuedTenTimes(100, [] {});
    EXPECT_EQ(meant, (Arr<bool>{true, false}));
    // Nor is such a member hidden behind the offset beam when both are queued again in the same pass: the deck lowered
    // by 0.3 runs the offset beam's autofix in height again as the other beam is placed.
    placeBeamBetweenColumnsQueuedTenTimes(200, [&] { project.move(deck, {0, 0, -0.3}); });
    EXPECT_EQ(meant, (Arr<bool>{true, false, false}));
}

TEST_F(RandomEditing, CountsAMissingCutPlaneAsMeantOnlyWhereTheColumnRunsAlongTheTopAndBottomOfTheBeamThatDrivesIt) {
    Arr<ElementId> raisers;
    RegenWatch watch(doc());
    const DebugWarningSink fixtureSink = setDebugWarningSink([&](const DebugWarning& raised) {
        if (raised.message.find("Undefined Cutter's Plane") != AString::npos) {
            watch.onNextStep([&](ElementId raiser) { raisers.push_back(raiser); });
        }
        fixtureSink(raised);
    });
    const ScopeGuard restoreSink([&] { setDebugWarningSink(fixtureSink); });
    addLevel(project, "Ground", 0);
    const ElementId beamType = addRectangularType(project, MemberKind::Framing, 1, 1);
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId upright = placeSlantedColumn(project, columnType, {10, 0, 0}, {10, 0, 4});
    const auto drivesTheTop = [&](ElementId beam) {
        ElementId driving;
        return project.get<FamilyInstance>(upright).getStructColumnCurveDriver()->isDrivenByBeam(kTopEnd, &driving) &&
               driving == beam;
    };
    // A beam across the column's top drives it and cuts it.
    const ElementId across = placeBeam(project, beamType, {10, -5, 4}, {10, 5, 4});
    ASSERT_TRUE(drivesTheTop(across));
    EXPECT_FALSE(theColumnRunsAlongABeamThatDrivesIt(doc(), upright));
    project.remove(across);
    // Stood on end along the column's axis, a beam drives the top and gives it no plane, which the column's own step
    // says.
    const ElementId along = placeBeam(project, beamType, {10, 0, 8}, {10, -5, 8});
    EXPECT_FALSE(theColumnRunsAlongABeamThatDrivesIt(doc(), upright));
    moveEnd(project, along, 1, {10, 0, 0});
    ASSERT_TRUE(drivesTheTop(along));
    EXPECT_EQ(raisers, Arr<ElementId>{upright});
    EXPECT_TRUE(theColumnRunsAlongABeamThatDrivesIt(doc(), upright));
    // It excuses no other column's cut.
    const ElementId other = placeSlantedColumn(project, columnType, {30, 0, 0}, {30, 0, 4});
    EXPECT_FALSE(theColumnRunsAlongABeamThatDrivesIt(doc(), other));
    // A beam stood on end, whose section's up now lies level and across the way the beam first ran, drives the top of
    // a column copied so that its top lies on the beam's axis. Leaning along the beam's top and bottom, the column's
    // axis crosses neither.
    const ElementId standing = placeBeam(project, beamType, {0, 40, 24}, {32, 40, 24});
    moveEnd(project, standing, 1, {0, 40, 0});
    const ElementId leaning = placeSlantedColumn(project, columnType, {16, 32, 0}, {8, 32, 12});
    raisers.clear();
    const ElementId copied = project.copy(leaning, {-8, 8, 0});
    ElementId driving;
    ASSERT_TRUE(project.get<FamilyInstance>(copied).getStructColumnCurveDriver()->isDrivenByBeam(kTopEnd, &driving));
    ASSERT_EQ(driving, standing);
    EXPECT_EQ(raisers, Arr<ElementId>{copied});
    EXPECT_TRUE(theColumnRunsAlongABeamThatDrivesIt(doc(), copied));
    // Leaning across them instead, a column whose top lies on the same axis crosses them and is cut.
    raisers.clear();
    const ElementId crossing =
        project.copy(placeSlantedColumn(project, columnType, {24, 48, 0}, {24, 40, 12}), {-24, 0, 0});
    ASSERT_TRUE(project.get<FamilyInstance>(crossing).getStructColumnCurveDriver()->isDrivenByBeam(kTopEnd, &driving));
    ASSERT_EQ(driving, standing);
    EXPECT_EQ(raisers, Arr<ElementId>{});
    EXPECT_FALSE(theColumnRunsAlongABeamThatDrivesIt(doc(), crossing));
}

TEST_F(RandomEditing, CountsAMissingFabricationIdAsMeantOnlyWhereAPastedConnectionStandsOnACopyWithoutOne) {
    MeantWarnings warnings(MeantWarnings::mentioning("Invalid KX object guid"),
                           [&] { return aPastedConnectionStandsOnACopyOfAMemberWithoutFabricationId(doc()); });
    Arr<bool>& meant = warnings.meant();
    const auto isLinked = [&](ElementId id) {
        return InputMemberId(id, InputMemberId::kWholeElement).toFabricationUniqueId(doc()).isValid();
    };
    addLevel(project, "Ground", 0);
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId beamType = addRectangularType(project, MemberKind::Framing, 0.5, 1);
    const ElementId clipType = loadConnectionTypes(project, {steel_model::ConnectionTypeIds::clip}).front();
    // A clip on a column and a beam, whose object the model makes on both: a copy in place stands on copies that
    // carry their members' ids, and the paste maps each to itself.
    const ElementId column = placeColumn(project, columnType, {0, 0, 0}, 12);
    const ElementId beam = placeBeam(project, beamType, {0, 0, 12}, {20, 0, 12});
    const ElementId clip = placeConnection(project, Arr<ElementId>{column, beam}, clipType);
    ASSERT_TRUE(isLinked(clip) && isLinked(column) && isLinked(beam));
    project.copy(IdSet{clip}, {0, 0, 0});
    EXPECT_EQ(meant, Arr<bool>{});
    // Copied onto a column and a beam that the model never linked, while it refuses to link them: the members found
    // there are left without ids, and the paste says so, though no copy that it stands on lacks one.
    placeColumn(project, columnType, {0, 40, 0}, 12);
    placeBeam(project, beamType, {0, 40, 12}, {20, 40, 12});
    m_fabrication.setRefusing(true);
    project.copy(IdSet{clip}, {0, 40, 0});
    m_fabrication.setRefusing(false);
    ASSERT_FALSE(meant.empty());
    EXPECT_TRUE(std::ranges::none_of(meant, std::identity()));
    meant.clear();
    // A clip of which one member is the column type, which the model cannot take, so that it makes no object, and
    // links neither the beam nor one added to the clip later. Copied in place, the clip stands on a copy of the added
    // beam without an id, as the paste says, and the paste has the model link the beam.
    const ElementId typed = placeConnection(project, Arr<ElementId>{columnType, beam}, clipType);
    const ElementId added = placeBeam(project, beamType, {0, 0, 12}, {-20, 0, 12});
    addConnectionMembers(project, typed, {added});
    ASSERT_FALSE(isLinked(typed) || isLinked(added));
    project.copy(IdSet{typed}, {0, 0, 0});
    EXPECT_EQ(meant, Arr<bool>{true});
    EXPECT_TRUE(isLinked(added));
    EXPECT_FALSE(aPastedConnectionStandsOnACopyOfAMemberWithoutFabricationId(doc()));
}

TEST_F(RandomEditing, CountsATrussChordThatFindsNoHostAsMeantOnlyWhileItsFloorIsDeletedFromUnderIt) {
    MeantWarnings warnings(MeantWarnings::raisedIn("trusses/TrussAttachment.cpp"),
                           [&] { return aTrussChordHasLostItsHost(doc()); });
    Arr<bool>& meant = warnings.meant();
    // A truss on one level whose top chord follows the underside of a floor on another level of the same type, at 8.
    const ElementId ground = addLevel(project, "Ground", 0);
    const ElementId upper = addLevel(project, "Upper", 9);
    const ElementId levelType = project.get<Level>(ground).getTypeId();
    ASSERT_EQ(project.get<Level>(upper).getTypeId(), levelType);
    const ElementId chordType = addRectangularType(project, MemberKind::Framing, 0.5, 1);
    const ElementId trussType = addTrussTypeOf(project, chordType);
    const ElementId truss = placeTruss(project, trussType, ground, {0, 0, 0}, {20, 0, 0});
    const ElementId floor = placeFloor(project, addFloorType(project, "Slab", 1), {-5, -5, 9}, {25, 5, 9});
    attachTrussChord(project, truss, floor, TrussChordLocation::Top);
    ASSERT_TRUE(meant.empty());
    // Deleting the type deletes both levels, and with the upper one the floor; the truss outlives its level, and its
    // chord is left attached to no element, which the truss reports and the deletion is refused for.
    EXPECT_TRUE(failsWith(TrussFailures::TrussIsAttachedTo, [&] { project.remove(levelType); }));
    EXPECT_FALSE(meant.empty());
    EXPECT_TRUE(std::ranges::all_of(meant, std::identity()));
    // Refused, the deletion leaves the chord attached to the floor again, and the same texts would be faults.
    ElementId host;
    EXPECT_TRUE(project.get<TrussElement>(truss).isTopAttached(&host));
    EXPECT_EQ(host, floor);
    EXPECT_FALSE(aTrussChordHasLostItsHost(doc()));
}

TEST_F(RandomEditing, CountsATrussChordThatFindsNoHostAsMeantInTheCopyOfTheUserWhoDeletesItsFloor) {
    // A truss whose top chord follows the underside of a floor at 9, shared by two users.
    const ElementId ground = addLevel(project, "Ground", 0);
    const ElementId chordType = addRectangularType(project, MemberKind::Framing, 0.5, 1);
    const ElementId trussType = addTrussTypeOf(project, chordType);
    const ElementId truss = placeTruss(project, trussType, ground, {0, 0, 0}, {20, 0, 0});
    const ElementId floor = placeFloor(project, addFloorType(project, "Slab", 1), {-5, -5, 9}, {25, 5, 9});
    attachTrussChord(project, truss, floor, TrussChordLocation::Top);
    const TestCentral central(project, "random-editing-truss-chord-");
    Project mine = createLocalCopy(central);
    Project other = createLocalCopy(central);
    const AString command = "another user: remove(the floor)";
    MeantWarnings warnings(MeantWarnings::raisedIn("trusses/TrussAttachment.cpp"), [&] {
        return aTrussChordHasLostItsHost(documentOfCommand(command, &other, mine.document()));
    });
    Arr<bool>& meant = warnings.meant();
    // The other user deletes the floor in his copy: there the chord is left attached to no element, which the truss
    // reports and the deletion is refused for, while the chord in this copy keeps its floor.
    EXPECT_TRUE(refuses<CommandFailed>([&] { other.remove(floor); }));
    EXPECT_TRUE(std::ranges::any_of(other.messages(), [](const FailureMessage& message) {
        return &message.getDefinition() == &TrussFailures::TrussIsAttachedTo;
    }));
    EXPECT_FALSE(meant.empty());
    EXPECT_TRUE(std::ranges::all_of(meant, std::identity()));
    EXPECT_FALSE(aTrussChordHasLostItsHost(mine.document()));
    ElementId host;
    EXPECT_TRUE(other.get<TrussElement>(truss).isTopAttached(&host));
    EXPECT_EQ(host, floor);
}

}  // namespace
}  // namespace trabeon
