/*
 * Composes the text of a tag from the parameters of the tagged element. A label is bound to its
 * family by the family id, which findLabels filters on, and getTextFor joins the values in the
 * order of the formatting list.
 */
#include "essentials/annotation/TagNote.h"

#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/regeneration/Atom.h"

namespace brelm {

const PersistentClass<ParamFormatting, AObject> ParamFormatting::kClass{"ParamFormatting",
                                                                        {
                                                                            field("paramId", &ParamFormatting::paramId),
                                                                            field("prefix", &ParamFormatting::prefix),
                                                                            field("suffix", &ParamFormatting::suffix),
                                                                        }};

const PersistentClass<TagNote, Element> TagNote::kClass{"TagNote",
                                                        {
                                                            field("m_formatting", &TagNote::m_formatting),
                                                            field("m_position", &TagNote::m_position),
                                                        }};

Arr<const TagNote*> TagNote::findLabels(const ADocument& doc, ElementId familyId) {
    Arr<const TagNote*> labels = doc.getAll<TagNote>();
    // Filtering in place keeps the order that getAll gave; a family without labels yields an empty
    // array.
    std::erase_if(labels, [familyId](const TagNote* label) { return label->getFamilyId() != familyId; });
    return labels;
}

TagNote::TagNote(ADocument& doc, ElementId familyId, Arr<ParamFormatting> params, const UV& position)
    : Element(doc), m_formatting(std::move(params)), m_position(position) {
    setFamilyId(familyId);
}

void TagNote::setParamFormattingArr(Arr<ParamFormatting> params) {
    setField(*this, m_formatting, std::move(params), AtomKind::element);
}

AString TagNote::getTextFor(const Element& element) const {
    const Element* type = element.getDocument().getElement(element.getTypeId());
    AString text;
    for (const ParamFormatting& param : m_formatting) {
        // The type name is no real parameter, so it is read from the type directly.
        AString value =
            param.paramId == kTypeNameParam && type ? type->getName() : element.getParameterText(param.paramId);
        // The element's own value wins; the type is asked only when that is empty.
        if (value.empty() && type) {
            value = type->getParameterText(param.paramId);
        }
        if (!value.empty()) {
            // Prefix and suffix appear only with a value, and the space only between values: "A1"
            // with prefix "No. ", then an empty value, then "60" with suffix " min" give "No. A1
            // 60 min".
            text += (text.empty() ? "" : " ") + param.prefix + value + param.suffix;
        }
    }
    return text;
}

RejectedViewRules TagNote::getRejectedViewRules() const {
    return RejectedViewRules::rejectAllViewTypes();
}

}  // namespace brelm
