#include <gtest/gtest.h>

#include "graphics/GText.h"
#include "support/Expectations.h"

namespace brelm {
namespace {

// At 1:100 its capitals are one foot tall in the model.
GText label(const AString& text, double columns, TextAlign align = TextAlign::TopLeft) {
    const TextFormat format{.size = 0.01,
                            .boxWidth = 0.01 * GText::kCharacterWidth * columns,
                            .align = align,
                            .justify = TextJustify::Center};
    return GText(text, {10, 0, 20}, format, 0.01, kXAxis, kZAxis);
}

TEST(Text, WrapsBetweenWordsAndSplitsOnlyWhatCannotFit) {
    const struct {
        const char* text;
        double columns;
        Arr<AString> lines;
    } cases[] = {
        {"Column Locations", 0, {"Column Locations"}},
        {"Column Locations", 16, {"Column Locations"}},
        {"Column Locations", 15, {"Column", "Locations"}},
        {"Column Locations", 6, {"Column", "Locati", "ons"}},
        {"A-1\r\n\r\nB-2", 0, {"A-1", "", "B-2"}},
        {"Stützenfuß", 5, {"Stütz", "enfuß"}},
        {"ab", 0.1, {"a", "b"}},
        {"", 5, {}},
        {"  Roof  plan  ", 0, {"  Roof  plan"}},
        // A hyphen between words may end a line; a minus sign, or a dash between spaces, not.
        {"A-1-B", 4, {"A-1-", "B"}},
        {"(-8) - 0", 4, {"(-8)", "- 0"}},
        // Bound by no-break spaces, a value is never split, even where it does not fit.
        {"A(-8'\u00a0-\u00a00\")-2(6'\u00a0-\u00a00\")", 16, {"A(-8'\u00a0-\u00a00\")-", "2(6'\u00a0-\u00a00\")"}},
        {"12'\u00a0-\u00a06\", B", 4, {"12'\u00a0-\u00a06\",", "B"}}};
    for (const auto& c : cases) {
        Arr<AString> lines;
        for (const TextLine& line : label(c.text, c.columns).layOut()) {
            lines.push_back(line.text);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(Text, StandsAroundItsPositionAsAligned) {
    const GText title = label("Roof plan", 6, TextAlign::BottomCenter);
    EXPECT_NEAR(title.getModelWidth(), 2.8, 1e-12);
    // Two lines of a pitch of 1.5 each, the capitals 1 tall in the middle of each: a quarter of a capital's height
    // lies between the box and the first capitals, and the last baseline stands that far above the box's bottom.
    EXPECT_NEAR(title.getModelMultiLineHeight(), 3, 1e-12);
    EXPECT_TRUE(title.getOutline().isAlmostEqual({{7.9, 0, 20}, {12.1, 0, 23}}));
    EXPECT_TRUE(isNear(title.layOut().at(0).start, {8.6, 0, 21.75}));
    EXPECT_TRUE(isNear(title.layOut().at(1).start, {8.6, 0, 20.25}));
    EXPECT_TRUE(label("Roof", 0).getOutline().isAlmostEqual({{10, 0, 18.5}, {12.8, 0, 20}}));
    EXPECT_TRUE(isNear(label("Roof", 0).layOut().at(0).start, {10, 0, 18.75}));
}

}  // namespace
}  // namespace brelm
