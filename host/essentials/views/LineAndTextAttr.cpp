/*
 * Holds the text settings and style ids of one kind of text and exposes the settings through
 * parameter ids. setupStyles fills in the document's defaults, and setParameterValue then changes
 * one setting at a time. A refused value leaves the object as it was, since each check comes
 * before the assignment.
 */
#include "essentials/views/LineAndTextAttr.h"

#include <cmath>

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/ParamId.h"
#include "essentials/views/AnnotationSettings.h"

namespace brelm {

const PersistentClass<LineAndTextAttr, AObject> LineAndTextAttr::kClass{
    "LineAndTextAttr",
    {
        field("m_fontName", &LineAndTextAttr::m_fontName),
        field("m_size", &LineAndTextAttr::m_size),
        field("m_bold", &LineAndTextAttr::m_bold),
        field("m_italic", &LineAndTextAttr::m_italic),
        field("m_underline", &LineAndTextAttr::m_underline),
        field("m_lineStyleId", &LineAndTextAttr::m_lineStyleId),
        field("m_textStyleId", &LineAndTextAttr::m_textStyleId),
    }};

// Replaces the line style and the size, including a size set earlier, so it belongs before any
// setParameterValue call for the size. Font, flags and text style stay as they are.
void LineAndTextAttr::setupStyles(const ADocument& doc, ElementId categoryId) {
    m_lineStyleId = doc.getCategoryTable().getGStyleId(categoryId);
    m_size = annotationSetting(AnnotationSetting::TextSize, doc.getAUnits());
}

ParameterValue LineAndTextAttr::getParameterValue(ElementId paramId) const {
    if (paramId == ParamId::textFont) {
        return m_fontName;
    }
    if (paramId == ParamId::textSize) {
        return m_size;
    }
    if (paramId == ParamId::textBold) {
        return m_bold;
    }
    if (paramId == ParamId::textItalic) {
        return m_italic;
    }
    if (paramId == ParamId::textUnderline) {
        return m_underline;
    }
    return Err::NotMine;
}

Err LineAndTextAttr::setParameterValue(ElementId paramId, const ParameterValue& value) {
    if (paramId == ParamId::textFont) {
        if (!value.isString()) {
            return Err::BadArguments;
        }
        m_fontName = value.asString();
        return Err::Ok;
    }
    if (paramId == ParamId::textSize) {
        // The finite check is needed because NaN <= 0 is false, so NaN would pass the last test.
        if (!value.isDouble() || !std::isfinite(value.asDouble()) || value.asDouble() <= 0) {
            return Err::BadArguments;
        }
        m_size = value.asDouble();
        return Err::Ok;
    }
    // The three flags share one path; a null pointer here means that the parameter is none of the
    // five.
    bool* flag = paramId == ParamId::textBold        ? &m_bold
                 : paramId == ParamId::textItalic    ? &m_italic
                 : paramId == ParamId::textUnderline ? &m_underline
                                                     : nullptr;
    if (!flag) {
        return Err::NotMine;
    }
    if (!value.isInteger()) {
        return Err::BadArguments;
    }
    *flag = value.asBool();
    return Err::Ok;
}

// The font name is not part of the result, so whoever draws the text must ask for it through
// ParamId::textFont.
TextFormat LineAndTextAttr::getTextFormat(double widthFactor) const {
    return {.size = m_size, .widthFactor = widthFactor, .bold = m_bold, .italic = m_italic, .underline = m_underline};
}

}  // namespace brelm
