// The map from a force to the length of the line that shows it.

#include <cmath>

#include "database/units/AUnits.h"
#include "foundation/Exceptions.h"
#include "settings/StructuralSettings.h"
#include "shared/NearSetter.h"

namespace trabeon {

namespace {

double unitForce(const AUnits& units) {
    return units.getUniversalUnits({1, UnitTypeId::Kips}, {1, UnitTypeId::Kilonewtons});
}

// The first failing check decides the message, so the order matters: a maximum slightly below zero
// but within kEpsilon is reported as zero, not as negative. The minimum force and length may both
// be zero.
void checkLoadsDisplayScaling(const LoadsDisplayScaling& values) {
    constexpr const char* kZero = "Forces and forces line lengths cannot be equal to zero.";
    constexpr const char* kNegative = "Forces and forces line lengths cannot be negative.";
    constexpr const char* kNotFinite = "Forces and forces line lengths must be finite numbers.";
    const auto [minForce, minLength, maxForce, maxLength] = values;
    const auto refuseIf = [](bool wrong, const char* argument, const char* message) {
        if (wrong)
            throw ArgumentsInconsistentException(argument, message);
    };

    refuseIf(std::abs(maxForce) <= kEpsilon, "maximumForce", kZero);
    refuseIf(std::abs(maxLength) <= kEpsilon, "maximumForceLineLength", kZero);
    refuseIf(minLength < 0, "minimumForceLineLength", kNegative);
    refuseIf(maxLength < 0, "maximumForceLineLength", kNegative);
    refuseIf(minForce < 0, "minimumForce", kNegative);
    refuseIf(maxForce < 0, "maximumForce", kNegative);
    // The setter divides by the difference of the two forces, which must therefore not vanish.
    refuseIf(scalarAlmostEqual(minForce, maxForce), "minimumForce, maximumForce", "The two forces cannot be equal.");
    refuseIf(minForce > maxForce, "minimumForce, maximumForce",
             "The  minimum force cannot be greater than the maximum force.");
    // Equal lengths pass, and so does a minimum that is larger by no more than kEpsilon. With
    // equal lengths the slope is zero and forces of every size get the same length.
    refuseIf(minLength - kEpsilon > maxLength, "minimumForceLineLength, maximumForceLineLength",
             "Minimum line length cannot be greater than maximum line length.");
    // Comparisons with NaN are false, so the range checks above let it through and these have to
    // catch it.
    refuseIf(!std::isfinite(minForce), "minimumForce", kNotFinite);
    refuseIf(!std::isfinite(minLength), "minimumForceLineLength", kNotFinite);
    refuseIf(!std::isfinite(maxForce), "maximumForce", kNotFinite);
    refuseIf(!std::isfinite(maxLength), "maximumForceLineLength", kNotFinite);
}

}  // namespace

// Lays a straight line through the two given points. Forces 10 and 50 with lengths 2 and 4 give
// the slope 2 / 40 = 0.05 and the intercept 2 - 10 * 0.05 = 1.5, so a force of 30 is drawn 3 long.
void StructuralSettings::setValuesForLoadsDisplayScaling(double minimumForce, double minimumForceLineLength,
                                                         double maximumForce, double maximumForceLineLength) {
    // Runs before anything is stored, so refused values leave the settings as they were.
    checkLoadsDisplayScaling({minimumForce, minimumForceLineLength, maximumForce, maximumForceLineLength});

    setNearField(*this, m_minLoadForce, minimumForce);
    setNearField(*this, m_maxLoadForce, maximumForce);
    const double lengthRange = maximumForceLineLength - minimumForceLineLength;
    const double forceRange = maximumForce - minimumForce;
    const auto store = [this](double& field, double value) {
        setNearField(*this, field, value, AtomKind::loadsDisplay);
    };
    store(m_scaledPointLoadsIntensitySlope, lengthRange / forceRange);
    // Reads the slope field, which must therefore be stored first. Line and area loads share this
    // intercept.
    store(m_scaledLoadsIntensityYIntercept, minimumForceLineLength - minimumForce * m_scaledPointLoadsIntensitySlope);

    // So many kips per foot, or per square foot, are drawn as long as that many kips.
    const AUnits& units = getAUnits();
    // The force range as a plain count of kips or kilonewtons, which the line and area units below
    // turn into a range of their own kind of load.
    const double rangeInUnits = forceRange / unitForce(units);
    const double unitLineLoad =
        units.getUniversalUnits({1, UnitTypeId::KipsPerFoot}, {1, UnitTypeId::KilonewtonsPerMeter});
    const double unitAreaLoad =
        units.getUniversalUnits({1, UnitTypeId::KipsPerSquareFoot}, {1, UnitTypeId::KilonewtonsPerSquareMeter});
    store(m_scaledLineLoadsIntensitySlope, lengthRange / (rangeInUnits * unitLineLoad));
    store(m_scaledAreaLoadsIntensitySlope, lengthRange / (rangeInUnits * unitAreaLoad));
}

// Both minimums are zero, so the intercept becomes zero and length is proportional to force. In
// kilonewtons, 50 kN at 0.3 m per kN gives 15 m.
LoadsDisplayScaling StructuralSettings::getDefaultValuesForLoadsDisplayScaling() const {
    const double maximumForce = 50 * unitForce(getAUnits());
    const double lengthPerForce =
        getAUnits().getUniversalUnits({5, UnitTypeId::FeetPerKip}, {0.3, UnitTypeId::MetersPerKilonewton});
    return {0, 0, maximumForce, lengthPerForce * maximumForce};
}

// Goes through the setter, because only the slopes and the intercept derived there are used for
// scaling.
void StructuralSettings::initLoadsDisplayScaling() {
    const auto [minForce, minLength, maxForce, maxLength] = getDefaultValuesForLoadsDisplayScaling();
    setValuesForLoadsDisplayScaling(minForce, minLength, maxForce, maxLength);
}

double StructuralSettings::getLoadForceReprLineLength(double force) const {
    return scaleLoad(force, m_scaledPointLoadsIntensitySlope);
}

// Scales each component by itself. A zero component stays zero, so a force along one axis keeps to
// that axis.
XYZ StructuralSettings::getLoadForceVectorReprLine(LoadType loadType, const XYZ& force) const {
    const double slope = getLoadSlope(loadType);
    return {scaleLoad(force.x, slope), scaleLoad(force.y, slope), scaleLoad(force.z, slope)};
}

double StructuralSettings::getLoadSlope(LoadType loadType) const {
    switch (loadType) {
        case LoadType::Point: return m_scaledPointLoadsIntensitySlope;
        case LoadType::Line: return m_scaledLineLoadsIntensitySlope;
        case LoadType::Area: return m_scaledAreaLoadsIntensitySlope;
    }
    // Reached only by a value outside the enumeration, since each case returns.
    throw ArgumentOutOfRangeException("loadType", "Please refer to const LoadType.");
}

// Mirrors the line for negative values, so the sign survives: with slope 0.05 and intercept 1.5,
// 30 gives 3 and -30 gives -3.
double StructuralSettings::scaleLoad(double value, double slope) const {
    // Without this branch a zero load would still be drawn as long as the intercept.
    if (std::abs(value) <= kEpsilon)
        return value * slope;
    return value * slope + (value > 0 ? m_scaledLoadsIntensityYIntercept : -m_scaledLoadsIntensityYIntercept);
}

}  // namespace trabeon
