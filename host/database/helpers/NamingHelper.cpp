/*
 * Finds what to call an element and carries out the user's renaming of it. `renameElement` puts
 * its questions to the element's naming helper and stores the name only when all checks have
 * passed; for element types, the registered helper answers from the type and its family.
 */
#include "database/helpers/NamingHelper.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/ElementType.h"
#include "foundation/Exceptions.h"

namespace brelm {

namespace {

const HelperFactory<NamingHelper, ElementType, ElementTypeNamingHelper> kElementTypeNamingHelper;

}  // namespace

AString NamingHelper::getNaturalName() const {
    const Element& element = getElement();
    if (AString name = element.getName(); !name.empty()) {
        return name;
    }
    // An element outside a document has no type to look up, so it falls back to the name of its
    // class.
    const auto* type = element.hasDocument() ? element.getDocument().get<ElementType>(element.getTypeId()) : nullptr;
    return type ? type->getFullName() : element.getRuntimeClass().name();
}

AString NamingHelper::getDistinguishingText() const {
    return getNaturalName() + " : id " + std::to_string(getElement().getId().value());
}

AString ElementTypeNamingHelper::getNaturalName() const {
    return getElement<ElementType>().getFullName();
}

bool ElementTypeNamingHelper::canBeRenamed() const {
    return getElement<ElementType>().canBeRenamed();
}

bool ElementTypeNamingHelper::isNameAvailable(const AString& name) const {
    const auto& type = getElement<ElementType>();
    return std::ranges::none_of(type.getTypesOfFamily(), [&](ElementId id) {
        // The type itself is skipped, so its present name counts as available to it.
        return id != type.getId() && type.getDocument().getElement(id)->getName() == name;
    });
}

void ElementTypeNamingHelper::setName(const AString& name) {
    getElement<ElementType>().setName(name);
}

void renameElement(Element& element, const AString& name) {
    // Never null: an element with no helper of its own gets the base, which refuses renaming.
    const Owner<NamingHelper> helper = element.getNamingHelper();
    if (!helper->canBeRenamed()) {
        throw ArgumentException("element", helper->getDistinguishingText() + " cannot be renamed.");
    }
    if (name.empty()) {
        throw ArgumentException("name", "A name must not be empty.");
    }
    if (!helper->isNameAvailable(name)) {
        throw ArgumentException("name", "The name \"" + name + "\" is already in use.");
    }
    helper->setName(name);
}

}  // namespace brelm
