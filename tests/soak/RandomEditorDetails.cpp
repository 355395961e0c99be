// The random editor's commands on the details of what stands: attaching to grids afresh, beam systems on work planes,
// wall profiles and layers, analytical projections and nodes, the reference height and project parameters, the symbols
// of end connections, placing another like an element, annotation symbols, arcs dimensioned along their length,
// whether placing a column tags it, and the profiles of families.
#include <iterator>
#include <limits>

#include "analytical/hubs/Hub.h"
#include "app/Analysis.h"
#include "app/AnalyticalNodes.h"
#include "app/Annotations.h"
#include "app/BeamSystems.h"
#include "app/Building.h"
#include "app/Datums.h"
#include "app/EndConnections.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Settings.h"
#include "app/Sketching.h"
#include "app/Views.h"
#include "building/types/CompoundStructure.h"
#include "building/walls/VWall.h"
#include "connections/StructuralConnectionType.h"
#include "database/ids/CategoryId.h"
#include "essentials/connectors/Connector.h"
#include "essentials/datums/GeoLocation.h"
#include "essentials/datums/Grid.h"
#include "essentials/views/DBViewPlan.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/loops/CurveLoop.h"
#include "soak/CommandText.h"
#include "soak/RandomEditor.h"

namespace trabeon {

// Half the time a column is tried, otherwise a foundation. When the project holds none of that
// kind the command ends without a log line or a change.
void RandomEditor::attachToGridsCommand() {
    const ElementId instance =
        chance(0.5) ? someOfCategory(CategoryId::structuralColumns) : someOfCategory(CategoryId::structuralFoundations);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(instance)) {
        return;
    }
    // Logged before the call, as in the other commands, so that the line stands in the list even
    // when the call throws.
    log(formatString("attachToGridsAndColumn(%s)", text(instance)));
    attachToGridsAndColumn(m_project, instance);
}

void RandomEditor::beamSystemOnPlaneCommand() {
    // The height is 0, 2 or 4 above a level. The rectangle and the sketch plane both take this
    // `z`, so that the profile lies in the plane it is given with.
    const double z = levelElevation() + 2.0 * number(0, 2);
    const Rectangle rectangle = rectangleAt(z);
    const int side = number(0, 3);
    log(formatString("createBeamSystemOnPlane(a sketch plane at %g, %s, %s, side %d)", z, text(rectangle.corner),
                     text(rectangle.size), side));
    // One edit holds both steps, the plane first because the system needs its id. The profile is
    // made of plain pointers, so `rectangle` has to live until the call is over.
    m_project.edit("Beam system on a work plane", [&] {
        const ElementId plane = addSketchPlane(m_project, {0, 0, z}, kZAxis);
        createBeamSystemOnPlane(m_project, plane, rectangle.profile, side);
    });
}

void RandomEditor::wallDetailCommand() {
    // Drawn before the branch, though only the profile needs it. Moving a draw changes which
    // random numbers the later choices get, and so the commands that a seed gives.
    const ElementId wall = someOfCategory(CategoryId::walls);
    if (chance(0.3)) {
        // Of the floor type or the wall type, which all that have it follow.
        const bool ofFloors = chance(0.5);
        const ElementId type = ofFloors ? m_types.floor : m_types.wall;
        // The structure is 0.25 to 1 thick in quarter steps, the finish 0 or 0.25.
        const double structure = 0.25 * number(1, 4);
        const double finish = 0.25 * number(0, 1);
        log(formatString("setLayers(%s, structure %g, finish %g)", text(type), structure, finish));
        Arr<CompoundStructureLayer> layers{{structure, LayerFunction::Structure}};
        // A finish of 0 means a type with one layer, not a second layer without thickness.
        if (finish > 0) {
            layers.push_back({finish, LayerFunction::Finish});
        }
        setLayers(m_project, type, layers);
        return;
    }
    const auto* found = m_project.document().get<VWall>(wall);
    // Commands on what is not there are given on purpose elsewhere.
    if (!found) {
        return;
    }
    // Only the ends of the path and the two elevations shape the outline, so for a curved path it
    // would stand on the chord.
    const XYZ start = found->getPathCurve().evaluateNormalized(0);
    const XYZ end = found->getPathCurve().evaluateNormalized(1);
    const double base = found->getBaseElevation();
    const double top = found->getTopElevation();
    // Turns a fraction of the length and an absolute height into a point: `at(0.5, top)` is above
    // the middle of the wall, at its top.
    const auto at = [&](double along, double height) {
        return XYZ{start.x + (end.x - start.x) * along, start.y + (end.y - start.y) * along, height};
    };
    // The outline steps down over part of its length, and may have an opening.
    const double step = top - (top - base) / 4 * number(0, 2);
    // With a base of 0, a top of 12 and a draw of 1, `step` is 9: the first half of the wall rises
    // to 12 and the second to 9. A draw of 2 gives 6, the lowest step there is.
    Arr<CurveLoop> loops{
        CurveLoop::polygon({at(0, base), at(1, base), at(1, step), at(0.5, step), at(0.5, top), at(0, top)})};
    const bool opening = chance(0.5);
    if (opening) {
        // The opening takes 0.1 to 0.3 of the length and a quarter to half of the height. That is
        // in the half that keeps its full height, so no step can cut into it. Its points run the
        // opposite way round from those of the outline.
        const double low = base + (top - base) / 4;
        const double high = base + (top - base) / 2;
        loops.push_back(CurveLoop::polygon({at(0.1, low), at(0.1, high), at(0.3, high), at(0.3, low)}));
    }
    log(formatString("setWallProfile(%s, stepping to %g%s)", text(wall), step, opening ? ", with an opening" : ""));
    setWallProfile(m_project, wall, loops);
}

void RandomEditor::analyticalDetailCommand() {
    switch (number(0, 2)) {
        case 0: {
            const ElementId member = someMember();
            // The enumerators are drawn by number, so these ranges depend on the values in the
            // three enums and must change with them. The log line writes the same numbers.
            const auto selector = static_cast<AnalyticalElementSelector>(number(0, 2));
            const auto direction = static_cast<AnalyticalDirection>(number(0, 3));
            // A type drawn here carries no datum. The choice below replaces the whole projection,
            // so that a datum's id comes only with the type `DatumPlane`.
            AnalyticalProjection projection{static_cast<AnalyticalProjectionType>(number(0, 2))};
            if (chance(0.4)) {
                // A datum: a level, or a grid, which only some directions can keep to.
                projection = {AnalyticalProjectionType::DatumPlane,
                              chance(0.5) ? someLevel() : someOfCategory(CategoryId::grids)};
            }
            log(formatString("setProjection(%s, %d, %d, %d, %s)", text(member), int(selector), int(direction),
                             int(projection.type), text(projection.datumId)));
            setProjection(m_project, member, selector, direction, projection);
            break;
        }
        case 1: {
            const ElementId hub = anyOf(m_project.document().getIdsOfClass(Hub::kClass));
            const ElementId member = someMember();
            // Logged before the node is looked up, so a project without nodes still gets a line
            // for a command that then does nothing.
            log(formatString("hostNode(%s, %s)", text(hub), text(member)));
            if (!m_project.contains(hub)) {
                return;
            }
            const Element* candidate = m_project.document().getElement(member);
            // An empty pick is handed over one time in five, when the member is not there, or when
            // the node finds nothing on it to be hosted on. `chance` comes first in the condition,
            // so it is drawn whether or not the member exists.
            const Owner<Pick> pick =
                chance(0.2) || !candidate ? Owner<Pick>{} : m_project.get<Hub>(hub).getPickToHostOn(candidate);
            hostNode(m_project, hub, pick ? *pick : Pick{});
            break;
        }
        default: {
            const ElementId hub = anyOf(m_project.document().getIdsOfClass(Hub::kClass));
            if (!m_project.contains(hub)) {
                log("moveConnector(no node)");
                return;
            }
            const ConnectorManager* connectors = m_project.get<Hub>(hub).getConnectorManager();
            const int count = connectors ? connectors->numConnectors() : 0;
            // Three connectors give an index of 0 to 2. With none, `max` keeps the range from
            // becoming 0 to -1, and index 0 is given although no connector has it.
            const ConnectorRef connector{hub, number(0, std::max(0, count - 1))};
            // The place is reckoned from the node's origin, not from where the connector is. Each
            // axis shifts by -1, 0 or 1, so one draw in 27 gives the origin itself.
            const XYZ place = m_project.get<Hub>(hub).getOrigin() +
                              XYZ{1.0 * number(-1, 1), 1.0 * number(-1, 1), 1.0 * number(-1, 1)};
            log(formatString("moveConnector(%s, %d, %s)", text(hub), connector.index, text(place)));
            moveConnector(m_project, connector, place);
        }
    }
}

void RandomEditor::projectDetailCommand() {
    if (chance(0.5)) {
        const auto type = chance(0.5) ? BaseElevationType::Project : BaseElevationType::Shared;
        // From -20 to 100 in steps of 10, so heights below zero and zero itself occur too.
        const double height = 10.0 * number(-2, 10);
        log(formatString("setReferenceHeight(%d, %g)", int(type), height));
        setReferenceHeight(m_project, type, height);
        return;
    }
    // The serial is counted up for every name made here and in the commands below, so no two
    // parameters from this command share a name.
    const AString name = "Check " + std::to_string(++m_serial);
    const ElementId category = chance(0.5) ? CategoryId::structuralFraming : CategoryId::structuralColumns;
    log(formatString("addProjectParameter(%s, %s)", name, text(category)));
    addProjectParameter(m_project, {name}, {category});
}

void RandomEditor::endConnectionSymbolCommand() {
    const IdSet types = StructuralConnectionType::getAllStructuralConnectionTypeIds(m_project.document());
    // `anyOf` takes an array, so the set is copied into one.
    const ElementId type = anyOf({types.begin(), types.end()});
    if (chance(0.2)) {
        log(formatString("setEndConnectionSymbol(%s, none)", text(type)));
        setEndConnectionSymbol(m_project, type, {});
        return;
    }
    // A symbol for the ends of beams or the tops of columns, which suits only some of the types.
    const auto applyTo =
        chance(0.5) ? StructuralConnectionApplyTo::BeamsAndBraces : StructuralConnectionApplyTo::ColumnTop;
    log(formatString("setEndConnectionSymbol(%s, a new symbol for %d)", text(type), int(applyTo)));
    // The family, its type and the assignment belong to one edit. The type is added while the
    // arguments are worked out, so its id is there when the symbol is set.
    m_project.edit("End connection symbol", [&] {
        FamilyDefinition family{"Symbol " + std::to_string(++m_serial), CategoryId::connectionSymbols};
        // The whole symbol is one line, 0.02 long and centred on the origin.
        family.geometry.curves = {{{-0.01, 0, 0}, {0.01, 0, 0}}};
        family.traits.structConnectionApplyTo = static_cast<int>(applyTo);
        setEndConnectionSymbol(m_project, type, addType(m_project, family));
    });
}

void RandomEditor::createSimilarCommand() {
    // Any kind of element may come up, and nothing here checks whether another like it can be
    // placed.
    const ElementId element = someElement();
    log(formatString("createSimilar(%s)", text(element)));
    createSimilar(m_project, element);
}

void RandomEditor::symbolCommand() {
    // Mostly in a plan; now and then in a 3D view, which shows no annotation.
    const bool inPlan = chance(0.8);
    // The plan is settled before the edit below, since `activePlan` may have to make one, which is
    // a commit of its own. The 3D view is made inside the edit instead, and until then this id is
    // empty.
    const ElementId plan = inPlan ? activePlan() : ElementId{};
    const XYZ point = pointAt(levelElevation());
    const double reach = 0.01 * number(1, 10);
    log(formatString("placeSymbol(%s, %s, reach %g)", inPlan ? text(plan) : AString("a new 3D view"), text(point),
                     reach));
    m_project.edit("Symbol", [&] {
        const ElementId view = inPlan ? plan : add3dView(m_project, "3D " + std::to_string(++m_serial));
        const ElementId symbol = placeSymbol(m_project, m_types.symbol, view, point);
        // The parameter is looked up on the placed symbol, so this has to follow the placing. The
        // reach runs from 0.01 to 0.1.
        m_project.set(symbol, familyParameter(m_project, symbol, "Reach"), reach);
    });
}

void RandomEditor::arcLengthCommand() {
    // An arc grid, most often, between two grids that cross it; now and then any grids, which may not.
    Arr<const Grid*> arcs;
    for (const Grid* grid : m_project.document().getAll<Grid>()) {
        if (grid->getCurve().curveType() == CurveType::Arc) {
            arcs.push_back(grid);
        }
    }
    const Grid* arc = arcs.empty() ? nullptr : arcs[number(0, static_cast<int>(arcs.size()) - 1)];
    Arr<ElementId> crossing;
    for (const Grid* grid : m_project.document().getAll<Grid>()) {
        // Without an arc the list stays empty. The arc itself is left out, but another arc that
        // crosses it counts.
        if (arc && grid != arc && intersectCurves(arc->getCurve(), grid->getCurve()).crosses()) {
            crossing.push_back(grid->getId());
        }
    }
    // Two crossing grids are needed for a proper pair. They are drawn independently below, so both
    // ends may still be the same grid.
    const bool across = crossing.size() >= 2 && chance(0.8);
    const ElementId arcId = arc && chance(0.9) ? arc->getId() : someOfCategory(CategoryId::grids);
    const ElementId from = across ? anyOf(crossing) : someOfCategory(CategoryId::grids);
    const ElementId to = across ? anyOf(crossing) : someOfCategory(CategoryId::grids);
    const ElementId level = someLevel();
    log(formatString("addArcLengthDimension(plan of %s, %s, %s, %s)", text(level), text(arcId), text(from), text(to)));
    // Only ids go into the edit. The `Grid` pointers gathered above are not used once the document
    // starts to change. Each dimension gets a new plan of its own.
    m_project.edit("Arc length", [&] {
        addArcLengthDimension(m_project, addPlan(m_project, level), GeomRef(arcId), GeomRef(from), GeomRef(to));
    });
}

void RandomEditor::tagColumnsCommand() {
    // The choice holds for the program; the editor gives it back when it ends. A column placed later checks it.
    const bool on = chance(0.6);
    const bool loadTag = chance(0.5);
    log(formatString("setTagColumnsOnPlacement(%d)%s", on, loadTag ? " and a column tag" : ""));
    // The choice is set and read back at once. A mismatch is left in `m_fault` for the step to
    // report and is not thrown, as an exception could pass for a refusal.
    if (!setTagColumnsOnPlacement(on) || tagsColumnsOnPlacement() != on) {
        m_fault = "the choice of tagging columns was not kept";
        return;
    }
    if (loadTag) {
        addTagType(m_project, CategoryId::structuralColumns, "Column Tag " + std::to_string(++m_serial));
    }
    if (chance(0.5)) {
        activePlan();
    }
}

void RandomEditor::symbolInNoViewCommand() {
    // A plan that stands already: making one would commit before the refusal.
    const ElementId plan = anyOf(m_project.document().getIdsOfClass(DBViewPlan::kClass));
    // With no plan in the project the first kind of bad input is the only one possible: a level
    // given where a view belongs. Otherwise half the commands give a real plan with a beam type in
    // place of a symbol type.
    if (!plan.isValid() || chance(0.5)) {
        const ElementId level = someLevel();
        log(formatString("placeSymbol(in %s, which is no view)", text(level)));
        placeSymbol(m_project, m_types.symbol, level, pointAt(0));
        return;
    }
    log(formatString("placeSymbol(a beam type, %s)", text(plan)));
    placeSymbol(m_project, m_types.beam, plan, pointAt(0));
}

void RandomEditor::familyProfileCommand() {
    // The family of the beams, whose types also make the chords of trusses, or of the columns: every member of it
    // takes the new profile, whose section is then recognised anew, or found to be none that is known.
    const bool ofBeams = chance(0.5);
    // The kind has to go with the family chosen on the next line, because the new geometry is
    // built for that kind.
    const MemberKind kind = ofBeams ? MemberKind::Framing : MemberKind::Column;
    const ElementId family = familyOf(m_project, ofBeams ? m_types.beam : m_types.column);
    const Formula b = Formula::parameter("b");
    const Formula h = Formula::parameter("h");
    const Formula tf = Formula::parameter("tf");
    const Formula tw = Formula::parameter("tw");
    // A circle as two points half a diameter either side of `shift`, each with an arc of half a
    // turn.
    const auto ring = [](double diameter, double shift) {
        return ProfileLoop{{diameter / 2 + shift, 0, 0, kPi}, {-diameter / 2 + shift, 0, 0, kPi}};
    };
    // The second loop of a profile is its hollow. The box and the tube follow the family's
    // parameters: a `b` of 0.3 and a `tw` of 0.01 leave a hollow 0.28 wide. The last ring has
    // fixed sizes: its hollow runs from -0.225 to 0.235 inside -0.25 to 0.25, so the wall is 0.025
    // on one side and 0.015 on the other.
    const struct {
        const char* name;
        Profile profile;
    } profiles[] = {
        {"a rectangle", {rectangleLoop(b, h)}},
        {"a box", {rectangleLoop(b, h), rectangleLoop(b - 2 * tw, h - 2 * tf)}},
        {"a tube", {circleLoop(h), circleLoop(h - 2 * tw)}},
        {"a ring off centre", {ring(0.5, 0), ring(0.46, 0.005)}},
    };
    // The range goes one past the last profile on purpose: 0 to 3 pick from the table and 4 stands
    // for the wide flange. That case must return before `profiles` is indexed.
    const int which = number(0, static_cast<int>(std::size(profiles)));
    if (which == static_cast<int>(std::size(profiles))) {
        log(formatString("setFamilyGeometry(%s, the wide flange's)", text(family)));
        setFamilyGeometry(m_project, family, iShapedFamily(kind).geometry);
        return;
    }
    log(formatString("setFamilyGeometry(%s, %s)", text(family), profiles[which].name));
    // The family built here only carries the geometry. Its name, "Profile", does not reach the
    // project.
    setFamilyGeometry(m_project, family, profileFamily(kind, "Profile", profiles[which].profile).geometry);
}

void RandomEditor::profileOfNoParameterCommand() {
    const ElementId family = familyOf(m_project, m_types.beam);
    const bool named = chance(0.5);
    log(formatString("setFamilyGeometry(%s, a rectangle %s)", text(family),
                     named ? "of a parameter that it lacks" : "of no finite width"));
    // Both widths are bad in a different way: a formula naming a parameter that the beam family
    // does not have, and a constant that is infinite. The height of 1 is sound, so the width alone
    // is the reason to refuse.
    const Formula width = named ? Formula::parameter("Flange Width") : Formula(std::numeric_limits<double>::infinity());
    setFamilyGeometry(m_project, family,
                      profileFamily(MemberKind::Framing, "Profile", {rectangleLoop(width, 1)}).geometry);
}

}  // namespace trabeon
