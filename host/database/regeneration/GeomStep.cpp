/*
 * Links a geometry step to its element's tag table, where curve and face histories are filed under
 * the step's id. A curve's history is read back from the table, but a face's from the face node
 * itself, found by tag among what the steps have built. Filing requires a bound step, while
 * lookups without an element give no result.
 */
#include "database/regeneration/GeomStep.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/regeneration/GeomStepList.h"
#include "foundation/Diagnostics.h"
#include "geometry/solids/Geometry.h"

namespace brelm {
namespace {

/// The kind of history under which the table files faces; those of curves are not negative.
constexpr int kFaceHistoryKind = -2;

}  // namespace

const PersistentClass<GeomStep, ElementPart> GeomStep::kClass{
    "GeomStep", {field("m_id", &GeomStep::m_id), field("m_version", &GeomStep::m_version)}};

void GeomStep::setVersion(int version) {
    setField(*this, m_version, version);
}

const Element* GeomStep::getOtherElement(ElementId id) const {
    return getElement() && getElement()->hasDocument() ? getDocument().getElement(id) : nullptr;
}

int GeomStep::updateForCurve(GNode& curve, const CurveHist& history) {
    requireInvariant(getElement() != nullptr);
    int tag = getCurveId(history);
    // The read-only lookup comes first, so a curve that is already filed does not pre-touch the
    // element through `getGeomTableForWrite`.
    if (tag == kNoTag) {
        tag = getElement()->getGeomTableForWrite().updateId(m_id, history);
    }
    curve.setTag(tag);
    return tag;
}

int GeomStep::getCurveId(const CurveHist& history) const {
    const GeomTable* table = getElement() ? getElement()->getGeomTable() : nullptr;
    return table ? table->findId(m_id, history) : kNoTag;
}

std::optional<CurveHist> GeomStep::getCurveHistForId(int tag) const {
    const GeomTable* table = getElement() ? getElement()->getGeomTable() : nullptr;
    // A tag that another step of the element filed gives nothing, not that step's history.
    return table && table->getStepId(tag) == m_id ? table->getHistory(tag) : std::nullopt;
}

int GeomStep::updateForFace(const FaceHist& history) {
    requireInvariant(getElement() != nullptr);
    // A face of index 3 is filed as {-2, its kind, 3}, which no curve's history can equal.
    const CurveHist filed{kFaceHistoryKind, static_cast<int>(history.kind), history.index};
    return getElement()->getGeomTableForWrite().updateId(m_id, filed);
}

std::optional<FaceHist> GeomStep::getFaceHistForId(int tag) const {
    if (!getElement() || !getElement()->getGeomSteps() || getElement()->getGeomGeneratorIdFromId(tag) != m_id) {
        return std::nullopt;
    }
    const auto* face = dynamic_cast<const Face*>(getElement()->getGeomSteps()->findGNode(tag));
    return face ? std::optional{face->getHistory()} : std::nullopt;
}

void GeomStep::dump(ADumpContext& dc) const {
    ElementPart::dump(dc);
    dc.printf("(id=%d)(type=%d)", m_id, getGStepType());
}

}  // namespace brelm
