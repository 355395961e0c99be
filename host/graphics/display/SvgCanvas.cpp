/*
 * Projects strokes, fills and lettering onto the sheet and writes them as SVG text. Strokes and
 * lettering collect in the current group, and fills in one string that ends up beneath all groups.
 * Whatever is drawn also widens a shared extent, which sets the sheet size when no crop is given.
 * Places are compared as they will be written, rounded to a thousandth, so strokes that meet or
 * coincide in the output are joined or dropped.
 */
#include "graphics/display/SvgCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "geometry/Trf.h"

namespace brelm {
namespace {

/// Nothing smaller shows on paper.
constexpr double kFinestDetail = 0.005;

constexpr double kSheetMargin = 5;

// The proportions that monospaced faces share.
constexpr double kCapitalHeightPerEm = 0.72;
constexpr double kLetterWidthPerEm = 0.6;

/// To a thousandth, without a negative zero: what `number` writes, which it writes differently for each value.
double rounded(double value) {
    // The clamp limits the number of digits, so the buffer in `number` is large enough. Adding 0.0
    // turns a negative zero into a plain one: -0.0002 rounds to -0 and comes out as 0.
    return std::round(std::clamp(value, -1e12, 1e12) * 1000) / 1000 + 0.0;
}

/// To a thousandth, in any locale, without trailing zeros or a negative zero.
AString number(double value) {
    char digits[64];
    return {digits, std::to_chars(digits, std::end(digits), rounded(value), std::chars_format::fixed).ptr};
}

/// SVG's y runs down the page.
AString coordinates(const XYZ& point) {
    return number(point.x) + ' ' + number(-point.y);
}

/// The numbers that `coordinates` writes.
std::pair<double, double> writtenPlace(const XYZ& point) {
    return {rounded(point.x), rounded(-point.y)};
}

AString hexColor(Rgb color) {
    AString text = "#";
    for (int shift = 20; shift >= 0; shift -= 4) {
        text += "0123456789abcdef"[(color >> shift) & 0xf];
    }
    return text;
}

AString attribute(std::string_view name, std::string_view value) {
    return ' ' + AString(name) + "=\"" + escapeXml(value) + '"';
}

EdgeCurve flattened(const EdgeCurve& curve) {
    // The third axis of this frame is null, which removes the depth. A tilted circle becomes an
    // ellipse.
    return curve.transformed(Trf::frame(kOrigin, kXAxis, kYAxis, {}));
}

/// The path commands that draw a flat curve from its start.
AString pathCommands(const EdgeCurve& curve) {
    if (curve.isLine()) {
        return 'L' + coordinates(curve.end());
    }
    const XYZ a = curve.toStart();
    const XYZ b = curve.toQuarter();
    // Once flattened, the two vectors need not be perpendicular, so this finds the turn from the
    // start to the longest radius. With a = (3, 0) and b = (0, 5) it is atan2(0, -16) / 2, a
    // quarter turn, which makes b the major axis and leaves 3 as the minor radius.
    const double toAxis = std::atan2(2 * a.dot(b), a.lengthSquared() - b.lengthSquared()) / 2;
    const XYZ major = vecLinCom(std::cos(toAxis), a, std::sin(toAxis), b);
    const double minorRadius = vecLinCom(-std::sin(toAxis), a, std::cos(toAxis), b).length();

    AString commands;
    if (minorRadius < kFinestDetail) {
        // Seen edge-on, an arc runs to and fro along a line.
        const Arr<double> breaks = curve.monotoneBreaks(major);
        // Going through each turning point keeps the full reach of the arc, which a single line to
        // its end could cut short.
        for (size_t i = 1; i < breaks.size(); ++i) {
            commands += 'L' + coordinates(curve.pointAt(breaks[i]));
        }
        return commands;
    }

    // A reader finds the centre from the rounded ends, which it cannot do well for half a turn.
    const int pieces = int(std::ceil(curve.sweep() / kHalfPi - kEpsilon));
    // A circle has no distinct major axis, so its angle is written as 0 instead of rounding noise.
    const bool isRound = major.length() - minorRadius < kFinestDetail;
    // The angle is negated because y is flipped on the page. An arc that runs counterclockwise in
    // the view gets sweep flag 0, and the large-arc flag stays 0 because no piece exceeds a
    // quarter turn.
    const AString shape = number(major.length()) + ' ' + number(minorRadius) + ' ' +
                          number(isRound ? 0 : -radiansToDegrees(std::atan2(major.y, major.x))) +
                          (vecCross2d(a, b) > 0 ? " 0 0 " : " 0 1 ");
    for (int i = 1; i <= pieces; ++i) {
        commands += 'A' + shape + coordinates(curve.pointAt(double(i) / pieces));
    }
    return commands;
}

AString penAttributes(const Pen& pen) {
    AString dashes;
    for (double length : pen.dashes) {
        dashes += (dashes.empty() ? "" : " ") + number(length);
    }
    return attribute("stroke", hexColor(pen.color)) + attribute("stroke-width", number(pen.width)) +
           (dashes.empty() ? "" : attribute("stroke-dasharray", dashes));
}

AString rectangleAttributes(const Outline& box) {
    // A rectangle starts at its top left corner. For y from 2 to 5 that is written as y = -5 with
    // a height of 3.
    return attribute("x", number(box.min.x)) + attribute("y", number(-box.max.y)) +
           attribute("width", number(box.size().x)) + attribute("height", number(box.size().y));
}

constexpr bool isContinuationByte(char c) {
    return (c & 0xc0) == 0x80;
}

/// The bytes of the character that starts the text; 0 when it is not UTF-8, or not allowed in XML.
size_t xmlCharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    }
    // The high bits of the first byte give the length: 0xe2 starts three bytes. A continuation
    // byte cannot start a character and gives 0.
    const size_t length = lead >= 0xf8 ? 0 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    if (length == 0 || length > text.size() || !std::ranges::all_of(text.substr(1, length - 1), isContinuationByte)) {
        return 0;
    }
    // The mask keeps the bits that belong to the code. The bytes e2 82 ac give 0x2, then 0x82,
    // then 0x20ac.
    char32_t code = lead & (0x7f >> length);
    for (char c : text.substr(1, length - 1)) {
        code = code << 6 | (c & 0x3f);
    }
    // A code that would have fitted into fewer bytes is refused: c0 af decodes to 0x2f, which is
    // below 0x80.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    const bool isSurrogate = code >= 0xd800 && code <= 0xdfff;
    return code >= least && code <= 0x10ffff && !isSurrogate && code != 0xfffe && code != 0xffff ? length : 0;
}

}  // namespace

AString escapeXml(std::string_view text) {
    AString escaped;
    while (!text.empty()) {
        const size_t length = xmlCharacterLength(text);
        switch (text[0]) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += length > 0 ? text.substr(0, length) : "\xef\xbf\xbd";
        }
        // A bad byte becomes one replacement character and is skipped alone, so reading resumes at
        // the very next byte and the loop always advances.
        text.remove_prefix(std::max<size_t>(length, 1));
    }
    return escaped;
}

void SvgCanvas::beginGroup(std::string_view name) {
    m_groups.push_back({AString(name)});
}

SvgCanvas::Group& SvgCanvas::currentGroup() {
    // Anything drawn before the first named group goes into a group without a name.
    return m_groups.empty() ? m_groups.emplace_back() : m_groups.back();
}

void SvgCanvas::stroke(const EdgeCurve& curve, const Pen& pen) {
    const EdgeCurve flat = flattened(curve);
    const Outline box = flat.box();
    if (!box.size().isFinite() || box.size().length() < kFinestDetail) {
        return;
    }
    // The ends need a named array because minmax returns references to them.
    const std::pair<double, double> ends[] = {writtenPlace(flat.start()), writtenPlace(flat.end())};
    const auto [first, last] = std::minmax(ends[0], ends[1]);
    // Sorting the ends makes a stroke equal to its reverse, and the middle point tells apart two
    // arcs that share both ends. The record spans all groups, so a repeat in a later group is left
    // out too.
    if (!m_strokesMade[pen].insert({first, writtenPlace(flat.pointAt(0.5)), last}).second) {
        return;
    }
    const AString start = coordinates(flat.start());
    const AString end = coordinates(flat.end());

    Path& path = currentGroup().paths[pen];
    // A stroke that ends where the path stands is drawn backwards to continue it. After a line
    // from (0, 0) to (10, 0), one from (10, 5) to (10, 0) gives M0 0L10 0L10 -5. A new path has an
    // empty position, which matches neither end.
    if (path.position == end) {
        path.data += pathCommands(flat.reversed());
        path.position = start;
    } else {
        path.data += (path.position == start ? "" : 'M' + start) + pathCommands(flat);
        path.position = end;
    }
    m_extent.add(box);
}

AString SvgCanvas::paintOf(const Brush& brush) {
    if (brush.pattern == Brush::Pattern::Solid) {
        return hexColor(brush.color);
    }
    const bool crossed = brush.pattern == Brush::Pattern::Crosshatch;
    const AString id = (crossed ? "crosshatch-" : "diagonal-") + hexColor(brush.color).substr(1);
    // The name is made from kind and colour, so equal brushes share one definition. Brushes
    // without a pattern must be turned away beforehand, as they would come out diagonal here.
    m_patterns[id] =
        "<pattern" + attribute("id", id) +
        R"svg( width="1.5" height="1.5" patternUnits="userSpaceOnUse" patternTransform="rotate(-45)"><path)svg" +
        attribute("d", crossed ? "M0 0.75H1.5M0.75 0V1.5" : "M0 0.75H1.5") +
        penAttributes({.width = 0.13, .color = brush.color}) + "/></pattern>\n";
    return "url(#" + id + ')';
}

void SvgCanvas::fill(const Arr<Arr<EdgeCurve>>& loops, const Brush& brush) {
    if (brush.pattern == Brush::Pattern::None) {
        return;
    }
    AString data;
    for (const Arr<EdgeCurve>& loop : loops) {
        for (const EdgeCurve& curve : loop) {
            const EdgeCurve flat = flattened(curve);
            // Only the first curve moves to its start and only the last closes the loop, so the
            // curves must follow one another end to end.
            data += (&curve == &loop.front() ? 'M' + coordinates(flat.start()) : "") + pathCommands(flat) +
                    (&curve == &loop.back() ? "Z" : "");
            m_extent.add(flat.box());
        }
    }
    if (!data.empty()) {
        m_fills += "<path" + attribute("fill", paintOf(brush)) + attribute("d", data) + "/>\n";
    }
}

void SvgCanvas::write(const Lettering& lettering) {
    const XYZ start = lettering.start.withZ(0);
    const XYZ along = lettering.along.withZ(0);
    const XYZ up = lettering.up.withZ(0);
    // Characters are counted, not bytes: a letter of two bytes has one continuation byte and
    // counts once.
    const auto letters = lettering.text.size() - std::ranges::count_if(lettering.text, isContinuationByte);
    // The last test is negated so that it also rejects a NaN, besides text seen edge-on, which has
    // no area.
    if (letters == 0 || !start.isFinite() || !(std::abs(vecCross2d(along, up)) > kFinestDetail)) {
        return;
    }
    // The matrix narrows the letters to the width that the layout gave them.
    const double em = up.length() / kCapitalHeightPerEm;
    // Ten letters with capitals 7.2 high have an em of 10 and a natural width of 60, so a layout
    // width of 45 gives a factor of 0.75. The up vector is negated because SVG letters extend
    // towards negative y.
    const AString matrix = coordinates(along / (letters * kLetterWidthPerEm * em)) + ' ' + coordinates(-up.unit()) +
                           ' ' + coordinates(start);
    currentGroup().texts += "<text" + attribute("transform", "matrix(" + matrix + ')') +
                            attribute("font-size", number(em)) + attribute("fill", hexColor(lettering.color)) +
                            (lettering.bold ? attribute("font-weight", "bold") : "") +
                            (lettering.italic ? attribute("font-style", "italic") : "") +
                            (lettering.underlined ? attribute("text-decoration", "underline") : "") + '>' +
                            escapeXml(lettering.text) + "</text>\n";
    for (const XYZ& corner : {start, start + along, start + up, start + along + up}) {
        m_extent.addPoint(corner);
    }
}

AString SvgCanvas::toSvg(std::string_view title, const Outline& crop) const {
    // A drawing without content still gets a sheet, made of the margins alone. A crop is used
    // exactly as given.
    const Outline drawn = (m_extent.isEmpty() ? Outline{kOrigin, kOrigin} : m_extent).withMargin(kSheetMargin);
    const Outline& sheet = crop.isEmpty() ? drawn : crop;
    // The same numbers serve as size in millimetres and as extent of the view box, so one unit in
    // the paths is one millimetre.
    const AString width = number(sheet.size().x);
    const AString height = number(sheet.size().y);

    AString svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"" +
        attribute("width", width + "mm") + attribute("height", height + "mm") +
        attribute("viewBox", coordinates({sheet.min.x, sheet.max.y, 0}) + ' ' + width + ' ' + height) +
        R"( fill="none" stroke-linecap="round" stroke-linejoin="round" font-family="monospace" xml:space="preserve">)" +
        '\n';
    if (!title.empty()) {
        svg += "<title>" + escapeXml(title) + "</title>\n";
    }
    for (const auto& [id, pattern] : m_patterns) {
        svg += pattern;
    }
    // Later elements cover earlier ones, so the white paper comes first, then the fills, then the
    // groups in the order they were begun.
    svg += "<rect" + rectangleAttributes(sheet) + " fill=\"#ffffff\"/>\n";
    if (!m_fills.empty()) {
        svg += "<g fill-rule=\"evenodd\">\n" + m_fills + "</g>\n";
    }
    for (const Group& group : m_groups) {
        if (group.paths.empty() && group.texts.empty()) {
            continue;
        }
        svg += "<g" + (group.name.empty() ? "" : attribute("data-name", group.name)) + ">\n";
        for (const auto& [pen, path] : group.paths) {
            svg += "<path" + penAttributes(pen) + attribute("d", path.data) + "/>\n";
        }
        svg += group.texts + "</g>\n";
    }
    return svg + "</svg>\n";
}

}  // namespace brelm
