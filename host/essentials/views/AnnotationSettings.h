// The sizes on paper, in feet, that annotations start with. Each is a round number in the document's unit system.
#pragma once

namespace brelm {

class AUnits;

enum class AnnotationSetting {
    DatumBubbleRadius = 1,
    TickLength = 2,
    DimensionOffset = 4,  ///< from what is annotated to a dimension line, tag or control
    TextSize = 6,
    ControlTextSize = 10,
};

double annotationSetting(AnnotationSetting setting, const AUnits& units);

}  // namespace brelm
