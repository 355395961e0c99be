/*
 * Gives application records their shared behaviour. A record reaches its document through a
 * pointer that stays null until it is added; until then `getDocument` throws, while
 * `preTouchAppInfo` does nothing.
 */
#include "database/AppInfo.h"

#include "database/ADocument.h"
#include "foundation/Cloning.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<AppInfo, AObject> AppInfo::kClass{"AppInfo", Version{1}, {}};

bool AppInfo::isAppInfoTypeAccessible(const ADocument& doc, AppInfoType type) {
    switch (type) {
        case AppInfoType::designOptionMgr:
        case AppInfoType::copyWatchModeMgr:
        case AppInfoType::gcsElemTracking:
        case AppInfoType::structConnectivityEditModeMgr:
        case AppInfoType::customConnectionEditModeMgr:
        case AppInfoType::worksharing:
        case AppInfoType::coverSettings: return !doc.isFamilyOwned();
        default: return true;
    }
}

ADocument& AppInfo::getDocument() const {
    if (!m_document) {
        throw InvalidOperationException("The record has no document.");
    }
    return *m_document;
}

void AppInfo::preTouchAppInfo() {
    if (m_document) {
        m_document->preTouch(*this);
    }
}

// The first pass only reads, so a record that names no renumbered element is neither pre-touched
// nor written. With a map of 5 to 9, a record holding 5 is rewritten; one holding only 7 is left
// alone.
void AppInfo::remapIds(const MergeIdMaps& maps) {
    bool mentioned = false;
    forEachId(*this, [&](ElementId id) { mentioned = mentioned || maps.getNewId(id) != id; });
    if (mentioned) {
        preTouchAppInfo();
        brelm::remapIds(*this, [&](ElementId id) { return maps.getNewId(id); });
    }
}

}  // namespace brelm
