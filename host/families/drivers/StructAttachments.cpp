/*
 * Stores how the ends of a member attach to a beam, and how a column's end geometry is justified
 * and aligned, and exposes the beam attachment as parameters. The setters ignore an invalid end
 * and pass setField an atom for the one end concerned. Setting a distance or ratio parameter does
 * not write the field directly: it moves the member's end along the supporting beam, after which
 * the driver is asked to update its distance and ratio information.
 */
#include "families/drivers/StructAttachments.h"

#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "database/regeneration/AtomKind.h"
#include "essentials/drivers/CDUtil.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Resources.h"

namespace brelm {

const PersistentClass<FamInstStructuralAttachment, ElementPart> FamInstStructuralAttachment::kClass{
    "FamInstStructuralAttachment",
    Version{1},
    {
        field("m_type", &FamInstStructuralAttachment::m_type),
        field("m_measuringEnd", &FamInstStructuralAttachment::m_measuringEnd),
        field("m_distance", &FamInstStructuralAttachment::m_distance),
        field("m_ratio", &FamInstStructuralAttachment::m_ratio),
    }};

const PersistentClass<ColumnStructuralAttachment, ElementPart> ColumnStructuralAttachment::kClass{
    "ColumnStructuralAttachment",
    Version{1},
    {
        field("m_justification", &ColumnStructuralAttachment::m_justification),
        field("m_alignment", &ColumnStructuralAttachment::m_alignment),
    }};

namespace {

struct AttachmentParamIds {
    ElementId type;
    ElementId distance;
    ElementId ratio;
    ElementId measuringEnd;

    bool contains(ElementId id) const { return id == type || id == distance || id == ratio || id == measuringEnd; }
};

// Indexed by end, start first. The ids in a row follow the order of the struct's fields, and
// getParameterValue and setParameterValue rely on both.
constexpr std::array<AttachmentParamIds, 2> kAttachmentParams{{
    {ParamId::startAttachmentType, ParamId::startAttachmentDistance, ParamId::startAttachmentRatio,
     ParamId::startAttachmentMeasuringEnd},
    {ParamId::endAttachmentType, ParamId::endAttachmentDistance, ParamId::endAttachmentRatio,
     ParamId::endAttachmentMeasuringEnd},
}};

const ResourceTable kAttachmentTexts{
    {"IDS_ATTACHMENT_DISTANCE", "Distance"},
    {"IDS_ATTACHMENT_RATIO", "Ratio"},
    {"IDS_ATTACHMENT_END_ELEVATION", "End elevation"},
};

const ParamTableInit kAttachmentParamDefs{[](ParamTable& table) {
    for (const AttachmentParamIds& ids : kAttachmentParams) {
        table.addCombo(ids.type, {{StructAttachmentType::Default, "IDS_DEFAULT"},
                                  {StructAttachmentType::Distance, "IDS_ATTACHMENT_DISTANCE"},
                                  {StructAttachmentType::Ratio, "IDS_ATTACHMENT_RATIO"},
                                  {StructAttachmentType::EndElevation, "IDS_ATTACHMENT_END_ELEVATION"}});
    }
}};

FamilyInstance& attachedInstance(const ElementPart& part) {
    // The cast is unchecked, so these parts must belong to a family instance.
    return static_cast<FamilyInstance&>(*part.getElement());
}

}  // namespace

void FamInstStructuralAttachment::setAttachmentType(int end, StructAttachmentType type) {
    if (isEndIndex(end)) {
        setField(*this, m_type[end], type, AtomKind::endAttachmentPlace, end);
    }
}

void FamInstStructuralAttachment::setEndOfReferencedElement(int end, int measuringEnd) {
    if (isEndIndex(end)) {
        setField(*this, m_measuringEnd[end], measuringEnd, AtomKind::endAttachmentPlace, end);
    }
}

void FamInstStructuralAttachment::setAttachmentDistance(int end, double distance) {
    if (isEndIndex(end)) {
        setField(*this, m_distance[end], distance, AtomKind::endAttachmentPlace, end);
    }
}

void FamInstStructuralAttachment::setAttachmentRatio(int end, double ratio) {
    if (isEndIndex(end)) {
        setField(*this, m_ratio[end], ratio, AtomKind::endAttachmentPlace, end);
    }
}

void FamInstStructuralAttachment::setLevelReference(int end, ElementId levelId) {
    // The level is kept by the instance, not by this part.
    attachedInstance(*this).setRefLevel(end, levelId);
}

bool FamInstStructuralAttachment::hasParamsAt(int end) const {
    const FamilyInstance& instance = attachedInstance(*this);
    // Beams have no such parameters; another member has them only at an end that is attached to a
    // beam. The driver is dereferenced unchecked, so a non-beam that carries this part must have
    // one.
    return instance.getStructType() != StructType::Beam && instance.getStructCurveDriverBase()->isAttachedToBeam(end);
}

void FamInstStructuralAttachment::listAttachmentParams(Arr<ElementId>& ids) const {
    for (const int end : {0, 1}) {
        if (hasParamsAt(end)) {
            const AttachmentParamIds& params = kAttachmentParams[end];
            ids.insert(ids.end(), {params.type, params.distance, params.ratio, params.measuringEnd});
        }
    }
}

ParameterValue FamInstStructuralAttachment::getParameterValue(ElementId paramId) const {
    // An id outside the end row is first taken as a start id; the contains check below then turns
    // away ids that belong to neither row.
    const int end = kAttachmentParams[1].contains(paramId) ? 1 : 0;
    const AttachmentParamIds& params = kAttachmentParams[end];
    if (!params.contains(paramId) || !hasParamsAt(end)) {
        return Err::NotMine;
    }
    if (paramId == params.type) {
        return m_type[end];
    }
    if (paramId == params.measuringEnd) {
        return m_measuringEnd[end];
    }
    // Type and measuring end are already handled and foreign ids turned away, so what remains is
    // ratio or distance.
    return paramId == params.ratio ? m_ratio[end] : m_distance[end];
}

Err FamInstStructuralAttachment::setParameterValue(ElementId paramId, const ParameterValue& value) {
    const int end = kAttachmentParams[1].contains(paramId) ? 1 : 0;
    const AttachmentParamIds& params = kAttachmentParams[end];
    if (!params.contains(paramId) || !hasParamsAt(end)) {
        return Err::NotMine;
    }
    StructCurveDriverBase& driver = *attachedInstance(*this).getStructCurveDriverBaseForWrite();
    if (paramId == params.type) {
        setAttachmentType(end, value.asEnum<StructAttachmentType>());
        // Returns before the update at the bottom: choosing another type neither moves the end nor
        // refreshes the distance and ratio.
        return Err::Ok;
    }
    if (paramId == params.measuringEnd) {
        // True measures from end 1 of the supporting beam, false from end 0. The member stays in
        // place, and only the update below follows.
        setEndOfReferencedElement(end, value.asBool() ? 1 : 0);
    } else {
        // hasParamsAt has already established that this end is attached to a beam, which is why
        // the support is used without a check.
        const GCurve& beam = *driver.findSupport(end)->getCurveDriver()->getDriveCurve();
        // A distance is turned into a share of the beam's length, so both parameters take the same
        // path from here. On a beam 20 long, a distance of 5 gives 0.25.
        const double ratio = paramId == params.ratio ? value.asDouble() : value.asDouble() / beam.length();
        // Normalized positions run from end 0, so a ratio measured from end 1 is mirrored: 0.25
        // becomes 0.75.
        const XYZ point = beam.evaluateNormalized(m_measuringEnd[end] == 1 ? 1 - ratio : ratio);
        // The range is tested first, so a ratio outside 0 to 1 is refused before the end is moved.
        if (!Interval{0, 1}.contains(ratio) || failed(CDUtil::setLineEnd(*getElement(), end, point))) {
            return Err::BadArguments;
        }
    }
    driver.updateDistanceRatioInformation(end);
    return Err::Ok;
}

void ColumnStructuralAttachment::setJustification(int end, ColumnJustification justification) {
    if (isEndIndex(end)) {
        // Names the column's end geometry, not the attachment place that the setters of the other
        // part name.
        setField(*this, m_justification[end], justification, AtomKind::columnEndGeometry, end);
    }
}

void ColumnStructuralAttachment::setEndGeometryAlignment(int end, EndGeometryAlignment alignment) {
    if (isEndIndex(end)) {
        setField(*this, m_alignment[end], alignment, AtomKind::columnEndGeometry, end);
    }
}

}  // namespace brelm
