/*
 * Keeps a preview flag on a record of the document and lets PreviewScope raise it for its
 * lifetime, adding the record if there is none.
 */
#include "database/records/PreviewTempElementsTracking.h"

#include "database/ADocument.h"

namespace brelm {

// A preview is never saved in progress.
const PersistentClass<PreviewTempElementsTracking, AppInfo> PreviewTempElementsTracking::kClass{
    "PreviewTempElementsTracking", Version{1}, {unsavedField(&PreviewTempElementsTracking::m_preview)}};

bool PreviewTempElementsTracking::isPreviewInProgress(const ADocument& doc) {
    const auto* tracking = doc.getAppInfo<PreviewTempElementsTracking>();
    return tracking && tracking->isPreview();
}

PreviewScope::PreviewScope(ADocument& doc)
    : m_tracking(doc.getAppInfo<PreviewTempElementsTracking>()
                     ? doc.getAppInfo<PreviewTempElementsTracking>()
                     : &doc.addAppInfo(std::make_unique<PreviewTempElementsTracking>())),
      m_previous(m_tracking->isPreview()) {
    // The earlier value was read before this, so scopes can nest: an inner one saves true and
    // restores true, and only the outer one restores false.
    m_tracking->setPreview(true);
}

PreviewScope::~PreviewScope() {
    m_tracking->setPreview(m_previous);
}

}  // namespace brelm
