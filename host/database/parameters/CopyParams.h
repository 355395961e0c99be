// Handing parameter values from a set or an element to another element.
#pragma once

namespace brelm {

class Element;
class ParamSet;

/// Gives `to` each value of the set for which it has a parameter.
void copyParams(const ParamSet& from, Element& to);
/// Gives `to` the values of the parameters that both list, or would take along in a copy, and that a user could change
/// on it.
void copyParams(const Element& from, Element& to);

}  // namespace brelm
