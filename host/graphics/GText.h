// Text in a plane of the model. Its size is given on paper and follows the view's scale. Every character is equally
// wide, so measures are the same on every machine.
#pragma once

#include <array>

#include "graphics/GMarker.h"

namespace brelm {

/// The point of the text's box that lies at its position.
enum class TextAlign { TopLeft = 0, TopCenter = 6, BottomLeft = 8, BottomCenter = 14, MiddleLeft = 56, Center = 62 };
/// Where a line stands inside the box.
enum class TextJustify { Left = 0, Center = 64 };

struct TextFormat {
    /// The height of a capital on paper, in feet.
    double size = 1.0 / 128;
    double widthFactor = 1;
    /// The width on paper at which lines wrap; 0 for none, when the box is as wide as the longest line.
    double boxWidth = 0;
    TextAlign align = TextAlign::TopLeft;
    TextJustify justify = TextJustify::Left;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    /// The text of a control, which keeps its size when the view is zoomed and takes up no room in the model.
    bool fixedScreenSize = false;
};

/// One line as it is drawn, from the left end of its baseline.
struct TextLine {
    AString text;
    XYZ start;
    double width = 0;
};

class GText final : public GMarker {
public:
    static const PersistentClass<GText, GMarker> kClass;

    // As fractions of the size.
    static constexpr double kCharacterWidth = 0.7;
    static constexpr double kLinePitch = 1.5;

    GText() : GText({}, {}, {}, 1) {}
    /// `viewScale` is paper over model.
    GText(AString text, const XYZ& position, const TextFormat& format, double viewScale, const XYZ& direction = kXAxis,
          const XYZ& up = kYAxis);

    const AString& getText() const { return m_text; }
    const TextFormat& getFormat() const { return m_format; }
    const XYZ& getDirection() const { return m_direction; }
    const XYZ& getUp() const { return m_up; }

    // Lengths in the model
    double getModelSize() const { return m_format.size / m_viewScale; }
    /// Of the longest line.
    double getModelWidth() const;
    /// The line pitch for each line, which holds the capitals of the line in its middle with room above and below
    /// them; 0 without text.
    double getModelMultiLineHeight() const;
    /// Lines break at line feeds, and to keep within the box at spaces and after a hyphen between two words. A no-break
    /// space (U+00A0) holds the words on its sides together and is drawn as a space. A word that is too long is split,
    /// unless it holds a no-break space: such a value is read whole, and reaches past the box.
    Arr<TextLine> layOut() const;
    /// Counter-clockwise from the lower left.
    std::array<XYZ, 4> getBoxCorners() const;

    Owner<GNode> copyNode() const override { return std::make_unique<GText>(*this); }
    void transform(const Trf& trf) override;
    Outline computeOutline(const Trf& trf) const override;

private:
    Arr<AString> breakLines() const;
    double getCharacterWidth() const { return getModelSize() * kCharacterWidth * m_format.widthFactor; }
    double getBoxWidth() const { return m_format.boxWidth > 0 ? m_format.boxWidth / m_viewScale : getModelWidth(); }

    AString m_text;
    XYZ m_direction;
    XYZ m_up;
    double m_viewScale;
    TextFormat m_format;
};

}  // namespace brelm
