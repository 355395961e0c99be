// The parts of a steel connection as sub-elements: what the steel model keeps of them, a mark that the connection
// keeps for each part, parts that stay out of reach while a custom connection is edited, and which connection types a
// part that is itself a connection may take.
#pragma once

#include "steel/SteelElementSubelementHelper.h"

namespace trabeon {

class StructuralConnectionHandlerSubelementHelper : public SteelElementSubelementHelper {
public:
    using SteelElementSubelementHelper::SteelElementSubelementHelper;

    /// Not while a custom connection of the document is edited.
    bool areSubelementsEnabled() const override;
    /// The model's parameters, then the mark, then those that the connection keeps.
    void listParams(int key, Arr<ElementId>* params) const override;
    /// The mark, project parameters and shared ones that users may change are always modifiable.
    bool isParameterModifiable(int key, ElementId paramId, bool keepOtherOverrides) const override;
    /// A mark that the model refuses is kept by the connection for the part.
    Err setParameterValue(int key, ElementId paramId, const ParameterValue* value) override;
    /// Only a part that is itself a connection may take another type: one of the provider's, not a custom one.
    bool isTypeAllowed(int key, const Element& candidateType) const override;
    Err getParameterChangeAtoms(Arr<Atom>* atoms) const override;
    /// While a custom connection is edited, its own parts answer as the model says.
    bool isSketchEditEnabled(int key) const override;
    bool isHelperFlagSet() const override { return true; }

    /// Whether the connection's object has parts other than cuts; true when it has no object.
    bool hasNonModifierSubelements() const;
};

/// Connections are always scheduled.
class StructuralConnectionHandlerScheduleHelper : public ScheduleHelper {
public:
    using ScheduleHelper::ScheduleHelper;

    bool isSchedulable() const override { return true; }
};

}  // namespace trabeon
