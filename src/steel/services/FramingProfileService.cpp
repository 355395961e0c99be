/*
 * Registers the framing profile service at application start and passes a run's data object to the
 * server, which writes its results back into that object. execute_ does its own casts from the
 * general server and data types, stores the document in the data and then calls
 * framingProfileUpdate. The caller reads the contours and the error code from the data afterwards.
 */
#include "steel/services/FramingProfileService.h"

#include "foundation/Events.h"
#include "foundation/Exceptions.h"

namespace trabeon {
namespace {

const EventObserver<NativeApplicationInitializedEventArgs> kFramingProfileServiceAppInitObserver{
    "FramingProfileServiceAppInitObserver",
    [](NativeApplicationInitializedEventArgs&) { registerModuleService(std::make_unique<FramingProfileService>()); }};

constexpr const char* kNotSerializable = "not supposed to get here since this is an non-serializable service";

}  // namespace

ElementId FramingProfileServiceData::getFramingElementId() const {
    return publicEntry([&] { return getFramingElementId_(); });
}

void FramingProfileServiceData::setProfileContours(const OwnerArr<CurveLoop>& contours) {
    publicEntry([&] { setProfileContours_(contours); });
}

// Replaces the earlier contours instead of adding to them. A null entry stays null, so count and
// positions match the input: {a, null, b} gives three entries with the middle one null.
void FramingProfileServiceData::setProfileContours_(const OwnerArr<CurveLoop>& contours) {
    m_profileContours.clear();
    for (const Owner<CurveLoop>& contour : contours) {
        m_profileContours.push_back(contour ? contour->copy() : nullptr);
    }
}

int FramingProfileServiceData::getErrorCode() const {
    return publicEntry([&] { return getErrorCode_(); });
}

void FramingProfileServiceData::setErrorCode(int errorCode) {
    publicEntry([&] { setErrorCode_(errorCode); });
}

bool IFramingProfileServer::framingProfileUpdate(FramingProfileServiceData& data) {
    return publicEntry([&] { return framingProfileUpdate_(data); });
}

FramingProfileService::FramingProfileService()
    : ModuleServiceBase({BuiltInExternalServices::FramingProfileService, "FramingProfileService",
                         "FramingProfileService for fabrication profile creation"}) {}

// The cast yields null for a null server too, so that is turned down like a server of another
// interface.
bool FramingProfileService::isValidServer_(IExternalServer* server) const {
    return dynamic_cast<const IFramingProfileServer*>(server) != nullptr;
}

bool FramingProfileService::execute_(IExternalServer* server, ADocument* document, IExternalData* data) {
    // Null data and data of another type both end up as null here.
    auto* profileData = dynamic_cast<FramingProfileServiceData*>(data);
    if (!profileData) {
        // There is nowhere to put the document, and no profile to hand back.
        dbgWarn("missing the server and data");
        return false;
    }
    // The document is stored before the server is looked at, because framingProfileUpdate receives
    // only the data and the server has to get the document from it.
    profileData->setDocument(document);
    auto* profileServer = dynamic_cast<IFramingProfileServer*>(server);
    // Without a usable server the run still answers true. The contours and the error code then
    // keep what they held before, which for fresh data is no contours and 0.
    if (!profileServer) {
        dbgWarn("missing the server and data");
        return true;
    }
    return profileServer->framingProfileUpdate(*profileData);
}

// The server list is left as it came.
DisparityResponse FramingProfileService::onServersDisparity_(ADocument*, Arr<GUIDvalue>&) {
    dbgWarn(kNotSerializable);
    return DisparityResponse::DoNothing;
}

void FramingProfileService::onServersChanged_(ADocument*, ServerChangeCause, Arr<GUIDvalue>&) {
    dbgWarn(kNotSerializable);
}

}  // namespace trabeon
