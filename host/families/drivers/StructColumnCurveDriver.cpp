/*
 * Keeps a column's line in step with its style and its end cuts. A change of style either adds the
 * cuts through the structural module, or removes them and straightens the line, and setCurve
 * refuses a line that leans while the style is vertical. When the first support at an end changes,
 * the end's geometry is marked as touched. Calls to the module are skipped while it is not loaded.
 */
#include "families/drivers/StructColumnCurveDriver.h"

#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/drivers/CDUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CutStructureWithPlaneGStep.h"

namespace brelm {

DebugModes::DebugMode DebugModes::EnableCurveDrivenVerticalColumns{
    "EnableCurveDrivenVerticalColumns", DebugModeCategory::General, "Give vertical columns a location line."};

const PersistentClass<StructColumnCurveDriver, StructCurveDriverBase> StructColumnCurveDriver::kClass{
    "StructColumnCurveDriver",
    Version{1},
    {
        field("m_columnType", &StructColumnCurveDriver::m_columnType),
        field("m_columnAttachment", &StructColumnCurveDriver::m_columnAttachment),
        field("m_endTrimmingVersion", &StructColumnCurveDriver::m_endTrimmingVersion),
    }};

void StructColumnCurveDriver::bindTo(Element& element) {
    StructCurveDriverBase::bindTo(element);
    m_columnAttachment.bindTo(element);
}

void StructColumnCurveDriver::setColumnType(SlantedOrVericalColumnType type) {
    if (!setParameterField(*this, m_columnType, type, ParamId::columnStyle)) {
        return;
    }
    markAtomTouched(AtomKind::curve);
    if (type != SlantedOrVericalColumnType::Vertical) {
        addEndGeometryIfMissing();
        return;
    }
    if (DLLAccess_Trabeon::isLoaded()) {
        DLLAccess_Trabeon::getInstance().removeSlantedColumnEndGeometry(getInstance());
    }
    // The base stays and the top keeps its height: a line from (0, 0, 0) to (3, 0, 10) becomes one
    // from (0, 0, 0) to (0, 0, 10).
    CDUtil::setLineEnd(getInstance(), kTopEnd, getStart().withZ(getEnd().z));
}

void StructColumnCurveDriver::addEndGeometryIfMissing() {
    // The base cut stands for the whole set of end cuts: where it is found nothing is added, so
    // calling this twice is harmless.
    if (DLLAccess_Trabeon::isLoaded() && !CutStructureWithPlaneGStep::find(getInstance(), CutterId::columnBase)) {
        DLLAccess_Trabeon::getInstance().addSlantedColumnEndGeometry(getInstance());
    }
}

bool StructColumnCurveDriver::isDrivenByBeam(int end, ElementId* beamId) const {
    // A vertical column answers false before its supports are looked at, and `beamId` then stays
    // as it was.
    return m_columnType != SlantedOrVericalColumnType::Vertical && isAttachedToBeam(end, beamId);
}

void StructColumnCurveDriver::detachCutSteps(int end, ElementId keptId) {
    // The ids are gathered first, so no step is removed during the walk, and a cutter with several
    // steps at the end is handed on once.
    IdSet cutterIds;
    for (const CutStructureWithPlaneGStep* step :
         CutStructureWithPlaneGStep::getAllCutStructureWithPlaneGSteps(getInstance())) {
        if (step->getEnd() == end && step->getWithId().isElement() && step->getWithId() != keptId) {
            cutterIds.insert(step->getWithId());
        }
    }
    for (const ElementId id : cutterIds) {
        CutStructureWithPlaneGStep::removeCutStructureWithPlaneGStep(getInstance(), id);
    }
}

void StructColumnCurveDriver::setEndTrimmingVersion(int version) {
    setField(*this, m_endTrimmingVersion, version);
}

bool StructColumnCurveDriver::isValidCurve(const GCurve& curve) const {
    // The difference is signed, so a line drawn from the top down fails too: heights of 10 and
    // then 0 give -10.
    return StructCurveDriverBase::isValidCurve(curve) && curve.getEnd(1).z - curve.getEnd(0).z >= kShortCurveTolerance;
}

Err StructColumnCurveDriver::setCurve(Owner<GCurve> curve) {
    if (curve && m_columnType == SlantedOrVericalColumnType::Vertical &&
        !vecAlmostEqual2d(curve->getEnd(0), curve->getEnd(1))) {
        return Err::BadArguments;
    }
    return StructCurveDriverBase::setCurve(std::move(curve));
}

Trf StructColumnCurveDriver::computeSolidFrame() const {
    // A column family runs along its Z. Its Y is the section's up, so its X takes the mirroring.
    const Trf section = getSection(0).frame;
    // With the axis along (0, 0, 1) and up along (0, 1, 0), this gives (1, 0, 0), and (-1, 0, 0)
    // once mirrored.
    const XYZ x = section.basis[2].cross(section.basis[0]);
    return Trf::frame(section.origin, getInstance().isMirrored() ? -x : x, section.basis[2], section.basis[0]);
}

void StructColumnCurveDriver::updateSupportsAtEnd(int end, const Arr<const Element*>& nearby) {
    // Read before the base class runs, which overwrites it. Only the first support is compared, so
    // a change of the second alone marks nothing here.
    const ElementId oldSupportId = getStructRef(end);
    StructCurveDriverBase::updateSupportsAtEnd(end, nearby);
    if (getStructRef(end) == oldSupportId) {
        return;
    }
    markAtomTouched(AtomKind::columnEndGeometry, end);
    if (m_columnType == SlantedOrVericalColumnType::SlantedByAngle && DLLAccess_Trabeon::isLoaded()) {
        DLLAccess_Trabeon::getInstance().updateColumnTypeForAttachedEnds(getInstance());
    }
}

}  // namespace brelm
