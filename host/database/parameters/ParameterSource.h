// What anything that contributes parameters to an element answers. Cells derive from it.
//
// An element asks in this order: its own class (which asks its user data first), its cells, its stored values.
// Whoever does not own a parameter answers `Err::NotMine`, and the next one is asked.
#pragma once

#include "database/parameters/ParameterValue.h"

namespace brelm {

class Atom;

class ParameterSource {
public:
    /// Appends the parameters that it shows.
    virtual void listParams(Arr<ElementId>& /*ids*/) const {}
    /// Removes from the element's whole list those that must not be shown.
    virtual void filterParams(Arr<ElementId>& /*ids*/) const {}
    virtual ParameterValue getParameterValue(ElementId /*paramId*/) const { return Err::NotMine; }
    /// Pre-touches by itself. The element touches the parameter's atom when the value has changed.
    virtual Err setParameterValue(ElementId /*paramId*/, const ParameterValue&) { return Err::NotMine; }
    /// True for the parameters of others: one refusal is enough.
    virtual bool isParameterModifiable(ElementId /*paramId*/) const { return true; }
    /// Appends the atoms that the value is computed from.
    virtual Err getParameterValueAtoms(ElementId /*paramId*/, Arr<Atom>& /*atoms*/) const { return Err::NotMine; }

protected:
    ~ParameterSource() = default;
};

}  // namespace brelm
