// The table of a schedule view: the frame of each row of squares, the level lines with their names and elevations at
// both ends, the title over each row, and the location text under each square. The columns themselves are drawn by
// the view, moved into their squares.
#pragma once

#include "essentials/views/Viewer.h"
#include "graphics/GText.h"
#include "shared/Trabeon.h"

namespace brelm {
class GLine;
class LineAndTextAttr;
}  // namespace brelm

namespace trabeon {

class GraphSchedColumnTable : public Viewer {
public:
    static const PersistentClass<GraphSchedColumnTable, Viewer> kClass;

    GraphSchedColumnTable() = default;
    explicit GraphSchedColumnTable(ADocument& doc) : Viewer(doc) {}

    /// A text in the plane of the table, wrapping at `width`, a length in the model.
    static Owner<GText> makeLabel(const AString& text, const XYZ& position, const LineAndTextAttr& attr,
                                  double widthFactor, double viewScale, double width, TextAlign align,
                                  TextJustify justify);
    static Owner<GLine> makeBoundaryLine(const XYZ& start, const XYZ& end, ElementId styleId);

    /// Nothing but for its own view.
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;
    void addComputedDataParents(Arr<Atom>& parents) const override;
};

/// Whether the element is the table of a schedule.
bool isGraphSchedColumnTable(const Element* element);

}  // namespace trabeon
