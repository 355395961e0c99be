// A sheet of paper that writes itself as SVG. Coordinates are millimetres with y up; z is ignored. The sheet is as
// large as what is drawn on it, and the same strokes always give the same bytes.
#pragma once

#include <string_view>

#include "geometry/Outline.h"
#include "geometry/solids/EdgeCurve.h"
#include "graphics/display/Pen.h"

namespace brelm {

struct Lettering {
    XYZ anchor;
    /// Of a capital letter.
    double height = 2.5;
    double angle = 0;
    /// Where the anchor lies in the block of text, from 0 (left, bottom) to 1 (right, top).
    UV alignment;
    Rgb color = 0x000000;
    AString font;
    bool bold = false;
    bool italic = false;
    bool underlined = false;
};

class SvgCanvas {
public:
    /// What follows belongs together, in a `<g>` with this name as its `data-name`.
    void beginGroup(std::string_view name);

    /// A stroke that repeats an earlier one of the same pen is left out.
    void stroke(const EdgeCurve& curve, const Pen& pen);
    /// Fills the inside of closed loops, leaving their holes open. Fills lie under all strokes.
    void fill(const Arr<Arr<EdgeCurve>>& loops, const Brush& brush);
    /// Line feeds start new lines.
    void write(std::string_view text, const Lettering& lettering);

    AString toSvg(std::string_view title, double margin) const;

private:
    struct Path {
        AString data;
        AString position;
    };
    struct Group {
        AString name;
        Map<Pen, Path> paths;
        AString texts;
    };

    Group& currentGroup();
    AString paintOf(const Brush& brush);

    Arr<Group> m_groups;
    AString m_fills;
    Map<AString, AString> m_patterns;
    Map<Pen, Set<AString>> m_strokesMade;
    Outline m_extent;
};

/// Text that is safe between tags and within quotes. What XML cannot hold becomes U+FFFD.
AString escapeXml(std::string_view text);

}  // namespace brelm
