// How one kind of text of a view is written, and with which line style its frame is drawn. The text's settings are
// read and written as the parameters of text: font, size, bold, italic and underline.
#pragma once

#include "database/parameters/ParameterValue.h"
#include "foundation/PersistentClass.h"
#include "graphics/GText.h"

namespace brelm {

class ADocument;

class LineAndTextAttr : public AObject {
public:
    static const PersistentClass<LineAndTextAttr, AObject> kClass;
    /// The face that every text of this host is written in unless it names another.
    static constexpr const char* kStockFontName = "Sans";

    LineAndTextAttr() = default;

    /// Takes the document's styles of the category: the line style of its projection, and the text size of annotations.
    void setupStyles(const ADocument& doc, ElementId categoryId);

    ElementId getLineStyleId() const { return m_lineStyleId; }
    ElementId getTextStyleId() const { return m_textStyleId; }
    void setLineStyleId(ElementId styleId) { m_lineStyleId = styleId; }
    void setTextStyleId(ElementId styleId) { m_textStyleId = styleId; }

    /// `Err::NotMine` for a parameter that is not one of text.
    ParameterValue getParameterValue(ElementId paramId) const;
    /// Refuses a value of the wrong kind, and a size that is not above 0. The size is in feet on paper.
    Err setParameterValue(ElementId paramId, const ParameterValue& value);

    /// Bold, italic, underline and size, with the width factor given.
    TextFormat getTextFormat(double widthFactor) const;

    bool operator==(const LineAndTextAttr&) const = default;

private:
    AString m_fontName = kStockFontName;
    double m_size = 1.0 / 128;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    ElementId m_lineStyleId;
    ElementId m_textStyleId;
};

}  // namespace brelm
