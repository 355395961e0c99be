// The small values of a graphical column schedule: its kinds of text, the settings of one kind as they are handed
// out, and the ranges in which similar grid intersections are grouped.
#pragma once

#include "foundation/PersistentClass.h"
#include "shared/Trabeon.h"

namespace trabeon {

enum GCSAttrIdx { GCSTitleAttr = 0, GCSLevelAttr = 1, GCSLocationAttr = 2, GCSAttrCount = 3 };

/// Null for a value that has no name.
const char* getGCSAttrIdxName(int index);

/// The settings of one kind of text. The font name and width factor are not stored: a view keeps them elsewhere.
struct GCSTextInfo {
    static const PersistentClass<GCSTextInfo> kClass;

    AString m_fontName;
    double m_widthFactor = 1.0;
    double m_height = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
};

/// A run of grid intersections, from `first` up to but not including `second`.
struct FirstSecondInt {
    static const PersistentClass<FirstSecondInt> kClass;

    int first = 0;
    int second = 0;

    bool operator==(const FirstSecondInt&) const = default;
};

}  // namespace trabeon
