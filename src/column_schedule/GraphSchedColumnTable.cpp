/*
 * Draws the fixed parts of a column schedule as lines and texts in the x-z plane, one row of
 * squares after another. For its own view the table hands the layout and the text settings to a
 * drawing helper, which attaches frame, levels, title and location texts to one graphics node.
 * Positions derive from the view's row layout, which the viewport uses for its frames too, so a
 * change of proportions must be made for both. The dependency methods at the end tie the table to
 * the view's parameters and to its computed layout.
 */
#include "column_schedule/GraphSchedColumnTable.h"

#include "column_schedule/DBViewGraphSchedColumn.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "database/units/Formatting.h"
#include "essentials/datums/GeoLocation.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"

namespace trabeon {

const PersistentClass<GraphSchedColumnTable, Viewer> GraphSchedColumnTable::kClass{"GraphSchedColumnTable", Version{1}};

namespace {

// Lets a level that lies exactly on the lower or upper limit be drawn despite rounding in its
// elevation.
constexpr double kLevelTolerance = 1e-9;

struct TableTexts {
    // Null when the view has no settings for this kind; its labels are then left out.
    const LineAndTextAttr* attr = nullptr;
    double widthFactor = 1;
};

/// A value that must read whole, such as a length or a location: a line of its label never breaks inside it.
AString asOneValue(AString text) {
    // The search resumes at the place just replaced; the no-break space there does not match a
    // plain one, so the loop moves on and ends.
    for (std::size_t space = text.find(' '); space != AString::npos; space = text.find(' ', space)) {
        text.replace(space, 1, "\u00a0");
    }
    return text;
}

/// The text under a square: its intersection, or those of its group joined by ", ".
AString squareText(const DBViewGraphSchedColumn& view, std::int64_t square) {
    const Arr<GridIntPnt>& points = view.getVisGridIntPntArr();
    const AUnits& units = view.getAUnits();
    const auto textOf = [&](std::int64_t index) -> AString {
        if (index < 0 || index >= std::ssize(points)) {
            return {};
        }
        if (!view.getFormatOptions()) {
            dbgWarn("Missing FormatOptions");
            return "???";
        }
        // Each intersection is made unbreakable by itself, so a long group can wrap only at the
        // plain space after a comma.
        return asOneValue(points[index].getTextWithOffsets(units, *view.getFormatOptions()));
    };
    if (view.getGroupSimilar() == 0) {
        return textOf(square);
    }
    const Arr<FirstSecondInt>& groups = view.getGroupInfoArr();
    if (square >= std::ssize(groups)) {
        return {};
    }
    // A group of a damaged file may reach beyond the intersections: what is not there is left out.
    AString text;
    const std::int64_t end = std::min<std::int64_t>(groups[square].second, std::ssize(points));
    for (std::int64_t k = std::max(groups[square].first, 0); k < end; ++k) {
        // A range from 3 up to 6 joins intersections 3, 4 and 5, as in "A-1, A-2, A-3". No comma
        // is put before the first text that is not empty.
        text += (k > groups[square].first && !text.empty() ? ", " : "") + textOf(k);
    }
    return text;
}

// Holds references to the view and the graphics node, so it must not outlive either. The layout
// and text settings are read once, in the constructor, and serve each row drawn.
class TableDrawing {
public:
    TableDrawing(const DBViewGraphSchedColumn& view, GRep& gRep)
        : m_view(view),
          m_gRep(gRep),
          m_layout(view.getRowLayout()),
          m_lineStyle(view.getDocument().getCategoryTable().getGStyleId(CategoryId::thinLines)) {
        for (int kind = 0; kind < GCSAttrCount; ++kind) {
            m_texts[kind].attr = view.getLineAndTextAttr(kind, &m_texts[kind].widthFactor);
        }
    }

    // Draws one row, counted from 0. Each height is shifted down by the row's drop, while x starts
    // at 0 again.
    void drawRow(std::int64_t row) {
        const double yOff = -m_layout.rowDrop(row);
        const std::int64_t count = m_layout.squaresInRow(row);
        const double width = m_layout.rowWidth(row);
        const double titleHeight = m_layout.titleHeightOf(row);
        const double low = yOff + m_layout.low;
        const double high = yOff + m_layout.high;
        const double top = high + m_layout.heightAbove;
        const double bottom = low - m_layout.heightBelow;
        const bool hasTitle = !m_view.getTitle().empty();

        // The band below the squares is split at half its height. With low at 0 and a band of 4,
        // the lines lie at -2 and -4, and the location texts are centred at -3, in the lower half.
        for (const double z : {low - m_layout.heightBelow * 0.5, bottom, top}) {
            line({0, 0, z}, {width, 0, z});
        }
        if (hasTitle) {
            line({0, 0, top + titleHeight}, {width, 0, top + titleHeight});
            // The title spans the row's whole width and stands on the line that closes the squares
            // at the top.
            label(GCSTitleAttr, m_view.getTitle(), {width * 0.5, 0, top}, width, TextAlign::BottomCenter,
                  TextJustify::Center);
        }
        drawLevels(yOff, width);
        drawVerticals(count, bottom, top, titleHeight);
        const double side = m_layout.sideWidth;
        label(GCSLocationAttr, loadString("String_Structural_ColumnLocations"),
              {side * 0.05, 0, low - m_layout.heightBelow * 0.5 - side * 0.05}, side * 0.975 - side * 0.05,
              TextAlign::TopLeft, TextJustify::Left);
        // Rows before the last are full, so the row number times the squares per row gives the
        // number of its first square.
        const std::int64_t first = row * m_layout.perRow;
        for (std::int64_t j = 0; j < count; ++j) {
            // Half a square is added to reach the centre: with a side of 40 and squares of 60, the
            // first two texts are centred at 70 and 130.
            label(GCSLocationAttr, squareText(m_view, first + j),
                  {(static_cast<double>(j) + 0.5) * m_layout.meshWidth + side, 0, low - m_layout.heightBelow * 0.75},
                  m_layout.meshWidth, TextAlign::Center, TextJustify::Center);
        }
    }

private:
    void line(const XYZ& start, const XYZ& end) {
        m_gRep.attachSubNode(GraphSchedColumnTable::makeBoundaryLine(start, end, m_lineStyle));
    }

    void label(int kind, const AString& text, const XYZ& position, double width, TextAlign align, TextJustify justify) {
        if (m_texts[kind].attr) {
            m_gRep.attachSubNode(GraphSchedColumnTable::makeLabel(text, position, *m_texts[kind].attr,
                                                                  m_texts[kind].widthFactor, m_view.getViewScale(),
                                                                  width, align, justify));
        }
    }

    // Draws a line for each visible level within the limits, with the name above it and the
    // elevation below it at both ends.
    void drawLevels(double yOff, double width) {
        const double side = m_layout.sideWidth;
        const double inset = side * 0.05;
        const double textWidth = side * 0.975 - inset;
        const bool shared = m_view.getBaseElevationType() == BaseElevationType::Shared;
        const Arr<ElementId>& levelIds = m_view.getVisLevelIds();
        for (int i = 0; i < std::ssize(levelIds); ++i) {
            // The place of the line comes from the elevation asked for without shared coordinates;
            // the shared setting affects only the number that is printed.
            const double elevation = m_view.getLevelElevation(i, false);
            if (elevation < m_layout.low - kLevelTolerance || elevation > m_layout.high + kLevelTolerance ||
                m_view.getHiddenLevelIds().contains(levelIds[i])) {
                continue;
            }
            const double z = yOff + elevation;
            line({0, 0, z}, {width, 0, z});
            const AString name = m_view.getLevelName(i);
            const AString shown = asOneValue(formatLength(m_view.getAUnits(), m_view.getLevelElevation(i, shared)));
            // The two text columns mirror each other. With a side of 40 and a width of 200, the
            // inset is 2 and the text width 37, so the left texts run from 2 to 39 and the right
            // ones from 163 to 200.
            for (const double x : {inset, width - side + side * 0.025 + inset}) {
                label(GCSLevelAttr, name, {x, 0, z + inset}, textWidth, TextAlign::BottomLeft, TextJustify::Left);
                label(GCSLevelAttr, shown, {x, 0, z - inset}, textWidth, TextAlign::TopLeft, TextJustify::Left);
            }
        }
    }

    // Each side column is split at 0.025 of its width next to the squares. With a side of 40 and
    // two squares of 60, the lines stand at 0, 39, 40, 100, 160, 161 and 200.
    void drawVerticals(std::int64_t count, double bottom, double top, double titleHeight) {
        const double side = m_layout.sideWidth;
        Arr<double> xs{0, side * 0.975, side};
        for (std::int64_t k = 1; k <= count; ++k) {
            xs.push_back(side + static_cast<double>(k) * m_layout.meshWidth);
        }
        // Both right-hand lines build on the one before them, so they must follow the loop that
        // places the squares.
        xs.push_back(xs.back() + side * 0.025);
        xs.push_back(xs.back() + side * 0.975);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            // The outer two reach up to the top of the title band.
            const bool outer = i == 0 || i + 1 == xs.size();
            line({xs[i], 0, bottom}, {xs[i], 0, outer ? top + titleHeight : top});
        }
    }

    const DBViewGraphSchedColumn& m_view;
    GRep& m_gRep;
    GCSRowLayout m_layout;
    ElementId m_lineStyle;
    TableTexts m_texts[GCSAttrCount];
};

}  // namespace

Owner<GText> GraphSchedColumnTable::makeLabel(const AString& text, const XYZ& position, const LineAndTextAttr& attr,
                                              double widthFactor, double viewScale, double width, TextAlign align,
                                              TextJustify justify) {
    TextFormat format = attr.getTextFormat(widthFactor);
    // The format takes the wrapping width times the view scale, while the position stays in model
    // lengths.
    format.boxWidth = viewScale * width;
    format.align = align;
    format.justify = justify;
    auto label = std::make_unique<GText>(text, position, format, viewScale, kXAxis, kZAxis);
    label->setFlag(NodeFlag::Pickable, false);
    return label;
}

// Lines and labels of the table cannot be picked one by one.
Owner<GLine> GraphSchedColumnTable::makeBoundaryLine(const XYZ& start, const XYZ& end, ElementId styleId) {
    auto line = std::make_unique<GLine>(start, end);
    line->setFlag(NodeFlag::Pickable, false);
    line->setGStyleId(styleId);
    return line;
}

Owner<GRep> GraphSchedColumnTable::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    const auto* schedule = dynamic_cast<const DBViewGraphSchedColumn*>(&view);
    // The id is compared as well as the class, so another schedule view gets no graphics from this
    // table.
    if (!schedule || schedule->getId() != getDBViewId()) {
        return nullptr;
    }
    Owner<GRep> gRep = createBaseGRep();
    gRep->setObjectType(GObjectType::Annotation);
    TableDrawing drawing(*schedule, *gRep);
    const GCSRowLayout layout = schedule->getRowLayout();
    for (std::int64_t row = 0; row < layout.rowCount(); ++row) {
        drawing.drawRow(row);
    }
    // Set after the last row, so that the box takes in the finished drawing.
    gRep->setBBox();
    return gRep;
}

Err GraphSchedColumnTable::finishOrGetParents(Arr<Atom>* parents) {
    const Err result = Viewer::finishOrGetParents(parents);
    // A null list means that the step is to be finished, not asked for its parents. The two added
    // here bear on the elevations, whose printed values depend on the chosen base.
    if (parents) {
        parents->push_back(Atom::parameter(getDBViewId(), ParamId::scheduleBaseElevation));
        parents->push_back(GeoLocation::getProjectCoordinatesAtom(getDocument()));
    }
    return result;
}

void GraphSchedColumnTable::addComputedDataParents(Arr<Atom>& parents) const {
    if (const auto* view = getDocument().get<DBViewGraphSchedColumn>(getDBViewId())) {
        Arr<ElementId> ids;
        view->listParams(ids);
        for (const ElementId id : ids) {
            parents.push_back(Atom::parameter(view->getId(), id));
        }
        // Makes the table wait for the layout that RegenGCSTrfStep computes for the view. A
        // template gets no such parent.
        if (!view->isTemplate()) {
            parents.emplace_back(AtomKind::scheduleLayout, view->getId());
        }
    }
    Viewer::addComputedDataParents(parents);
}

bool isGraphSchedColumnTable(const Element* element) {
    return dynamic_cast<const GraphSchedColumnTable*>(element) != nullptr;
}

}  // namespace trabeon
