/*
 * Stores a note's text, place and paper width, and draws them as one text graphic for a given
 * view. The constructor and both setters write through setField or the same checks, so a note
 * can't be built with a width that setPaperWidth refuses. Nothing drawn is kept: generateGRep
 * reads the fields and the view's scale, frame and text size at each call.
 */
#include "essentials/annotation/TextNote.h"

#include "database/Setter.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "essentials/views/AnnotationGraphics.h"
#include "essentials/views/AnnotationSettings.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<TextNote, Element> TextNote::kClass{"TextNote",
                                                          {
                                                              field("m_text", &TextNote::m_text),
                                                              field("m_position", &TextNote::m_position),
                                                              field("m_paperWidth", &TextNote::m_paperWidth),
                                                          }};

TextNote::TextNote(ADocument& doc, ElementId viewId, AString text, const XYZ& position, double paperWidth)
    : Element(doc), m_text(std::move(text)), m_position(position) {
    setOwnerDBView(viewId);
    setPaperWidth(paperWidth);
}

void TextNote::setText(const AString& text) {
    setField(*this, m_text, text, AtomKind::element);
}

void TextNote::setPaperWidth(double width) {
    // The negated comparison also catches NaN, for which every comparison is false; isfinite then
    // refuses infinity. So -1, NaN and infinity throw before the field changes, while 0 passes.
    if (!(width >= 0) || !std::isfinite(width)) {
        throw ArgumentException("width", "The width of a note must be 0 or more.");
    }
    setField(*this, m_paperWidth, width, AtomKind::element);
}

ElementId TextNote::getCategoryId() const {
    return CategoryId::textNotes;
}

Owner<GRep> TextNote::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    Owner<GRep> gRep = createAnnotationGRep(*this);
    const Trf frame = view.getViewFrame();
    const TextFormat format{.size = annotationSetting(AnnotationSetting::TextSize, view.getAUnits()),
                            .boxWidth = m_paperWidth,
                            .align = TextAlign::TopLeft};
    gRep->add<GText>(m_text, m_position, format, view.getViewScale(), frame.basis[0], frame.basis[1]);
    return gRep;
}

Err TextNote::transform(const Trf& trf, Arr<Atom>* atoms) {
    // With a list, the call only names the element that would change and moves nothing; without
    // one, it moves the position. Text and width stay as they are under a scaling or rotating
    // transform.
    if (atoms) {
        atoms->push_back(Atom::element(getId()));
    } else {
        setField(*this, m_position, trf.transformPoint(m_position), AtomKind::element);
    }
    return Err::Ok;
}

}  // namespace brelm
