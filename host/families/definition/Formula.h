// A dimension of a family in terms of its parameters: `parameter("h") / 2 - parameter("tf")`.
#pragma once

#include "foundation/Containers.h"
#include "foundation/PersistentClass.h"
#include "geometry/XYZ.h"

namespace brelm {

/// The values of a family's parameters by name.
using FormulaValues = Map<AString, double>;

/// A constant plus a multiple of each of some parameters.
class Formula {
public:
    static const PersistentClass<Formula> kClass;

    Formula(double constant = 0) : m_constant(constant) {}
    static Formula parameter(const AString& name);

    /// A parameter without a value counts as 0.
    double evaluate(const FormulaValues& values) const;
    const Map<AString, double>& getTerms() const { return m_terms; }
    bool isFinite() const;

    friend Formula operator+(Formula a, const Formula& b);
    friend Formula operator*(Formula a, double factor);

private:
    double m_constant;
    Map<AString, double> m_terms;
};

inline Formula operator*(double factor, const Formula& a) {
    return a * factor;
}
inline Formula operator/(const Formula& a, double divisor) {
    return a * (1 / divisor);
}
inline Formula operator-(const Formula& a) {
    return a * -1.0;
}
inline Formula operator-(const Formula& a, const Formula& b) {
    return a + -b;
}

struct FormulaPoint {
    static const PersistentClass<FormulaPoint> kClass;

    Formula x = 0;
    Formula y = 0;
    Formula z = 0;

    XYZ evaluate(const FormulaValues& values) const {
        return {x.evaluate(values), y.evaluate(values), z.evaluate(values)};
    }
};

}  // namespace brelm
