// A named surface that other elements are placed from: a level, a grid or a reference plane.
#pragma once

#include <optional>

#include "database/Element.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

class DatumPlane : public Element {
public:
    static const PersistentClass<DatumPlane, Element> kClass;

    /// Whether datums have a height range of their own, as they do in every file of this format.
    static constexpr bool expectedFunctionalityRevision() { return true; }

    AString getName() const override { return m_text; }
    const AString& getText() const { return m_text; }
    /// Stores the name unchecked.
    void setText(const AString& text);
    /// Whether no other datum of its category bears the name.
    bool isNameFree(const AString& text) const;
    /// Counts the name on ("A" to "B", "Level 2" to "Level 3") until no other datum of its category bears it.
    void makeNameUnique();

    /// Its envelope, if set, is the datum's extents.
    virtual Owner<Surface> getSurface() const = 0;
    virtual bool isCurved() const { return false; }
    /// Nothing for a curved datum. The datums of the host give it without making the surface.
    virtual std::optional<Plane> getPlane() const;
    /// Changes when the datum moves or turns.
    Atom getPlaneAtom() const;

    void getAllAtoms(Arr<Atom>& atoms) const override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isValidParameterValueImpl(ElementId paramId, const ParameterValue& value,
                                   Owner<FailureMessage>* failure) const override;
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;

protected:
    DatumPlane() = default;
    DatumPlane(ADocument& doc, AString text) : Element(doc), m_text(std::move(text)) {}

    /// Throws ArgumentException when its name is empty or taken.
    void requireFreeName() const;

private:
    AString m_text;
};

}  // namespace brelm
