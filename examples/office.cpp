// Builds a small steel office building with a user's commands, edits it, and tells what Trabeon did.
// Usage: office OUTPUT_FOLDER

#include <iostream>

#include "app/Application.h"
#include "app/Building.h"
#include "app/ColumnSchedules.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Sheets.h"
#include "app/SpanSymbols.h"
#include "app/Views.h"
#include "database/files/DocumentFile.h"
#include "database/ids/ParamId.h"
#include "families/positioning/GeomPositioningCell.h"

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

struct Office {
    Project project;
    ElementId ground;
    ElementId floor;
    ElementId roof;
    Map<AString, ElementId> grids;
    Map<AString, ElementId> columns;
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

void layOut(Office& office) {
    Project& project = office.project;
    office.ground = addLevel(project, "Ground", 0);
    office.floor = addLevel(project, "Floor 2", kFloorHeight);
    office.roof = addLevel(project, "Roof", kRoofHeight);

    const Interval heights{-6, kRoofHeight + 5};
    for (std::size_t i = 0; i < std::size(kGridX); ++i) {
        office.grids[number(i)] = addGrid(project, number(i), {kGridX[i], -8, 0}, {kGridX[i], kNorth + 8, 0}, heights);
    }
    for (std::size_t j = 0; j < std::size(kGridY); ++j) {
        office.grids[letter(j)] = addGrid(project, letter(j), {kEast + 8, kGridY[j], 0}, {-8, kGridY[j], 0}, heights);
    }
}

void placeColumns(Office& office) {
    Project& project = office.project;
    const ElementId column = addWideFlange(project, MemberKind::Column, "W12x65", {12, 12.1, 0.605, 0.39});
    const ElementId pad = addFootingType(project, 6, 6, 1.5);
    for (std::size_t i = 0; i < std::size(kGridX); ++i) {
        for (std::size_t j = 0; j < std::size(kGridY); ++j) {
            const XYZ foot{kGridX[i], kGridY[j], 0};
            office.columns[letter(j) + "-" + number(i)] =
                placeColumn(project, column, foot, {office.ground, office.roof});
            placeFooting(project, pad, foot);
        }
    }
}

/// With its top of steel at the height of the points.
void placeFlushBeam(Project& project, ElementId type, const XYZ& start, const XYZ& end) {
    project.set(placeBeam(project, type, start, end), ParamId::zJustification, ZJustification::Top);
}

void placeFraming(Project& project) {
    const ElementId girder = addWideFlange(project, MemberKind::Framing, "W24x55", {7.01, 23.6, 0.505, 0.395});
    const ElementId beam = addWideFlange(project, MemberKind::Framing, "W16x26", {5.5, 15.7, 0.345, 0.25});
    for (const double height : {kFloorHeight, kRoofHeight}) {
        for (const double y : kGridY) {
            for (std::size_t i = 1; i < std::size(kGridX); ++i) {
                placeFlushBeam(project, girder, {kGridX[i - 1], y, height}, {kGridX[i], y, height});
            }
        }
        for (double x = 0; x <= kEast; x += 10) {
            for (std::size_t j = 1; j < std::size(kGridY); ++j) {
                placeFlushBeam(project, beam, {x, kGridY[j - 1], height}, {x, kGridY[j], height});
            }
        }
    }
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

Office build(const Application& app) {
    Office office{app.newProject()};
    Project& project = office.project;
    project.edit("Lay out", [&] { layOut(office); });
    project.edit("Place columns", [&] { placeColumns(office); });
    project.edit("Frame", [&] {
        placeFraming(project);
        placeBracing(project);
        placeShearWalls(project);
        placeFloor(project, addFloorType(project, "Slab", kSlabThickness), {0, 0, kFloorHeight + kSlabThickness},
                   {kEast, kNorth, 0});
    });
    std::cout << "Built an office of " << project.document().getElementCount() << " elements.\n";
    return office;
}

void draw(Office& office, const std::filesystem::path& folder) {
    Project& project = office.project;
    const ElementId elevation = addSection(project, "South", {0, -10, 0}, kYAxis, 14);
    setDetailLevel(project, elevation, DetailLevel::Medium);

    const ElementId floorPlan = addPlan(project, office.floor);
    const Arr<ElementId> spans = placeSpanSymbolsOnAllFloors(project, floorPlan, addSpanSymbolType(project));
    std::cout << "Marked the span of " << spans.size() << (spans.size() == 1 ? " floor" : " floors") << ".\n";

    const ElementId schedule = addColumnSchedule(project);
    project.set(schedule, ParamId::scheduleTitle, "Columns of the office");
    std::cout << "Scheduled the columns in " << project.parameter(schedule, ParamId::scheduleSquareCount).asInteger()
              << " squares.\n";
    const ElementId sheet = addSheet(project, "S-001");
    placeOnSheet(project, sheet, schedule, {0.1, 1, 0});

    for (const auto& [name, view] :
         {std::pair{"framing-plan.svg", addPlan(project, office.roof)}, std::pair{"floor-plan.svg", floorPlan},
          std::pair{"elevation.svg", elevation}, std::pair{"isometric.svg", add3dView(project)},
          std::pair{"column-schedule.svg", schedule}, std::pair{"sheet.svg", sheet}}) {
        saveSvg(project, view, folder / name);
        std::cout << "Drew " << (folder / name).string() << ".\n";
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
        std::filesystem::create_directories(folder);

        const Application app;
        Office office = build(app);
        draw(office, folder);
        saveAndOpen(app, office.project, folder / "office.brelm");
    } catch (const std::exception& error) {
        std::cerr << "office: " << error.what() << '\n';
        return 1;
    }
}
