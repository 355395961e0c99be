// Whether the document is showing a preview: elements made for it are shown and then dropped, so nothing about them
// is reported to the user.
#pragma once

#include "database/AppInfo.h"

namespace brelm {

class PreviewTempElementsTracking : public AppInfo {
public:
    static const PersistentClass<PreviewTempElementsTracking, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::previewTempElementsTracking;

    AppInfoType getInfoType() const override { return kInfoType; }
    /// The preview holds no data of the elements, and may begin and end outside a transaction.
    bool copyAppInfoForUndo() const override { return false; }

    bool isPreview() const { return m_preview; }
    void setPreview(bool preview) { m_preview = preview; }

    /// Whether the document is showing a preview now.
    static bool isPreviewInProgress(const ADocument& doc);

private:
    bool m_preview = false;
};

/// Marks a preview for as long as it lives.
class [[nodiscard]] PreviewScope {
public:
    explicit PreviewScope(ADocument& doc);
    PreviewScope(const PreviewScope&) = delete;
    PreviewScope& operator=(const PreviewScope&) = delete;
    ~PreviewScope();

private:
    PreviewTempElementsTracking* m_tracking;
    bool m_previous;
};

}  // namespace brelm
