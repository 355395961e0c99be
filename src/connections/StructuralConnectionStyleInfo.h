// What a document keeps of the provider's description of one of its connection types, so that the names, groups,
// descriptions and previews of its detailed types are at hand without the provider.
#pragma once

#include "foundation/ARasterImage.h"
#include "foundation/PersistentClass.h"
#include "foundation/SharedSet.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructuralConnectionTypeInfoData;

class StructuralConnectionStyleInfo {
public:
    static const PersistentClass<StructuralConnectionStyleInfo> kClass;

    StructuralConnectionStyleInfo() = default;
    /// The description, with no types of the document yet.
    explicit StructuralConnectionStyleInfo(const StructuralConnectionTypeInfoData& data);

    const AString& getConnectionGroup() const { return m_connectionGroup; }
    const AString& getDescription() const { return m_description; }
    const AString& getName() const { return m_name; }
    ElementId getCategoryId() const { return m_categoryId; }
    const Arr<unsigned char>& getPreviewImagePng() const { return m_previewImagePng; }
    const Arr<unsigned char>& getDetailedPreviewImagePng() const { return m_detailedPreviewImagePng; }
    Owner<ARasterImage> getPreviewImage() const;
    Owner<ARasterImage> getDetailedPreviewImage() const;

    /// The document's connection types of this GUID.
    const SharedSet<ElementId>& getTypeIdSet() const { return m_typeIdSet; }
    SharedSet<ElementId>& getTypeIdSet() { return m_typeIdSet; }

    bool operator==(const StructuralConnectionStyleInfo&) const = default;

private:
    AString m_connectionGroup;
    AString m_description;
    Arr<unsigned char> m_detailedPreviewImagePng;
    AString m_name;
    Arr<unsigned char> m_previewImagePng;
    SharedSet<ElementId> m_typeIdSet;
    ElementId m_categoryId;
};

/// Whether the provider checks the code of connections of a type. The process keeps one for each GUID.
struct StructuralConnectionStyleExternalInfo {
    bool codeChecking = false;
};

}  // namespace trabeon
