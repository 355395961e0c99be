#include "soak/RandomEditor.h"

#include <cmath>
#include <limits>

#include "app/Analysis.h"
#include "app/AnalyticalChecks.h"
#include "app/Annotations.h"
#include "app/BeamEnds.h"
#include "app/BeamSystems.h"
#include "app/Building.h"
#include "app/ColumnSchedules.h"
#include "app/CommandFailed.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Splitting.h"
#include "app/SteelConnections.h"
#include "app/Trusses.h"
#include "app/Views.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/Level.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "geometry/curves/GLine.h"
#include "support/DocumentSnapshot.h"

namespace trabeon {
namespace {

/// The model stays within this square, on a coarse lattice, so that members meet, cross grids and join often.
constexpr double kSpan = 48;
constexpr double kLattice = 8;

AString text(const XYZ& point) {
    return formatString("(%g, %g, %g)", point.x, point.y, point.z);
}

AString text(ElementId id) {
    return std::to_string(id.value());
}

AString text(const IdSet& ids) {
    AString line;
    for (const ElementId id : ids) {
        line += (line.empty() ? "" : " ") + text(id);
    }
    return "{" + line + "}";
}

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

RandomEditor::RandomEditor(const Application& app, Project& project, std::uint64_t seed, std::function<void()> reopen)
    : m_app(app), m_project(project), m_random(seed), m_reopen(std::move(reopen)) {}

void RandomEditor::prepare() {
    log("prepare");
    addLevel(m_project, "Ground", 0);
    addLevel(m_project, "Floor", 12);
    addLevel(m_project, "Roof", 24);
    m_types.column = addIShapedType(m_project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
    m_types.beam = addIShapedType(m_project, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
    m_types.heavyBeam = addIShapedType(m_project, MemberKind::Framing, "B2", {0.75, 1.5, 0.08, 0.06});
    m_types.footing = addFootingType(m_project, 3, 3, 1);
    m_types.wall = addWallType(m_project, "Concrete", 1);
    m_types.wallFoundation = addWallFoundationType(m_project, "Strip", 3, 1.5);
    m_types.floor = addFloorType(m_project, "Slab", 0.5);
    m_types.truss = addType(m_project, kingPostTrussFamily(), "Truss",
                            {{"Top Chord Framing Type", m_types.beam},
                             {"Bottom Chord Framing Type", m_types.beam},
                             {"Vertical Web Framing Type", m_types.beam}});
    setDefaultType(m_project, m_types.beam);
}

const Arr<RandomEditor::Command>& RandomEditor::commandTable() {
    static const Arr<Command> table{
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
        {"move a missing element", 1, &RandomEditor::moveMissingCommand, true},
        {"place a beam of no length", 1, &RandomEditor::zeroLengthBeamCommand, true},
        {"place a column nowhere", 1, &RandomEditor::nanColumnCommand, true},
        {"give a member a type of another kind", 1, &RandomEditor::wrongTypeCommand, true},
        {"split at an end", 1, &RandomEditor::splitAtEndCommand, true},
        {"remove a missing element", 1, &RandomEditor::removeMissingCommand, true},
    };
    return table;
}

RandomEditor::Outcome RandomEditor::step() {
    m_fault.clear();
    const Arr<Command>& table = commandTable();
    int total = 0;
    for (const Command& command : table) {
        total += command.weight;
    }
    int pick = number(0, total - 1);
    const Command* chosen = &table.front();
    for (const Command& command : table) {
        if ((pick -= command.weight) < 0) {
            chosen = &command;
            break;
        }
    }

    const std::size_t logged = m_commands.size();
    const std::optional<DocumentSnapshot> before =
        chosen->invalid ? std::optional(DocumentSnapshot(m_project.document())) : std::nullopt;
    try {
        chosen->run(*this);
    } catch (const CommandFailed&) {
        return Outcome::refused;
    } catch (const ArgumentException&) {
        if (before) {
            if (const testing::AssertionResult same = before->matches(m_project.document()); !same) {
                m_fault = AString("the refused command changed the document:") + same.message();
            }
        }
        return Outcome::refused;
    } catch (const InvalidOperationException&) {
        return Outcome::refused;
    }
    if (m_commands.size() == logged) {
        log(chosen->name);
    }
    if (chosen->invalid) {
        m_fault = AString("\"") + chosen->name + "\" was not refused";
    }
    return Outcome::committed;
}

// Choices

int RandomEditor::number(int first, int last) {
    return std::uniform_int_distribution<int>(first, last)(m_random);
}

bool RandomEditor::chance(double probability) {
    return std::bernoulli_distribution(probability)(m_random);
}

double RandomEditor::coordinate() {
    return kLattice * number(0, static_cast<int>(kSpan / kLattice));
}

XYZ RandomEditor::pointAt(double z) {
    return {coordinate(), coordinate(), z};
}

ElementId RandomEditor::anyOf(const Arr<ElementId>& ids) {
    return ids.empty() ? ElementId{} : ids[number(0, static_cast<int>(ids.size()) - 1)];
}

ElementId RandomEditor::someLevel() {
    return anyOf(m_project.document().getIdsOfCategory(CategoryId::levels));
}

double RandomEditor::levelElevation() {
    const ElementId level = someLevel();
    return level.isValid() ? m_project.get<Level>(level).getElevation() : 0;
}

ElementId RandomEditor::someOfCategory(ElementId categoryId) {
    return anyOf(m_project.document().getIdsOfCategory(categoryId));
}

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

ElementId RandomEditor::someElement() {
    Arr<ElementId> elements;
    for (const ElementId category : {CategoryId::structuralFraming, CategoryId::structuralColumns, CategoryId::grids,
                                     CategoryId::walls, CategoryId::floors, CategoryId::structuralFoundations,
                                     CategoryId::beamSystems, CategoryId::trusses, CategoryId::structuralConnections}) {
        const Arr<ElementId> ids = m_project.document().getIdsOfCategory(category);
        elements.insert(elements.end(), ids.begin(), ids.end());
    }
    return anyOf(elements);
}

// The commands

void RandomEditor::addLevelCommand() {
    const double elevation = 4.0 * number(-1, 10);
    const AString name = "Level " + std::to_string(++m_serial);
    log(formatString("addLevel(%s, %g)", name, elevation));
    addLevel(m_project, name, elevation);
}

void RandomEditor::addGridCommand() {
    const bool alongX = chance(0.5);
    const double at = coordinate();
    const XYZ start = alongX ? XYZ{-8, at, 0} : XYZ{at, -8, 0};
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
    addArcGrid(m_project, name, center, radius, 0, std::numbers::pi / 2);
}

void RandomEditor::moveGridCommand() {
    const ElementId grid = someOfCategory(CategoryId::grids);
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

void RandomEditor::placeColumnCommand() {
    const XYZ base = pointAt(0);
    const double top = chance(0.5) ? 12 : 24;
    log(formatString("placeColumn(%s, %g)", text(base), top));
    placeColumn(m_project, m_types.column, base, top);
}

void RandomEditor::placeSlantedColumnCommand() {
    const XYZ base = pointAt(0);
    const XYZ top = base + XYZ{kLattice * number(-1, 1), kLattice * number(-1, 1), 12};
    log(formatString("placeSlantedColumn(%s, %s)", text(base), text(top)));
    placeSlantedColumn(m_project, m_types.column, base, top);
}

void RandomEditor::placeBeamCommand() {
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
    const XYZ between = start + XYZ{8, 4.0 * number(1, 3), 0};
    log(formatString("placeArcBeam(%s, %s, %s)", text(start), text(between), text(end)));
    placeArcBeam(m_project, m_types.beam, start, between, end);
}

void RandomEditor::placeBraceCommand() {
    const XYZ start = pointAt(0);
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
    const double z = m_project.contains(level) ? m_project.get<Level>(level).getElevation() : 0;
    const XYZ corner = pointAt(z);
    const XYZ size{kLattice * number(1, 2), kLattice * number(1, 2), 0};
    const XYZ corners[] = {corner, corner + XYZ{size.x, 0, 0}, corner + size, corner + XYZ{0, size.y, 0}};
    OwnerArr<GCurve> sides;
    Arr<const GCurve*> profile;
    for (int i = 0; i < 4; ++i) {
        profile.push_back(sides.emplace_back(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4])).get());
    }
    const XYZ direction = chance(0.5) ? kXAxis : kYAxis;
    log(formatString("createBeamSystem(%s, %s, %s, %s)", text(level), text(corner), text(size), text(direction)));
    createBeamSystem(m_project, level, profile, direction);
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
        return;
    }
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
    if (chance(0.3)) {
        drawSvg(m_project, plan);
    }
}

void RandomEditor::tagCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    const ElementId level = someLevel();
    log(formatString("addTag(plan of %s, %s)", text(level), text(member)));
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
    IdSet ids{someElement()};
    if (chance(0.3)) {
        ids.insert(someElement());
    }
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

void RandomEditor::mirrorCommand() {
    const IdSet ids{someElement()};
    const XYZ point = pointAt(0);
    log(formatString("mirror(%s, %s, x)", text(ids), text(point)));
    m_project.mirror(ids, point, kXAxis);
}

void RandomEditor::copyCommand() {
    IdSet ids{someElement()};
    if (chance(0.3)) {
        ids.insert(someElement());
    }
    const XYZ delta{kLattice * number(-1, 1), kLattice * number(-1, 1), 0};
    log(formatString("copy(%s, %s)", text(ids), text(delta)));
    m_project.copy(ids, delta);
}

void RandomEditor::pasteCommand() {
    // From a project of its own, as from another open model.
    Project source = m_app.newProject();
    addLevel(source, "Ground", 0);
    const ElementId type = addIShapedType(source, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
    const XYZ start = pointAt(12);
    const ElementId beam = placeBeam(source, type, start, start + XYZ{kLattice, 0, 0});
    log(formatString("paste(beam from %s)", text(start)));
    m_project.paste(source, {beam});
}

void RandomEditor::removeCommand() {
    IdSet ids{someElement()};
    if (chance(0.2)) {
        ids.insert(someElement());
    }
    if (chance(0.1)) {
        ids.insert(someLevel());
    }
    log(formatString("remove(%s)", text(ids)));
    m_project.remove(ids);
}

void RandomEditor::changeTypeCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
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
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("random-editing-" + std::to_string(getpid()) + ".brelm");
    log("save");
    m_project.save(file);
    const Project opened = m_app.open(file);
    std::filesystem::remove(file);
    if (const testing::AssertionResult same = DocumentSnapshot(m_project.document()).matches(opened.document());
        !same) {
        m_fault = AString("the saved file opens otherwise:") + same.message();
    }
}

void RandomEditor::openCommand() {
    log("save and open");
    m_reopen();
}

void RandomEditor::cutWithPlaneCommand() {
    const ElementId member = someMember();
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
    const ElementId target =
        chance(0.5) ? someOfCategory(CategoryId::structuralFraming) : someOfCategory(CategoryId::floors);
    const int end = number(0, 1);
    log(formatString("attachColumn(%s, %d, %s)", text(column), end, text(target)));
    attachColumn(m_project, column, end, target);
}

// Bad input

void RandomEditor::moveMissingCommand() {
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
    const XYZ nowhere{std::numeric_limits<double>::quiet_NaN(), coordinate(), 0};
    log(formatString("placeColumn(%s, 12)", text(nowhere)));
    placeColumn(m_project, m_types.column, nowhere, 12);
}

void RandomEditor::wrongTypeCommand() {
    const ElementId member = someMember();
    const ElementId type = chance(0.5) ? someLevel() : m_types.floor;
    log(formatString("changeType(%s, %s)", text(member), text(type)));
    if (!member.isValid()) {
        throw ArgumentException("id", "There is no member.");
    }
    m_project.changeType(member, type);
}

void RandomEditor::splitAtEndCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    const auto* instance = m_project.document().get<FamilyInstance>(member);
    const Owner<GCurve> curve = instance ? instance->getCurve() : nullptr;
    const XYZ point = curve ? curve->getEnd(0) : XYZ{};
    log(formatString("splitMember(%s, %s)", text(member), text(point)));
    splitMember(m_project, member, point);
}

void RandomEditor::removeMissingCommand() {
    const ElementId missing(m_project.document().getNextElementId().value() + number(0, 5));
    log(formatString("remove(%s)", text(missing)));
    m_project.remove(missing);
}

}  // namespace trabeon
