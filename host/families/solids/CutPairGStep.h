// Geometry steps that pair an element with another one, and the step that records that the other cuts it.
#pragma once

#include <array>

#include "database/regeneration/GeomStep.h"

namespace brelm {

/// Goes when the other element does.
class PairBaseGStep : public GeomStep {
public:
    static const PersistentClass<PairBaseGStep, GeomStep> kClass;

    ElementId getWithId() const { return m_withId; }

    void addDeletionParentsGStep(DeletionParents& parents) const override;
    bool updateForDeletionGStep(UpdateForDeletionArgs& args) override;

protected:
    explicit PairBaseGStep(ElementId withId = {}) : m_withId(withId) {}

    /// For `regen`: true, having asked for the step's removal, once the other element is gone.
    bool removeIfOrphaned() const;

private:
    ElementId m_withId;
};

/// How a cut between two elements came about.
struct CutPairFlags {
    static const PersistentClass<CutPairFlags> kClass;

    /// This element is the one that is cut, and not the one that cuts.
    bool isCut = true;
    bool automatic = false;
    bool splitsFaces = false;
    bool coped = false;
    /// It is there because a column is attached to the other element.
    bool byAttachment = false;
};

/// Solids are cut by planes only, so the step records the pair and leaves the solids as they are.
class CutPairGStep : public PairBaseGStep {
public:
    static const PersistentClass<CutPairGStep, PairBaseGStep> kClass;

    // Not inside a pass. A second step with the same element replaces the first.
    static void addCutPairStep(Element& element, ElementId withId, const CutPairFlags& flags = {});
    static void removeCutPairStep(Element& element, ElementId withId);
    /// Null when there is none.
    static const CutPairGStep* getCutPairStep(const Element& element, ElementId withId);
    static Arr<const CutPairGStep*> getAllCutPairSteps(const Element& element);

    CutPairGStep() = default;
    CutPairGStep(ElementId withId, const CutPairFlags& flags) : PairBaseGStep(withId), m_flags(flags) {}

    const CutPairFlags& getFlags() const { return m_flags; }

    GStepType getGStepType() const override { return GStepType::curves; }
    Err regen(Element& element) override;

private:
    CutPairFlags m_flags;
};

}  // namespace brelm
