// A model made for testing regeneration: sheets of numbered slots. A slot holds a number that is either set or computed
// by a step as the sum of other slots. A test can script what a step, a finishing or a propagation does besides.
#pragma once

#include <gtest/gtest.h>

#include "database/ADocument.h"
#include "database/Transaction.h"
#include "database/failures/FailureLog.h"
#include "database/regeneration/RegenObserver.h"
#include "database/regeneration/RegenStepRepository.h"
#include "database/transactions/UndoMgr.h"

namespace brelm::sheets {

class Sheet : public Element {
public:
    static const PersistentClass<Sheet, Element> kClass;

    Atom slot(int index) const { return {AtomKind::position, getId(), index}; }
    int get(int index) const { return m_values.contains(index) ? m_values.at(index) : 0; }
    /// As a user does: touches the slot.
    void set(int index, int value);
    /// As a step does: touches nothing.
    void store(int index, int value);
    /// Gives the slot a step. Touches nothing.
    void define(int index, const Arr<Atom>& terms, const Arr<Atom>& after = {});
    Arr<Atom> getTerms(int index) const;
    Arr<Atom> getAfter(int index) const;
    /// The sum of all slots when the sheet was last finished.
    int getTotal() const { return m_total; }

    void getDetermRegenSteps(RegenSteps& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void addAppearanceParents(Arr<Atom>& parents) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;
    void postRegenUpdateIfNeeded(const IdSet& changedIds) override;

private:
    using Terms = Arr<std::tuple<AtomKind, ElementId, int>>;

    Map<int, int> m_values;
    Map<int, std::pair<Terms, Terms>> m_formulas;
    int m_total = 0;
};

/// The class that wildcards watch.
class WatchedSheet : public Sheet {
public:
    static const PersistentClass<WatchedSheet, Sheet> kClass;
};

struct Script {
    /// By slot. Runs after the sum is stored.
    Map<Atom, std::function<Err(RegenStep&)>> onExecute;
    Map<Atom, Arr<Atom>> wildcards;
    Map<ElementId, Arr<Atom>> appearanceParents;
    Set<Atom> skipped;
    /// The elements that wildcards refuse.
    IdSet refused;
    std::function<bool(Sheet&, const Atom&, RegenStepRepository&)> onPropagate;
    std::function<void(Sheet&, const IdSet&)> onPostRegen;
    /// How often any sheet was asked for its steps.
    int surveys = 0;
};

/// When a test ends, undoing all its steps must give back the first state, and redoing them the last.
class SheetFixture : public testing::Test {
protected:
    SheetFixture();
    void TearDown() override;

    TransactionStatus tryEdit(const std::function<void()>& action);
    /// One transaction, which must commit. The trace then holds what it ran.
    void edit(const std::function<void()>& action);

    /// In a transaction of its own unless one is open.
    template <class T = Sheet>
    T& add() {
        T* added = nullptr;
        const auto insert = [&] { added = &doc.addElement(std::make_unique<T>()); };
        doc.isModifiable() ? void(insert()) : edit(insert);
        return *added;
    }
    /// A sheet whose slot 0 is the sum of the terms.
    Sheet& addSum(const Arr<Atom>& terms);
    void post(const std::function<Err()>& callback);

    /// The traced steps of slots, without finishing and appearance.
    Arr<Atom> slotSteps() const;
    Arr<FailureMessage> messages() const { return doc.getFailureLog().getMessages(); }

    ADocument doc;
    StepTrace trace{doc};
    Script script;

private:
    AString m_firstState;
};

}  // namespace brelm::sheets
