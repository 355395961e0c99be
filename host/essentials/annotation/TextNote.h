// A note of free text in one view. Its lines wrap at the width of its box on paper.
#pragma once

#include "database/Element.h"
#include "geometry/XYZ.h"

namespace brelm {

class TextNote : public Element {
public:
    static const PersistentClass<TextNote, Element> kClass;

    TextNote() = default;
    /// `position` is the top left of its box. The width is in feet on paper; 0 lets each line run as long as it is.
    TextNote(ADocument& doc, ElementId viewId, AString text, const XYZ& position, double paperWidth = 0);

    const AString& getText() const { return m_text; }
    void setText(const AString& text);
    const XYZ& getPosition() const { return m_position; }
    double getPaperWidth() const { return m_paperWidth; }
    /// Throws ArgumentException below 0.
    void setPaperWidth(double width);

    ElementId getCategoryId() const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    /// Moves its box; it keeps facing the viewer.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;

private:
    AString m_text;
    XYZ m_position;
    double m_paperWidth = 0;
};

}  // namespace brelm
