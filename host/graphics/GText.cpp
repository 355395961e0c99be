/*
 * Breaks text into lines and places them in a box in the plane of two unit vectors, direction and
 * up. Nothing of the layout is stored: breakLines works it out from the text and format on each
 * call, and the width, height, corners and layOut all build on it, so they agree with each other.
 * Text is UTF-8, so widths count characters while cuts are made at byte positions. Paper lengths
 * become model lengths by division by m_viewScale.
 */
#include "graphics/GText.h"

#include <algorithm>
#include <string_view>

#include "foundation/PersistentClass.h"

namespace brelm {
namespace {

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx; any other byte begins
// one.
bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
}

std::size_t countCharacters(std::string_view utf8) {
    return std::ranges::count_if(utf8, startsCharacter);
}

// Stops only in front of a byte that starts a character, so a cut never splits one. For "éa" and a
// count of 1, the first byte of é uses up the count, its second passes freely, and the a ends the
// loop at 2 bytes.
std::size_t bytesOfFirstCharacters(std::string_view utf8, std::size_t count) {
    std::size_t bytes = 0;
    while (bytes < utf8.size() && (!startsCharacter(utf8[bytes]) || count-- > 0)) {
        ++bytes;
    }
    return bytes;
}

constexpr std::string_view kNoBreakSpace = "\u00a0";

bool isBlank(std::string_view rest) {
    return rest.empty() || rest.front() == ' ' || rest.starts_with(kNoBreakSpace);
}

// A hyphen between two words lets the line break after it; the minus sign of a number does not.
bool breaksAfterHyphen(std::string_view paragraph, std::size_t hyphen) {
    // Without a neighbour on both sides the hyphen joins no words. This test also keeps the index
    // before it and the substring after it in range.
    if (hyphen == 0 || hyphen + 1 >= paragraph.size()) {
        return false;
    }
    const char before = paragraph[hyphen - 1];
    // In "wall-mounted" the line may break, but not in "10 -5", "(-5)" or after the second hyphen
    // of "a--b".
    const bool afterWord =
        before != ' ' && before != '(' && before != '-' && !paragraph.substr(0, hyphen).ends_with(kNoBreakSpace);
    return afterWord && !isBlank(paragraph.substr(hyphen + 1));
}

/// The pieces between the places where a line may break, each with the spaces that stand before it.
struct Piece {
    std::string_view gap;
    std::string_view text;
};

// Cuts "wall-mounted  unit" into "wall-", "mounted" and "unit", the last with a gap of two spaces.
// Spaces at the end of the paragraph belong to no piece and are dropped.
Arr<Piece> splitIntoPieces(std::string_view paragraph) {
    Arr<Piece> pieces;
    std::size_t start = 0;
    while (start < paragraph.size()) {
        const std::size_t textStart = std::min(paragraph.find_first_not_of(' ', start), paragraph.size());
        std::size_t end = textStart;
        while (end < paragraph.size() && paragraph[end] != ' ' &&
               !(paragraph[end] == '-' && breaksAfterHyphen(paragraph, end))) {
            ++end;
        }
        // The loop halts at a hyphen only where a break is allowed, and that hyphen stays with the
        // word before it.
        end += end < paragraph.size() && paragraph[end] == '-' ? 1 : 0;
        if (end > textStart) {
            pieces.push_back(
                {paragraph.substr(start, textStart - start), paragraph.substr(textStart, end - textStart)});
        }
        // Behind trailing spaces this is the end of the paragraph, which finishes the loop.
        start = std::max(end, textStart);
    }
    return pieces;
}

// Fills each line with as many pieces as fit. Needs columns of at least 1, or the splitting of a
// long word would cut off nothing and never end.
void wrapParagraph(std::string_view paragraph, std::size_t columns, Arr<AString>& lines) {
    AString line;
    for (const Piece& piece : splitIntoPieces(paragraph)) {
        AString joined = line + AString(piece.gap) + AString(piece.text);
        // The first piece is taken even when it is too long, and with its gap, so that spaces at
        // the start of a paragraph remain as an indent.
        if (line.empty() || countCharacters(joined) <= columns) {
            line = std::move(joined);
        } else {
            lines.push_back(std::move(line));
            // The gap is left out, so that a line that was wrapped does not begin with spaces.
            line = AString(piece.text);
        }
        // What holds a no-break space is a value to be read whole, and rather reaches past the box.
        while (countCharacters(line) > columns && line.find(kNoBreakSpace) == AString::npos) {
            // With 4 columns, "abcdefghij" gives the lines "abcd" and "efgh", and "ij" stays open
            // for the next piece.
            const std::size_t cut = bytesOfFirstCharacters(line, columns);
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
    }
    // Also runs for an empty paragraph, which thus keeps its blank line.
    lines.push_back(std::move(line));
}

// How far across and up its box the text's position lies.
UV anchorInBox(TextAlign align) {
    switch (align) {
        case TextAlign::TopLeft: return {0, 1};
        case TextAlign::TopCenter: return {0.5, 1};
        case TextAlign::MiddleLeft: return {0, 0.5};
        case TextAlign::Center: return {0.5, 0.5};
        case TextAlign::BottomCenter: return {0.5, 0};
        case TextAlign::BottomLeft: break;
    }
    // Bottom left, and also any value that is not one of the enumerators.
    return {0, 0};
}

}  // namespace

const PersistentClass<GText, GMarker> GText::kClass{"GText",
                                                    Version{1},
                                                    {
                                                        field("m_text", &GText::m_text),
                                                        field("m_direction", &GText::m_direction),
                                                        field("m_up", &GText::m_up),
                                                        field("m_viewScale", &GText::m_viewScale),
                                                        field("m_format", &GText::m_format),
                                                    }};

const PersistentClass<TextFormat> kTextFormatClass{"TextFormat",
                                                   {
                                                       field("size", &TextFormat::size),
                                                       field("widthFactor", &TextFormat::widthFactor),
                                                       field("boxWidth", &TextFormat::boxWidth),
                                                       field("align", &TextFormat::align),
                                                       field("justify", &TextFormat::justify),
                                                       field("bold", &TextFormat::bold),
                                                       field("italic", &TextFormat::italic),
                                                       field("underline", &TextFormat::underline),
                                                       field("fixedScreenSize", &TextFormat::fixedScreenSize),
                                                   }};

// A direction without length gives way to the x axis, and an up vector along the direction to some
// perpendicular. m_up is worked out from m_direction, so m_direction must stay declared before it.
// A scale that is not positive becomes 1, since lengths are divided by it.
GText::GText(AString text, const XYZ& position, const TextFormat& format, double viewScale, const XYZ& direction,
             const XYZ& up)
    : GMarker(position, CoreId::None),
      m_text(std::move(text)),
      m_direction(vecUnit(direction).value_or(kXAxis)),
      m_up(vecUnit(vecDecompose(up, m_direction).across).value_or(vecPerpendicular(m_direction))),
      m_viewScale(viewScale > 0 ? viewScale : 1),
      m_format(format) {}

Arr<AString> GText::breakLines() const {
    // The view scale cancels out, so zooming never moves a line break. A box of 0.07 with size
    // 0.01 and width factor 1 fits 10 characters; the epsilon keeps a quotient just below 10 from
    // being cut down to 9.
    const double fitting = m_format.boxWidth / m_viewScale / getCharacterWidth() + kEpsilon;
    // The size in bytes is at least the number of characters, so text that passes this test needs
    // no wrapping. It also keeps a huge or infinite quotient, as from a size of 0, away from the
    // conversion to an integer.
    const bool wraps = m_format.boxWidth > 0 && fitting < static_cast<double>(m_text.size());
    const std::size_t columns = wraps ? static_cast<std::size_t>(std::max(fitting, 1.0)) : m_text.size();
    Arr<AString> lines;
    for (std::string_view rest = m_text; !rest.empty();) {
        std::string_view paragraph = rest.substr(0, rest.find('\n'));
        // Takes the line feed along, except after the last paragraph, which has none. "a\n\nb"
        // gives three lines, "a\n" one, and empty text none.
        rest.remove_prefix(std::min(paragraph.size() + 1, rest.size()));
        // Lets text with CR LF line ends break like text with LF alone.
        paragraph.remove_suffix(paragraph.ends_with('\r') ? 1 : 0);
        wrapParagraph(paragraph, columns, lines);
    }
    return lines;
}

double GText::getModelWidth() const {
    std::size_t longest = 0;
    for (const AString& line : breakLines()) {
        longest = std::max(longest, countCharacters(line));
    }
    return static_cast<double>(longest) * getCharacterWidth();
}

double GText::getModelMultiLineHeight() const {
    const std::size_t lines = breakLines().size();
    return getModelSize() * kLinePitch * static_cast<double>(lines);
}

std::array<XYZ, 4> GText::getBoxCorners() const {
    const XYZ across = m_direction * getBoxWidth();
    const XYZ up = m_up * getModelMultiLineHeight();
    const UV anchor = anchorInBox(m_format.align);
    // Steps back from the position to the corner: a centred box 4 wide and 2 high at the origin
    // starts 2 to the left and 1 down.
    const XYZ lowerLeft = getPosition() - across * anchor.u - up * anchor.v;
    return {lowerLeft, lowerLeft + across, lowerLeft + across + up, lowerLeft + up};
}

// With a size of 1 the pitch is 1.5 and the first baseline lies 1.25 below the top, so the
// capitals reach from 0.25 to 1.25 and leave 0.25 free on either side.
Arr<TextLine> GText::layOut() const {
    const double boxWidth = getBoxWidth();
    // Each line's capitals stand in the middle of its pitch, which leaves room below them for descenders and above
    // them for accents, so that the box holds the whole text.
    XYZ margin = getBoxCorners()[3] - m_up * (getModelSize() * (1 + kLinePitch) / 2);
    Arr<TextLine> lines;
    for (AString& text : breakLines()) {
        const double width = static_cast<double>(countCharacters(text)) * getCharacterWidth();
        // Negative for a line that is wider than its box, which then sticks out equally on both
        // sides.
        const double indent = m_format.justify == TextJustify::Center ? (boxWidth - width) / 2 : 0;
        lines.push_back({std::move(text), margin + m_direction * indent, width});
        margin -= m_up * (getModelSize() * kLinePitch);
    }
    return lines;
}

void GText::transform(const Trf& trf) {
    GMarker::transform(trf);
    m_direction = trf.transformVector(m_direction).unit();
    m_up = trf.transformVector(m_up).unit();
    // Model lengths are paper lengths over this scale, so halving it under a transform of scale 2
    // doubles the text. A scale of almost 1 is taken as 1, so that repeated turns do not let the
    // size drift.
    m_viewScale /= almostEqual(trf.getScale(), 1) ? 1 : trf.getScale();
}

Outline GText::computeOutline(const Trf& trf) const {
    Outline box = GMarker::computeOutline(trf);
    // Text of fixed screen size has no lasting extent in the model, so only its position counts.
    if (!m_format.fixedScreenSize) {
        for (const XYZ& corner : getBoxCorners()) {
            box.addPoint(trf.transformPoint(corner));
        }
    }
    return box;
}

}  // namespace brelm
