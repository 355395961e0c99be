// A sheet of paper that writes itself as SVG. Coordinates are millimetres with y up; z is ignored. The sheet is as
// large as what is drawn on it, and the same strokes always give the same bytes.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "geometry/Outline.h"
#include "geometry/solids/EdgeCurve.h"
#include "graphics/display/Pen.h"

namespace brelm {

/// One line of text. All its characters are equally wide.
struct Lettering {
    AString text;
    /// The left end of the baseline, the way from there to its right end, and the way up to the top of a capital.
    XYZ start;
    XYZ along;
    XYZ up;
    Rgb color = 0x000000;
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
    void write(const Lettering& lettering);

    /// With a crop the sheet shows just that box.
    AString toSvg(std::string_view title, const Outline& crop = {}) const;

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
    /// The ends of a stroke, the lesser first, and its middle, as they are written.
    using StrokeKey = std::array<std::pair<double, double>, 3>;
    Map<Pen, Set<StrokeKey>> m_strokesMade;
    Outline m_extent;
};

/// Text that is safe between tags and within quotes. What XML cannot hold becomes U+FFFD.
AString escapeXml(std::string_view text);

}  // namespace brelm
