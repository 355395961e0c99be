// The approval states that a user can give steel connections: element types whose name is their whole content, and the
// record that lists a document's approval types.
#pragma once

#include "database/ElementType.h"
#include "database/records/ElemSetTracking.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructuralConnectionApprovalType : public ElementType {
public:
    static const PersistentClass<StructuralConnectionApprovalType, ElementType> kClass;

    /// Throws `ArgumentsInconsistentException` when an approval type bears the name already.
    static StructuralConnectionApprovalType& create(ADocument& doc, const AString& name);
    /// Whether no approval type of the document bears the name.
    static bool isValidApprovalTypeName(const ADocument& doc, const AString& name);
    /// Adds the ids of the document's approval types; the set is emptied first.
    static void getAllStructuralConnectionApprovalTypes(const ADocument& doc, IdSet& ids);

    StructuralConnectionApprovalType() = default;
    StructuralConnectionApprovalType(ADocument& doc, const AString& name);

protected:
    bool isSimilarTypeImpl(const Element& other) const override;
};

class StructuralConnectionApprovalTypeTracking : public ElemSetTracking {
public:
    static const PersistentClass<StructuralConnectionApprovalTypeTracking, ElemSetTracking> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::connectionApprovalTypeTracking;

    AppInfoType getInfoType() const override { return kInfoType; }

protected:
    bool isInSet(ElementId id) const override;
};

}  // namespace trabeon
