/*
 * Puts a project through random modelling commands from a weighted table and checks what they
 * leave behind. prepare() must run before the first step(), because the commands use the types and
 * the architect's project that it makes. step() draws one command, may arm a fault or a resolver
 * around it, runs it, and reports it as committed or refused; errors that are neither go on to the
 * caller, and a finding is left as text in m_fault. The commands draw their arguments from
 * m_random through small helpers, and as a rule log the call before making it, so that the log
 * ends with the call that failed.
 */
#include "soak/RandomEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include "app/Analysis.h"
#include "app/AnalyticalChecks.h"
#include "app/AnalyticalNodes.h"
#include "app/Annotations.h"
#include "app/BeamEnds.h"
#include "app/BeamSystems.h"
#include "app/Building.h"
#include "app/ColumnSchedules.h"
#include "app/Columns.h"
#include "app/CommandFailed.h"
#include "app/CopyMonitor.h"
#include "app/Datums.h"
#include "app/EndAdjustment.h"
#include "app/EndConnections.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Sections.h"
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
#include "beam_systems/JoistSystem.h"
#include "building/floors/Floor.h"
#include "column_schedule/DBViewGraphSchedColumn.h"
#include "database/ElementType.h"
#include "database/failures/FailureLog.h"
#include "database/files/DocumentFile.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/records/EditModeMgr.h"
#include "database/transactions/UndoMgr.h"
#include "database/units/AUnits.h"
#include "essentials/annotation/AnnotationAlignment.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/TextNote.h"
#include "essentials/datums/Level.h"
#include "essentials/links/BlmLink.h"
#include "essentials/options/DesignOptions.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/views/DBView.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "foundation/Exceptions.h"
#include "foundation/FaultInjection.h"
#include "foundation/Format.h"
#include "foundation/ScopeGuard.h"
#include "geometry/Outline.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoop.h"
#include "soak/AllocationFaults.h"
#include "soak/CommandText.h"
#include "soak/SoundnessChecks.h"
#include "steel/SteelProxyElement.h"
#include "support/DocumentSnapshot.h"
#include "support/SteelServers.h"

namespace trabeon {
namespace {

// The points are formulas of the two truss parameters and are measured from the middle of the base
// line, so one family fits any span. With a length of 16 and a height of 4, the feet stand at (-8,
// 0) and (8, 0), the apex at (0, 4), and the vertical web runs from (0, 0) up to the apex.
FamilyDefinition kingPostTrussFamily() {
    const Formula half = Formula::parameter("Truss Length") * 0.5;
    const Formula rise = Formula::parameter("Truss Height");
    const FormulaPoint leftFoot{-half, 0};
    const FormulaPoint rightFoot{half, 0};
    const FormulaPoint apex{0, rise};
    const FormulaPoint middle{0, 0};
    return trussFamily("King Post Truss",
                       {{CategoryId::trussBottomChordCurves, leftFoot, rightFoot},
                        {CategoryId::trussTopChordCurves, leftFoot, apex},
                        {CategoryId::trussTopChordCurves, apex, rightFoot},
                        {CategoryId::trussVerticalWebCurves, middle, apex}},
                       4);
}

}  // namespace

// Two generators grow from the one seed, so a run can be repeated from its seed alone. m_random
// picks commands and arguments; m_sampling picks which refusals are compared and which faults are
// injected, so those draws do not shift the sequence that m_random gives. The tagging setting is
// read here because the destructor has to put it back, and the central file's name carries the
// process id and the seed, so that runs differing in either do not share it.
RandomEditor::RandomEditor(const Application& app, Project& project, std::uint64_t seed, Holder holder)
    : m_app(app),
      m_project(project),
      m_random(seed),
      m_sampling(seed ^ 0x9E3779B97F4A7C15),
      m_holder(std::move(holder)),
      m_tagsColumnsBefore(tagsColumnsOnPlacement()),
      m_central(std::filesystem::temp_directory_path() /
                formatString("random-editing-central-%d-%d.brelm", getpid(), seed)) {}

// Puts back what outlives the project: the tagging setting, the debug switches and the registered
// servers are reached without naming a project, so values left by this editor would carry over to
// whatever runs next in the process.
RandomEditor::~RandomEditor() {
    setTagColumnsOnPlacement(m_tagsColumnsBefore);
    // m_switchesBefore pairs the name of a switch with the state to return it to; with nothing
    // recorded, the loop does nothing.
    for (const auto& [name, enabled] : m_switchesBefore) {
        setDebugSwitch(name, enabled);
    }
    for (const ExternalServiceId& service : kSteelDialogServices) {
        ExternalServiceRegistry::removeServers(service);
    }
    // The overload with an error code is used because a destructor must not throw. The central
    // file and its lock exist only if sharing came that far, and a file that is not there is no
    // error here.
    std::error_code ignored;
    std::filesystem::remove(m_central, ignored);
    std::filesystem::remove(m_central.string() + ".lock", ignored);
}

// Gives the project its starting stock. The commands refer to these types through m_types and
// assume that they are set; copyFromLinkCommand also dereferences m_architect, which stays null
// until this has run.
void RandomEditor::prepare() {
    log("prepare");
    addLevel(m_project, "Ground", 0);
    addLevel(m_project, "Floor", 12);
    addLevel(m_project, "Roof", 24);
    // The column type and the two beam types are kept apart on purpose: wrongTypeCommand relies on
    // a floor type not fitting a member, and changeTypeCommand swaps between the light and the
    // heavy beam.
    m_types.column = addIShapedType(m_project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
    m_types.beam = addIShapedType(m_project, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
    m_types.heavyBeam = addIShapedType(m_project, MemberKind::Framing, "B2", {0.75, 1.5, 0.08, 0.06});
    m_types.footing = addFootingType(m_project, 3, 3, 1);
    m_types.wall = addWallType(m_project, "Concrete", 1);
    m_types.wallFoundation = addWallFoundationType(m_project, "Strip", 3, 1.5);
    m_types.floor = addFloorType(m_project, "Slab", 0.5);
    // The truss type is made after the beam type, since its chords and webs name m_types.beam as
    // their framing type.
    m_types.truss = addType(m_project, kingPostTrussFamily(), "Truss",
                            {{"Top Chord Framing Type", m_types.beam},
                             {"Bottom Chord Framing Type", m_types.beam},
                             {"Vertical Web Framing Type", m_types.beam}});
    m_types.roof = addRoofType(m_project, "Deck", 0.5);
    FamilyDefinition inPlace{"Plinth", CategoryId::genericModels};
    inPlace.traits.inPlace = true;
    m_types.inPlace = addType(m_project, inPlace);
    m_types.cutter = addFootingType(m_project, 1, 1, 1);
    // The traits are read, changed in one flag and written back whole, so the other traits of the
    // footing family stay as they were. The cutter has a type of its own, so m_types.footing keeps
    // its traits.
    FamilyTraits cuts = m_project.get<Family>(familyOf(m_project, m_types.cutter)).getTraits();
    cuts.cutsWithVoids = true;
    setFamilyTraits(m_project, familyOf(m_project, m_types.cutter), cuts);
    setDefaultType(m_project, m_types.beam);
    // An arrow that keeps its size on paper.
    FamilyDefinition arrow{"Arrow", CategoryId::genericAnnotations, {{"Reach", 0.05, true}}};
    arrow.geometry.curves = {{{0, 0}, {Formula::parameter("Reach"), 0}}};
    m_types.symbol = addType(m_project, arrow);

    // A second project that plays the linked model. Its levels have the names and elevations of
    // this project's own. It is held by the editor, because copyFromLinkCommand may link it many
    // steps later, and more than once.
    m_architect = std::make_unique<Project>(m_app.newProject());
    addLevel(*m_architect, "Ground", 0);
    addLevel(*m_architect, "Floor", 12);
    addLevel(*m_architect, "Roof", 24);
    m_architectColumnType = addIShapedType(*m_architect, MemberKind::Column, "AC", {1, 1, 0.05, 0.05});
    placeColumn(*m_architect, m_architectColumnType, {kLattice * 2, kLattice, 0}, 24);
    // The grid lines stand at x = 0, 2 and 4 times kLattice. The line with i = 1 passes through
    // the column placed above at x = 2 * kLattice, so a link brings a column that stands on a
    // grid.
    for (int i = 0; i < 3; ++i) {
        addGrid(*m_architect, "L" + std::to_string(i), {kLattice * 2 * i, -8, 0}, {kLattice * 2 * i, kSpan + 8, 0});
    }
}

// A row holds the name, the weight, the method and, for input that must be refused, a final true,
// which step() reads as the invalid flag. Weights are relative: "place beam" with 8 comes up eight
// times as often as a command with 1. The names are also the keys of TRABEON_SOAK_WEIGHTS, so
// renaming a row breaks settings that use it.
const Arr<RandomEditor::Command>& RandomEditor::commandTable() {
    static const Arr<Command> listed{
        {"add level", 1, &RandomEditor::addLevelCommand},
        {"add grid", 4, &RandomEditor::addGridCommand},
        {"add arc grid", 1, &RandomEditor::addArcGridCommand},
        {"move grid", 3, &RandomEditor::moveGridCommand},
        {"set grid end", 1, &RandomEditor::setGridEndCommand},
        {"place column", 5, &RandomEditor::placeColumnCommand},
        {"place slanted column", 1, &RandomEditor::placeSlantedColumnCommand},
        {"place beam", 8, &RandomEditor::placeBeamCommand},
        {"place arc beam", 1, &RandomEditor::placeArcBeamCommand},
        {"place brace", 2, &RandomEditor::placeBraceCommand},
        {"place footing", 2, &RandomEditor::placeFootingCommand},
        {"move end", 3, &RandomEditor::moveEndCommand},
        {"set end extended", 2, &RandomEditor::setEndExtendedCommand},
        {"set join allowed", 1, &RandomEditor::setJoinAllowedCommand},
        {"split", 2, &RandomEditor::splitCommand},
        {"place wall", 2, &RandomEditor::placeWallCommand},
        {"place floor", 2, &RandomEditor::placeFloorCommand},
        {"place beam system", 1, &RandomEditor::placeBeamSystemCommand},
        {"place truss", 1, &RandomEditor::placeTrussCommand},
        {"place connection", 2, &RandomEditor::placeConnectionCommand},
        {"add schedule", 1, &RandomEditor::addScheduleCommand},
        {"add plan", 1, &RandomEditor::addPlanCommand},
        {"tag", 1, &RandomEditor::tagCommand},
        {"analytical", 2, &RandomEditor::analyticalCommand},
        {"check supports", 1, &RandomEditor::checkSupportsCommand},
        {"move", 5, &RandomEditor::moveCommand},
        {"rotate", 1, &RandomEditor::rotateCommand},
        {"mirror", 1, &RandomEditor::mirrorCommand},
        {"copy", 2, &RandomEditor::copyCommand},
        {"paste", 1, &RandomEditor::pasteCommand},
        {"remove", 4, &RandomEditor::removeCommand},
        {"change type", 1, &RandomEditor::changeTypeCommand},
        {"set parameter", 2, &RandomEditor::setParameterCommand},
        {"undo", 5, &RandomEditor::undoCommand},
        {"redo", 3, &RandomEditor::redoCommand},
        {"save", 1, &RandomEditor::saveCommand},
        {"open", 1, &RandomEditor::openCommand},
        {"cut with plane", 1, &RandomEditor::cutWithPlaneCommand},
        {"set pinned", 1, &RandomEditor::setPinnedCommand},
        {"attach column", 1, &RandomEditor::attachColumnCommand},
        {"trim or extend", 1, &RandomEditor::trimOrExtendCommand},
        {"edit a truss", 1, &RandomEditor::trussEditCommand},
        {"edit a wall", 1, &RandomEditor::wallEditCommand},
        {"edit a beam system", 1, &RandomEditor::beamSystemEditCommand},
        {"place a span symbol", 1, &RandomEditor::spanSymbolCommand},
        {"place on a sheet", 1, &RandomEditor::sheetCommand},
        {"set a schedule", 1, &RandomEditor::scheduleSettingsCommand},
        {"place a roof", 1, &RandomEditor::roofCommand},
        {"slope a floor", 1, &RandomEditor::slopeFloorCommand},
        {"rename", 1, &RandomEditor::renameCommand},
        {"set phases", 1, &RandomEditor::phaseCommand},
        {"design option", 1, &RandomEditor::designOptionCommand},
        {"group", 1, &RandomEditor::groupCommand},
        {"annotate", 1, &RandomEditor::annotateCommand},
        {"end connection", 1, &RandomEditor::endConnectionCommand},
        {"section", 1, &RandomEditor::sectionCommand},
        {"free node", 1, &RandomEditor::freeNodeCommand},
        {"copy from a link", 1, &RandomEditor::copyFromLinkCommand},
        {"column end", 1, &RandomEditor::columnEndCommand},
        {"connectivity edit", 2, &RandomEditor::connectivityEditCommand},
        {"edit a group", 1, &RandomEditor::groupEditCommand},
        {"copy and monitor", 1, &RandomEditor::copyMonitorCommand},
        {"edit a sketch", 2, &RandomEditor::editSketchCommand},
        {"select and use a control", 3, &RandomEditor::selectionCommand},
        {"place a snapped beam", 1, &RandomEditor::snapCommand},
        {"view", 2, &RandomEditor::viewCommand},
        {"structural settings", 1, &RandomEditor::settingsCommand},
        {"debug switch", 1, &RandomEditor::debugSwitchCommand},
        {"connection members", 2, &RandomEditor::connectionMembersCommand},
        {"custom connection", 2, &RandomEditor::customConnectionCommand},
        {"steel part", 2, &RandomEditor::steelPartCommand},
        {"steel object", 2, &RandomEditor::steelObjectCommand},
        {"opening", 2, &RandomEditor::openingCommand},
        {"attach a truss", 1, &RandomEditor::trussAttachCommand},
        {"beam end", 1, &RandomEditor::beamEndCommand},
        {"edit a datum", 1, &RandomEditor::datumEditCommand},
        {"analytical edit", 1, &RandomEditor::analyticalEditCommand},
        {"edit an annotation", 1, &RandomEditor::annotationEditCommand},
        {"edit a floor", 1, &RandomEditor::floorEditCommand},
        {"schedule", 1, &RandomEditor::scheduleCommand},
        {"transfer standards", 1, &RandomEditor::standardsCommand},
        {"housekeeping", 1, &RandomEditor::housekeepingCommand},
        {"connection types", 1, &RandomEditor::connectionTypesCommand},
        {"parameters and units", 2, &RandomEditor::parametersCommand},
        {"nested link", 1, &RandomEditor::nestedLinkCommand},
        {"attach to grids", 1, &RandomEditor::attachToGridsCommand},
        {"beam system on a work plane", 1, &RandomEditor::beamSystemOnPlaneCommand},
        {"wall profile or layers", 1, &RandomEditor::wallDetailCommand},
        {"analytical projection or node", 1, &RandomEditor::analyticalDetailCommand},
        {"reference height or project parameter", 1, &RandomEditor::projectDetailCommand},
        {"end connection symbol", 1, &RandomEditor::endConnectionSymbolCommand},
        {"create similar", 1, &RandomEditor::createSimilarCommand},
        {"place a symbol", 1, &RandomEditor::symbolCommand},
        {"dimension an arc", 1, &RandomEditor::arcLengthCommand},
        {"tag columns on placement", 1, &RandomEditor::tagColumnsCommand},
        {"clear the undo history", 1, &RandomEditor::clearHistoryCommand},
        {"share", 1, &RandomEditor::shareCommand},
        {"family document", 1, &RandomEditor::familyDocumentCommand},
        {"define a hole", 1, &RandomEditor::defineHoleCommand},
        {"modify the ranges of a connection", 1, &RandomEditor::connectionRangesCommand},
        {"modify the parameters of a connection", 1, &RandomEditor::connectionParametersCommand},
        {"change the profile of a family", 1, &RandomEditor::familyProfileCommand},
        {"move a missing element", 1, &RandomEditor::moveMissingCommand, true},
        {"place a beam of no length", 1, &RandomEditor::zeroLengthBeamCommand, true},
        {"place a column nowhere", 1, &RandomEditor::nanColumnCommand, true},
        {"give a member a type of another kind", 1, &RandomEditor::wrongTypeCommand, true},
        {"split at an end", 1, &RandomEditor::splitAtEndCommand, true},
        {"remove a missing element", 1, &RandomEditor::removeMissingCommand, true},
        {"finish a mode that is off", 1, &RandomEditor::finishWithoutModeCommand, true},
        {"crop a view to a line", 1, &RandomEditor::cropToALineCommand, true},
        {"delete a whole element as a part", 1, &RandomEditor::deleteWholeElementAsPartCommand, true},
        {"sketch a plate that is not closed", 1, &RandomEditor::openOutlineObjectCommand, true},
        {"attach a truss chord to a wall", 1, &RandomEditor::attachChordToAWallCommand, true},
        {"place a symbol in no view", 1, &RandomEditor::symbolInNoViewCommand, true},
        {"clear the undo history inside a command", 1, &RandomEditor::clearHistoryInACommandCommand, true},
        {"share as cannot be", 1, &RandomEditor::shareWronglyCommand, true},
        {"define a hole of what is no hole", 1, &RandomEditor::defineNoHoleCommand, true},
        {"modify the ranges of a connection in no window", 1, &RandomEditor::connectionRangesWithoutWindowCommand,
         true},
        {"modify the parameters of a deleted connection", 1, &RandomEditor::parametersOfDeletedConnectionCommand, true},
        {"give a family a profile of a parameter that it lacks", 1, &RandomEditor::profileOfNoParameterCommand, true},
        {"lay out a beam system along a side that its sketch lacks", 1, &RandomEditor::beamSystemAlongNoSideCommand,
         true},
        {"give a grid no height", 1, &RandomEditor::gridOfNoHeightCommand, true},
    };
    // Both tables are static, so the environment is read once, at the first call, and a later
    // change to the variable has no effect. If reweighed() throws, the table stays uninitialised
    // and the next call tries again.
    static const Arr<Command> table = reweighed(listed);
    return table;
}

// Takes the table by value, changes the weights in that copy and returns it. Commands that the
// variable does not name keep the weights they were listed with, and a weight of 0 keeps a command
// from being drawn.
Arr<RandomEditor::Command> RandomEditor::reweighed(Arr<Command> commands) {
    // TRABEON_SOAK_WEIGHTS gives some commands other weights, as in "share=15,undo=0".
    const char* given = std::getenv("TRABEON_SOAK_WEIGHTS");
    // An unset variable is treated like an empty one: the loop is skipped and the weights stay as
    // listed.
    std::string text = given ? given : "";
    while (!text.empty()) {
        // find() gives npos when no comma is left, and min() turns that into the length of the
        // text, so the last entry needs no case of its own. For "share=15,undo=0" the comma is at
        // 8, the entry is "share=15" and erasing 9 characters leaves "undo=0". There erase() is
        // asked for 7 of 6 characters, which it cuts down to what there is, and the loop ends.
        const std::size_t comma = std::min(text.find(','), text.size());
        const std::string entry = text.substr(0, comma);
        text.erase(0, comma + 1);
        const std::size_t equals = entry.find('=');
        // The name must match exactly, blanks included, as in "place beam=3". Without an equals
        // sign substr() takes the whole entry, which the next check refuses even if it is the name
        // of a command.
        const auto named = std::ranges::find_if(
            commands, [&](const Command& command) { return entry.substr(0, equals) == command.name; });
        // A misspelt name stops the run rather than being passed over, as the run would otherwise
        // go on with weights that nobody asked for. An empty entry, as between two commas in a
        // row, is refused as well; a single comma at the end is not, because no text is left after
        // it.
        if (equals == std::string::npos || named == commands.end()) {
            throw std::invalid_argument("TRABEON_SOAK_WEIGHTS names no command as \"" + entry + "\"");
        }
        // std::stoi throws when the text after the equals sign does not start with a number, so
        // "share=" ends in an exception too.
        named->weight = std::stoi(entry.substr(equals + 1));
    }
    return commands;
}

// Runs one random command. The order matters: the state is recorded first, then the resolver and
// the fault are armed, then the command runs, and the fault is disarmed before anything is
// compared. The guards are undone in the reverse of their order here, so the look at a leftover
// edit mode comes first and the resolver is put back last.
RandomEditor::Outcome RandomEditor::step() {
    // A fault belongs to one step. Clearing it here also lets the later checks use an empty
    // m_fault to mean that nothing has been found yet.
    m_fault.clear();
    const Arr<Command>& table = commandTable();
    int total = 0;
    for (const Command& command : table) {
        total += command.weight;
    }
    // The draw is walked down the table by subtracting weights until it falls below zero. With
    // leading weights of 1, 4 and 1, a pick of 0 takes the first command, 1 to 4 the second and 5
    // the third: for 3 the loop computes 3 - 1 = 2, then 2 - 4 = -2, and stops at the second. As
    // the pick is below the total, the walk ends inside the table.
    int pick = number(0, total - 1);
    const Command* chosen = &table.front();
    for (const Command& command : table) {
        if ((pick -= command.weight) < 0) {
            chosen = &command;
            break;
        }
    }

    // The length of the log before the command, by which the end of the step tells whether
    // anything was logged.
    const std::size_t logged = m_commands.size();
    // Bad input must be refused with the document as it was. So must any other refused command, unless a step of it
    // had committed first; as comparing the whole document is slow, that is looked at before some of them only.
    const bool sampled = !chosen->invalid && std::bernoulli_distribution(kRefusalsCompared)(m_sampling);
    // Both records are taken before the command runs and hold the document's content and its
    // dependencies. An empty optional means that refused() compares nothing, which spares most
    // steps the cost.
    const std::optional<Kept> before =
        chosen->invalid || sampled
            ? std::optional(Kept{DocumentSnapshot(m_project.document()), dependencyRecordOf(m_project.document())})
            : std::nullopt;
    // The number of undo texts stands in for "a step has committed": if it differs after a
    // refusal, part of the command had already been committed, and the document may rightly differ
    // from the snapshot.
    const std::size_t undoSteps = m_project.document().getUndoMgr().getUndoTexts().size();
    // Now and then the user takes the resolution that an error offers, such as deleting what the error names, rather
    // than having the command refused. The command may replace the document, which then resolves nothing.
    const bool resolving = !chosen->invalid && std::bernoulli_distribution(kResolutionsTaken)(m_random);
    // Remembers the document whose resolver was replaced. It is compared only by address and not
    // dereferenced, because openCommand may have put another document in its place by the time the
    // guard runs.
    const ADocument* resolvingIn = nullptr;
    FailureResolver resolverBefore;
    if (resolving) {
        log("(in the next command, an error that offers a resolution is resolved)");
        resolvingIn = &m_project.document();
        // setResolver() returns the resolver that was set before, which the guard below hands
        // back. The one installed here says yes to whatever resolution is offered.
        resolverBefore = m_project.document().getFailureLog().setResolver([](const FailureMessage&) { return true; });
    }
    // Runs however the step ends, an exception included. Without it the resolver would stay on for
    // the commands that follow, and errors that ought to refuse them would be resolved instead.
    const ScopeGuard resolvedNoMore([&] {
        if (resolving && &m_project.document() == resolvingIn) {
            m_project.document().getFailureLog().setResolver(resolverBefore);
        }
    });
    // Now and then a regeneration step of the command throws, a callback that a step posted or an observer of an
    // event, or an allocation fails, which must leave the document as it was.
    m_injected = false;
    // Once the step is over, a warning no longer tells of its fault: the checks that follow and the next step's
    // preparations are judged like any other.
    const ScopeGuard injectedNoMore([&] { m_injected = false; });
    // Counts how often the chosen site was reached. The fault handler holds it by reference, so
    // the handler has to be gone before this step returns; disarm() sees to that.
    std::size_t placesMet = 0;
    static constexpr std::pair<FaultSite, const char*> kSites[] = {{FaultSite::regenerationStep, "regeneration step"},
                                                                   {FaultSite::postedCallback, "posted callback"},
                                                                   {FaultSite::eventObserver, "event observer"}};
    // Both bounds are included, so the draw runs from 0 to 3: 0 to 2 index kSites, and 3, one past
    // its end, means a failing allocation. The four kinds are equally likely.
    const std::size_t site = std::uniform_int_distribution<std::size_t>(0, std::size(kSites))(m_sampling);
    const bool failsAnAllocation = site == std::size(kSites);
    // A command makes from a few allocations to a few hundred thousand: each order of size is as likely as another.
    const std::size_t failingPlace = failsAnAllocation
                                         ? static_cast<std::size_t>(std::exp2(std::uniform_real_distribution<double>(
                                               0, kAllocationsToFailAtLog2)(m_sampling)))
                                         : std::uniform_int_distribution<std::size_t>(1, kPlacesToFailAt)(m_sampling);
    // A fault needs a sampled step, because only then is there a snapshot to show that the failed
    // command left the document alone. Commands marked invalid are not sampled and so meet no
    // injected fault, which keeps their refusal down to their input.
    const bool injecting = sampled && std::bernoulli_distribution(kFaultsInjected)(m_sampling);
    if (injecting && failsAnAllocation) {
        // Logged before the failing is armed, so that the allocations made for the log are not the
        // ones that count or fail.
        log(formatString("(in the next command, allocation %d fails)", failingPlace));
        allocation_faults::failAt(failingPlace);
        // Lets injectedFault() know, while the command is still running, that it has to ask
        // allocation_faults directly.
        m_failingAnAllocation = true;
    } else if (injecting) {
        const auto& [failingSite, siteName] = kSites[site];
        log(formatString("(in the next command, %s %d throws)", siteName, failingPlace));
        // The handler answers whether the place just reached should fail. Only visits to the
        // chosen site are counted: with failingPlace 2, the first visit raises placesMet to 1 and
        // passes, the second makes it 2 and fails, and later ones pass again. m_injected stays
        // true once set, so the step can tell an injected error from a real one.
        setFaultHandler([&, failingSite = failingSite](FaultSite reached) {
            const bool fails = reached == failingSite && ++placesMet == failingPlace;
            m_injected = m_injected || fails;
            return fails;
        });
    }
    // What the command left is looked at with nothing failing.
    bool armed = injecting;
    // Switches off whatever was armed. It may be called several times in one step, from a catch
    // block, from refusal() and from the guard; after the first call armed is false and the rest
    // do nothing, so the m_injected found by the first is not overwritten.
    const auto disarm = [&] {
        if (armed && failsAnAllocation) {
            // For allocations m_injected is settled only here, from whether the chosen allocation
            // was reached. A command with fewer allocations than failingPlace met no fault, and an
            // error that it raises is then a real one.
            m_injected = allocation_faults::hasFailed();
            allocation_faults::failAt(0);
            m_failingAnAllocation = false;
        } else if (armed) {
            setFaultHandler({});
        }
        armed = false;
    };
    // Covers the ways out that do not call disarm() themselves, such as an exception that no catch
    // block below handles.
    const ScopeGuard disarmed(disarm);
    // The common end of the refused commands. It disarms first, because comparing snapshots
    // allocates memory and an armed failure could strike there instead of in the command.
    const auto refusal = [&] {
        disarm();
        const bool stepCommitted = m_project.document().getUndoMgr().getUndoTexts().size() != undoSteps;
        // The snapshot is dropped only for a sampled command that had committed a step. For an
        // invalid command it is always compared, even if a step was committed, since bad input has
        // to leave no trace at all.
        return refused(sampled && stepCommitted ? std::nullopt : before);
    };
    // Every command leaves the edit mode that it started, and a transaction group lives no longer than its mode.
    const ScopeGuard groupLeftOpen([&] {
        // Fetched anew rather than kept from the start of the step, because the command may have
        // replaced the document.
        const ADocument& doc = m_project.document();
        const EditModeMgr* on = EditModeMgr::getActive(doc);
        // m_fault is set only while it is empty, so a fault found by the command or by the
        // comparison is not covered up by this one.
        if (m_fault.empty() && doc.getUndoMgr().inGroup() && !on) {
            m_fault = "a transaction group stays open with no edit mode on";
        }
        // Every later command would join the mode's group, which undo would not get back from.
        if (m_fault.empty() && on) {
            m_fault = formatString("the edit mode of %s stays on", on->getRuntimeClass().name());
        }
    });
    // The first four kinds of exception are the program's ways of saying no, and count as a
    // refusal whether or not a fault was injected. The last two tell of a failure inside and are
    // accepted only as the result of an injected fault. Exceptions of other kinds leave the step.
    try {
        chosen->run(*this);
    } catch (const CommandFailed&) {
        return refusal();
    } catch (const Declined&) {
        return refusal();
    } catch (const ArgumentException&) {
        return refusal();
    } catch (const InvalidOperationException&) {
        return refusal();
    } catch (const InternalException&) {
        // Must come before m_injected is read, because for a failed allocation that flag is set
        // only while disarming.
        disarm();
        if (!m_injected) {
            throw;
        }
        return refusal();
    } catch (const std::bad_alloc&) {
        disarm();
        // Running out of memory is expected only when an allocation was made to fail. With a fault
        // at another site, or with none reached, the exception is passed on.
        if (!m_injected || !failsAnAllocation) {
            throw;
        }
        return refusal();
    }
    disarm();
    // A command can finish without a word, as undoCommand does when there is nothing to undo. If
    // the log has not grown since the step began, the command's name is entered.
    if (m_commands.size() == logged) {
        log(chosen->name);
    }
    // Getting here means that nothing was thrown, which for bad input is itself the finding. The
    // step still returns committed; the caller learns of it from m_fault.
    if (chosen->invalid) {
        m_fault = AString("\"") + chosen->name + "\" was not refused";
    }
    return Outcome::committed;
}

// Can be asked while a command is running. A throwing site sets m_injected at once, but a failed
// allocation is copied there only by disarm(), so until then allocation_faults is asked as well.
bool RandomEditor::injectedFault() const {
    return m_injected || (m_failingAnAllocation && allocation_faults::hasFailed());
}

// Compares the content of the document first and the dependency record only if the content agrees,
// so m_fault tells of one difference. Without a snapshot it just reports the refusal.
RandomEditor::Outcome RandomEditor::refused(const std::optional<Kept>& before) {
    if (before) {
        if (const testing::AssertionResult same = before->document.matches(m_project.document()); !same) {
            m_fault = AString("the refused command changed the document:") + same.message();
        } else if (const Arr<AString> changed = dependencyRecordDifferences(before->dependencies, m_project.document());
                   !changed.empty()) {
            m_fault = "the refused command changed the dependency record: " + changed.front();
        }
    }
    return Outcome::refused;
}

// Choices

int RandomEditor::number(int first, int last) {
    return std::uniform_int_distribution<int>(first, last)(m_random);
}

bool RandomEditor::chance(double probability) {
    return std::bernoulli_distribution(probability)(m_random);
}

// A multiple of kLattice from 0 up to kSpan. The points are few, so separate commands often hit
// the same one, and members come to meet, cross and coincide. If kSpan were six times kLattice,
// there would be seven values for each of x and y.
double RandomEditor::coordinate() {
    return kLattice * number(0, static_cast<int>(kSpan / kLattice));
}

XYZ RandomEditor::pointAt(double z) {
    return {coordinate(), coordinate(), z};
}

// The rectangle owns its four lines in sides, and profile holds plain pointers to them, so it has
// to outlive whatever uses the profile. Returning it is fine, as the lines are on the heap and do
// not move with it.
RandomEditor::Rectangle RandomEditor::rectangleAt(double z) {
    const XYZ corner = pointAt(z);
    const XYZ size{kLattice * number(1, 2), kLattice * number(1, 2), 0};
    // Corners in order around the rectangle, each side running to the next corner. For i = 3 the
    // index (3 + 1) % 4 is 0, so the last side closes the loop at the first corner.
    const XYZ corners[] = {corner, corner + XYZ{size.x, 0, 0}, corner + size, corner + XYZ{0, size.y, 0}};
    Rectangle rectangle{corner, size};
    for (int i = 0; i < 4; ++i) {
        rectangle.profile.push_back(
            rectangle.sides.emplace_back(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4])).get());
    }
    return rectangle;
}

// An empty list gives an invalid id and draws nothing from m_random. Callers either return on it
// or pass it on, so that the command called has to cope with it.
ElementId RandomEditor::anyOf(const Arr<ElementId>& ids) {
    return ids.empty() ? ElementId{} : ids[number(0, static_cast<int>(ids.size()) - 1)];
}

ElementId RandomEditor::someLevel() {
    return anyOf(m_project.document().getIdsOfCategory(CategoryId::levels));
}

// Falls back to 0 when there is no level, or when the id drawn is not that of a Level, so callers
// always have a height to work with.
double RandomEditor::levelElevation() {
    const ElementId level = someLevel();
    const auto* found = m_project.document().get<Level>(level);
    return found ? found->getElevation() : 0;
}

ElementId RandomEditor::someOfCategory(ElementId categoryId) {
    // Mostly an element that stands in the model; now and then a type of the category, which commands must refuse.
    Arr<ElementId> placed;
    Arr<ElementId> types;
    // The cast sorts the ids, as a category lists its types along with the elements placed from
    // them.
    for (const ElementId id : m_project.document().getIdsOfCategory(categoryId)) {
        (dynamic_cast<const ElementType*>(m_project.document().getElement(id)) ? types : placed).push_back(id);
    }
    // The types are used when nothing is placed, and otherwise in one call in ten. If the category
    // has no types, that tenth yields an invalid id although elements stand in the model. With
    // nothing placed, chance() is not evaluated and m_random does not advance.
    return anyOf(placed.empty() || chance(0.1) ? types : placed);
}

// Unlike someOfCategory(), this keeps only family instances, so it hands out no types; the id is
// invalid only when there is no framing.
ElementId RandomEditor::someFraming() {
    Arr<ElementId> members;
    for (const ElementId id : m_project.document().getIdsOfCategory(CategoryId::structuralFraming)) {
        if (m_project.document().get<FamilyInstance>(id)) {
            members.push_back(id);
        }
    }
    return anyOf(members);
}

// Beams and columns go into one list before the draw, so the larger group comes up more often:
// with 30 beams and 10 columns, three draws in four give a beam.
ElementId RandomEditor::someMember() {
    Arr<ElementId> members;
    for (const ElementId category : {CategoryId::structuralFraming, CategoryId::structuralColumns}) {
        for (const ElementId id : m_project.document().getIdsOfCategory(category)) {
            if (m_project.document().get<FamilyInstance>(id)) {
                members.push_back(id);
            }
        }
    }
    return anyOf(members);
}

// The ids are not sorted into elements and types here, so a type in one of these categories can be
// drawn too. Levels are not listed, because removing or moving one touches much of the model;
// removeCommand adds one by itself now and then.
ElementId RandomEditor::someElement() {
    Arr<ElementId> elements;
    for (const ElementId category :
         {CategoryId::structuralFraming, CategoryId::structuralColumns, CategoryId::grids, CategoryId::walls,
          CategoryId::floors, CategoryId::structuralFoundations, CategoryId::beamSystems, CategoryId::trusses,
          CategoryId::structuralConnections, CategoryId::genericModels}) {
        const Arr<ElementId> ids = m_project.document().getIdsOfCategory(category);
        elements.insert(elements.end(), ids.begin(), ids.end());
    }
    // The steel proxies are looked up by class instead of by category and join the same list.
    const Arr<ElementId> proxies = m_project.document().getIdsOfClass(SteelProxyElement::kClass);
    elements.insert(elements.end(), proxies.begin(), proxies.end());
    return anyOf(elements);
}

// The commands

void RandomEditor::addLevelCommand() {
    // Gives -4 to 40 in steps of 4, so a new level often falls on the elevation of one that is
    // already there, such as 0, 12 or 24.
    const double elevation = 4.0 * number(-1, 10);
    // The serial number only rises, also when the command is refused or undone later, so a name
    // made from it is not given out a second time.
    const AString name = "Level " + std::to_string(++m_serial);
    log(formatString("addLevel(%s, %g)", name, elevation));
    addLevel(m_project, name, elevation);
}

void RandomEditor::addGridCommand() {
    const bool alongX = chance(0.5);
    const double at = coordinate();
    const XYZ start = alongX ? XYZ{-8, at, 0} : XYZ{at, -8, 0};
    // The line reaches 8 beyond the lattice at both ends. One in five of the lines along x ends 4
    // higher in y than it starts, which gives grids that are not parallel to the others.
    const XYZ end = alongX ? XYZ{kSpan + 8, at + (chance(0.2) ? 4 : 0), 0} : XYZ{at, kSpan + 8, 0};
    const AString name = "G" + std::to_string(++m_serial);
    log(formatString("addGrid(%s, %s, %s)", name, text(start), text(end)));
    addGrid(m_project, name, start, end);
}

void RandomEditor::addArcGridCommand() {
    const XYZ center = pointAt(0);
    const double radius = 8.0 * number(1, 4);
    const AString name = "A" + std::to_string(++m_serial);
    log(formatString("addArcGrid(%s, %s, %g)", name, text(center), radius));
    // The arc is a quarter circle, from angle 0 to π / 2, with a radius of 8, 16, 24 or 32.
    addArcGrid(m_project, name, center, radius, 0, std::numbers::pi / 2);
}

void RandomEditor::moveGridCommand() {
    const ElementId grid = someOfCategory(CategoryId::grids);
    // Half steps of the lattice, so a grid can come to stand between the columns and beams. Both
    // factors may be 0, which makes a move by nothing.
    const XYZ delta{kLattice / 2 * number(-2, 2), kLattice / 2 * number(-2, 2), 0};
    log(formatString("move(grid %s, %s)", text(grid), text(delta)));
    m_project.move(grid, delta);
}

void RandomEditor::setGridEndCommand() {
    const ElementId grid = someOfCategory(CategoryId::grids);
    const int end = number(0, 1);
    const XYZ point = pointAt(0);
    log(formatString("setGridEnd(%s, %d, %s)", text(grid), end, text(point)));
    setGridEnd(m_project, grid, end, point);
}

// Besides placing a column, this checks the automatic tag. What is expected is worked out before
// the placement, from the setting, the active view and the loaded tag family, and the tags that
// name the new column are counted afterwards.
void RandomEditor::placeColumnCommand() {
    const XYZ base = pointAt(0);
    const double top = chance(0.5) ? 12 : 24;
    log(formatString("placeColumn(%s, %g)", text(base), top));
    // Where the program is asked to, a new column is tagged in the active view, unless that is a 3D one, and if a tag
    // for columns is loaded.
    const ADocument& doc = m_project.document();
    const auto* view = doc.get<DBView>(doc.getActiveViewId());
    // All the conditions must hold for a tag to be expected: the setting is on, there is an active
    // view, it is not a 3D one, and a tag family for columns is there.
    const bool tagged = tagsColumnsOnPlacement() && view && view->getViewType() != ViewType::ThreeD &&
                        getFamTagId(doc, CategoryId::structuralColumns).isValid();
    const ElementId column = placeColumn(m_project, m_types.column, base, top);
    const auto tags = doc.getAll<IndependentTag>();
    const auto count = std::ranges::count_if(
        tags, [&](const IndependentTag* tag) { return tag->getFirstTaggedLocalElementId() == column; });
    // Fails both ways, for a missing tag and for one that should not be there. If placeColumn()
    // throws, this is not reached and the step counts as a refusal.
    if (count != (tagged ? 1 : 0)) {
        m_fault = formatString("the column has %d tags where it should have %d", count, tagged ? 1 : 0);
    }
}

void RandomEditor::placeSlantedColumnCommand() {
    const XYZ base = pointAt(0);
    // The top is 12 up and at most one lattice step aside in x and y. In one draw of nine both
    // steps are 0, and the "slanted" column stands upright.
    const XYZ top = base + XYZ{kLattice * number(-1, 1), kLattice * number(-1, 1), 12};
    log(formatString("placeSlantedColumn(%s, %s)", text(base), text(top)));
    placeSlantedColumn(m_project, m_types.column, base, top);
}

void RandomEditor::placeBeamCommand() {
    // Four beams in five lie at the elevation of a level; the rest lie at 0 to 24 in steps of 4,
    // where there may be no level. The two ends are drawn apart and may coincide, the same input
    // that zeroLengthBeamCommand gives on purpose.
    const double z = chance(0.8) ? levelElevation() : 4.0 * number(0, 6);
    const XYZ start = pointAt(z);
    XYZ end = pointAt(z);
    if (chance(0.7)) {
        // Along an axis, as most beams run.
        (chance(0.5) ? end.x : end.y) = (chance(0.5) ? start.x : start.y);
    }
    const ElementId type = chance(0.7) ? m_types.beam : m_types.heavyBeam;
    log(formatString("placeBeam(%s, %s, %s)", text(type), text(start), text(end)));
    placeBeam(m_project, type, start, end);
}

void RandomEditor::placeArcBeamCommand() {
    const double z = levelElevation();
    const XYZ start = pointAt(z);
    const XYZ end = start + XYZ{16, 0, 0};
    // The arc passes through a point above the middle of its chord of 16. A bulge of 4 gives a
    // flat arc of radius 10, 8 gives exactly a half circle of radius 8, and 12 gives more than a
    // half circle.
    const XYZ between = start + XYZ{8, 4.0 * number(1, 3), 0};
    log(formatString("placeArcBeam(%s, %s, %s)", text(start), text(between), text(end)));
    placeArcBeam(m_project, m_types.beam, start, between, end);
}

void RandomEditor::placeBraceCommand() {
    const XYZ start = pointAt(0);
    // Rises 12 and goes one lattice step aside in x, in y, in both or in neither. The last, one
    // draw in four, is a brace that stands upright.
    const XYZ end = start + XYZ{chance(0.5) ? kLattice : 0, chance(0.5) ? kLattice : 0, 12};
    log(formatString("placeBrace(%s, %s)", text(start), text(end)));
    placeBrace(m_project, m_types.beam, start, end);
}

void RandomEditor::placeFootingCommand() {
    const XYZ top = pointAt(0);
    log(formatString("placeFooting(%s)", text(top)));
    placeFooting(m_project, m_types.footing, top);
}

void RandomEditor::moveEndCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    const int end = number(0, 1);
    // The target is at the elevation of some level, not necessarily the member's own, so the move
    // may tilt the member.
    const XYZ point = pointAt(levelElevation());
    log(formatString("moveEnd(%s, %d, %s)", text(member), end, text(point)));
    moveEnd(m_project, member, end, point);
}

void RandomEditor::setEndExtendedCommand() {
    const ElementId member = someMember();
    const int end = number(0, 1);
    const bool extended = chance(0.5);
    log(formatString("setEndExtended(%s, %d, %d)", text(member), end, extended));
    setEndExtended(m_project, member, end, extended);
}

void RandomEditor::setJoinAllowedCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    const int end = number(0, 1);
    const bool allowed = chance(0.5);
    log(formatString("setJoinAllowed(%s, %d, %d)", text(member), end, allowed));
    setJoinAllowed(m_project, member, end, allowed);
}

void RandomEditor::splitCommand() {
    const ElementId member = someMember();
    // Splits in the middle of the bounding box, which for a straight member lies about half way
    // along it. A member that is not there, or has no extent, gives the origin, and splitMember()
    // is still called with it.
    const Outline box = m_project.contains(member) ? m_project.get(member).getBoundingBox() : Outline{};
    const XYZ point = box.isEmpty() ? XYZ{} : box.center();
    log(formatString("splitMember(%s, %s)", text(member), text(point)));
    splitMember(m_project, member, point);
}

void RandomEditor::placeWallCommand() {
    const XYZ start = pointAt(0);
    const XYZ end = chance(0.5) ? XYZ{start.x, start.y + 16, 0} : XYZ{start.x + 16, start.y, 0};
    const bool onFoundation = chance(0.5);
    log(formatString("placeWall(%s, %s, 12)%s", text(start), text(end), onFoundation ? " on a foundation" : ""));
    // Wall and foundation are made in one edit, since the foundation is given the id of the wall
    // that was placed a moment before.
    m_project.edit("Wall", [&] {
        const ElementId wall = placeWall(m_project, m_types.wall, start, end, 12);
        if (onFoundation) {
            placeWallFoundation(m_project, m_types.wallFoundation, wall);
        }
    });
}

void RandomEditor::placeFloorCommand() {
    const XYZ corner = pointAt(levelElevation());
    const XYZ opposite = corner + XYZ{kLattice * number(1, 3), kLattice * number(1, 3), 0};
    log(formatString("placeFloor(%s, %s)", text(corner), text(opposite)));
    placeFloor(m_project, m_types.floor, corner, opposite);
}

void RandomEditor::placeBeamSystemCommand() {
    const ElementId level = someLevel();
    // The elevation is read from the level drawn above instead of from levelElevation(), which
    // would draw another level, so the profile lies in the plane of the level it is given with.
    const double z = m_project.contains(level) ? m_project.get<Level>(level).getElevation() : 0;
    const Rectangle rectangle = rectangleAt(z);
    const XYZ direction = chance(0.5) ? kXAxis : kYAxis;
    log(formatString("createBeamSystem(%s, %s, %s, %s)", text(level), text(rectangle.corner), text(rectangle.size),
                     text(direction)));
    // The profile points into rectangle.sides, so rectangle has to stay alive until this call
    // returns.
    createBeamSystem(m_project, level, rectangle.profile, direction);
}

void RandomEditor::placeTrussCommand() {
    const ElementId level = someLevel();
    const double z = m_project.contains(level) ? m_project.get<Level>(level).getElevation() : 0;
    const XYZ start = pointAt(z);
    const XYZ end = start + (chance(0.5) ? XYZ{16, 0, 0} : XYZ{0, 16, 0});
    log(formatString("placeTruss(%s, %s, %s)", text(level), text(start), text(end)));
    placeTruss(m_project, m_types.truss, level, start, end);
}

void RandomEditor::placeConnectionCommand() {
    const ElementId first = someMember();
    const ElementId second = someMember();
    log(formatString("placeConnection(%s, %s)", text(first), text(second)));
    // The connection itself refuses members that are not there, and then as an internal error.
    if (!m_project.contains(first) || !m_project.contains(second)) {
        // Returning without an exception makes step() report the command as committed, with
        // nothing changed.
        return;
    }
    // Nothing keeps the two members apart, so both ways of connecting may also be given the same
    // member twice.
    if (chance(0.5)) {
        placeConnection(m_project, Arr<ElementId>{first, second});
    } else {
        placeGenericConnection(m_project, {first, second});
    }
}

void RandomEditor::addScheduleCommand() {
    log("addColumnSchedule");
    addColumnSchedule(m_project);
}

void RandomEditor::addPlanCommand() {
    const ElementId level = someLevel();
    log(formatString("addPlan(%s)", text(level)));
    const ElementId plan = addPlan(m_project, level);
    // Drawing the plan changes nothing that is checked here; it is done now and then so that the
    // drawing code meets the odd models that the other commands build.
    if (chance(0.3)) {
        drawSvg(m_project, plan);
    }
}

void RandomEditor::tagCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    const ElementId level = someLevel();
    log(formatString("addTag(plan of %s, %s)", text(level), text(member)));
    // The plan, the tag type and the tag go into one edit, because the tag needs the plan and is
    // placed right after its type has been added.
    m_project.edit("Tag", [&] {
        const ElementId plan = addPlan(m_project, level);
        addTagType(m_project, CategoryId::structuralFraming, "Beam Tag " + std::to_string(++m_serial));
        addTag(m_project, plan, member);
    });
}

void RandomEditor::analyticalCommand() {
    const ElementId member = someMember();
    switch (number(0, 3)) {
        case 0: {
            const bool enabled = chance(0.5);
            log(formatString("setAnalyticalModelEnabled(%s, %d)", text(member), enabled));
            setAnalyticalModelEnabled(m_project, member, enabled);
            break;
        }
        case 1: {
            const int end = number(0, 1);
            log(formatString("setRelease(%s, %d, pinned)", text(member), end));
            setRelease(m_project, member, end, ReleaseType::Pinned);
            break;
        }
        case 2: {
            const bool on = chance(0.5);
            log(formatString("setAutofix(%s, %d)", text(member), on));
            setAutofix(m_project, member, on);
            break;
        }
        default: {
            // The offset is vertical and runs from -1 to 1 in steps of 0.5; 0 takes an earlier
            // offset back.
            const XYZ offset{0, 0, 0.5 * number(-2, 2)};
            log(formatString("setAnalyticalOffset(%s, %s)", text(member), text(offset)));
            setAnalyticalOffset(m_project, member, offset);
        }
    }
}

void RandomEditor::checkSupportsCommand() {
    const bool consistency = chance(0.3);
    log(consistency ? "checkAnalyticalConsistency" : "checkMemberSupports");
    consistency ? checkAnalyticalConsistency(m_project) : checkMemberSupports(m_project);
}

void RandomEditor::moveCommand() {
    // Being a set, ids holds one element when both draws give the same one, so a second draw does
    // not always mean two elements. An invalid id can be in it too, when the model has nothing to
    // choose from.
    IdSet ids{someElement()};
    if (chance(0.3)) {
        ids.insert(someElement());
    }
    // One move in five also lifts the elements by 2, which takes them off their level.
    const XYZ delta{kLattice / 2 * number(-2, 2), kLattice / 2 * number(-2, 2), chance(0.2) ? 2.0 : 0.0};
    log(formatString("move(%s, %s)", text(ids), text(delta)));
    m_project.move(ids, delta);
}

void RandomEditor::rotateCommand() {
    const IdSet ids{someElement()};
    const XYZ center = pointAt(0);
    log(formatString("rotate(%s, %s, 90°)", text(ids), text(center)));
    m_project.rotate(ids, center, std::numbers::pi / 2);
}

RandomEditor::MirrorPlane RandomEditor::mirrorPlane() {
    // Mostly upright planes, as a user mirrors in plan; now and then a level or a slanted one, which turns what it
    // mirrors upside down or onto its side.
    static const XYZ kSlanted = XYZ{1, 0, 1}.unit();
    // Of the eight values one gives a level plane, one the slanted plane, two a plane across y,
    // and the default takes 4 to 7, half of the draws, for a plane across x.
    switch (number(0, 7)) {
        case 0: return {pointAt(4.0 * number(0, 4)), kZAxis, "z"};
        // For the slanted normal, a mirror image sends the direction (1, 0, 0) to (0, 0, -1): the
        // part along the normal is taken off twice, (1, 0, 0) - (1, 0, 1). A beam along x
        // therefore comes out standing upright.
        case 1: return {pointAt(4.0 * number(0, 4)), kSlanted, "xz"};
        case 2:
        case 3: return {pointAt(0), kYAxis, "y"};
        default: return {pointAt(0), kXAxis, "x"};
    }
}

void RandomEditor::mirrorCommand() {
    const IdSet ids{someElement()};
    const MirrorPlane plane = mirrorPlane();
    log(formatString("mirror(%s, %s, %s)", text(ids), text(plane.point), plane.name));
    m_project.mirror(ids, plane.point, plane.normal);
}

void RandomEditor::copyCommand() {
    IdSet ids{someElement()};
    if (chance(0.3)) {
        ids.insert(someElement());
    }
    // In one draw of nine both steps are 0, and the copy lands exactly on its original.
    const XYZ delta{kLattice * number(-1, 1), kLattice * number(-1, 1), 0};
    log(formatString("copy(%s, %s)", text(ids), text(delta)));
    m_project.copy(ids, delta);
}

// Builds a small project, pastes from it and lets it go on return. It covers types that meet a
// type of the same name here, and a truss whose chord depends on a floor that may or may not be
// pasted with it.
void RandomEditor::pasteCommand() {
    // From a project of its own, as from another open model: a beam, or a truss with a chord attached to a floor there.
    Project source = m_app.newProject();
    const ElementId ground = addLevel(source, "Ground", 0);
    // The same name and dimensions as m_types.beam, so the paste brings a type that this project
    // already has, unless it was renamed or removed.
    const ElementId type = addIShapedType(source, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
    const XYZ start = pointAt(12);
    if (chance(0.7)) {
        const ElementId beam = placeBeam(source, type, start, start + XYZ{kLattice, 0, 0});
        log(formatString("paste(beam from %s)", text(start)));
        m_project.paste(source, {beam});
        return;
    }
    // The top chord under a floor, or the bottom chord on one: mostly at a place of its own, now and then where this
    // project has a floor. Pasted with its floor, the truss follows the copy; alone, a floor of this project that holds
    // the chord at the same place, and where none does the paste is refused with the offer to detach the chord.
    const auto chord = static_cast<TrussChordLocation>(number(0, 1));
    // The floor may be missing, or the id may be that of a type. Both give a null pointer, and the
    // place chosen from start is then used.
    const auto* here = chance(0.5) ? m_project.document().get<Floor>(someOfCategory(CategoryId::floors)) : nullptr;
    // A floor above the top chord goes to 24 and one under the bottom chord to 12. As the truss
    // starts 12 below the floor in the first case and at the floor in the second, it is at 12 in
    // both.
    XYZ corner{start.x, start.y, chord == TrussChordLocation::Top ? 24.0 : 12.0};
    XYZ opposite = corner + XYZ{2 * kLattice, kLattice, 0};
    if (const Outline box = here ? here->getBoundingBox() : Outline{}; !box.isEmpty()) {
        // Takes the extent of the existing floor and the top of its box, so that the floor built
        // in the source lies where this project has one.
        corner = {box.min.x, box.min.y, box.max.z};
        opposite = {box.max.x, box.max.y, box.max.z};
    }
    // With a floor of this project topped at 12, the bottom chord gives an elevation of 12, and
    // the top chord gives 12 - 12 = 0, which is where the ground level is used below.
    const double elevation = chord == TrussChordLocation::Top ? corner.z - 12 : corner.z;
    // The truss runs along the middle of the floor, and its ends stay 1 inside the edges: over a
    // floor from x = 0 to 16 it spans 1 to 15.
    const double y = (corner.y + opposite.y) / 2;
    const XYZ trussStart{corner.x + 1, y, elevation};
    const bool withFloor = chance(0.5);
    log(formatString("paste(truss from %s, its %s chord on a floor from %s to %s%s)", text(trussStart),
                     chord == TrussChordLocation::Top ? "top" : "bottom", text(corner), text(opposite),
                     withFloor ? ", with it" : ""));
    // At 0 the source's Ground level is used instead of a second level at the same height. At 12
    // the new level is named "Floor", as prepare() named the level there, so the paste can meet a
    // level of the same name and elevation.
    const ElementId level =
        elevation == 0 ? ground : addLevel(source, elevation == 12 ? AString("Floor") : "Truss", elevation);
    const ElementId trussType = addType(
        source, kingPostTrussFamily(), "Truss",
        {{"Top Chord Framing Type", type}, {"Bottom Chord Framing Type", type}, {"Vertical Web Framing Type", type}});
    const ElementId truss = placeTruss(source, trussType, level, trussStart, {opposite.x - 1, y, elevation});
    const ElementId floor = placeFloor(source, addFloorType(source, "Slab", 0.5), corner, opposite);
    // The chord is attached in the source before pasting, so what is pasted carries a reference to
    // a floor, also when the floor itself is left behind.
    attachTrussChord(source, truss, floor, chord);
    m_project.paste(source, withFloor ? IdSet{truss, floor} : IdSet{truss});
}

void RandomEditor::removeCommand() {
    IdSet ids{someElement()};
    if (chance(0.2)) {
        ids.insert(someElement());
    }
    if (chance(0.1)) {
        // A level is added to the set in one removal of ten, as much of the model may depend on
        // it.
        ids.insert(someLevel());
    }
    log(formatString("remove(%s)", text(ids)));
    m_project.remove(ids);
}

void RandomEditor::changeTypeCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    // The type may be the one that the member already has, so a change to the same type is covered
    // as well.
    const ElementId type = chance(0.5) ? m_types.beam : m_types.heavyBeam;
    log(formatString("changeType(%s, %s)", text(member), text(type)));
    m_project.changeType(member, type);
}

void RandomEditor::setParameterCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    switch (number(0, 2)) {
        case 0: {
            const double offset = 0.5 * number(-4, 4);
            log(formatString("set(%s, startLevelOffset, %g)", text(member), offset));
            m_project.set(member, ParamId::startLevelOffset, offset);
            break;
        }
        case 1: {
            // The angles are 0, 45, 90 and 135 degrees, in radians.
            const double angle = std::numbers::pi / 4 * number(0, 3);
            log(formatString("set(%s, crossSectionRotation, %g)", text(member), angle));
            m_project.set(member, ParamId::crossSectionRotation, angle);
            break;
        }
        default: {
            const int justification = number(0, 3);
            log(formatString("set(%s, zJustification, %d)", text(member), justification));
            m_project.set(member, ParamId::zJustification, justification);
        }
    }
}

void RandomEditor::undoCommand() {
    // canUndo() is asked again before each undo, because the history may hold fewer steps than
    // were drawn. Each undo gets a log line of its own, so the log shows how many were really
    // made.
    for (int times = number(1, 3); times > 0 && m_project.canUndo(); --times) {
        log("undo");
        m_project.undo();
    }
}

void RandomEditor::redoCommand() {
    for (int times = number(1, 3); times > 0 && m_project.canRedo(); --times) {
        log("redo");
        m_project.redo();
    }
}

void RandomEditor::saveCommand() {
    // The process id in the name keeps runs that go on at the same time from writing to each
    // other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("random-editing-" + std::to_string(getpid()) + ".brelm");
    log("save");
    m_project.save(file);
    const Project opened = m_app.open(file);
    std::filesystem::remove(file);
    // A saved file has to open as the same document. The comparison is made with the document
    // opened from the file, and a difference is a fault of the step although no command was
    // refused.
    if (const testing::AssertionResult same = DocumentSnapshot(m_project.document()).matches(opened.document());
        !same) {
        m_fault = AString("the saved file opens otherwise:") + same.message();
    }
}

// Goes on with the project as read back from its own bytes, so the later commands work on a
// document that has been through saving and opening. It replaces the document in the middle of a
// step, which is why step() fetches the document anew after the command.
void RandomEditor::openCommand() {
    log("save and open");
    replaceProject(Project(openDocumentFromBytes(saveDocumentToBytes(m_project.document()))));
}

void RandomEditor::cutWithPlaneCommand() {
    const ElementId member = someMember();
    // The datum may be a level or a grid, and for a grid sometimes a type of the category, which
    // has no plane to cut with.
    const ElementId datum = chance(0.5) ? someLevel() : someOfCategory(CategoryId::grids);
    log(formatString("cutWithPlane(%s, %s)", text(member), text(datum)));
    cutWithPlane(m_project, member, datum);
}

void RandomEditor::setPinnedCommand() {
    const ElementId element = someElement();
    const bool pinned = chance(0.5);
    log(formatString("setPinned(%s, %d)", text(element), pinned));
    m_project.setPinned(element, pinned);
}

void RandomEditor::attachColumnCommand() {
    const ElementId column = someOfCategory(CategoryId::structuralColumns);
    // The target may be framing or a floor and is drawn without regard to where the column stands,
    // so many of these attachments join things that do not meet.
    const ElementId target =
        chance(0.5) ? someOfCategory(CategoryId::structuralFraming) : someOfCategory(CategoryId::floors);
    const int end = number(0, 1);
    log(formatString("attachColumn(%s, %d, %s)", text(column), end, text(target)));
    attachColumn(m_project, column, end, target);
}

void RandomEditor::trimOrExtendCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    const ElementId boundary =
        chance(0.5) ? someOfCategory(CategoryId::structuralFraming) : someOfCategory(CategoryId::walls);
    const int end = number(0, 1);
    log(formatString("trimOrExtend(%s, %d, %s)", text(member), end, text(boundary)));
    trimOrExtend(m_project, member, end, boundary);
}

void RandomEditor::trussEditCommand() {
    const ElementId truss = someOfCategory(CategoryId::trusses);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(truss)) {
        // Only the invalid id, which someOfCategory() gives when it has nothing suitable, ends the
        // command here. A type of the category is in the document and passes the check, so the
        // edits below still meet input that they must refuse.
        return;
    }
    switch (number(0, 2)) {
        case 0: {
            const MirrorPlane plane = mirrorPlane();
            log(formatString("mirrorTruss(%s, %s, %s)", text(truss), text(plane.point), plane.name));
            mirrorTruss(m_project, truss, plane.point, plane.normal);
            break;
        }
        case 1: {
            // A truss may have no members, or the id may be that of a type; the member can then be
            // invalid and setTrussMemberPinned() is called with it all the same.
            const ElementId member = m_project.contains(truss) ? anyOf(getTrussMembers(m_project, truss)) : truss;
            const bool pinned = chance(0.5);
            log(formatString("setTrussMemberPinned(%s, %d)", text(member), pinned));
            setTrussMemberPinned(m_project, member, pinned);
            break;
        }
        default: log(formatString("explodeTruss(%s)", text(truss))); explodeTruss(m_project, truss);
    }
}

void RandomEditor::wallEditCommand() {
    const ElementId wall = someOfCategory(CategoryId::walls);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(wall)) {
        return;
    }
    switch (number(0, 2)) {
        case 0:
            log(formatString("flipWall(%s)", text(wall)));
            flipWall(m_project, wall);
            break;
        case 1: {
            const int end = number(0, 1);
            const XYZ point = pointAt(0);
            log(formatString("moveWallEnd(%s, %d, %s)", text(wall), end, text(point)));
            moveWallEnd(m_project, wall, end, point);
            break;
        }
        default: {
            // The floor is not checked as the wall was, so attachWall() may be given an invalid id
            // or a floor type.
            const ElementId floor = someOfCategory(CategoryId::floors);
            log(formatString("attachWall(%s, top, %s)", text(wall), text(floor)));
            attachWall(m_project, wall, WallEdge::Top, floor);
        }
    }
}

void RandomEditor::beamSystemEditCommand() {
    const ElementId system = someOfCategory(CategoryId::beamSystems);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(system)) {
        return;
    }
    switch (number(0, 3)) {
        case 0:
            log(formatString("resetBeamSystem(%s)", text(system)));
            resetBeamSystem(m_project, system);
            break;
        case 1:
            log(formatString("dropBeamSystem(%s)", text(system)));
            dropBeamSystem(m_project, system);
            break;
        case 2: {
            const double spacing = 2.0 * number(1, 4);
            log(formatString("set(%s, beamSystemFixedSpacing, %g)", text(system), spacing));
            // The rule and the spacing are set in one edit, with the rule first, because the
            // system may be under another layout rule, for which a fixed spacing is not what lays
            // out the beams. The spacing is 2, 4, 6 or 8.
            m_project.edit("Space", [&] {
                m_project.set(system, ParamId::beamSystemLayoutRule, int(JoistSystem::FixedDistance));
                m_project.set(system, ParamId::beamSystemFixedSpacing, spacing);
            });
            break;
        }
        default: {
            const ElementId level = someLevel();
            log(formatString("tagBeamSystem(plan of %s, %s)", text(level), text(system)));
            m_project.edit("Tag beam system", [&] {
                const ElementId plan = addPlan(m_project, level);
                const ElementId type = addBeamSystemTagType(m_project, "Beam System Tag " + std::to_string(++m_serial));
                tagBeamSystem(m_project, plan, system, type);
            });
        }
    }
}

void RandomEditor::spanSymbolCommand() {
    const ElementId floor = someOfCategory(CategoryId::floors);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(floor)) {
        return;
    }
    const ElementId level = someLevel();
    log(formatString("placeSpanSymbol(plan of %s, %s)", text(level), text(floor)));
    m_project.edit("Span symbol", [&] {
        const ElementId plan = addPlan(m_project, level);
        const ElementId type = addSpanSymbolType(m_project, "Span " + std::to_string(++m_serial));
        // This is drawn after the log line, which reads the same for both ways; in the second, the
        // floor named in the log is only one of those that get a symbol.
        if (chance(0.5)) {
            placeSpanSymbol(m_project, plan, floor, type);
        } else {
            placeSpanSymbolsOnAllFloors(m_project, plan, type);
        }
    });
}

void RandomEditor::sheetCommand() {
    const ElementId level = someLevel();
    log(formatString("placeOnSheet(plan of %s)", text(level)));
    m_project.edit("Sheet", [&] {
        const ElementId sheet = addSheet(m_project, "S" + std::to_string(++m_serial));
        placeOnSheet(m_project, sheet, addPlan(m_project, level));
    });
}

void RandomEditor::scheduleSettingsCommand() {
    const Arr<ElementId> schedules = m_project.document().getIdsOfClass(DBViewGraphSchedColumn::kClass);
    const ElementId schedule = anyOf(schedules);
    // There are schedules only after addScheduleCommand has run and while its result has not been
    // undone or removed, so this often has nothing to do.
    if (!schedule.isValid()) {
        return;
    }
    switch (number(0, 3)) {
        case 0:
            log(formatString("duplicateColumnSchedule(%s)", text(schedule)));
            duplicateColumnSchedule(m_project, schedule);
            break;
        case 1: {
            const ElementId level = someLevel();
            log(formatString("setScheduleHiddenLevels(%s, {%s})", text(schedule), text(level)));
            setScheduleHiddenLevels(m_project, schedule, {level});
            break;
        }
        case 2: {
            // The offsets of the columns' locations are written in it.
            const bool millimetres = chance(0.5);
            log(formatString("setFormat(%s, scheduleFormatOptions, %s)", text(schedule),
                             millimetres ? "millimetres" : "the project's"));
            // Default options stand for the project's own format, so the second choice takes back
            // an earlier change to millimetres.
            m_project.setFormat(schedule, ParamId::scheduleFormatOptions,
                                millimetres ? FormatOptions(UnitTypeId::Millimeters, 1) : FormatOptions());
            break;
        }
        default:
            log(formatString("setScheduleExcludedMaterials(%s, concrete)", text(schedule)));
            setScheduleExcludedMaterials(m_project, schedule, {StructuralMaterialType::Concrete});
    }
}

void RandomEditor::roofCommand() {
    // 24 is the elevation that prepare() gives the level "Roof".
    const XYZ corner = pointAt(24);
    const XYZ opposite = corner + XYZ{kLattice * number(1, 2), kLattice * number(1, 2), 0};
    const auto shape = static_cast<RoofShape>(number(0, 2));
    log(formatString("placeRoof(%d, %s, %s)", int(shape), text(corner), text(opposite)));
    placeRoof(m_project, m_types.roof, shape, corner, opposite, 4);
}

void RandomEditor::slopeFloorCommand() {
    const ElementId floor = someOfCategory(CategoryId::floors);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(floor)) {
        return;
    }
    const XYZ pivot = pointAt(12);
    // Each part is -0.05, 0 or 0.05. In one draw of nine both are 0, so a floor sloped earlier can
    // be made level again.
    const XYZ gradient{0.05 * number(-1, 1), 0.05 * number(-1, 1), 0};
    log(formatString("slopeFloor(%s, %s, %s)", text(floor), text(pivot), text(gradient)));
    slopeFloor(m_project, floor, pivot, gradient);
}

void RandomEditor::renameCommand() {
    const ElementId datum = chance(0.5) ? someLevel() : someOfCategory(CategoryId::grids);
    // One name in five is "Ground", which prepare() gave to a level, so a rename also tries a name
    // that may be taken.
    const AString name = chance(0.2) ? AString("Ground") : "N" + std::to_string(++m_serial);
    log(formatString("rename(%s, %s)", text(datum), name));
    rename(m_project, datum, name);
}

void RandomEditor::phaseCommand() {
    const ElementId element = someElement();
    const Arr<ElementId> all = phases(m_project);
    const ElementId created = anyOf(all);
    // Drawn apart from the phase of creation, so an element may be marked as demolished in the
    // phase that created it, or in one before. In seven draws of ten it is not demolished at all.
    const ElementId demolished = chance(0.3) ? anyOf(all) : ElementId{};
    log(formatString("setPhases(%s, %s, %s)", text(element), text(created), text(demolished)));
    setPhases(m_project, element, created, demolished);
}

void RandomEditor::designOptionCommand() {
    const ElementId element = someElement();
    const bool primary = chance(0.5);
    log(formatString("moveToDesignOption(%s, a new%s option)", text(element), primary ? " primary" : ""));
    // The option is new each time and is made in the same edit that moves the element into it, so
    // the element goes into an option that was empty before.
    m_project.edit("Design option", [&] {
        const ElementId option = addDesignOption(m_project, "O" + std::to_string(++m_serial), primary);
        moveToDesignOption(m_project, {element}, option);
    });
}

void RandomEditor::groupCommand() {
    // Two draws that give the same element leave a set of one, so grouping a single element is
    // covered too.
    IdSet ids{someElement(), someElement()};
    const bool undone = chance(0.3);
    log(formatString("group(%s)%s", text(ids), undone ? " and ungroup" : ""));
    const ElementId made = group(m_project, ids);
    // No edit encloses group() and ungroup(), so the second may fail when the first has already
    // committed. For such cases step() compares the number of undo texts.
    if (undone) {
        ungroup(m_project, made);
    }
}

void RandomEditor::annotateCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    const ElementId grid = someOfCategory(CategoryId::grids);
    const ElementId level = someLevel();
    log(formatString("annotate(plan of %s, %s, %s)", text(level), text(member), text(grid)));
    m_project.edit("Annotate", [&] {
        const ElementId plan = addPlan(m_project, level);
        addTextNote(m_project, plan, "Note " + std::to_string(++m_serial), pointAt(0));
        if (chance(0.5)) {
            // The dimension runs between whatever member and grid were drawn. They may be invalid
            // or not parallel, so a refusal is a usual outcome.
            addDimension(m_project, plan, {GeomRef(member), GeomRef(grid)}, pointAt(0));
        } else {
            addSpotElevation(m_project, plan, GeomRef(member), pointAt(12));
        }
    });
}

void RandomEditor::endConnectionCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(member)) {
        return;
    }
    log(formatString("set(%s, startConnectionType, a new moment frame)", text(member)));
    // The new type is made in the same edit that gives it to the member, so the id is at hand when
    // the parameter is set.
    m_project.edit("End connection", [&] {
        const ElementId type = addEndConnectionType(m_project, StructuralConnectionApplyTo::BeamsAndBraces,
                                                    "Moment " + std::to_string(++m_serial));
        m_project.set(member, ParamId::startConnectionType, type);
    });
}

void RandomEditor::sectionCommand() {
    const ElementId member = someMember();
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(member)) {
        return;
    }
    log(formatString("fillSectionParameters(%s)", text(member)));
    fillSectionParameters(m_project, member);
}

void RandomEditor::freeNodeCommand() {
    const XYZ point = pointAt(levelElevation());
    log(formatString("addFreeNode(%s)", text(point)));
    addFreeNode(m_project, point);
}

void RandomEditor::copyFromLinkCommand() {
    const Arr<ElementId> links = m_project.document().getIdsOfClass(BlmLinkInstance::kClass);
    // Without a link there is nothing to copy from, so the architect's project is linked first.
    // One call in five links it again, so the project can hold several instances, at the same
    // place or one lattice step aside.
    if (links.empty() || chance(0.2)) {
        log("linkModel(architect)");
        linkModel(m_project, *m_architect, Trf::translation({kLattice * number(0, 1), 0, 0}));
        return;
    }
    const ElementId link = anyOf(links);
    log(formatString("copyAllFromLink(%s)", text(link)));
    startCopyMonitor(m_project, link);
    // Copy and monitor is an edit mode, and step() reports a mode that stays on as a fault. A
    // failure while copying or finishing must therefore end the mode before it goes on.
    try {
        copyAllFromLink(m_project);
        finishCopyMonitor(m_project);
    } catch (...) {
        // The mode is asked for rather than assumed, because the error may have come from
        // finishing, when the mode may already be off. The exception is then thrown again
        // unchanged, so step() can sort it by its type.
        leaveMode([&] { return isInCopyMonitor(m_project); }, [&] { cancelCopyMonitor(m_project); });
        throw;
    }
}

void RandomEditor::columnEndCommand() {
    const ElementId column = someOfCategory(CategoryId::structuralColumns);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(column)) {
        return;
    }
    const int end = number(0, 1);
    const bool uncut = chance(0.5);
    log(formatString("setColumnEndUncut(%s, %d, %d)", text(column), end, uncut));
    setColumnEndUncut(m_project, column, end, uncut);
}

void RandomEditor::trussAttachCommand() {
    const ElementId truss = someOfCategory(CategoryId::trusses);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(truss)) {
        return;
    }
    const auto chord = static_cast<TrussChordLocation>(number(0, 1));
    switch (number(0, 6)) {
        case 0: {
            // Both kinds of host are allowed here; attachChordToAWallCommand gives a wall, which
            // has to be refused.
            const ElementId host = chance(0.5) ? someOfCategory(CategoryId::roofs) : someOfCategory(CategoryId::floors);
            log(formatString("attachTrussChord(%s, %s, %d)", text(truss), text(host), int(chord)));
            attachTrussChord(m_project, truss, host, chord);
            break;
        }
        case 1:
            log(formatString("detachTrussChord(%s, %d)", text(truss), int(chord)));
            detachTrussChord(m_project, truss, chord);
            break;
        case 2: {
            const XYZ start = pointAt(levelElevation());
            const XYZ end = start + (chance(0.5) ? XYZ{16, 0, 0} : XYZ{0, 16, 0});
            log(formatString("setTrussBaseLine(%s, %s, %s)", text(truss), text(start), text(end)));
            setTrussBaseLine(m_project, truss, start, end);
            break;
        }
        case 3:
            log(formatString("detachTrussFromWorkPlane(%s)", text(truss)));
            detachTrussFromWorkPlane(m_project, truss);
            break;
        case 4: {
            const OwnerArr<GCurve> curves = getTrussCurves(m_project, truss);
            // The brace goes from the start of the truss's first curve to a point 2 above its end:
            // for a curve from (0, 0, 12) to (16, 0, 12) it ends at (16, 0, 14). Without curves
            // both points are the origin, and the brace has no length.
            const XYZ start = curves.empty() ? XYZ{} : curves.front()->getEnd(0);
            const XYZ end = curves.empty() ? XYZ{} : curves.front()->getEnd(1) + XYZ{0, 0, 2};
            log(formatString("addTrussBrace(%s, %s, %s)", text(truss), text(start), text(end)));
            addTrussBrace(m_project, truss, m_types.beam, start, end);
            break;
        }
        case 5: {
            const double rise = 0.5 * number(-2, 2);
            log(formatString("editTrussProfile(%s, raise the first curve by %g)", text(truss), rise));
            // Raises the first curve of the profile sketch by -1 to 1 in steps of 0.5 and leaves
            // the others in place. Its ends may then part from their neighbours, so a profile that
            // no longer closes is tried as well.
            editTrussProfile(m_project, truss, [&](SketchEditor& sketch) {
                const Arr<ElementId> curves = sketch.getSketch().getElems();
                // An empty sketch is left as it is, since front() of an empty list is undefined.
                if (!curves.empty()) {
                    const auto& first = m_project.get<CurveElem>(curves.front());
                    sketch.setCurve(curves.front(),
                                    *first.getGeomCurve().createTransformed(Trf::translation({0, 0, rise})));
                }
            });
            break;
        }
        default: {
            if (chance(0.3)) {
                log(formatString("removeTrussProfile(%s)", text(truss)));
                removeTrussProfile(m_project, truss);
                break;
            }
            // A profile with a flat top, raised above the base line.
            const OwnerArr<GCurve> curves = getTrussCurves(m_project, truss);
            const GCurve* bottom = curves.empty() ? nullptr : curves.front().get();
            const double rise = 1.0 * number(2, 6);
            const XYZ start = bottom ? bottom->getEnd(0) : XYZ{};
            const XYZ end = bottom ? bottom->getEnd(1) : XYZ{};
            // The top line is the base line moved up by 2 to 6. Both lines are local and are
            // passed by address, so they need to last only until setTrussProfile() returns. For a
            // truss without curves both ends are the origin and the lines have no length.
            const GLine top(start + XYZ{0, 0, rise}, end + XYZ{0, 0, rise});
            const GLine base(start, end);
            log(formatString("setTrussProfile(%s, top at %g)", text(truss), rise));
            setTrussProfile(m_project, truss, {&top}, {&base});
        }
    }
}

void RandomEditor::beamEndCommand() {
    const ElementId beam = someOfCategory(CategoryId::structuralFraming);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(beam)) {
        return;
    }
    const int end = number(0, 1);
    switch (number(0, 5)) {
        case 0: {
            // The source may be the beam itself, an invalid id or a type; only the beam has been
            // checked.
            const ElementId source = someOfCategory(CategoryId::structuralFraming);
            log(formatString("matchBeamEnds(%s, %s)", text(source), text(beam)));
            matchBeamEnds(m_project, source, beam);
            break;
        }
        case 1: {
            const StructType kind = chance(0.5) ? StructType::Brace : StructType::Beam;
            log(formatString("setFramingKind(%s, %d)", text(beam), int(kind)));
            setFramingKind(m_project, beam, kind);
            break;
        }
        case 2: {
            const ElementId other = someMember();
            const XYZ direction = chance(0.5) ? kXAxis : -kXAxis;
            log(formatString("setEndReference(%s, %d, face of %s toward %s)", text(beam), end, text(other),
                             text(direction)));
            // The face is picked from the geometry of the other member, so there has to be one.
            // Otherwise the command ends with the log line alone.
            if (m_project.contains(other)) {
                setEndReference(m_project, beam, end, pickFace(m_project, other, direction));
            }
            break;
        }
        case 3:
            log(formatString("removeEndReference(%s, %d)", text(beam), end));
            removeEndReference(m_project, beam, end);
            break;
        case 4: {
            const bool locked = chance(0.5);
            log(formatString("lockBeamToSystem(%s, %d)", text(beam), locked));
            lockBeamToSystem(m_project, beam, locked);
            break;
        }
        default: {
            // This case works on a column and uses only the end drawn above, not the beam.
            const ElementId column = someOfCategory(CategoryId::structuralColumns);
            log(formatString("detachColumn(%s, %d)", text(column), end));
            detachColumn(m_project, column, end);
        }
    }
}

void RandomEditor::datumEditCommand() {
    switch (number(0, 3)) {
        case 0: {
            // Two draws that give the same grid leave one in the set, a chain of a single grid.
            const IdSet grids{someOfCategory(CategoryId::grids), someOfCategory(CategoryId::grids)};
            log(formatString("chainGrids(%s)", text(grids)));
            chainGrids(m_project, grids);
            break;
        }
        case 1: {
            const ElementId grid = someOfCategory(CategoryId::grids);
            // The lower end is 0, -4 or -8 and the upper one 4 to 32, so the interval always has a
            // height. gridOfNoHeightCommand covers the rest.
            const Interval heights{-4.0 * number(0, 2), 4.0 * number(1, 8)};
            log(formatString("setGridHeights(%s, %g, %g)", text(grid), heights.low, heights.high));
            setGridHeights(m_project, grid, heights);
            break;
        }
        case 2: {
            const XYZ start = pointAt(0);
            const XYZ end = start + (chance(0.5) ? XYZ{kLattice, 0, 0} : XYZ{0, kLattice, 0});
            log(formatString("addReferencePlane(%s, %s)", text(start), text(end)));
            addReferencePlane(m_project, start, end);
            break;
        }
        default: {
            const Arr<ElementId> options = m_project.document().getIdsOfClass(DesignOption::kClass);
            // An invalid id makes no option the active one. When the project has no options,
            // anyOf() gives the same, so both ways end in that case.
            const ElementId option = chance(0.3) ? ElementId{} : anyOf(options);
            log(formatString("setActiveDesignOption(%s)", text(option)));
            setActiveDesignOption(m_project, option);
        }
    }
}

void RandomEditor::analyticalEditCommand() {
    const ElementId member = someMember();
    // 2 and 5 have no case of their own and fall to the default, so a load is placed in two draws
    // of six.
    switch (number(0, 5)) {
        case 0: {
            const AnalyzeAs as = chance(0.5) ? AnalyzeAs::Lateral : AnalyzeAs::NotForAnalysis;
            log(formatString("setAnalyzeAs(%s, %d)", text(member), int(as)));
            setAnalyzeAs(m_project, member, as);
            break;
        }
        case 1: {
            const auto selector = static_cast<AnalyticalElementSelector>(number(0, 2));
            const auto direction = static_cast<AnalyticalDirection>(number(0, 3));
            const auto method =
                chance(0.5) ? AnalyticalAlignmentMethod::Autodetect : AnalyticalAlignmentMethod::Projection;
            log(formatString("setAlignment(%s, %d, %d, %d)", text(member), int(selector), int(direction), int(method)));
            setAlignment(m_project, member, selector, direction, method);
            break;
        }
        case 3: {
            const XYZ point = pointAt(levelElevation());
            log(formatString("placeAnalyticalNode(%s)", text(point)));
            placeAnalyticalNode(m_project, point);
            break;
        }
        case 4: {
            const ElementId other = someMember();
            const int end = number(0, 1);
            log(formatString("adjustAnalyticalEnd(%s, %d, analytical model of %s)", text(member), end, text(other)));
            // Both must be there, because the analytical model of the other one is fetched before
            // adjustAnalyticalEnd() can refuse anything.
            if (m_project.contains(member) && m_project.contains(other)) {
                adjustAnalyticalEnd(m_project, member, end, Pick(analyticalModel(m_project, other).getId()));
            }
            break;
        }
        default: log("placeLoad"); placeLoad(m_project);
    }
}

void RandomEditor::floorEditCommand() {
    const ElementId floor = someOfCategory(CategoryId::floors);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(floor)) {
        return;
    }
    if (chance(0.5)) {
        // The new outline is drawn at the top of the floor's bounding box, so reshaping moves the
        // floor in plan and keeps its height. For a sloped floor that is the height of its highest
        // point.
        const XYZ corner = pointAt(m_project.get<Element>(floor).getBoundingBox().getMaximumPoint().z);
        const XYZ opposite = corner + XYZ{kLattice * number(1, 2), kLattice * number(1, 2), 0};
        log(formatString("reshapeFloor(%s, %s, %s)", text(floor), text(corner), text(opposite)));
        reshapeFloor(m_project, floor,
                     {CurveLoop::polygon(
                         {corner, {opposite.x, corner.y, corner.z}, opposite, {corner.x, opposite.y, corner.z}})});
    } else {
        // Cantilevers belong to one edge of the floor, so a single curve of its sketch is drawn.
        // Both values run from 0 to 2 in steps of 0.5.
        const ElementId curve = anyOf(sketchCurves(m_project, floor));
        const double concrete = 0.5 * number(0, 4);
        const double steel = 0.5 * number(0, 4);
        log(formatString("setCantilevers(%s, %g, %g)", text(curve), concrete, steel));
        setCantilevers(m_project, curve, concrete, steel);
    }
}

void RandomEditor::annotationEditCommand() {
    const Arr<ElementId> notes = m_project.document().getIdsOfClass(TextNote::kClass);
    const Arr<ElementId> tags = m_project.document().getIdsOfClass(IndependentTag::kClass);
    // 2 and 6 have no case of their own and go to the default, so adding a member to a tag comes
    // up in two draws of seven.
    switch (number(0, 6)) {
        case 0: {
            const ElementId note = anyOf(notes);
            log(formatString("setTextNoteText(%s)", text(note)));
            // With no notes in the project the id is invalid; the command is logged and changes
            // nothing. The other cases that start from a note or a tag do the same.
            if (note.isValid()) {
                setTextNoteText(m_project, note, "Changed " + std::to_string(++m_serial));
            }
            break;
        }
        case 1: {
            const ElementId tag = anyOf(tags);
            const XYZ point = pointAt(0);
            log(formatString("setTagLeaderEnd(%s, %s)", text(tag), text(point)));
            if (tag.isValid()) {
                setTagLeaderEnd(m_project, tag, point);
            }
            break;
        }
        case 3: {
            const ElementId note = anyOf(notes);
            // The view is taken from the note that was drawn, and the notes to align are then
            // gathered from that view, because alignAnnotations() takes one view for all of them.
            // The drawn note is in its own view, so the list has at least one entry when there is
            // a view.
            const ElementId view = note.isValid() ? m_project.get<Element>(note).getOwnerDBViewId() : ElementId{};
            Arr<ElementId> inView;
            for (const ElementId id : notes) {
                if (m_project.get<Element>(id).getOwnerDBViewId() == view) {
                    inView.push_back(id);
                }
            }
            const auto edge = static_cast<AlignEdge>(number(0, 3));
            log(formatString("alignAnnotations(%s, %d notes, %d)", text(view), inView.size(), int(edge)));
            if (view.isValid()) {
                alignAnnotations(m_project, view, inView, edge);
            }
            break;
        }
        case 4: {
            const ElementId note = anyOf(notes);
            const ElementId level = someLevel();
            log(formatString("copyToView(%s, plan of %s)", text(note), text(level)));
            if (note.isValid()) {
                m_project.edit("Copy to view", [&] {
                    // The source view is the one that owns the note; the target is a plan made in
                    // the same edit, so it has nothing in it from earlier commands.
                    const ElementId from = m_project.get<Element>(note).getOwnerDBViewId();
                    copyToView(m_project, {note}, from, addPlan(m_project, level));
                });
            }
            break;
        }
        case 5: {
            const ElementId member = someMember();
            const ElementId level = someLevel();
            const XYZ point = pointAt(levelElevation());
            const auto location = chance(0.5) ? SpotElevationLocation::Top : SpotElevationLocation::Bottom;
            log(formatString("addSpotElevationOnMember(plan of %s, %s, %s)", text(level), text(member), text(point)));
            m_project.edit("Spot elevation", [&] {
                addSpotElevationOnMember(m_project, addPlan(m_project, level), member, point, location);
            });
            break;
        }
        default: {
            const ElementId tag = anyOf(tags);
            const ElementId member = someOfCategory(CategoryId::structuralFraming);
            log(formatString("addToTag(%s, %s)", text(tag), text(member)));
            if (tag.isValid()) {
                addToTag(m_project, tag, TaggedRef(member));
            }
        }
    }
}

// Bad input

void RandomEditor::moveMissingCommand() {
    // The next id has not been given out yet, and neither have those after it. If the next id is
    // 500, the draw gives 500 to 505, none of which names an element.
    const ElementId missing(m_project.document().getNextElementId().value() + number(0, 5));
    log(formatString("move(%s, (1, 0, 0))", text(missing)));
    m_project.move(missing, {1, 0, 0});
}

void RandomEditor::zeroLengthBeamCommand() {
    const XYZ point = pointAt(12);
    log(formatString("placeBeam(%s, %s)", text(point), text(point)));
    placeBeam(m_project, m_types.beam, point, point);
}

void RandomEditor::nanColumnCommand() {
    // Comparisons with NaN are false, so a check such as "x is below the limit" lets it through.
    // The column has to be refused by a check that asks for a finite number.
    const XYZ nowhere{std::numeric_limits<double>::quiet_NaN(), coordinate(), 0};
    log(formatString("placeColumn(%s, 12)", text(nowhere)));
    placeColumn(m_project, m_types.column, nowhere, 12);
}

void RandomEditor::wrongTypeCommand() {
    const ElementId member = someMember();
    // Neither a level nor a floor type can be the type of a beam or a column.
    const ElementId type = chance(0.5) ? someLevel() : m_types.floor;
    log(formatString("changeType(%s, %s)", text(member), text(type)));
    // In a model without members there is nothing to give the type to. The command is listed as
    // bad input and has to end in a refusal, so it throws one itself instead of returning.
    if (!member.isValid()) {
        throw ArgumentException("id", "There is no member.");
    }
    m_project.changeType(member, type);
}

void RandomEditor::beamSystemAlongNoSideCommand() {
    const ElementId level = someLevel();
    const double z = m_project.contains(level) ? m_project.get<Level>(level).getElevation() : 0;
    const Rectangle rectangle = rectangleAt(z);
    // The sketch has four sides, from 0.
    const int side = chance(0.5) ? -1 : static_cast<int>(rectangle.profile.size());
    log(formatString("createBeamSystem(%s, %s, %s, side %d)", text(level), text(rectangle.corner), text(rectangle.size),
                     side));
    // The sides are numbered 0 to 3, so -1 and 4 are the nearest values that lie outside on either
    // end.
    createBeamSystem(m_project, level, rectangle.profile, side);
}

void RandomEditor::gridOfNoHeightCommand() {
    const ElementId grid = someOfCategory(CategoryId::grids);
    const double bottom = levelElevation();
    // Equal to the bottom or one lattice step below it, so the interval is either empty or upside
    // down; both must be refused.
    const double top = bottom - kLattice * number(0, 1);
    log(formatString("setGridHeights(%s, %g, %g)", text(grid), bottom, top));
    setGridHeights(m_project, grid, {bottom, top});
}

void RandomEditor::splitAtEndCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    const auto* instance = m_project.document().get<FamilyInstance>(member);
    // Only an instance has a curve to take the start from. For a type or an invalid id the point
    // is the origin, and the split must be refused because of the member.
    const Owner<GCurve> curve = instance ? instance->getCurve() : nullptr;
    const XYZ point = curve ? curve->getEnd(0) : XYZ{};
    log(formatString("splitMember(%s, %s)", text(member), text(point)));
    splitMember(m_project, member, point);
}

void RandomEditor::removeMissingCommand() {
    // Drawn like the missing element of moveMissingCommand, from ids that have not been given out
    // yet.
    const ElementId missing(m_project.document().getNextElementId().value() + number(0, 5));
    log(formatString("remove(%s)", text(missing)));
    m_project.remove(missing);
}

void RandomEditor::attachChordToAWallCommand() {
    // Neither id is checked: a missing truss or wall is as good a reason to refuse as the wall
    // itself, which cannot hold a chord.
    const ElementId truss = someOfCategory(CategoryId::trusses);
    const ElementId wall = someOfCategory(CategoryId::walls);
    log(formatString("attachTrussChord(%s, %s, top)", text(truss), text(wall)));
    attachTrussChord(m_project, truss, wall, TrussChordLocation::Top);
}

}  // namespace trabeon
