// The external service through which an add-in computes the fabrication profile of a framing element: the server
// fills in the contours of the profile and an error code, which the module passes on unread. The module registers it
// once the application has started and never runs it itself.
#pragma once

#include "geometry/loops/CurveLoop.h"
#include "shared/ExternalServiceCalls.h"

namespace trabeon {

namespace BuiltInExternalServices {
inline constexpr ExternalServiceId FramingProfileService{"B2F816C0-6493-4537-8067-78A4E67F559E"};
}  // namespace BuiltInExternalServices

class FramingProfileServiceData : public IExternalData {
public:
    FramingProfileServiceData() = default;
    explicit FramingProfileServiceData(ElementId framingElementId) : m_framingElementId(framingElementId) {}

    ADocument* getDocument() const { return m_document; }
    void setDocument(ADocument* document) { m_document = document; }
    ElementId getFramingElementId() const;
    const OwnerArr<CurveLoop>* getProfileContours() const { return &m_profileContours; }
    /// Keeps copies of the loops, in their order.
    void setProfileContours(const OwnerArr<CurveLoop>& contours);
    int getErrorCode() const;
    void setErrorCode(int errorCode);

private:
    ElementId getFramingElementId_() const { return m_framingElementId; }
    void setProfileContours_(const OwnerArr<CurveLoop>& contours);
    int getErrorCode_() const { return m_errorCode; }
    void setErrorCode_(int errorCode) { m_errorCode = errorCode; }

    OwnerArr<CurveLoop> m_profileContours;
    int m_errorCode = 0;
    ADocument* m_document = nullptr;
    ElementId m_framingElementId;
};

class IFramingProfileServer : public IExternalServer {
public:
    ExternalServiceId getServiceId() const override { return BuiltInExternalServices::FramingProfileService; }

    bool framingProfileUpdate(FramingProfileServiceData& data);

protected:
    IFramingProfileServer() = default;

private:
    virtual bool framingProfileUpdate_(FramingProfileServiceData& data) = 0;
};

/// Runs on the one server of the registry's choosing, which is never of another interface; its server changes are
/// not recorded, so that the registry never reports them.
class FramingProfileService : public ModuleServiceBase {
public:
    FramingProfileService();

private:
    bool isValidServer_(IExternalServer* server) const override;
    bool execute_(IExternalServer* server, ADocument* document, IExternalData* data) override;
    DisparityResponse onServersDisparity_(ADocument* document, Arr<GUIDvalue>& servers) override;
    void onServersChanged_(ADocument* document, ServerChangeCause cause, Arr<GUIDvalue>& servers) override;
};

}  // namespace trabeon
