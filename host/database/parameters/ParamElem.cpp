/*
 * Keeps a user's parameter as an element and derives a parameter definition from it. The name,
 * kind and spec type are persistent; the definition is built from them on the first request and
 * then kept with the element. Project parameters also hold a set of categories that decides which
 * elements have them, and the look-up by name goes through the element's own list of parameter
 * ids.
 */
#include "database/parameters/ParamElem.h"

#include "database/ADocument.h"
#include "database/ElementType.h"
#include "database/RejectedViewRules.h"
#include "database/ids/CategoryId.h"
#include "database/parameters/ParamDefCombo.h"
#include "foundation/Exceptions.h"

namespace brelm {

namespace {

Owner<ParamDef> makeParamDef(ElementId id, ParamKind kind, SpecTypeId specType) {
    switch (kind) {
        case ParamKind::Integer: return std::make_unique<ParamDefInt>(id);
        case ParamKind::YesNo: return std::make_unique<ParamDefYesNo>(id);
        case ParamKind::Text: return std::make_unique<ParamDefString>(id);
        case ParamKind::Material: return std::make_unique<ParamDefElement>(id, CategoryId::materials, "IDS_NONE");
        case ParamKind::Measured: break;
    }
    // Measured arrives here by its break, as would a number outside the enumeration. This is the
    // one case that uses the spec type.
    return std::make_unique<ParamDefValue>(id, specType);
}

}  // namespace

const PersistentClass<ParamElem, Element> ParamElem::kClass{"ParamElem",
                                                            Version{1},
                                                            {
                                                                field("m_name", &ParamElem::m_name),
                                                                field("m_kind", &ParamElem::m_kind),
                                                                field("m_specType", &ParamElem::m_specType),
                                                            }};
const PersistentClass<ParamElemFamily, ParamElem> ParamElemFamily::kClass{"ParamElemFamily"};
const PersistentClass<ParamElemProject, ParamElem> ParamElemProject::kClass{
    "ParamElemProject",
    Version{1},
    {
        field("m_categoryIds", &ParamElemProject::m_categoryIds),
    }};
const PersistentClass<ParamElemExternal, ParamElemProject> ParamElemExternal::kClass{
    "ParamElemExternal",
    Version{1},
    {
        field("m_userModifiable", &ParamElemExternal::m_userModifiable),
    }};

ParamElem::ParamElem(ParamDescription description)
    : m_name(std::move(description.name)), m_kind(description.kind), m_specType(description.specType) {
    // Tests the member, since the argument's name has been moved from. The default constructor
    // does not pass here.
    if (m_name.empty())
        throw ArgumentException("name", "A parameter needs a name.");
}

const ParamDef& ParamElem::getParamDef() const {
    // Built late because isUserModifiable is virtual: called from this class's constructor, it
    // would answer true even for an external parameter that forbids changes.
    if (!m_def) {
        m_def = makeParamDef(getId(), m_kind, m_specType);
        m_def->setReadOnly(!isUserModifiable());
    }
    return *m_def;
}

RejectedViewRules ParamElem::getRejectedViewRules() const {
    return RejectedViewRules::rejectAllViewTypes();
}

bool ParamElemProject::appliesTo(const Element& element) const {
    // An ElementType is refused even when its category is in the set.
    return isBoundTo(element.getCategoryId()) && !dynamic_cast<const ElementType*>(&element);
}

ElementId findParamByName(const Element& element, const AString& name) {
    for (const ElementId paramId : element.getParameterIds()) {
        // Ids for which the document yields no ParamElem are passed over.
        const auto* param = element.getDocument().get<ParamElem>(paramId);
        if (param && param->getName() == name)
            return paramId;
    }
    return kInvalidId;
}

}  // namespace brelm
