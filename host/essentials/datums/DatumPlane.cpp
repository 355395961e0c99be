/*
 * Keeps the name that a datum shares with no other datum of its category, and answers for the
 * datum's plane, atoms and name parameter. A rename from a NamingHelper, a parameter edit and
 * makeNameUnique all end in setText, which checks nothing, so the checks sit before it in
 * isNameFree. Derived classes call requireFreeName before they add a new datum to the document.
 * The name is the only stored state here; overrides handle ParamId::datumName themselves and hand
 * other parameters to Element.
 */
#include "essentials/datums/DatumPlane.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/helpers/NamingHelper.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<DatumPlane, Element> DatumPlane::kClass{"DatumPlane", {field("m_text", &DatumPlane::m_text)}};

namespace {

class DatumNamingHelper : public NamingHelper {
public:
    using NamingHelper::NamingHelper;

    bool canBeRenamed() const override { return true; }
    bool isNameAvailable(const AString& name) const override { return getElement<DatumPlane>().isNameFree(name); }
    void setName(const AString& name) override { getElement<DatumPlane>().setText(name); }
};

const HelperFactory<NamingHelper, DatumPlane, DatumNamingHelper> kDatumNamingHelper;

/// Counts the trailing digits or capitals on by one, as an odometer does. Any other name gets a number.
AString nextDatumName(AString name) {
    // The last character picks the alphabet for the whole count, so "A9" is counted as digits and
    // becomes "A10". Reading back() needs a name that is not empty, which makeNameUnique sees to.
    const bool numbered = name.back() >= '0' && name.back() <= '9';
    const char first = numbered ? '0' : 'A';
    const char last = numbered ? '9' : 'Z';
    std::size_t end = name.size();
    // Carries to the left over full digits or letters: "Level 19" first turns to "Level 10" with
    // end at the 1, which the next step raises to give "Level 20".
    for (; end > 0 && name[end - 1] == last; --end) {
        name[end - 1] = first;
    }
    if (end > 0 && name[end - 1] >= first && name[end - 1] < last) {
        ++name[end - 1];
        return name;
    }
    // Nothing is left to raise here. If end never moved, the name has no countable tail, so "Roof"
    // becomes "Roof 2". Otherwise the carry ran out and a new leading character goes in at end:
    // "Level 9" is "Level 0" by now and becomes "Level 10", and "Z" becomes "AA".
    return end == name.size() ? name + " 2" : name.insert(end, 1, numbered ? '1' : 'A');
}

Set<AString> findOtherDatumNames(const DatumPlane& datum) {
    Set<AString> names;
    for (const ElementId id : datum.getDocument().getIdsOfCategory(datum.getCategoryId())) {
        // Leaving the datum itself out lets it keep its own name. A datum that is not in the
        // document yet is compared with all the datums of its category. Names are gathered per
        // category, so a level and a grid may share one.
        if (const auto* other = datum.getDocument().get<DatumPlane>(id); other && other != &datum) {
            names.insert(other->getText());
        }
    }
    return names;
}

}  // namespace

void DatumPlane::setText(const AString& text) {
    setParameterField(*this, m_text, text, ParamId::datumName);
}

bool DatumPlane::isNameFree(const AString& text) const {
    return !findOtherDatumNames(*this).contains(text);
}

void DatumPlane::makeNameUnique() {
    if (m_text.empty()) {
        return;
    }
    // One snapshot serves the whole search, as no other datum is renamed meanwhile. With "Level 2"
    // and "Level 3" taken, a pasted "Level 2" ends as "Level 4".
    const Set<AString> taken = findOtherDatumNames(*this);
    AString name = m_text;
    while (taken.contains(name)) {
        name = nextDatumName(name);
    }
    setText(name);
}

// Builds the whole surface and copies the plane out of it, because the surface is released on
// return. An override that knows its plane avoids that cost.
std::optional<Plane> DatumPlane::getPlane() const {
    const Owner<Surface> surface = getSurface();
    const auto* plane = dynamic_cast<const Plane*>(surface.get());
    return plane ? std::optional(*plane) : std::nullopt;
}

Atom DatumPlane::getPlaneAtom() const {
    return {AtomKind::datumPlane, getId()};
}

void DatumPlane::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.push_back(getPlaneAtom());
    atoms.push_back(Atom::parameter(getId(), ParamId::datumName));
    Element::getAllAtoms(atoms);
}

void DatumPlane::listParams(Arr<ElementId>& ids) const {
    ids.push_back(ParamId::datumName);
    Element::listParams(ids);
}

ParameterValue DatumPlane::getParameterValueImpl(ElementId paramId) const {
    return paramId == ParamId::datumName ? ParameterValue(m_text) : Element::getParameterValueImpl(paramId);
}

Err DatumPlane::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId != ParamId::datumName) {
        return Element::setParameterValueImpl(paramId, value);
    }
    setText(value.asString());
    return Err::Ok;
}

bool DatumPlane::isValidParameterValueImpl(ElementId paramId, const ParameterValue& value,
                                           Owner<FailureMessage>* failure) const {
    if (paramId == ParamId::datumName) {
        return !value.asString().empty() && isNameFree(value.asString());
    }
    return Element::isValidParameterValueImpl(paramId, value, failure);
}

Err DatumPlane::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    // A pasted datum may bring a name that is in use here, so it is counted on rather than
    // refused.
    makeNameUnique();
    return Element::updateAfterPasteInto(args);
}

void DatumPlane::requireFreeName() const {
    if (m_text.empty()) {
        throw ArgumentException("name", "The name must not be empty.");
    }
    if (!isNameFree(m_text)) {
        throw ArgumentException("name", "The name \"" + m_text + "\" is already in use.");
    }
}

}  // namespace brelm
