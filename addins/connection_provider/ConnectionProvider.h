// A small provider of detailed connection types, as a steel detailing add-in would offer them: a clip, a notch and a
// trim where a beam meets its support, and a base plate and a stiffener on one member. It looks at a connection's
// members to say which of its types fit and in which orders of the members.
//
//     installConnectionProvider();   // before any document opens: the supported types are asked for once
#pragma once

#include "connections/StructuralConnectionsProvider.h"

namespace trabeon::connection_provider {

inline constexpr const char* kBeamToSupportGroup = "Beam to support";
inline constexpr const char* kSingleMemberGroup = "Single member";

class ConnectionProvider final : public IStructuralConnectionsProvider {
public:
    /// A provider whose add-in is gone answers nothing and can no longer be unregistered.
    void invalidate() { m_valid = false; }

private:
    bool isInterfaceValid_() const override { return m_valid; }
    bool getAvailableConnectionTypes_(StructuralConnectionsProviderData& data) override;
    bool getTypeInfo_(StructuralConnectionTypeInfoData& data) override;
    bool getTypeCodeCheckingStatus_(StructuralConnectionTypeInfoData& data) override;
    bool getConnectionTypeVisibility_(StructuralConnectionTypeInfoData& data) override;

    bool m_valid = true;
};

/// Registers a new provider with the module, and answers it; the registry owns it.
ConnectionProvider& installConnectionProvider();

/// A PNG image of the given size, in which the type's members are drawn; exposed for tests of previews.
Arr<unsigned char> drawPreview(const GUIDvalue& typeId, int size);

}  // namespace trabeon::connection_provider
