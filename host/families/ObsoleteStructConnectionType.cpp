/*
 * Maps the old fixed kinds of connection to ids, names and member ends through one table of rows.
 * A kind without a row counts as no kind at all: it encodes to the invalid id and has an empty
 * name.
 */
#include "families/ObsoleteStructConnectionType.h"

#include <algorithm>

#include "foundation/Resources.h"

namespace brelm::ObsoleteStructConnectionType {

namespace {

/// The encoded kinds count down from here, clear of all built-in ids.
constexpr int kEncodingBase = -900;

struct KindRow {
    SCT kind;
    const char* nameResource;
    StructuralConnectionApplyTo applyTo;
};

// A new kind needs a row here and a text in the name table below.
constexpr KindRow kKinds[] = {
    {SCT::MomentFilled, "IDS_SCT_MOMENT_FILLED", StructuralConnectionApplyTo::BeamsAndBraces},
    {SCT::MomentNotFilled, "IDS_SCT_MOMENT_OPEN", StructuralConnectionApplyTo::BeamsAndBraces},
    {SCT::ColumnWeld, "IDS_SCT_COLUMN_WELD", StructuralConnectionApplyTo::ColumnTop},
    {SCT::ColumnWeldMoment, "IDS_SCT_COLUMN_WELD_MOMENT", StructuralConnectionApplyTo::ColumnTop},
    {SCT::ColumnPlate, "IDS_SCT_COLUMN_PLATE", StructuralConnectionApplyTo::ColumnBase},
};

const ResourceTable kKindNames{
    {"IDS_SCT_MOMENT_FILLED", "Moment, filled"}, {"IDS_SCT_MOMENT_OPEN", "Moment, open"},
    {"IDS_SCT_COLUMN_WELD", "Column weld"},      {"IDS_SCT_COLUMN_WELD_MOMENT", "Column weld with moment"},
    {"IDS_SCT_COLUMN_PLATE", "Column plate"},
};

// Null for `None` and for any value without a row.
const KindRow* findKind(SCT kind) {
    const KindRow* row = std::ranges::find(kKinds, kind, &KindRow::kind);
    return row == std::end(kKinds) ? nullptr : row;
}

}  // namespace

// `MomentFilled` is 1 and becomes -901; `ColumnWeldMoment` is 6 and becomes -906.
ElementId encodeSCT(SCT kind) {
    return findKind(kind) ? ElementId{kEncodingBase - static_cast<int>(kind)} : kInvalidId;
}

// Compares with the encoding of each row instead of subtracting, so a number in a gap, such as
// -903, gives `None` and not an undefined kind.
SCT decodeSCT(ElementId encoded) {
    for (const KindRow& row : kKinds) {
        if (encodeSCT(row.kind) == encoded) {
            return row.kind;
        }
    }
    return SCT::None;
}

AString getSCTName(SCT kind) {
    const KindRow* row = findKind(kind);
    return row ? loadString(row->nameResource) : AString();
}

StructuralConnectionApplyTo getStructConnectionApplyTo(SCT kind) {
    const KindRow* row = findKind(kind);
    // A kind without a row is treated as one for beams and braces.
    return row ? row->applyTo : StructuralConnectionApplyTo::BeamsAndBraces;
}

}  // namespace brelm::ObsoleteStructConnectionType
