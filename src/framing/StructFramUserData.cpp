// The data's stored form, its making, its tags and the flags of its ends.

#include "framing/StructFramUserData.h"

#include <algorithm>
#include <array>

#include "analytical/upgrades/MoveReleasestoAMUpgrader.h"
#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AtomKind.h"
#include "database/regeneration/GeomTable.h"
#include "database/upgrades/DocumentUpgrader.h"
#include "essentials/drivers/CurveDriver.h"
#include "families/ObsoleteStructConnectionType.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "foundation/Diagnostics.h"
#include "framing/StructRelease.h"

namespace trabeon {

namespace {

constexpr int kVersionWithStickLocation = 5;
constexpr int kVersionWithNewJoins = 6;

template <int End>
void takeOldConnection(StructFramUserData& data, ObsoleteStructConnectionType::SCT kind) {
    data.setConnectionType(End, ObsoleteStructConnectionType::encodeSCT(kind));
}

template <int End>
void handOnOldRelease(StructFramUserData&, Owner<StructRelease> release, const ClassUpgradeContext& context) {
    const auto* instance = dynamic_cast<const FamilyInstance*>(getTopLevelObjectAsElement(context));
    if (release && instance && instance->getId().isElement()) {
        MoveReleasestoAMUpgrader::detachStickElementReleases(instance->getId(), End == 0 ? release.get() : nullptr,
                                                             End == 1 ? release.get() : nullptr);
    }
}

bool requireEnd(int end) {
    if (!isEndIndex(end)) {
        dbgWarn("Bad arguments");
    }
    return isEndIndex(end);
}

bool readEndFlag(const FamilyInstance& instance, bool (StructFramUserData::*flag)(int) const, int end) {
    const auto* data = instance.getUserData<StructFramUserData>();
    return data && (data->*flag)(end);
}

void writeEndFlag(FamilyInstance& instance, void (StructFramUserData::*setter)(int, bool), int end, bool value) {
    if (auto* data = instance.getUserData<StructFramUserData>()) {
        (data->*setter)(end, value);
    } else {
        dbgWarn("Bad arguments");
    }
}

}  // namespace

const PersistentClass<StructFramUserData, FamInstUserData> StructFramUserData::kClass{
    "StructFramUserData",
    Version{15},
    {
        field("m_copingDistance", &StructFramUserData::m_copingDistance),
        field("m_connectionType", &StructFramUserData::m_connectionType),
        field("m_analyticalModelId", &StructFramUserData::m_analyticalModelId),
        field("m_tagGroup", &StructFramUserData::m_tagGroup),
        field("m_tagLine", &StructFramUserData::m_tagLine),
        field("m_tagEnd0", &StructFramUserData::m_tagEnd0),
        field("m_tagEnd1", &StructFramUserData::m_tagEnd1),
        field("m_tag3DSnapLine", &StructFramUserData::m_tag3DSnapLine),
        field("m_tagRefCurve", &StructFramUserData::m_tagRefCurve),
        field("m_version", &StructFramUserData::m_version),
        field("m_beamAnalyzesAs", &StructFramUserData::m_beamAnalyzesAs),
        field("m_braceAnalyzesAs", &StructFramUserData::m_braceAnalyzesAs),
        field("m_stickSymbolLocation", &StructFramUserData::m_stickSymbolLocation),
        field("m_extended", &StructFramUserData::m_extended),
        field("m_symbolicExtended", &StructFramUserData::m_symbolicExtended),
        field("m_endMiterLocked", &StructFramUserData::m_endMiterLocked),
        field("m_endMiter", &StructFramUserData::m_endMiter),
        field("m_bNewJoinInst", &StructFramUserData::m_bNewJoinInst),
        field("m_tagLocationLine", &StructFramUserData::m_tagLocationLine),
        field("m_tagShapeHandle", &StructFramUserData::m_tagShapeHandle),
        unsavedField(&StructFramUserData::m_regenerateEvenIfIsDummy),
        unsavedField(&StructFramUserData::m_heightsBeforeTypeChange),
        detachedField<bool>("m_stickSymbolOnTop",
                            [](StructFramUserData& data, bool onTop, const ClassUpgradeContext& context) {
                                if (context.storedVersion < kVersionWithStickLocation) {
                                    data.m_stickSymbolLocation =
                                        onTop ? StickSymbolLocation::Top : StickSymbolLocation::Center;
                                }
                            }),
        detachedField<ObsoleteStructConnectionType::SCT>("m_momentConnStart", &takeOldConnection<0>),
        detachedField<ObsoleteStructConnectionType::SCT>("m_momentConnEnd", &takeOldConnection<1>),
        detachedField<Owner<StructRelease>>("m_startRelease", &handOnOldRelease<0>),
        detachedField<Owner<StructRelease>>("m_endRelease", &handOnOldRelease<1>),
        classUpgrade(kVersionWithNewJoins, [](StructFramUserData& data) { data.m_bNewJoinInst = false; }),
    }};

StructFramUserData::StructFramUserData(FamilyInstance& instance)
    : FamInstUserData(instance),
      m_tagGroup(kNoTag),
      m_tagLine(kNoTag),
      m_tagEnd0(kNoTag),
      m_tagEnd1(kNoTag),
      m_version(kCurrentVersion) {
    if (const ElementId onTopId = getUserDefinedParamId(kStickViewOnTop); onTopId.isValid()) {
        const bool onTop = instance.getIntParam(onTopId).value_or(0) != 0;
        m_stickSymbolLocation = onTop ? StickSymbolLocation::Top : StickSymbolLocation::Center;
    }
    reserveTagsIfNecessary();
    if (instance.getStructType() != StructType::Beam || instance.isInPlaceStructuralFraming()) {
        return;
    }
    if (!instance.isTransient()) {
        for (const int end : {0, 1}) {
            setExtendAtEnd(end, true);
            setSymbolicExtendedAtEnd(end, true);
        }
    }
    instance.setRigidLinks(instance.getRigidLinks());
}

void StructFramUserData::reserveTag(int& tag) {
    if (tag == kNoTag) {
        tag = getInstance().getGeomTableForWrite().reserveId();
    }
}

void StructFramUserData::reserveTagsIfNecessary() {
    const std::array<int*, 6> groupTags{&m_tagGroup, &m_tagLine,       &m_tagEnd0,
                                        &m_tagEnd1,  &m_tag3DSnapLine, &m_tagRefCurve};
    const std::array<int*, 3> ownTags{&m_tagLocationLine, &m_tagShapeHandle[0], &m_tagShapeHandle[1]};
    const bool groupMissing = m_tagGroup == kNoTag;
    const auto missing = std::ranges::count_if(ownTags, [](const int* tag) { return *tag == kNoTag; }) +
                         (groupMissing ? std::ssize(groupTags) : 0);
    if (missing > 0) {
        getInstance().getGeomTableForWrite().makeRoomForIds(static_cast<int>(missing));
    }
    if (groupMissing) {
        for (int* tag : groupTags) {
            reserveTag(*tag);
        }
    }
    for (int* tag : ownTags) {
        reserveTag(*tag);
    }
}

void StructFramUserData::reserveTags() {
    const CurveDriver* driver = getInstance().getCurveDriver();
    if (!driver) {
        return;
    }
    reserveTag(m_tag3DSnapLine);
    if (getInstance().getStructType() != StructType::Beam) {
        return;
    }
    if (!driver->getGeomCurve()) {
        dbgWarn("Can't get geom curve for dimension reference");
    } else if (driver->getGeomCurve()->curveType() != CurveType::Line) {
        reserveTag(m_tagRefCurve);
    }
}

void StructFramUserData::reserveLocationLineTag() {
    if (m_tagLocationLine == kNoTag) {
        reserveTag(m_tagLocationLine);
        markAtomTouched(AtomKind::element);
    }
}

void StructFramUserData::reserveShapeHandleTags() {
    for (int& tag : m_tagShapeHandle) {
        if (tag == kNoTag) {
            reserveTag(tag);
            markAtomTouched(AtomKind::element);
        }
    }
}

bool StructFramUserData::isExtendedAtEnd(int end) const {
    return isEndIndex(end) && m_extended[end];
}

bool StructFramUserData::isSymbolicExtendedAtEnd(int end) const {
    return isEndIndex(end) && m_symbolicExtended[end];
}

bool StructFramUserData::isMiterAtEnd(int end) const {
    return isEndIndex(end) && m_endMiter[end];
}

bool StructFramUserData::isMiterLockedAtEnd(int end) const {
    return isEndIndex(end) && m_endMiterLocked[end];
}

void StructFramUserData::setExtendAtEnd(int end, bool extended) {
    if (requireEnd(end)) {
        setField(*this, m_extended[end], extended, AtomKind::endExtended, end);
    }
}

void StructFramUserData::setSymbolicExtendedAtEnd(int end, bool extended) {
    if (requireEnd(end)) {
        setField(*this, m_symbolicExtended[end], extended, AtomKind::endSymbolicExtended, end);
    }
}

void StructFramUserData::setMiterAtEnd(int end, bool miter) {
    if (requireEnd(end) && (!miter || m_extended[end])) {
        setField(*this, m_endMiter[end], miter);
    }
}

void StructFramUserData::setMiterLockedAtEnd(int end, bool locked) {
    if (requireEnd(end) && (!locked || (m_extended[end] && m_endMiter[end]))) {
        setField(*this, m_endMiterLocked[end], locked, AtomKind::endMiterLocked, end);
    }
}

void StructFramUserData::setNewJoinInst(bool isNew) {
    setField(*this, m_bNewJoinInst, isNew);
}

void StructFramUserData::setConnectionType(int end, ElementId typeId) {
    if (requireEnd(end)) {
        setParameterField(*this, m_connectionType[end], typeId,
                          end == 0 ? ParamId::startConnectionType : ParamId::endConnectionType);
    }
}

bool StructFramUserData::fromProjectSettings() const {
    return getInstance().getFamily().getSymbolicRepType() == SymbolicRepType::FromProjectSettings;
}

ElementId StructFramUserData::getUserDefinedParamId(const AString& name) const {
    return getInstance().getFamily().getDefaultParams().lookup(name);
}

void StructFramUserData::setAnalyzeAsForBeam(AnalyzesAsType value) {
    setParameterField(*this, m_beamAnalyzesAs, value, ParamId::analyzeAs);
}

void StructFramUserData::setAnalyzeAsForBrace(AnalyzesAsType value) {
    setParameterField(*this, m_braceAnalyzesAs, value, ParamId::analyzeAs);
}

void StructFramUserData::setAnalyticalModelId(ElementId modelId) {
    setField(*this, m_analyticalModelId, modelId);
}

void StructFramUserData::setRegenerateEvenIfIsDummy(bool regenerate) {
    setField(*this, m_regenerateEvenIfIsDummy, regenerate);
}

bool isBeamExtendedAtEnd(const FamilyInstance& instance, int end) {
    return readEndFlag(instance, &StructFramUserData::isExtendedAtEnd, end);
}

bool isBeamSymbolicExtendedAtEnd(const FamilyInstance& instance, int end) {
    return readEndFlag(instance, &StructFramUserData::isSymbolicExtendedAtEnd, end);
}

bool isBeamMiterAtEnd(const FamilyInstance& instance, int end) {
    return readEndFlag(instance, &StructFramUserData::isMiterAtEnd, end);
}

bool isBeamMiterLockedAtEnd(const FamilyInstance& instance, int end) {
    return readEndFlag(instance, &StructFramUserData::isMiterLockedAtEnd, end);
}

void setBeamExtendAtEnd(FamilyInstance& instance, int end, bool extended) {
    writeEndFlag(instance, &StructFramUserData::setExtendAtEnd, end, extended);
}

void setBeamSymbolicExtendedAtEnd(FamilyInstance& instance, int end, bool extended) {
    writeEndFlag(instance, &StructFramUserData::setSymbolicExtendedAtEnd, end, extended);
}

void setBeamMiterAtEnd(FamilyInstance& instance, int end, bool miter) {
    writeEndFlag(instance, &StructFramUserData::setMiterAtEnd, end, miter);
}

void setBeamMiterLockedAtEnd(FamilyInstance& instance, int end, bool locked) {
    writeEndFlag(instance, &StructFramUserData::setMiterLockedAtEnd, end, locked);
}

}  // namespace trabeon
