/*
 * Holds the single connection-types provider of the process and passes the module's questions on
 * to it. A question travels as a data record: the registry checks it, finds the valid provider and
 * calls its public method, which runs the provider's own virtual method inside publicEntry; the
 * provider writes its answer into the record. Two kinds of answer are kept in a shared state, the
 * list of supported GUIDs and the type descriptions; the other questions reach the provider each
 * time. Registration must come before the first question about supported types, because that list
 * is settled then.
 */
#include "connections/StructuralConnectionsProvider.h"

#include <algorithm>

#include "foundation/Exceptions.h"

namespace trabeon {
namespace {

Owner<ARasterImage> pngImageOf(const Arr<unsigned char>& bytes) {
    return std::make_unique<ARasterImage>(bytes.data(), static_cast<int>(bytes.size()), ImageFileFormat::Png);
}

// The round trip through the image class is the check: what is kept is what the image gives back,
// not the caller's bytes.
Arr<unsigned char> pngBytesOf(const Arr<unsigned char>& png) {
    return ARasterImage(png.data(), static_cast<int>(png.size()), ImageFileFormat::Png).getBytes();
}

/// The registered provider and what the process keeps of its answers.
struct ProviderRegistryState {
    Owner<IStructuralConnectionsProvider> provider;
    Arr<GUIDvalue> supportedConnections;
    // Kept apart from the list because an empty list can be a genuine answer, which must not lead
    // to asking again.
    bool supportedConnectionsFilled = false;
    // Filled only by getConnectionTypeInfo, one entry for each GUID that the provider has
    // described.
    Map<GUIDvalue, Owner<StructuralConnectionTypeInfoData>> typeInfos;
};

ProviderRegistryState& registryState() {
    static ProviderRegistryState state;
    return state;
}

// Validity is asked at each use instead of being remembered from registration, so a provider whose
// interface has ceased to be valid is treated as absent.
IStructuralConnectionsProvider* validProvider() {
    IStructuralConnectionsProvider* provider = registryState().provider.get();
    return provider && provider->isInterfaceValid() ? provider : nullptr;
}

}  // namespace

StructuralConnectionsProviderData::StructuralConnectionsProviderData(ADocument* document, ElementId connectionId)
    : m_document(document), m_connectionId(connectionId) {
    requireNonNull(document, "document");
}

// Order and repeats are kept, so entry i here belongs to entry i of getConnectionMatchTypes.
Arr<GUIDvalue> StructuralConnectionsProviderData::getConnectionTypeGuids() const {
    Arr<GUIDvalue> guids;
    guids.reserve(m_matchTypes.size());
    for (const StructuralConnectionMatchType& matchType : m_matchTypes) {
        guids.push_back(matchType.getGUID());
    }
    return guids;
}

void StructuralConnectionTypeInfoData::setOrder(ConnectedElementOrder::Enum order) {
    // An enum variable can hold a number outside its names, such as 3 after a cast. Such a value
    // throws before the assignment, and the earlier order stays.
    if (order != ConnectedElementOrder::None && order != ConnectedElementOrder::PrimaryElement &&
        order != ConnectedElementOrder::FullOrder) {
        throw ArgumentOutOfRangeException("order", "Please refer to ConnectedElementOrder.");
    }
    m_order = order;
}

void StructuralConnectionTypeInfoData::loadPreviewImagePng(const Arr<unsigned char>& png) {
    m_previewImagePng = pngBytesOf(png);
}

void StructuralConnectionTypeInfoData::loadDetailedPreviewImagePng(const Arr<unsigned char>& png) {
    m_detailedPreviewImagePng = pngBytesOf(png);
}

Owner<ARasterImage> StructuralConnectionTypeInfoData::getPreviewImage() const {
    return pngImageOf(m_previewImagePng);
}

Owner<ARasterImage> StructuralConnectionTypeInfoData::getDetailedPreviewImage() const {
    return pngImageOf(m_detailedPreviewImagePng);
}

// Callers of getConnectionTypeInfo receive only what is copied here, so a new field of the record
// must be added here as well or it will not reach them. The target keeps its own GUID.
void StructuralConnectionTypeInfoData::assign(const StructuralConnectionTypeInfoData& other) {
    m_name = other.m_name;
    m_codeChecking = other.m_codeChecking;
    m_connectionGroup = other.m_connectionGroup;
    m_description = other.m_description;
    m_categoryId = other.m_categoryId;
    setOrder(other.m_order);
    m_detailedPreviewImagePng = other.m_detailedPreviewImagePng;
    m_previewImagePng = other.m_previewImagePng;
    m_inputPointsInfo = other.m_inputPointsInfo;
    m_hasCoarseRepr = other.m_hasCoarseRepr;
    m_hasMediumRepr = other.m_hasMediumRepr;
}

// This and the three methods below share one pattern: null is refused first, outside publicEntry,
// and only the provider's own code runs inside it.
bool IStructuralConnectionsProvider::getAvailableConnectionTypes(StructuralConnectionsProviderData* data) {
    requireNonNull(data, "data");
    return publicEntry([&] { return getAvailableConnectionTypes_(*data); });
}

bool IStructuralConnectionsProvider::getTypeInfo(StructuralConnectionTypeInfoData* data) {
    requireNonNull(data, "data");
    return publicEntry([&] { return getTypeInfo_(*data); });
}

bool IStructuralConnectionsProvider::getTypeCodeCheckingStatus(StructuralConnectionTypeInfoData* data) {
    requireNonNull(data, "data");
    return publicEntry([&] { return getTypeCodeCheckingStatus_(*data); });
}

bool IStructuralConnectionsProvider::getConnectionTypeVisibility(StructuralConnectionTypeInfoData* data) {
    requireNonNull(data, "data");
    return publicEntry([&] { return getConnectionTypeVisibility_(*data); });
}

void StructuralConnectionsProviderRegistry::registerConnectionsProvider(
    Owner<IStructuralConnectionsProvider>& provider) {
    if (!provider || !provider->isInterfaceValid()) {
        throw ArgumentException("provider", "The provider object is not valid.");
    }
    if (registryState().provider) {
        throw InvalidOperationException("There is already registered Connections Provider.");
    }
    // Ownership moves only after both checks have passed. When one of them throws, the caller
    // still owns the provider; after success the caller's owner is empty.
    registryState().provider = std::move(provider);
}

void StructuralConnectionsProviderRegistry::unregisterConnectionsProvider() {
    if (!validProvider()) {
        throw InvalidOperationException("There is no valid Connections Provider registered.");
    }
    // Only the provider goes. The supported list and the descriptions stay, so a provider
    // registered later is not asked again for what is already kept.
    registryState().provider.reset();
}

bool StructuralConnectionsProviderRegistry::getAvailableConnections(StructuralConnectionsProviderData* data) {
    requireNonNull(data, "data");
    IStructuralConnectionsProvider* provider = validProvider();
    return provider && provider->getAvailableConnectionTypes(data);
}

bool StructuralConnectionsProviderRegistry::getConnectionTypeInfo(StructuralConnectionTypeInfoData* data) {
    requireNonNull(data, "data");
    auto& typeInfos = registryState().typeInfos;
    // Looked up before the provider is sought, so a kept description is answered even when no
    // valid provider is there.
    if (const auto kept = typeInfos.find(data->getConnectionTypeGuid()); kept != typeInfos.end()) {
        data->assign(*kept->second);
        return true;
    }
    IStructuralConnectionsProvider* provider = validProvider();
    if (!provider) {
        return false;
    }
    // The provider fills a fresh record, not the caller's. A failed answer thus leaves the
    // caller's data untouched, and values that the caller had set do not slip into the kept
    // description.
    auto described = std::make_unique<StructuralConnectionTypeInfoData>(data->getConnectionTypeGuid());
    if (!provider->getTypeInfo(described.get())) {
        return false;
    }
    // The copy must come before the move below, which leaves the pointer empty. Failures are not
    // kept, so the next call for that GUID asks the provider again.
    data->assign(*described);
    typeInfos[data->getConnectionTypeGuid()] = std::move(described);
    return true;
}

bool StructuralConnectionsProviderRegistry::hasConnectionCodeCheckingSupport(StructuralConnectionTypeInfoData* data) {
    requireNonNull(data, "data");
    IStructuralConnectionsProvider* provider = validProvider();
    // The answer is not kept, unlike the description, so each call reaches the provider.
    return provider && provider->getTypeCodeCheckingStatus(data);
}

bool StructuralConnectionsProviderRegistry::getConnectionTypeVisibility(StructuralConnectionTypeInfoData* data) {
    requireNonNull(data, "data");
    IStructuralConnectionsProvider* provider = validProvider();
    return provider && provider->getConnectionTypeVisibility(data);
}

const Arr<GUIDvalue>& StructuralConnectionsProviderRegistry::getSupportedConnections() {
    ProviderRegistryState& state = registryState();
    if (!state.supportedConnectionsFilled) {
        // A record without a document asks for all types, not for those that fit one connection.
        StructuralConnectionsProviderData allTypes;
        if (getAvailableConnections(&allTypes)) {
            state.supportedConnections = allTypes.getConnectionTypeGuids();
        }
        // Set even when the answer was false, so a first call without a valid provider settles the
        // list as empty. An exception from the provider skips this line, and the next call tries
        // again.
        state.supportedConnectionsFilled = true;
    }
    return state.supportedConnections;
}

bool StructuralConnectionsProviderRegistry::isConnectionSupported(const GUIDvalue& guid) {
    const Arr<GUIDvalue>& supported = getSupportedConnections();
    return std::find(supported.begin(), supported.end(), guid) != supported.end();
}

}  // namespace trabeon
