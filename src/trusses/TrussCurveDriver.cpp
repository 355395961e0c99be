// The curve driver of a truss.

#include "trusses/TrussCurveDriver.h"

#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/records/SymbolIdMgr.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "trusses/TrussElement.h"

namespace trabeon {

// Holds a truss's straight base line, the reference level it is measured from and the elements its
// ends refer to. setRefLevelId chooses the level and records its elevation, against which
// regeneration later measures how far the level has moved. dissociateFromSketchPlane clears the
// plane association first and then settles the level through setRefLevelId.
const PersistentClass<TrussCurveDriver, CurveDriver> TrussCurveDriver::kClass{
    "TrussCurveDriver",
    Version{1},
    {
        field("m_refLevelElev", &TrussCurveDriver::m_refLevelElev),
        field("m_structRefs", &TrussCurveDriver::m_structRefs),
        field("m_refLevelId", &TrussCurveDriver::m_refLevelId),
    }};

// A levelId that names an element wins. Otherwise the document default is taken if useDefault is
// set, and failing that the level of the sketch plane. Without a document nothing changes.
void TrussCurveDriver::setRefLevelId(TrussElement& truss, ElementId levelId, bool useDefault) {
    if (!truss.hasDocument()) {
        return;
    }
    const ADocument& doc = truss.getDocument();
    ElementId fallback = useDefault ? SymbolIdMgr::getDefaultElementTypeId(doc, kRefLevelDefaultGroup) : kInvalidId;
    if (!fallback.isValid()) {
        fallback = truss.getSketchPlaneAssocLevelId();
    }
    const ElementId level = levelId.isElement() ? levelId : fallback;
    if (level != m_refLevelId) {
        preTouchElement();
        m_refLevelId = level;
    }
    // A truss on a plane of its own measures from the level nearest to its lower end.
    if (truss.hasComputedSketchPlane() && !levelId.isElement() && useDefault) {
        if (const GCurve* curve = getDriveCurve()) {
            const double lower = std::min(curve->getEnd(0).z, curve->getEnd(1).z);
            // With ends at heights 14 and 10 the search uses 10. If no level is found, the choice
            // made above stands.
            if (const std::optional<LevelAndOffset> near = findBestMatchingLevel(doc, lower);
                near && near->levelId != m_refLevelId) {
                preTouchElement();
                m_refLevelId = near->levelId;
            }
        }
    }
    // Recorded even when the level is unchanged. Switching from a level at 10 to one at 20 records
    // 20, so the height step sees no rise and the truss stays put. If the level is not found, the
    // old elevation remains.
    if (const auto* found = doc.get<Level>(m_refLevelId)) {
        m_refLevelElev = found->getElevation();
    }
}

Arr<ElementId> TrussCurveDriver::getReferencedElements(int end) const {
    Arr<ElementId> ids;
    if (end != 0 && end != 1) {
        return ids;
    }
    // Each end has two slots: 0 and 2 for end 0, 1 and 3 for end 1.
    for (const int index : {end, end + 2}) {
        if (m_structRefs[index].isValid()) {
            ids.push_back(m_structRefs[index]);
        }
    }
    // Duplicates are kept: an element that is both in a slot and at the control join is listed
    // twice.
    for (const EndInfo& joined : getElemsAtControlJoin(end)) {
        ids.push_back(joined.id);
    }
    return ids;
}

// An end of -1 means no particular end, so together with keepOtherJoins it changes nothing.
// Without keepOtherJoins, detachAll runs whichever end was given.
Err TrussCurveDriver::detachFromJoinedElems(TrussElement& truss, int end, bool keepOtherJoins) {
    if (end != -1 && !isEndIndex(end)) {
        return Err::BadArguments;
    }
    if (isEndIndex(end)) {
        for (const int index : {end, end + 2}) {
            truss.addStructRef(kInvalidId, index);
        }
        preTouchElement();
        detachEntEnd(truss, end);
    }
    if (!keepOtherJoins) {
        preTouchElement();
        detachAll(truss, false);
    }
    return Err::Ok;
}

bool TrussCurveDriver::allowCurveType(CurveType type) const {
    return type == CurveType::Line;
}

Err TrussCurveDriver::setCurve(Owner<GCurve> curve) {
    const Err result = CurveDriver::setCurve(std::move(curve));
    // The tag is reset even when the base class reports an error, and that error is still
    // returned.
    setCurveTag(0);
    return result;
}

void TrussCurveDriver::dissociateFromSketchPlane(TrussElement& truss) {
    if (truss.hasComputedSketchPlane()) {
        return;
    }
    // Read before the association is cleared, so that the value is the one the truss had on its
    // plane.
    const ParameterValue level = truss.getParameterValue(ParamId::trussReferenceLevel);
    truss.setAssocSketchPlaneId(kInvalidId);
    if (level.isElementId()) {
        setRefLevelId(truss, level.asElementId(), true);
    } else if (!m_refLevelId.isValid()) {
        setRefLevelId(truss, kInvalidId, true);
    }
}

}  // namespace trabeon
