// Making and storing a column's data, and the state of its ends.

#include "columns/StructColumnUserData.h"

#include "analytical/upgrades/MoveReleasestoAMUpgrader.h"
#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AtomKind.h"
#include "database/regeneration/GeomTable.h"
#include "database/upgrades/DocumentUpgrader.h"
#include "essentials/drivers/EndInfo.h"
#include "families/ObsoleteStructConnectionType.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "framing/StructRelease.h"
#include "geometry/GNode.h"
#include "grids/attachment/AttachmentData.h"

namespace trabeon {

namespace {

using ObsoleteStructConnectionType::encodeSCT;
using ObsoleteStructConnectionType::SCT;

// Reads an old yes-or-no field that has no member any more and stores it as a connection type of
// the given end. A true m_plateConnection gives the base ColumnPlate; false gives it None.
auto oldColumnConnectionFlag(const char* name, int end, SCT kind) {
    return detachedField<bool>(name, [end, kind](StructColumnUserData& data, bool isOn) {
        data.setConnectionType(end, encodeSCT(isOn ? kind : SCT::None));
    });
}

// Hands an old release over to the analytical model's upgrader under the column's id. Only the
// argument for this end is filled and the other is null, so top and bottom arrive in separate
// calls. Without a column that has a valid id, the release is dropped.
auto oldColumnRelease(const char* name, int end) {
    return detachedField<Owner<StructRelease>>(name, [end](StructColumnUserData&, Owner<StructRelease> release,
                                                           const ClassUpgradeContext& context) {
        const auto* column = dynamic_cast<const FamilyInstance*>(getTopLevelObjectAsElement(context));
        if (release && column && column->getId().isValid()) {
            MoveReleasestoAMUpgrader::detachStickElementReleases(
                column->getId(), end == kBaseEnd ? release.get() : nullptr, end == kTopEnd ? release.get() : nullptr);
        }
    });
}

}  // namespace

// The names are those under which files hold the values, so renaming a member must not change its
// string. The last five entries have no member behind them: their values go to a function that
// turns them into connection types or passes releases on.
const PersistentClass<StructColumnUserData, FamInstUserData> StructColumnUserData::kClass{
    "StructColumnUserData",
    Version{18},
    {
        field("m_oAttData", &StructColumnUserData::m_oAttData),
        field("m_copingDistance", &StructColumnUserData::m_copingDistance),
        field("m_userSelectedGrids", &StructColumnUserData::m_userSelectedGrids),
        field("m_analyticalModelId", &StructColumnUserData::m_analyticalModelId),
        field("m_tagGroup", &StructColumnUserData::m_tagGroup),
        field("m_tagLine", &StructColumnUserData::m_tagLine),
        field("m_tagEnd0", &StructColumnUserData::m_tagEnd0),
        field("m_tagEnd1", &StructColumnUserData::m_tagEnd1),
        field("m_tag3DSnapLine", &StructColumnUserData::m_tag3DSnapLine),
        field("m_tag3DSnapTopPt", &StructColumnUserData::m_tag3DSnapTopPt),
        field("m_assignToGrid", &StructColumnUserData::m_assignToGrid),
        field("m_version", &StructColumnUserData::m_version),
        field("m_connectionType", &StructColumnUserData::m_connectionType),
        field("m_analyzesAs", &StructColumnUserData::m_analyzesAs),
        field("m_attachToGrid", &StructColumnUserData::m_attachToGrid),
        field("m_extended", &StructColumnUserData::m_extended),
        field("m_tagLocationLine", &StructColumnUserData::m_tagLocationLine),
        detachedField<SCT>("m_weldSCT", [](StructColumnUserData& data,
                                           SCT kind) { data.setConnectionType(kTopEnd, encodeSCT(kind)); }),
        oldColumnConnectionFlag("m_weldConnection", kTopEnd, SCT::ColumnWeld),
        oldColumnConnectionFlag("m_plateConnection", kBaseEnd, SCT::ColumnPlate),
        oldColumnRelease("m_topRelease", kTopEnd),
        oldColumnRelease("m_bottomRelease", kBaseEnd),
    }};

// Has no instance yet, so it reserves no tags: they stay at -1 and m_version at kFirstVersion
// until the stored fields are read.
StructColumnUserData::StructColumnUserData() : m_oAttData(std::make_unique<AttachmentData>()) {}

// Both ends start with the same grid setting, taken from useOffsetPos. The tags are reserved in
// the body because that needs the instance, which the base class has been given by then.
StructColumnUserData::StructColumnUserData(FamilyInstance& instance)
    : FamInstUserData(instance),
      m_oAttData(std::make_unique<AttachmentData>()),
      m_version(kCurrentVersion),
      m_attachToGrid{instance.useOffsetPos(), instance.useOffsetPos()} {
    reserveTagsIfNecessary();
}

StructColumnUserData::~StructColumnUserData() = default;

// The attachment data is an object of its own, so the binding has to be passed on to it after the
// base class has taken it.
void StructColumnUserData::bindTo(Element& element) {
    FamInstUserData::bindTo(element);
    if (m_oAttData) {
        m_oAttData->bindTo(element);
    }
}

// m_tagGroup stands for all six tags of the loop: once it is set, the others count as reserved
// too. A tag added to the loop later would therefore stay at -1 in columns that already have a
// group tag; it needs a check of its own, as the location line has.
void StructColumnUserData::reserveTagsIfNecessary() {
    if (m_tagGroup == kNoTag) {
        GeomTable& table = getInstance().getGeomTableForWrite();
        // Six tags here and the location line's below.
        table.makeRoomForIds(m_tagLocationLine == kNoTag ? 7 : 6);
        for (int* tag : {&m_tagGroup, &m_tagLine, &m_tagEnd0, &m_tagEnd1, &m_tag3DSnapLine, &m_tag3DSnapTopPt}) {
            *tag = table.reserveId();
        }
    }
    // Outside the condition, so that data which has the six tags but no location line tag still
    // gets the seventh.
    addLocationLineTag();
}

// True only when a tag was reserved by this call; calling again uses up no further id.
bool StructColumnUserData::addLocationLineTag() {
    if (m_tagLocationLine != kNoTag) {
        return false;
    }
    m_tagLocationLine = getInstance().getGeomTableForWrite().reserveId();
    return true;
}

bool StructColumnUserData::usesTag(int tag) const {
    return tag == m_tagGroup || tag == m_tagLine || tag == m_tagEnd0 || tag == m_tagEnd1;
}

// The range check comes first and keeps a bad number from indexing the two-element array.
bool StructColumnUserData::isExtendedAtEnd(int end) const {
    return isEndIndex(end) && m_extended[end];
}

void StructColumnUserData::setExtendAtEnd(int end, bool extend) {
    if (!isEndIndex(end)) {
        dbgWarn("Bad arguments");
        return;
    }
    // The atom carries the end's number, so the change is reported for this end and not for the
    // column as a whole.
    setField(*this, m_extended[end], extend, AtomKind::endExtended, end);
}

ElementId StructColumnUserData::getConnectionType(int end) const {
    return isEndIndex(end) ? m_connectionType[end] : kInvalidId;
}

// Ignores a bad end without the warning that setExtendAtEnd gives. The value is stored as a
// parameter change, under topConnectionType for end 1 and baseConnectionType for end 0; the old
// fields in the class table come in this way too.
void StructColumnUserData::setConnectionType(int end, ElementId typeId) {
    if (isEndIndex(end)) {
        setParameterField(*this, m_connectionType[end], typeId,
                          end == kTopEnd ? ParamId::topConnectionType : ParamId::baseConnectionType);
    }
}

void StructColumnUserData::setAnalyticalModelId(ElementId modelId) {
    setField(*this, m_analyticalModelId, modelId);
}

void StructColumnUserData::setAnalyzesAs(AnalyzesAsType value) {
    setField(*this, m_analyzesAs, value);
}

}  // namespace trabeon
