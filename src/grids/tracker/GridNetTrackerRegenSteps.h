// The steps through which the grid tracker takes part in regeneration. Within a transaction the set-filling step only
// notes what changed; at its end the intersection step renews the intersections of the changed grids, the tracked
// element step locates the changed elements again, the clearing steps empty the sets, and a callback hands the elements
// whose references changed on to their own steps.
#pragma once

#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace brelm {
class Element;
}  // namespace brelm

namespace trabeon {

class GCSTracker;

class GridNetTrackingSetSetRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    /// A grid, or what can be attached to one, that is part of the model itself.
    static bool isTrackingCandidate(const ADocument& doc, ElementId id, ElementId* categoryId = nullptr);
    /// Notes the grids and tracked elements that changed in this pass. `Err::NothingToDo` when there are none.
    static Err filterRegeneratingAtoms(ADocument& doc, GCSTracker& tracker);

    bool wildcardDependencyIsValid(const ADocument& doc, const Atom& atom) const override;
    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }
};

class GridNetGridIntersectionRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }
};

class GridNetTrackableElementRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override;
    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }
};

/// Its index is the set that it empties.
class GridNetTrackingSetClearRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// When the length units change, so does the tolerance of near intersections, and every element is located again.
class GridNetAllTrackableElementsRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Keeps the intersection that the user chose for the location mark among the element's references.
class GridNetCheckUserSelectedGridsRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

class GridNetTrackableElementUpdateCallback final : public AfterExecutionCallback {
public:
    explicit GridNetTrackableElementUpdateCallback(IdSet ids) : m_ids(std::move(ids)) {}
    Err operator()(ADocument& doc) override;

private:
    IdSet m_ids;
};

class LocationMarkUpdateCallback final : public AfterExecutionCallback {
public:
    LocationMarkUpdateCallback(ElementId elementId, const Atom& atom) : m_elementId(elementId), m_atom(atom) {}
    Err operator()(ADocument& doc) override;

private:
    ElementId m_elementId;
    Atom m_atom;
};

/// The atom of the location-mark parameter of the element.
Atom getLocationMarkAtom(const Element& element);

}  // namespace trabeon
