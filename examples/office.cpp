// Builds a small steel office building with a user's commands, edits it, and tells what Trabeon did.
// Usage: office OUTPUT_FOLDER

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "addins/connection_provider/ConnectionProvider.h"
#include "addins/steel_model/SteelModel.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/hubs/Hub.h"
#include "app/AnalyticalChecks.h"
#include "app/AnalyticalNodes.h"
#include "app/Annotations.h"
#include "app/Application.h"
#include "app/BeamSystems.h"
#include "app/Building.h"
#include "app/ColumnSchedules.h"
#include "app/CopyMonitor.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Sections.h"
#include "app/Settings.h"
#include "app/Sheets.h"
#include "app/Sketching.h"
#include "app/SpanSymbols.h"
#include "app/SteelConnections.h"
#include "app/Supports.h"
#include "app/Trusses.h"
#include "app/Views.h"
#include "beam_systems/JoistSystem.h"
#include "building/types/CompoundStructure.h"
#include "database/files/DocumentFile.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/Grid.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/views/ExclusionMgr.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/sections/StructuralSection.h"
#include "geometry/curves/GLine.h"

using namespace trabeon;

namespace {

// Feet. The numbered grids run north, the lettered ones east.
constexpr double kGridX[] = {0, 30, 60, 90};
constexpr double kGridY[] = {0, 24, 48};
constexpr double kEast = kGridX[3];
constexpr double kNorth = kGridY[2];
constexpr double kFloorHeight = 14;
constexpr double kRoofHeight = 27;
constexpr double kSlabThickness = 5.5 / 12;
/// Ribs 2 in deep at a pitch of 1 ft, across the beams: across, up.
const Arr<XYZ> kDeckRib{{0, 0, 0}, {0.2, 0, 0}, {0.3, 2.0 / 12, 0}, {0.7, 2.0 / 12, 0}, {0.8, 0, 0}, {1, 0, 0}};
constexpr double kDeckBeamSpacing = 10;
constexpr double kCanopyWest = 38;
constexpr double kCanopyEast = 52;
constexpr double kCanopyDepth = 8;

struct Office {
    /// The architect's model, which the grids come from.
    Project architect;
    Project project;
    ElementId ground;
    ElementId floor;
    ElementId roof;
    /// Beam systems are sketched in it.
    ElementId floorPlan;
    Map<AString, ElementId> grids;
    Map<AString, ElementId> columns;
    /// Along the lettered grids, with the names of the columns at their ends.
    Arr<std::tuple<ElementId, AString, AString>> girders;
    /// The west one first.
    Arr<ElementId> canopyPosts;
    /// The girders and beams of Floor 2, the canopy's too, which its framing plan names.
    Arr<ElementId> floorFraming;
    /// The composite deck of Floor 2.
    ElementId deck;
    /// The beam systems under it, one in each bay.
    Arr<ElementId> deckSystems;
    /// The type of the beams that the systems lay.
    ElementId joistType;
};

/// Catalogues give sections in inches.
ElementId addWideFlange(Project& project, MemberKind kind, const AString& name, const IShape& inches) {
    return addIShapedType(
        project, kind, name,
        {inches.width / 12, inches.height / 12, inches.flangeThickness / 12, inches.webThickness / 12});
}

AString letter(std::size_t row) {
    return {static_cast<char>('A' + row)};
}

AString number(std::size_t line) {
    return std::to_string(line + 1);
}

AString plural(std::size_t count, const AString& one, const AString& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

/// "a, b and c".
AString listed(const Arr<AString>& items) {
    AString text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

AString feet(double length) {
    std::ostringstream text;
    text << std::round(length * 100) / 100;
    return text.str();
}

// Building

/// The architect's grids, which the office copies and keeps watching.
void copyGrids(Office& office) {
    Project& architect = office.architect;
    Arr<ElementId> originals;
    const Interval heights{-6, kRoofHeight + 5};
    architect.edit("Lay out grids", [&] {
        for (std::size_t i = 0; i < std::size(kGridX); ++i) {
            originals.push_back(addGrid(architect, number(i), {kGridX[i], -8, 0}, {kGridX[i], kNorth + 8, 0}, heights));
        }
        for (std::size_t j = 0; j < std::size(kGridY); ++j) {
            originals.push_back(addGrid(architect, letter(j), {kEast + 8, kGridY[j], 0}, {-8, kGridY[j], 0}, heights));
        }
    });

    Project& project = office.project;
    const ElementId link = linkModel(project, architect, Trf{});
    startCopyMonitor(project, link);
    const Arr<ElementId> watches = copyFromLink(project, originals);
    finishCopyMonitor(project);
    for (const Grid* grid : project.document().getAll<Grid>()) {
        office.grids[grid->getName()] = grid->getId();
    }
    std::cout << "Copied " << plural(office.grids.size(), "grid", "grids") << " from the architect's model and watches "
              << plural(watches.size(), "of them", "of them") << ".\n";
}

void addLevels(Office& office) {
    Project& project = office.project;
    office.ground = addLevel(project, "Ground", 0);
    office.floor = addLevel(project, "Floor 2", kFloorHeight);
    office.roof = addLevel(project, "Roof", kRoofHeight);
}

AString columnName(std::size_t row, std::size_t line) {
    return letter(row) + "-" + number(line);
}

void placeColumnsOnFootings(Office& office) {
    Project& project = office.project;
    const ElementId column = addWideFlange(project, MemberKind::Column, "W12x65", {12, 12.1, 0.605, 0.39});
    const ElementId pad = addFootingType(project, 6, 6, 1.5);
    for (std::size_t i = 0; i < std::size(kGridX); ++i) {
        for (std::size_t j = 0; j < std::size(kGridY); ++j) {
            const XYZ foot{kGridX[i], kGridY[j], 0};
            office.columns[columnName(j, i)] = placeColumn(project, column, foot, {office.ground, office.roof});
            placeFooting(project, pad, foot);
        }
    }
}

/// With its top of steel at the height of the points.
ElementId placeFlushBeam(Project& project, ElementId type, const XYZ& start, const XYZ& end) {
    const ElementId beam = placeBeam(project, type, start, end);
    project.set(beam, ParamId::zJustification, ZJustification::Top);
    return beam;
}

/// Girders along the lettered grids and beams along the numbered ones, on both floors.
void placeGirders(Office& office) {
    Project& project = office.project;
    const ElementId girder = addWideFlange(project, MemberKind::Framing, "W24x55", {7.01, 23.6, 0.505, 0.395});
    const ElementId beam = addWideFlange(project, MemberKind::Framing, "W16x26", {5.5, 15.7, 0.345, 0.25});
    for (const double height : {kFloorHeight, kRoofHeight}) {
        for (std::size_t j = 0; j < std::size(kGridY); ++j) {
            for (std::size_t i = 1; i < std::size(kGridX); ++i) {
                const ElementId placed =
                    placeFlushBeam(project, girder, {kGridX[i - 1], kGridY[j], height}, {kGridX[i], kGridY[j], height});
                office.girders.emplace_back(placed, columnName(j, i - 1), columnName(j, i));
                if (height == kFloorHeight) {
                    office.floorFraming.push_back(placed);
                }
            }
        }
        for (const double x : kGridX) {
            for (std::size_t j = 1; j < std::size(kGridY); ++j) {
                const ElementId placed =
                    placeFlushBeam(project, beam, {x, kGridY[j - 1], height}, {x, kGridY[j], height});
                if (height == kFloorHeight) {
                    office.floorFraming.push_back(placed);
                }
            }
        }
    }
}

/// What the host recognises in the solids of the girders' type, and writes into the type's empty parameters.
void recogniseGirders(Project& project, ElementId girder) {
    const RecognisedSection recognised = recogniseSection(project, project.get(girder).getTypeId());
    if (recognised.code != StructuralSectionErrorCode::Success || !fillSectionParameters(project, girder)) {
        throw std::runtime_error("The girders' section was not recognised.");
    }
    const UV size = recognised.section->getBoundarySize();
    std::cout << "Recognised the girders' section from their solids: " << feet(size.u * 12) << " by "
              << feet(size.v * 12) << " in, filled into their type.\n";
}

/// A rectangle in plan at the height, counter-clockwise.
OwnerArr<GCurve> bay(double x0, double y0, double x1, double y1, double z) {
    OwnerArr<GCurve> sides;
    const XYZ corners[] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    for (int i = 0; i < 4; ++i) {
        sides.push_back(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4]));
    }
    return sides;
}

/// A system of beams running north at even spacing in each bay of the second floor, under a deck.
void placeDeckFloor(Office& office) {
    Project& project = office.project;
    const ElementId joist = addWideFlange(project, MemberKind::Framing, "W14x22", {5, 13.7, 0.335, 0.23});
    setDefaultType(project, joist);
    office.joistType = joist;
    for (std::size_t i = 1; i < std::size(kGridX); ++i) {
        for (std::size_t j = 1; j < std::size(kGridY); ++j) {
            const OwnerArr<GCurve> sides = bay(kGridX[i - 1], kGridY[j - 1], kGridX[i], kGridY[j], kFloorHeight);
            Arr<const GCurve*> profile;
            for (const Owner<GCurve>& side : sides) {
                profile.push_back(side.get());
            }
            const ElementId system = createBeamSystem(project, office.floor, profile, kYAxis);
            project.set(system, ParamId::beamSystemLayoutRule, int(JoistSystem::FixedDistance));
            project.set(system, ParamId::beamSystemFixedSpacing, kDeckBeamSpacing);
            office.deckSystems.push_back(system);
        }
    }
    // The concrete fills the ribs of the steel deck that it is poured on.
    const ElementId concrete = addMaterial(project, "Concrete", 150);
    const ElementId deck = addType(project, deckProfileFamily("2 in composite deck", kDeckRib));
    const ElementId composite =
        addFloorType(project, "Composite deck",
                     {{kSlabThickness, LayerFunction::Structure, concrete},
                      CompoundStructureLayer::deck(deck, StructDeckEmbeddingType::InLayerAbove, 0)});
    office.deck = placeFloor(project, composite, {0, 0, kFloorHeight + kSlabThickness}, {kEast, kNorth, 0});
    std::cout << "Laid " << plural(office.deckSystems.size(), "beam system", "beam systems") << " of W14x22 joists at "
              << feet(kDeckBeamSpacing) << " ft centres under the deck of Floor 2.\n";
}

/// Each girder to the columns at its ends: clip angles on Floor 2, and generic connections at the roof, whose
/// details are left to the fabricator.
void connectGirders(Office& office) {
    Project& project = office.project;
    const ElementId clip = loadConnectionTypes(project, {steel_model::ConnectionTypeIds::clip}).front();
    std::size_t clipped = 0;
    std::size_t generic = 0;
    for (const auto& [girder, west, east] : office.girders) {
        const bool onFloor = project.get<FamilyInstance>(girder).getEnds()[0].z < kRoofHeight - 1;
        for (const AString& column : {west, east}) {
            placeConnection(project, {office.columns.at(column), girder}, onFloor ? clip : ElementId{});
            ++(onFloor ? clipped : generic);
        }
    }
    std::cout << "Connected the girders to their columns: " << plural(clipped, "clip angle", "clip angles")
              << " on Floor 2, and " << plural(generic, "generic connection", "generic connections")
              << " at the roof.\n";
}

/// Chevrons in the middle bay of the two long sides.
void placeBracing(Project& project) {
    const ElementId brace = addWideFlange(project, MemberKind::Framing, "W8x31", {8, 8, 0.435, 0.285});
    const double middle = (kGridX[1] + kGridX[2]) / 2;
    for (const double y : {0.0, kNorth}) {
        for (const double x : {kGridX[1], kGridX[2]}) {
            placeBrace(project, brace, {x, y, 0}, {middle, y, kFloorHeight});
            placeBrace(project, brace, {x, y, kFloorHeight}, {middle, y, kRoofHeight});
        }
    }
}

/// One at each gable, for the other direction.
void placeShearWalls(Project& project) {
    const ElementId concrete = addWallType(project, "Concrete 12\"", 1);
    const ElementId strip = addWallFoundationType(project, "Strip 36\" x 18\"", 3, 1.5);
    for (const double x : {0.0, kEast}) {
        placeWallFoundation(project, strip, placeWall(project, concrete, {x, 4, 0}, {x, 20, 0}, kRoofHeight));
    }
}

/// Chords, a post at each end and in the middle, and diagonals from the tops of the end posts down to the middle.
FamilyDefinition roofTrussFamily() {
    const Formula half = Formula::parameter("Truss Length") * 0.5;
    const Formula rise = Formula::parameter("Truss Height");
    const FormulaPoint leftFoot{-half, 0};
    const FormulaPoint rightFoot{half, 0};
    const FormulaPoint leftTop{-half, rise};
    const FormulaPoint rightTop{half, rise};
    const FormulaPoint middle{0, 0};
    return trussFamily("Roof Truss",
                       {{CategoryId::trussBottomChordCurves, leftFoot, rightFoot},
                        {CategoryId::trussTopChordCurves, leftTop, rightTop},
                        {CategoryId::trussVerticalWebCurves, leftFoot, leftTop},
                        {CategoryId::trussVerticalWebCurves, middle, {0, rise}},
                        {CategoryId::trussVerticalWebCurves, rightFoot, rightTop},
                        {CategoryId::trussWebCurves, leftTop, middle},
                        {CategoryId::trussWebCurves, middle, rightTop}},
                       4);
}

/// Trusses across the building between the columns, standing on the roof girders.
void placeRoofTrusses(Office& office) {
    Project& project = office.project;
    const ElementId chord = addRectangularType(project, MemberKind::Framing, 0.5, 0.75);
    const ElementId web = addRectangularType(project, MemberKind::Framing, 0.33, 0.33);
    const ElementId type = addType(project, roofTrussFamily(), "Roof truss",
                                   {{"Top Chord Framing Type", chord},
                                    {"Bottom Chord Framing Type", chord},
                                    {"Vertical Web Framing Type", web},
                                    {"Diagonal Web Framing Type", web}});
    std::size_t trusses = 0;
    for (std::size_t i = 1; i < std::size(kGridX); ++i) {
        for (double x = kGridX[i - 1] + kDeckBeamSpacing; x < kGridX[i] - 1; x += kDeckBeamSpacing) {
            placeTruss(project, type, office.roof, {x, 0, kRoofHeight}, {x, kNorth, kRoofHeight});
            ++trusses;
        }
    }
    std::cout << "Set " << plural(trusses, "truss", "trusses") << " on the roof.\n";
}

/// Over the entrance in the middle of the south side: two beams from the floor girder out to a post on a footing each.
void placeCanopy(Office& office) {
    Project& project = office.project;
    const ElementId post = addRectangularType(project, MemberKind::Column, 0.5, 0.5);
    const ElementId beam = addWideFlange(project, MemberKind::Framing, "W10x22", {5.75, 10.2, 0.36, 0.24});
    const ElementId pad = addFootingType(project, 3, 3, 1);
    for (const double x : {kCanopyWest, kCanopyEast}) {
        placeFooting(project, pad, {x, -kCanopyDepth, 0});
        office.canopyPosts.push_back(placeColumn(project, post, {x, -kCanopyDepth, 0}, kFloorHeight));
        office.floorFraming.push_back(
            placeFlushBeam(project, beam, {x, 0, kFloorHeight}, {x, -kCanopyDepth, kFloorHeight}));
    }
}

void build(Office& office) {
    Project& project = office.project;
    copyGrids(office);
    project.edit("Add levels", [&] { addLevels(office); });
    office.floorPlan = addPlan(project, office.floor);
    project.edit("Place columns", [&] { placeColumnsOnFootings(office); });
    project.edit("Frame", [&] {
        placeGirders(office);
        placeBracing(project);
        placeShearWalls(project);
        placeCanopy(office);
    });
    recogniseGirders(project, std::get<0>(office.girders.front()));
    project.edit("Connect", [&] { connectGirders(office); });
    project.edit("Deck Floor 2", [&] { placeDeckFloor(office); });
    project.edit("Roof", [&] { placeRoofTrusses(office); });
    std::cout << "Built an office of " << project.document().getElementCount() << " elements.\n";
}

// The story

/// Where each family instance stands, to tell afterwards what has moved.
Map<ElementId, Outline> placesOf(const Project& project) {
    Map<ElementId, Outline> places;
    for (const FamilyInstance* instance : project.document().getAll<FamilyInstance>()) {
        places[instance->getId()] = instance->getBoundingBox();
    }
    return places;
}

AString kindOf(const Project& project, ElementId id) {
    const Element& element = project.get(id);
    const ElementId category = element.getCategoryId();
    if (category == CategoryId::structuralColumns) {
        return "column";
    }
    if (category == CategoryId::structuralFoundations) {
        return "footing";
    }
    if (category == CategoryId::structuralFraming) {
        const auto* member = dynamic_cast<const FamilyInstance*>(&element);
        return member && member->getStructType() == StructType::Brace ? "brace" : "beam";
    }
    if (category == CategoryId::analyticalColumns) {
        return "analytical column";
    }
    return "other";
}

/// What has moved since, counted by kind.
AString movedSince(const Project& project, const Map<ElementId, Outline>& before) {
    Map<AString, std::size_t> moved;
    for (const auto& [id, place] : placesOf(project)) {
        const auto earlier = before.find(id);
        if (earlier != before.end() &&
            (!vecAlmostEqual(earlier->second.min, place.min) || !vecAlmostEqual(earlier->second.max, place.max))) {
            ++moved[kindOf(project, id)];
        }
    }
    Arr<AString> parts;
    for (const auto& [kind, count] : moved) {
        parts.push_back(plural(count, kind, kind == "other" ? "others" : kind + "s"));
    }
    return parts.empty() ? AString("nothing") : listed(parts);
}

/// Where each grid stands: x for the numbered ones, which run north, and y for the lettered ones.
Map<AString, double> gridPlaces(const Office& office) {
    Map<AString, double> places;
    for (const auto& [name, id] : office.grids) {
        const XYZ start = office.project.get<Grid>(id).getCurve().getEnd(0);
        places[name] = std::isdigit(static_cast<unsigned char>(name[0])) ? start.x : start.y;
    }
    return places;
}

/// How far the nearest joists of the deck stand west and east of the place: they run north, so their x tells.
std::pair<double, double> joistGapsBeside(const Office& office, double x) {
    std::pair gaps{HUGE_VAL, HUGE_VAL};
    for (const FamilyInstance* joist : office.project.document().getAll<FamilyInstance>()) {
        if (joist->getTypeId() == office.joistType) {
            const double offset = joist->getEnds()[0].x - x;
            gaps.first = offset < 0 ? std::min(gaps.first, -offset) : gaps.first;
            gaps.second = offset > 0 ? std::min(gaps.second, offset) : gaps.second;
        }
    }
    return gaps;
}

/// A beam system is bounded by its sketch, which does not follow grids. So the user draws the sides of each system
/// that stood on a moved grid again, on the grid where it stands now, and the system lays its beams again.
std::size_t redrawDeckSystemsOnGrids(Office& office, const Map<AString, double>& before,
                                     const Map<AString, double>& after) {
    Project& project = office.project;
    const auto onGridsNow = [&](XYZ point) {
        for (const auto& [name, place] : before) {
            double& coordinate = std::isdigit(static_cast<unsigned char>(name[0])) ? point.x : point.y;
            if (std::abs(coordinate - place) < 1e-6) {
                coordinate = after.at(name);
                break;
            }
        }
        return point;
    };
    std::size_t redrawn = 0;
    for (const ElementId system : office.deckSystems) {
        Arr<std::pair<ElementId, GLine>> changes;
        for (const ElementId side : sketchCurves(project, system)) {
            const GCurve& curve = project.get<CurveElem>(side).getGeomCurve();
            const XYZ start = onGridsNow(curve.getEnd(0));
            const XYZ end = onGridsNow(curve.getEnd(1));
            if (!vecAlmostEqual(start, curve.getEnd(0)) || !vecAlmostEqual(end, curve.getEnd(1))) {
                changes.emplace_back(side, GLine(start, end));
            }
        }
        if (!changes.empty()) {
            editSketch(project, system, [&](SketchEditor& editor) {
                for (const auto& [side, line] : changes) {
                    editor.setCurve(side, line);
                }
            });
            ++redrawn;
        }
    }
    return redrawn;
}

void moveGrid(Office& office) {
    Project& project = office.project;
    const AString name = "2";
    const Map<AString, double> gridsBefore = gridPlaces(office);
    Map<ElementId, Outline> before = placesOf(project);
    constexpr double kShift = 2;
    project.move(office.grids.at(name), {kShift, 0, 0});
    const Map<AString, double> gridsAfter = gridPlaces(office);
    std::cout << "Moved grid " << name << " east by " << feet(kShift)
              << " ft; the frame followed: " << movedSince(project, before) << " moved.\n";

    const auto [west, east] = joistGapsBeside(office, gridsAfter.at(name));
    std::cout << "The beam systems keep the sides they were sketched with, so their joists stood " << feet(west)
              << " ft west and " << feet(east) << " ft east of grid " << name << ".\n";

    before = placesOf(project);
    const std::size_t redrawn = redrawDeckSystemsOnGrids(office, gridsBefore, gridsAfter);
    const AString relaid = movedSince(project, before);
    if (redrawn == 0 || relaid == "nothing") {
        throw std::runtime_error("The beam systems beside the moved grid did not lay their joists again.");
    }
    const auto [westNow, eastNow] = joistGapsBeside(office, gridsAfter.at(name));
    std::cout << "Drew the sides of the " << plural(redrawn, "beam system", "beam systems") << " on grid " << name
              << " again where it stands now: " << relaid << " moved, and the joists stand " << feet(westNow)
              << " ft west and " << feet(eastNow) << " ft east of it.\n";
}

AString describeMember(const Project& project, ElementId id) {
    const auto& member = project.get<FamilyInstance>(id);
    const auto [start, end] = member.getEnds();
    return "the " + project.get(member.getTypeId()).getName() + " " + kindOf(project, id) + " from (" + feet(start.x) +
           ", " + feet(start.y) + ") to (" + feet(end.x) + ", " + feet(end.y) + ") at " + feet(start.z) + " ft";
}

/// "its analytical column", or "2 footings and its analytical column".
AString whatWentWith(const Project& project, const IdSet& ids) {
    Map<AString, std::size_t> kinds;
    for (const ElementId id : ids) {
        ++kinds[kindOf(project, id)];
    }
    Arr<AString> parts;
    for (const auto& [kind, count] : kinds) {
        parts.push_back(count == 1 ? "its " + kind : plural(count, kind, kind == "other" ? "others" : kind + "s"));
    }
    return listed(parts);
}

void deleteColumnAndUndo(Office& office) {
    Project& project = office.project;
    const AString name = "the canopy's west post";
    const ElementId column = office.canopyPosts.front();
    checkMemberSupports(project);
    const IdSet hangingBefore = membersWarnedUnsupported(project);
    IdSet alongWith = project.remove(column);
    alongWith.erase(column);
    checkMemberSupports(project);
    Arr<AString> hanging;
    for (const ElementId id : membersWarnedUnsupported(project)) {
        if (!hangingBefore.contains(id)) {
            hanging.push_back(describeMember(project, id));
        }
    }
    if (hanging.empty()) {
        throw std::runtime_error("The support check found nothing left hanging by the deleted column.");
    }

    // The check is a command of its own: the first undo takes back its warnings, the second the deletion.
    project.undo();
    project.undo();
    if (!project.contains(column)) {
        throw std::runtime_error("Undo did not bring the column back.");
    }
    // What went with the post is back too, and can tell what it is.
    std::cout << "Deleted " << name << (alongWith.empty() ? "" : ", and with it " + whatWentWith(project, alongWith))
              << "; the support check names " << plural(hanging.size(), "member", "members") << " left hanging:\n";
    for (const AString& member : hanging) {
        std::cout << "  " << member << "\n";
    }
    checkMemberSupports(project);
    if (!hangingBefore.empty() || !membersWarnedUnsupported(project).empty()) {
        throw std::runtime_error("Members still hang after the column came back.");
    }
    std::cout << "Undid the deletion: " << name << " stands again, and the check finds every member held up.\n";
}

// Drawings

/// Where the framing plan names a member, beside it: clear of the joists, the walls and the span symbol's line.
XYZ tagPlace(const Office& office, ElementId member) {
    // Feet from the member's line to the middle of its name.
    constexpr double kBeside = 1;
    const auto [start, end] = office.project.get<FamilyInstance>(member).getEnds();
    const XYZ middle = (start + end) * 0.5;
    if (std::abs(start.y - end.y) < 1e-6) {
        // A girder, named on its north side: a joist frames in at its middle, so half a spacing east of that.
        return {middle.x + kDeckBeamSpacing / 2, middle.y + kBeside, middle.z};
    }
    // A beam or joist, named on its west side, and an edge beam outside, clear of the gable wall that stands on it.
    // Across bay B-C the span symbol's line runs through the middle, so the name stands nearer grid B.
    const double y = middle.y < kGridY[1] ? middle.y : kGridY[1] + (kGridY[2] - kGridY[1]) / 4;
    const double clearOfWall = 2;
    const double x = start.x < 1e-6           ? start.x - clearOfWall
                     : start.x > kEast - 1e-6 ? start.x + clearOfWall
                                              : start.x - kBeside;
    return {x, y, middle.z};
}

/// Each girder and beam of Floor 2 by its section, and the joists by one in each bay.
void nameFloorFraming(Office& office) {
    Project& project = office.project;
    const ElementId framingTag = addTagType(project, CategoryId::structuralFraming, "Framing Tag");
    Arr<ElementId> named = office.floorFraming;
    for (const FamilyInstance* joist : project.document().getAll<FamilyInstance>()) {
        if (joist->getTypeId() == office.joistType) {
            named.push_back(joist->getId());
        }
    }
    for (const ElementId member : named) {
        addTag(project, office.floorPlan, member, tagPlace(office, member), framingTag);
    }
    std::cout << "Named the " << named.size() << " girders, beams and joists of Floor 2 in its framing plan.\n";
}

void draw(Office& office, const std::filesystem::path& folder) {
    Project& project = office.project;
    const ElementId elevation = addSection(project, "South", {0, -10, 0}, kYAxis, 14);
    setDetailLevel(project, elevation, DetailLevel::Medium);
    // Across the ribs of the deck, over girder B, with a joist of the bay 2-3 beyond, at 1" = 1'-0".
    const ElementId deckSection = addSection(project, "Deck", {44, 24, 0}, kXAxis, 2);
    setDetailLevel(project, deckSection, DetailLevel::Fine);
    setViewScale(project, deckSection, 1.0 / 12);
    cropView(project, deckSection, {44, 20, 11.75}, {44, 28, 15});

    const ElementId floorPlan = office.floorPlan;
    // Between two beams of the bay 1-2/B-C, where neither its lines nor its arrow lie on a beam.
    placeSpanSymbol(project, floorPlan, office.deck, addSpanSymbolType(project),
                    XYZ{kGridX[0] + kDeckBeamSpacing, (kGridY[1] + kGridY[2]) / 2, kFloorHeight + kSlabThickness});
    std::cout << "Marked the span of the deck of Floor 2.\n";
    nameFloorFraming(office);

    const ElementId analytical = add3dView(project, "Analytical model");
    setCategoryClassHidden(project, analytical, CategoryClass::Model, true);
    setCategoryClassHidden(project, analytical, CategoryClass::Analytical, false);
    std::size_t nodes = 0;
    for (const Hub* hub : project.document().getAll<Hub>()) {
        nodes += dynamic_cast<const AnalyticalNodeIdentityCell*>(hub->getIdentityCell()) != nullptr;
    }
    std::cout << "The analytical model joins its members at " << plural(nodes, "node", "nodes") << ".\n";

    const ElementId schedule = addColumnSchedule(project);
    project.set(schedule, ParamId::scheduleTitle, "Columns of the office");
    std::cout << "Scheduled the columns in " << project.parameter(schedule, ParamId::scheduleSquareCount).asInteger()
              << " squares.\n";
    const ElementId sheet = addSheet(project, "S-001");
    placeOnSheet(project, sheet, schedule, {0.1, 1, 0});

    for (const auto& [name, view] :
         {std::pair{"framing-plan.svg", floorPlan}, std::pair{"roof-plan.svg", addPlan(project, office.roof)},
          std::pair{"elevation.svg", elevation}, std::pair{"deck-section.svg", deckSection},
          std::pair{"analytical-model.svg", analytical}, std::pair{"isometric.svg", add3dView(project)},
          std::pair{"column-schedule.svg", schedule}, std::pair{"sheet.svg", sheet}}) {
        saveSvg(project, view, folder / name);
        std::cout << "Drew " << (folder / name).string() << ".\n";
    }
}

/// Made if need be, and found writable before anything is built, so that a folder that cannot take the drawings is
/// refused at once.
void prepareFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("Cannot make the folder \"" + folder.string() + "\": " + error.message() + ".");
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        throw std::runtime_error("Cannot write in the folder \"" + folder.string() + "\": " + std::strerror(errno) +
                                 ".");
    }
}

void saveAndOpen(const Application& app, const Project& project, const std::filesystem::path& file) {
    project.save(file);
    if (saveDocumentToBytes(app.open(file).document()) != saveDocumentToBytes(project.document())) {
        throw std::runtime_error("The opened model differs from the saved one.");
    }
    std::cout << "Saved " << file.string() << ", opened it, and found it the same.\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: office OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        prepareFolder(folder);

        // The steel detailing add-in starts with the program, before any model is opened.
        connection_provider::installConnectionProvider();
        steel_model::SteelModel fabrication;
        fabrication.install();

        const Application app;
        Office office{app.newProject(), app.newProject()};
        build(office);
        moveGrid(office);
        deleteColumnAndUndo(office);
        draw(office, folder);
        saveAndOpen(app, office.project, folder / "office.brelm");
    } catch (const std::exception& error) {
        std::cerr << "office: " << error.what() << '\n';
        return 1;
    }
}
