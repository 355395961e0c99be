// Similar columns in one square: grid intersections whose columns look alike in the table share a square, and the
// columns of its first intersection stand for those of the others.
#include <algorithm>

#include "column_schedule/DBViewGraphSchedColumn.h"
#include "columns/StructColumnUserData.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/Phases.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "foundation/Diagnostics.h"
#include "geometry/Tolerances.h"

namespace trabeon {

namespace {

/// What tells two columns apart in the table, read once for each column.
struct ColumnKey {
    // False when the id no longer leads to a family instance. Such keys are alike among themselves
    // and sort before the present ones.
    bool present = false;
    ElementId typeId;
    // Top level at 0, base level at 1, each with the error of its reading. The offsets below use
    // the same order.
    std::pair<Err, ElementId> levels[2];
    std::pair<Err, double> offsets[2];
    int material = 0;
    // Tells a column without its own user data from one whose connection types happen to be
    // invalid.
    bool hasColumnData = false;
    ElementId connectionTypes[2];
    int symbolicRepType = 0;
    // Stays 0 for every column while the view has no phasing settings, so that phases then split
    // no group.
    int phaseStatus = 0;
};

std::pair<Err, ElementId> readId(const Element& element, ElementId paramId) {
    // The error is kept beside the id, so two columns agree here only when both the outcome of the
    // reading and the id match. A value that is no element id counts as kInvalidId.
    const ParameterValue value = element.getParameterValue(paramId);
    return {value.getErr(), value.isElementId() ? value.asElementId() : kInvalidId};
}

std::pair<Err, double> readNumber(const Element& element, ElementId paramId) {
    // As for ids: a value that is no number becomes 0.0, and the error beside it still tells it
    // from a real 0 if the reading failed.
    const ParameterValue value = element.getParameterValue(paramId);
    return {value.getErr(), value.isDouble() ? value.asDouble() : 0.0};
}

ColumnKey readColumnKey(const ADocument& doc, ElementId id, const std::optional<PhasingViewSettings>& phasing) {
    ColumnKey key;
    const auto* column = doc.get<FamilyInstance>(id);
    if (!column) {
        return key;
    }
    key.present = true;
    key.typeId = column->getTypeId();
    key.levels[0] = readId(*column, ParamId::topLevel);
    key.levels[1] = readId(*column, ParamId::baseLevel);
    key.offsets[0] = readNumber(*column, ParamId::topOffset);
    key.offsets[1] = readNumber(*column, ParamId::baseOffset);
    key.material = static_cast<int>(column->structMaterial());
    if (const auto* data = column->getUserData<StructColumnUserData>()) {
        key.hasColumnData = true;
        key.connectionTypes[0] = data->getConnectionType(1);
        key.connectionTypes[1] = data->getConnectionType(0);
    }
    key.symbolicRepType = static_cast<int>(column->getFamily().getSymbolicRepType());
    key.phaseStatus = phasing ? static_cast<int>(phasing->getOverriddenStatus(*column)) : 0;
    return key;
}

int compareErrs(Err a, Err b) {
    return static_cast<int>(a) - static_cast<int>(b);
}

/// Negative, 0 when the columns are alike, or positive.
int compareScheduleColumns(const ColumnKey& a, const ColumnKey& b) {
    // Absent columns need no further test, since the rest of their key is unset. Two absent ones
    // are alike; otherwise the absent one comes first.
    if (!a.present || !b.present) {
        return a.present == b.present ? 0 : a.present ? 1 : -1;
    }
    if (a.typeId != b.typeId) {
        return a.typeId < b.typeId ? -1 : 1;
    }
    // Top before base, and for each level the error before the id. The order of the tests decides
    // how unlike columns sort, while two columns are alike only if no test finds a difference.
    for (int i = 0; i < 2; ++i) {
        if (a.levels[i].first != b.levels[i].first) {
            return compareErrs(a.levels[i].first, b.levels[i].first);
        }
        if (a.levels[i].second != b.levels[i].second) {
            return a.levels[i].second < b.levels[i].second ? -1 : 1;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (a.offsets[i].first != b.offsets[i].first) {
            return compareErrs(a.offsets[i].first, b.offsets[i].first);
        }
        // Offsets match within the tolerance, so that rounding in the last digits does not put
        // equal-looking columns in separate squares.
        if (!almostEqual(a.offsets[i].second, b.offsets[i].second)) {
            return a.offsets[i].second < b.offsets[i].second ? -1 : 1;
        }
    }
    if (a.material != b.material) {
        return a.material - b.material;
    }
    if (!a.hasColumnData || !b.hasColumnData) {
        return a.hasColumnData == b.hasColumnData ? 0 : a.hasColumnData ? 1 : -1;
    }
    for (int i = 0; i < 2; ++i) {
        if (a.connectionTypes[i] != b.connectionTypes[i]) {
            return a.connectionTypes[i] < b.connectionTypes[i] ? -1 : 1;
        }
    }
    if (a.symbolicRepType != b.symbolicRepType) {
        return a.symbolicRepType - b.symbolicRepType;
    }
    return a.phaseStatus - b.phaseStatus;
}

}  // namespace

// Reorders `points` so that each group is a contiguous range, and stores those ranges as {first,
// end} with the end excluded. The ranges are indices into `points`, so the caller must store the
// points in exactly this order afterwards.
void DBViewGraphSchedColumn::groupSimilar(Arr<GridIntPnt>& points) {
    const ADocument& doc = getDocument();
    const std::optional<PhasingViewSettings> phasing = getPhasingViewSettings();
    Map<ElementId, ColumnKey> keys;
    for (const GridIntPnt& point : points) {
        for (const ElementId id : point.getColumnIdArr()) {
            keys.try_emplace(id, readColumnKey(doc, id, phasing));
        }
    }
    // Every id in the lists was given a key above, so the lookup finds an existing entry and adds
    // none.
    const auto compareColumns = [&](ElementId a, ElementId b) { return compareScheduleColumns(keys[a], keys[b]); };
    const auto compareLists = [&](const GridIntPnt& a, const GridIntPnt& b) {
        const Arr<ElementId>& as = a.getColumnIdArr();
        const Arr<ElementId>& bs = b.getColumnIdArr();
        // Shorter lists sort first, and the loop below may then index both lists alike.
        if (as.size() != bs.size()) {
            return as.size() < bs.size() ? -1 : 1;
        }
        for (std::size_t i = 0; i < as.size(); ++i) {
            if (const int order = compareColumns(as[i], bs[i]); order != 0) {
                return order;
            }
        }
        return 0;
    };

    // The lists are compared position by position, so each must be in key order first. Without
    // this, an intersection holding types A, B would not match one holding B, A.
    for (GridIntPnt& point : points) {
        Arr<ElementId> ids = point.getColumnIdArr();
        std::ranges::stable_sort(ids, [&](ElementId a, ElementId b) { return compareColumns(a, b) < 0; });
        point.setColumnIdArr(ids);
    }
    // Brings alike intersections next to each other, so that one pass can cut the runs.
    std::ranges::stable_sort(points, [&](const GridIntPnt& a, const GridIntPnt& b) { return compareLists(a, b) < 0; });

    // Each intersection is compared with the first of its run, not with its neighbour.
    Arr<FirstSecondInt> groups;
    const GridIntPntLess byLocation{m_oFormatOptions.get()};
    const int count = static_cast<int>(points.size());
    // `i` runs one past the last point so that the final run is closed too. For five points with
    // the keys a a b b b, the runs {0, 2} and {2, 5} are closed at i = 2 and i = 5. With no points
    // the loop does not start and the groups stay empty.
    for (int start = 0, i = 1; i <= count && count > 0; ++i) {
        if (i == count || compareLists(points[i], points[start]) != 0) {
            // Within the run the points go by location, which decides the intersection that stands
            // for the group. Sorting here leaves later comparisons intact, because `start` moves
            // on to the next run right after.
            std::stable_sort(points.begin() + start, points.begin() + i, byLocation);
            groups.push_back({start, i});
            start = i;
        }
    }
    const GridIntPntLess plain{nullptr};
    // The groups are put in the order of their first intersections, which becomes the order of the
    // squares. The points themselves stay put, so {0, 2}, {2, 5} may turn into {2, 5}, {0, 2}; a
    // group's number therefore says nothing of its place in `points`.
    std::ranges::stable_sort(groups, [&](const FirstSecondInt& a, const FirstSecondInt& b) {
        return plain(points[a.first], points[b.first]);
    });
    setGroupInfoArr(groups);
}

int DBViewGraphSchedColumn::groupInfoColumn(int index, Err& err) const {
    // The groups are not in the order of the points, hence the reverse index instead of a search
    // by position.
    const Arr<int>& groupOfPoint = getSquareIndex().groupOfPoint;
    const int group = index >= 0 && index < std::ssize(groupOfPoint) ? groupOfPoint[index] : -1;
    if (group < 0) {
        dbgWarn("Corrupt Group Similar information");
        return 0;
    }
    // For the group {2, 5}, intersection 2 leaves `err` as the caller set it, while 3 and 4 set
    // it. The group is returned in both cases, so the caller can still work out the square.
    if (index > m_groupInfoArr[group].first) {
        err = kNotFirstOfGroup;
    }
    return group;
}

void DBViewGraphSchedColumn::expandGroupSimilar(const IdSet& selection, IdSet& toSelect, IdSet& toDeselect) const {
    // Selection is extended only for the active view, and only while grouping is on: the group
    // array may still hold ranges when it is off.
    if (getDocument().getActiveViewId() != getId() || m_groupSimilar == 0 || m_groupInfoArr.empty()) {
        return;
    }
    const int count = static_cast<int>(m_visGridIntPntArr.size());
    for (auto group = m_groupInfoArr.rbegin(); group != m_groupInfoArr.rend(); ++group) {
        // A group read from a damaged file may reach outside the intersections.
        if (group->first < 0 || group->first >= count) {
            continue;
        }
        // The first intersection leads, as it is the one that stands for the group in the table.
        const Arr<ElementId>& firstColumns = m_visGridIntPntArr[group->first].getColumnIdArr();
        for (int member = group->first + 1; member < std::min(group->second, count); ++member) {
            const Arr<ElementId>& columns = m_visGridIntPntArr[member].getColumnIdArr();
            // Columns are paired by position, which works because groupSimilar sorted the lists of
            // the whole group by the same keys. The smaller size bounds the loop if stored lists
            // differ in length.
            for (std::size_t j = 0; j < std::min(firstColumns.size(), columns.size()); ++j) {
                const bool selected = selection.contains(firstColumns[j]);
                // Only differences are reported. If the first intersection's column is selected
                // and its partner is not, the partner goes to `toSelect`; in the opposite case it
                // goes to `toDeselect`.
                if (selected && !selection.contains(columns[j])) {
                    toSelect.insert(columns[j]);
                } else if (!selected && selection.contains(columns[j])) {
                    toDeselect.insert(columns[j]);
                }
            }
        }
    }
}

}  // namespace trabeon
