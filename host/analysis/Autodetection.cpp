/*
 * Finds what an end or edge of a model should lie on, either by asking the model's cell or from a
 * given datum. Both ways start from an empty target for the direction and the end; findTarget
 * hands it to the cell with a helper.
 */
#include "analysis/Autodetection.h"

#include "analysis/AnalyticalCellInterface.h"
#include "analysis/AnalyticalModel.h"
#include "database/ADocument.h"
#include "essentials/datums/DatumPlane.h"

namespace brelm {
namespace {

AnalyticalAutodetectTarget emptyTarget(bool xy, int end) {
    return xy ? AnalyticalAutodetectTarget::inPlan(end) : AnalyticalAutodetectTarget::inHeight(end);
}

}  // namespace

// Keeps a reference, so the model must outlive this object.
Autodetection::Autodetection(const AnalyticalModel& model) : m_model(model), m_cell(model.getCellInterface()) {}

std::optional<AnalyticalAutodetectTarget> Autodetection::findTarget(bool xy, int end) {
    // Without a cell no helper is made, so the test of m_helper below also guards m_cell.
    if (m_cell && !m_helper) {
        m_helper = AnalyticalHelper::newAnalyticalHelper(m_model.getDocument(), m_model.getElementId());
        if (m_helper) {
            m_helper->init();
        }
    }
    AnalyticalAutodetectTarget target = emptyTarget(xy, end);
    if (!m_helper || m_cell->findAutodetectTarget(*m_helper, target) != Err::Ok) {
        return std::nullopt;
    }
    return target;
}

std::optional<AnalyticalAutodetectTarget> findDatumTarget(const ADocument& doc, ElementId datumId, bool xy, int end) {
    const auto* datum = doc.get<DatumPlane>(datumId);
    if (!datum) {
        return std::nullopt;
    }
    AnalyticalAutodetectTarget target = emptyTarget(xy, end);
    target.setSurface(datum->getSurface());
    return target;
}

}  // namespace brelm
