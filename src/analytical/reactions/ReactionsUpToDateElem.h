// Whether the reactions, the loads that carry the results of an analysis, still fit the structure. A change of the
// structure makes them out of date, and the user is warned until the last of them is deleted.
#pragma once

#include "database/Element.h"
#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Gives a project its one reactions element. A family has none.
void initReactionsAreUpToDateElement(ADocument& doc);
/// -1 in a document that has none.
ElementId getReactionsAreUpToDateElementId(const ADocument& doc);
/// False, with a debug warning, in a document without the element.
bool getReactionsAreUpToDate(const ADocument& doc);

class ReactionsUpToDateElem final : public Element {
public:
    static const PersistentClass<ReactionsUpToDateElem, Element> kClass;

    bool getUpToDate() const { return m_upToDate; }
    void setUpToDate(bool upToDate);

    AString getName() const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;

private:
    bool m_upToDate = true;
};

/// The structure has changed: any reactions are out of date.
class SignificantStructuralParamsRegenStep final : public RegenStep {
public:
    static constexpr AtomKind kKind = AtomKind::significantParameters;

    explicit SignificantStructuralParamsRegenStep(ElementId reactionsId) : RegenStep(kKind, reactionsId) {}

    /// For the `propagateStep` of a changed element. Unless forced, only a part of the structure or a load that is no
    /// reaction counts. True when the step was added to the pass.
    static bool propagateThisStep(const Element& element, RegenStepRepository& repository, bool forced = false);
    static void getNonDetermPropChildren(const ADocument& doc, IdSet& children);

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }
};

/// The reactions have changed: once none is left, none is out of date.
class ReactionsRegenStep final : public RegenStep {
public:
    static constexpr AtomKind kKind = AtomKind::reactions;

    explicit ReactionsRegenStep(ElementId reactionsId) : RegenStep(kKind, reactionsId) {}

    /// Only a reaction, or the reactions element, counts.
    static bool propagateThisStep(const Element& element, RegenStepRepository& repository);

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

}  // namespace trabeon
