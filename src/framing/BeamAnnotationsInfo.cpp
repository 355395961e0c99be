#include "framing/BeamAnnotationsInfo.h"

#include "database/ADocument.h"
#include "database/Setter.h"

namespace trabeon {

const PersistentClass<AnnotationPlacementData> AnnotationPlacementData::kClass{
    "AnnotationPlacementData",
    {
        field("m_curveParam", &AnnotationPlacementData::m_curveParam),
        field("m_annotationType", &AnnotationPlacementData::m_annotationType),
        field("m_tagFamilyId", &AnnotationPlacementData::m_tagFamilyId),
        field("m_aboveBeam", &AnnotationPlacementData::m_aboveBeam),
    }};

const PersistentClass<BeamAnnotationsInfo, AppInfo> BeamAnnotationsInfo::kClass{
    "BeamAnnotationsInfo",
    {
        field("m_vertPlacementOffset", &BeamAnnotationsInfo::m_vertPlacementOffset),
        field("m_horzPlacementOffset", &BeamAnnotationsInfo::m_horzPlacementOffset),
        field("m_doNotPlaceValue", &BeamAnnotationsInfo::m_doNotPlaceValue),
        field("m_spotElevFamId", &BeamAnnotationsInfo::m_spotElevFamId),
        field("m_elevBase", &BeamAnnotationsInfo::m_elevBase),
        field("m_displayElevation", &BeamAnnotationsInfo::m_displayElevation),
        field("m_doNotPlaceForSpecificValue", &BeamAnnotationsInfo::m_doNotPlaceForSpecificValue),
        field("m_removeExistingAnnotations", &BeamAnnotationsInfo::m_removeExistingAnnotations),
        field("m_annotateLinks", &BeamAnnotationsInfo::m_annotateLinks),
        field("m_useCustomVertOffset", &BeamAnnotationsInfo::m_useCustomVertOffset),
        field("m_levelBeamData", &BeamAnnotationsInfo::m_levelBeamData),
        field("m_slopedBeamData", &BeamAnnotationsInfo::m_slopedBeamData),
    }};

void BeamAnnotationsInfo::createIfMissing(ADocument& doc) {
    if (!doc.isFamilyOwned() && !doc.getAppInfo<BeamAnnotationsInfo>()) {
        doc.getOrAddAppInfo<BeamAnnotationsInfo>();
    }
}

PlacementData BeamAnnotationsInfo::getPlacementData() const {
    return {m_removeExistingAnnotations, m_annotateLinks, m_useCustomVertOffset, m_vertPlacementOffset,
            m_horzPlacementOffset};
}

void BeamAnnotationsInfo::setPlacementData(const PlacementData& data) {
    setField(*this, m_removeExistingAnnotations, data.removeExisting);
    setField(*this, m_annotateLinks, data.annotateLinks);
    setField(*this, m_useCustomVertOffset, data.useCustomVertOffset);
    setField(*this, m_vertPlacementOffset, data.vertOffset);
    setField(*this, m_horzPlacementOffset, data.horzOffset);
}

SpotElevData BeamAnnotationsInfo::getSpotElevData() const {
    return {m_spotElevFamId, m_elevBase, m_doNotPlaceForSpecificValue, m_doNotPlaceValue, m_displayElevation};
}

void BeamAnnotationsInfo::setSpotElevData(const SpotElevData& data) {
    setField(*this, m_spotElevFamId, data.spotElevFamilyId);
    setField(*this, m_elevBase, data.elevBaseId);
    setField(*this, m_doNotPlaceForSpecificValue, data.doNotPlaceForSpecificValue);
    setField(*this, m_doNotPlaceValue, data.doNotPlaceValue);
    setField(*this, m_displayElevation, data.displayElevation);
}

void BeamAnnotationsInfo::setAnnotationPlacementArrs(const Arr<AnnotationPlacementData>& level,
                                                     const Arr<AnnotationPlacementData>& sloped) {
    preTouchAppInfo();
    m_levelBeamData = level;
    m_slopedBeamData = sloped;
}

void BeamAnnotationsInfo::dropReferences(const IdPredicate& isGone) {
    for (ElementId* id : {&m_spotElevFamId, &m_elevBase}) {
        if (id->isValid() && isGone(*id)) {
            setField(*this, *id, kInvalidId);
        }
    }
    for (Arr<AnnotationPlacementData>* entries : {&m_levelBeamData, &m_slopedBeamData}) {
        for (AnnotationPlacementData& entry : *entries) {
            if (entry.m_tagFamilyId.isValid() && isGone(entry.m_tagFamilyId)) {
                preTouchAppInfo();
                entry.m_tagFamilyId = kInvalidId;
                entry.m_annotationType = AnnotationType::None;
            }
        }
    }
}

void BeamAnnotationsInfo::onElementDeletion(const Arr<ElementId>& ids) {
    dropReferences([&ids](ElementId id) { return std::ranges::find(ids, id) != ids.end(); });
    AppInfo::onElementDeletion(ids);
}

void BeamAnnotationsInfo::mergeIntoSelf(const IdSet& gone, const AppInfo* /*other*/, const IdSet& /*kept*/) {
    dropReferences([&gone](ElementId id) { return gone.contains(id); });
}

}  // namespace trabeon
