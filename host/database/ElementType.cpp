#include "database/ElementType.h"

#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/copying/Copying.h"
#include "database/helpers/NamingHelper.h"
#include "database/helpers/PartitionHelper.h"
#include "database/regeneration/AtomKind.h"
#include "geometry/Outline.h"

namespace brelm {

const PersistentClass<ElementType, Element> ElementType::kClass{"ElementType",
                                                                Version{1},
                                                                {
                                                                    field("m_name", &ElementType::m_name),
                                                                }};

void ElementType::setName(const AString& name) {
    setField(*this, m_name, name, AtomKind::element);
}

AString ElementType::getFamilyName() const {
    const Element* family = hasDocument() ? getDocument().getElement(getSymbolFamilyId()) : nullptr;
    return family ? family->getName() : AString{};
}

void ElementType::getFamilyNameAndPartitionType(AString* name, PartitionType* type,
                                                TransferProjectStandardsOptions* /*options*/) const {
    if (name) {
        *name = getFamilyName();
    }
    if (type) {
        *type = kDefaultPartitionType;
    }
}

void ElementType::getTransferProjectStandardsBehavior(TransferProjectStandardsOptions* options) const {
    if (!options) {
        return;
    }
    getFamilyNameAndPartitionType(nullptr, nullptr, options);
    const Owner<PartitionHelper> partition = getPartitionHelper();
    if (const auto* helper = dynamic_cast<const ElementTypePartitionHelper*>(partition.get())) {
        helper->goesToSystemPartition(nullptr, options);
    }
    if (options->mode == TransferProjectStandardsOptions::kTakeAlong) {
        options->transfer = true;
    }
}

AString ElementType::getFullName() const {
    const AString familyName = getFamilyName();
    return familyName.empty() ? getName() : familyName + " : " + getName();
}

ElementId ElementType::getSymbolFamilyId() const {
    return kInvalidId;
}

bool ElementType::isSecondary() const {
    return false;
}

bool ElementType::isSimilarTypeImpl(const Element& other) const {
    return typeid(other) == typeid(*this) && other.getCategoryId() == getCategoryId();
}

Arr<ElementId> ElementType::getSimilarTypes() const {
    Arr<ElementId> ids;
    for (const ElementType* type : getDocument().getAll<ElementType>()) {
        if (!type->isSecondary() && isSimilarType(*type)) {
            ids.push_back(type->getId());
        }
    }
    return ids;
}

Arr<ElementId> ElementType::getTypesOfFamily() const {
    const AString familyName = getFamilyName();
    Arr<ElementId> ids = getSimilarTypes();
    std::erase_if(ids,
                  [&](ElementId id) { return getDocument().require<ElementType>(id).getFamilyName() != familyName; });
    return ids;
}

ElementType* ElementType::duplicate(const AString& name) const {
    if (!canBeCopied() || name.empty() || name == getName() || !getNamingHelper()->isNameAvailable(name)) {
        return nullptr;
    }
    ADocument& doc = getDocument();
    auto& copy = doc.require<ElementType>(copyElementsInPlace(doc, {getId()}, {}).at(getId()));
    copy.setName(name);
    return &copy;
}

bool ElementType::canBeCopied() const {
    return true;
}

bool ElementType::canBeRenamed() const {
    return !isSecondary();
}

bool ElementType::allowToDeleteLastSymbolOfFamily() const {
    return true;
}

bool ElementType::canBeDeleted() const {
    return Element::canBeDeleted() && (allowToDeleteLastSymbolOfFamily() || getTypesOfFamily().size() > 1);
}

RejectedViewRules ElementType::getRejectedViewRules() const {
    return RejectedViewRules::rejectAllViewTypes();
}

Outline ElementType::getBoundingBox() const {
    return {};
}

}  // namespace brelm
