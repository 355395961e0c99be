/*
 * Exercises regeneration with small tables of integers, whose formulas add up slots so that
 * results and the order of steps can be checked exactly. An edit stores values or formulas;
 * regeneration then turns each formula into a step that sums its terms, and the finishing adds the
 * slots up into the sheet's total. Steps and sheets take their scripted behaviour from one shared
 * pointer, which the fixture sets, so a fixture must exist before a sheet regenerates. After each
 * test the fixture undoes and redoes the whole history and compares saved bytes.
 */
#include "Sheets.h"

#include "database/Setter.h"
#include "database/files/DocumentFile.h"
#include "database/regeneration/AfterExecutionCallback.h"

namespace brelm::sheets {
namespace {

Script* g_script = nullptr;

class SumStep : public RegenStep {
public:
    using RegenStep::RegenStep;

    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override {
        parents = doc.require<Sheet>(getElementId()).getAfter(getAtom().getOtherData());
    }

    bool wildcardDependencyIsValid(const ADocument& /*doc*/, const Atom& atom) const override {
        return !g_script->refused.contains(atom.getElementId());
    }

    bool isAboutToDoNothing(const ADocument& /*doc*/) const override { return g_script->skipped.contains(getAtom()); }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        // With a list, the step only names its parents: the terms of the formula, then the
        // scripted wildcards.
        if (parents) {
            *parents = doc.require<Sheet>(getElementId()).getTerms(getAtom().getOtherData());
            if (const auto found = g_script->wildcards.find(getAtom()); found != g_script->wildcards.end()) {
                parents->insert(parents->end(), found->second.begin(), found->second.end());
            }
            return Err::Ok;
        }
        Sheet& sheet = doc.require<Sheet>(getElementId());
        int sum = 0;
        for (const Atom& term : sheet.getTerms(getAtom().getOtherData())) {
            // A term whose sheet was deleted adds nothing, so the sum can still be computed when a
            // parent is gone.
            if (const auto* other = doc.get<Sheet>(term.getElementId())) {
                sum += term.getKind() == AtomKind::element ? other->getTotal() : other->get(term.getOtherData());
            }
        }
        // store() and not set(), which would mark the step's own output as touched. The scripted
        // part runs afterwards, so a scripted failure or throw comes with the sum already written.
        sheet.store(getAtom().getOtherData(), sum);
        const auto scripted = g_script->onExecute.find(getAtom());
        return scripted == g_script->onExecute.end() ? Err::Ok : scripted->second(*this);
    }
};

template <class Terms>
Terms toTerms(const Arr<Atom>& atoms) {
    Terms terms;
    for (const Atom& atom : atoms) {
        terms.emplace_back(atom.getKind(), atom.getElementId(), atom.getOtherData());
    }
    return terms;
}

Arr<Atom> toAtoms(const auto& terms) {
    Arr<Atom> atoms;
    for (const auto& [kind, id, index] : terms) {
        atoms.emplace_back(kind, id, index);
    }
    return atoms;
}

}  // namespace

const PersistentClass<Sheet, Element> Sheet::kClass{
    "TestSheet",
    {field("m_values", &Sheet::m_values), field("m_formulas", &Sheet::m_formulas), field("m_total", &Sheet::m_total)}};
const PersistentClass<WatchedSheet, Sheet> WatchedSheet::kClass{"TestWatchedSheet"};

// Marks the slot even when the value stays the same, so writing 2 over 2 still counts as a touch.
void Sheet::set(int index, int value) {
    store(index, value);
    markAtomTouched(AtomKind::position, index);
}

void Sheet::store(int index, int value) {
    if (get(index) != value) {
        // This comes before the write, while the old value that undo must give back is still
        // there.
        preTouchElement();
        m_values[index] = value;
    }
}

// Replaces both lists of the slot but marks no slot as touched; the value changes only when the
// new step runs.
void Sheet::define(int index, const Arr<Atom>& terms, const Arr<Atom>& after) {
    preTouchElement();
    m_formulas[index] = {toTerms<Terms>(terms), toTerms<Terms>(after)};
}

Arr<Atom> Sheet::getTerms(int index) const {
    return toAtoms(m_formulas.at(index).first);
}

Arr<Atom> Sheet::getAfter(int index) const {
    return toAtoms(m_formulas.at(index).second);
}

void Sheet::getDetermRegenSteps(RegenSteps& steps) const {
    ++g_script->surveys;
    for (const auto& [index, formula] : m_formulas) {
        steps.push_back(std::make_unique<SumStep>(slot(index)));
    }
    Element::getDetermRegenSteps(steps);
}

void Sheet::getAllAtoms(Arr<Atom>& atoms) const {
    for (const auto& [index, value] : m_values) {
        atoms.push_back(slot(index));
    }
    Element::getAllAtoms(atoms);
}

bool Sheet::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    return g_script->onPropagate && g_script->onPropagate(*this, atom, repository);
}

void Sheet::addAppearanceParents(Arr<Atom>& parents) const {
    if (const auto found = g_script->appearanceParents.find(getId()); found != g_script->appearanceParents.end()) {
        parents = found->second;
    }
}

Err Sheet::finishOrGetParents(Arr<Atom>* parents) {
    if (parents) {
        return Element::finishOrGetParents(parents);
    }
    // Entered and computed slots count alike: 3, 3 and 1 give 7.
    int total = 0;
    for (const auto& [index, value] : m_values) {
        total += value;
    }
    setField(*this, m_total, total);
    return Err::Ok;
}

void Sheet::postRegenUpdateIfNeeded(const IdSet& changedIds) {
    if (g_script->onPostRegen) {
        g_script->onPostRegen(*this, changedIds);
    }
}

// The first state is saved before a derived fixture such as Rounds adds its sheets, so the undoing
// in TearDown must remove those too.
SheetFixture::SheetFixture() : m_firstState(saveDocumentToBytes(doc)) {
    g_script = &script;
}

void SheetFixture::TearDown() {
    const AString lastState = saveDocumentToBytes(doc);
    // Cleared so that the pass count checked at the end covers only the undos and redos below.
    trace.clear();
    int steps = 0;
    for (; doc.getUndoMgr().canUndo(); ++steps) {
        doc.getUndoMgr().undo();
    }
    EXPECT_TRUE(saveDocumentToBytes(doc) == m_firstState) << "Undo does not give back the first state.";
    for (; steps > 0; --steps) {
        doc.getUndoMgr().redo();
    }
    EXPECT_TRUE(saveDocumentToBytes(doc) == lastState) << "Redo does not give back the last state.";
    EXPECT_EQ(trace.getPassCount(), 0) << "Undo and redo run no steps.";
}

// The trace is cleared first and so describes this edit alone. An exception from the action or the
// commit passes through to the caller.
TransactionStatus SheetFixture::tryEdit(const std::function<void()>& action) {
    trace.clear();
    Transaction transaction(doc, "Edit");
    action();
    return transaction.commit();
}

void SheetFixture::edit(const std::function<void()>& action) {
    EXPECT_EQ(tryEdit(action), TransactionStatus::committed) << doc.getFailureLog().describeErrors();
}

Sheet& SheetFixture::addSum(const Arr<Atom>& terms) {
    Sheet* sheet = nullptr;
    const auto insert = [&] { (sheet = &add())->define(0, terms); };
    // Inside an open transaction the sheet joins it; otherwise it gets an edit of its own, which
    // also clears the trace.
    doc.isModifiable() ? insert() : edit(insert);
    return *sheet;
}

// The function is copied, but what it captures by reference must live until the callback has run.
void SheetFixture::post(const std::function<Err()>& callback) {
    doc.postAfterExecutionCallback(std::make_unique<FunctionCallback>([callback](ADocument&) { return callback(); }));
}

Arr<Atom> SheetFixture::slotSteps() const {
    Arr<Atom> atoms = trace.getAtoms();
    std::erase_if(atoms, [](const Atom& atom) { return atom.getKind() != AtomKind::position; });
    return atoms;
}

}  // namespace brelm::sheets
