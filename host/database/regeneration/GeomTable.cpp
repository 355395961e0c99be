/*
 * Stores the tags as a flat list of integers, six to a row, where a row's position plus kFirstId
 * is the id given out. Rows are appended and never moved or erased here, which keeps an id valid
 * once given. Reads go through findRow, additions through appendRow.
 */
#include "database/regeneration/GeomTable.h"

#include <algorithm>
#include <array>

#include "database/Element.h"
#include "database/regeneration/GeomStepList.h"

namespace brelm {
namespace {

std::array<int, 6> geomTableRow(int stepId, const CurveHist& history) {
    return {stepId, history.kind, history.first, history.second, history.third, history.fourth};
}

}  // namespace

const PersistentClass<GeomTable, ElementPart> GeomTable::kClass{"GeomTable", {field("m_rows", &GeomTable::m_rows)}};

// Such rows are all equal, kNoId and five times -1, so each call appends without searching.
// getHistory then finds no history under the id.
int GeomTable::reserveId() {
    return appendRow(GeomStep::kNoId, {});
}

void GeomTable::makeRoomForIds(int count) {
    if (count > 0) {
        m_rows.reserve(m_rows.size() + static_cast<std::size_t>(count) * kRowSize);
    }
}

int GeomTable::updateId(int stepId, const CurveHist& history) {
    const int id = findId(stepId, history);
    return id >= 0 ? id : appendRow(stepId, history);
}

int GeomTable::findId(int stepId, const CurveHist& history) const {
    const auto wanted = geomTableRow(stepId, history);
    for (int id = kFirstId; const int* row = findRow(id); ++id) {
        if (std::equal(wanted.begin(), wanted.end(), row)) {
            return id;
        }
    }
    return -1;
}

int GeomTable::getStepId(int id) const {
    const int* row = findRow(id);
    return row ? row[0] : GeomStep::kNoId;
}

std::optional<CurveHist> GeomTable::getHistory(int id) const {
    const int* row = findRow(id);
    if (!row || row[0] == GeomStep::kNoId) {
        return std::nullopt;
    }
    return CurveHist{row[1], row[2], row[3], row[4], row[5]};
}

const GNode* GeomTable::getGNode(int id) const {
    const GeomStepList* steps = getElement() ? getElement()->getGeomSteps() : nullptr;
    return steps ? steps->findGNode(id) : nullptr;
}

const int* GeomTable::findRow(int id) const {
    // With 12 integers stored there are two rows: kFirstId and kFirstId + 1 are found, kFirstId +
    // 2 gives null.
    if (id < kFirstId || static_cast<std::size_t>(id - kFirstId) >= m_rows.size() / kRowSize) {
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(id - kFirstId) * kRowSize];
}

int GeomTable::appendRow(int stepId, const CurveHist& history) {
    preTouchElement();
    // Computed before the insertion, while the row count is still the new row's index: after two
    // rows the next id is kFirstId + 2.
    const int id = kFirstId + static_cast<int>(m_rows.size() / kRowSize);
    const auto row = geomTableRow(stepId, history);
    m_rows.insert(m_rows.end(), row.begin(), row.end());
    return id;
}

}  // namespace brelm
