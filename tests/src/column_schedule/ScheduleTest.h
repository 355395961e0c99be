// An imperial project whose schedule shows at 1/96, so that a square and a side band are 8 wide, the space below the
// levels 8 and that above and between rows 4. Its levels lie at 0, 10 and 20, which makes the height of a row 36.
// Grids 1 to 4 run along y at x = 0, 20, 40 and 60, grids A and B along x at y = 0 and 30, and seven like columns
// stand from the level at 0 to the level at 20 at and B-1 to B-3.
#pragma once

#include "app/ColumnSchedules.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Selecting.h"
#include "app/Sheets.h"
#include "app/Views.h"
#include "column_schedule/DBViewGraphSchedColumn.h"
#include "database/ids/ParamId.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"
#include "graphics/GText.h"
#include "graphics/GVisitor.h"
#include "support/ModelTest.h"

namespace trabeon {

class ScheduleTest : public ModelTest {
protected:
    struct Drawn {
        Arr<std::pair<XYZ, XYZ>> lines;
        Arr<const GText*> texts;
    };

    const DBViewGraphSchedColumn& view() const { return project.get<DBViewGraphSchedColumn>(schedule); }
    int squares() const { return project.parameter(schedule, ParamId::scheduleSquareCount).asInteger(); }

    /// How the schedule moves the column; nothing when it leaves it out.
    std::optional<XYZ> moved(ElementId columnId) const {
        Trf trf;
        if (view().getElementSpecificTrf(columnId, trf) != Err::Ok) {
            return std::nullopt;
        }
        return trf.origin;
    }

    /// The lines and texts of the table as the schedule draws it.
    Drawn table() {
        graphics = view().getGRep(view().getViewerId());
        Drawn drawn;
        for (const Owner<GNode>& node : graphics->getSubNodes()) {
            if (const auto* line = dynamic_cast<const GLine*>(node.get())) {
                drawn.lines.emplace_back(line->getEnd(0), line->getEnd(1));
            } else if (const auto* text = dynamic_cast<const GText*>(node.get())) {
                drawn.texts.push_back(text);
            }
        }
        return drawn;
    }

    const GText* findText(const Drawn& drawn, const AString& text) const {
        const auto found = std::ranges::find(drawn.texts, text, &GText::getText);
        return found == drawn.texts.end() ? nullptr : *found;
    }

    /// The location labels of the squares, in their order.
    Arr<const GText*> locationLabels() {
        Arr<const GText*> labels;
        for (const GText* text : table().texts) {
            if (text->getFormat().align == TextAlign::Center) {
                labels.push_back(text);
            }
        }
        return labels;
    }

    /// A text as it reads: the spaces that hold a value together are spaces like any other.
    static AString asRead(AString text) {
        for (std::size_t bound = text.find("\u00a0"); bound != AString::npos; bound = text.find("\u00a0", bound)) {
            text.replace(bound, 2, " ");
        }
        return text;
    }

    /// The location texts of the squares, in their order.
    Arr<AString> locations() {
        Arr<AString> texts;
        for (const GText* label : locationLabels()) {
            texts.push_back(asRead(label->getText()));
        }
        return texts;
    }

    /// The lines into which a label breaks, as they read.
    static Arr<AString> linesOf(const GText& label) {
        Arr<AString> lines;
        for (const TextLine& line : label.layOut()) {
            lines.push_back(asRead(line.text));
        }
        return lines;
    }

    ElementId grid(const AString& name) const {
        for (const auto& [id, gridName] : gridNames) {
            if (gridName == name) {
                return id;
            }
        }
        return kInvalidId;
    }

    const ElementId level0 = addLevel(project, "Level 0", 0);
    const ElementId level10 = addLevel(project, "Level 10", 10);
    const ElementId level20 = addLevel(project, "Level 20", 20);
    const Map<ElementId, AString> gridNames = [this] {
        Map<ElementId, AString> names;
        for (int i = 0; i < 4; ++i) {
            const AString name = std::to_string(i + 1);
            names[addGrid(project, name, {20.0 * i, -10, 0}, {20.0 * i, 40, 0})] = name;
        }
        names[addGrid(project, "A", {-10, 0, 0}, {70, 0, 0})] = "A";
        names[addGrid(project, "B", {-10, 30, 0}, {70, 30, 0})] = "B";
        return names;
    }();
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    const Arr<ElementId> columns = [this] {
        Arr<ElementId> ids;
        for (const XYZ& point : {XYZ{0, 0, 0}, XYZ{20, 0, 0}, XYZ{40, 0, 0}, XYZ{60, 0, 0}, XYZ{0, 30, 0},
                                 XYZ{20, 30, 0}, XYZ{40, 30, 0}}) {
            ids.push_back(placeColumn(project, columnType, point, {level0, level20}));
        }
        return ids;
    }();
    const ElementId a1 = columns[0], a2 = columns[1], a3 = columns[2], a4 = columns[3];
    const ElementId b1 = columns[4], b2 = columns[5], b3 = columns[6];
    ElementId schedule = addColumnSchedule(project);
    std::shared_ptr<const GRep> graphics;
};

}  // namespace trabeon
