/*
 * Builds and evaluates linear expressions, stored as a constant plus one factor per parameter
 * name. The arithmetic changes only these stored numbers, so a formula can be combined before any
 * parameter has a value, and evaluation is a single sum over the terms.
 */
#include "families/definition/Formula.h"

#include <algorithm>

namespace brelm {

const PersistentClass<Formula> Formula::kClass{"Formula",
                                               Version{1},
                                               {
                                                   field("m_constant", &Formula::m_constant),
                                                   field("m_terms", &Formula::m_terms),
                                               }};

const PersistentClass<FormulaPoint> FormulaPoint::kClass{"FormulaPoint",
                                                         Version{1},
                                                         {
                                                             field("m_x", &FormulaPoint::x),
                                                             field("m_y", &FormulaPoint::y),
                                                             field("m_z", &FormulaPoint::z),
                                                         }};

Formula Formula::parameter(const AString& name) {
    Formula formula;
    formula.m_terms[name] = 1;
    return formula;
}

double Formula::evaluate(const FormulaValues& values) const {
    double sum = m_constant;
    for (const auto& [name, factor] : m_terms) {
        if (const auto found = values.find(name); found != values.end()) {
            sum += factor * found->second;
        }
    }
    return sum;
}

// Looks at the stored numbers, not at parameter values. A division by 0 multiplies by an infinite
// factor, so it shows up here.
bool Formula::isFinite() const {
    return std::isfinite(m_constant) &&
           std::ranges::all_of(m_terms, [](const auto& term) { return std::isfinite(term.second); });
}

Formula operator+(Formula a, const Formula& b) {
    a.m_constant += b.m_constant;
    for (const auto& [name, factor] : b.m_terms) {
        // A name that `a` lacks starts at 0. Terms that cancel stay with factor 0, so h - h still
        // lists "h" among its terms.
        a.m_terms[name] += factor;
    }
    return a;
}

Formula operator*(Formula a, double factor) {
    a.m_constant *= factor;
    for (auto& term : a.m_terms) {
        term.second *= factor;
    }
    return a;
}

}  // namespace brelm
