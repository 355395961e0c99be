/*
 * Gives each annotation size as a length in feet, picked in inches or millimetres by the
 * document's units: 3/16 inch is 0.015625 feet, 5 mm about 0.0164.
 */
#include "essentials/views/AnnotationSettings.h"

#include "database/units/AUnits.h"

namespace brelm {

double annotationSetting(AnnotationSetting setting, const AUnits& units) {
    const auto inchesOrMillimetres = [&units](double inches, double millimetres) {
        return units.isImperial() ? inches / 12 : millimetres / 304.8;
    };
    switch (setting) {
        case AnnotationSetting::DatumBubbleRadius: return inchesOrMillimetres(3.0 / 16, 5);
        case AnnotationSetting::TickLength: return inchesOrMillimetres(1.0 / 8, 3);
        case AnnotationSetting::DimensionOffset: return inchesOrMillimetres(3.0 / 16, 5);
        case AnnotationSetting::ControlTextSize: return inchesOrMillimetres(1.0 / 8, 3);
        case AnnotationSetting::TextSize: break;
    }
    // Text size leaves the switch to end here, as would a value that no case names.
    return inchesOrMillimetres(3.0 / 32, 2.5);
}

}  // namespace brelm
