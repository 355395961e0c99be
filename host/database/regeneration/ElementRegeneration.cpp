// What every element and document does about regeneration.
#include "database/ADocument.h"
#include "database/Cell.h"
#include "database/failures/FailureMessage.h"
#include "database/regeneration/GeomStepList.h"
#include "database/regeneration/Regenerator.h"

namespace brelm {
namespace {

// Runs an element's `regenAtomic` as one step under its content atom. It keeps no pointer to the
// element but looks it up by id at each call and does not test the result, so the element must
// still be in the document then.
class AtomicStep final : public RegenStep {
public:
    explicit AtomicStep(const Element& element) : RegenStep(AtomKind::content, element.getId()) {
        // Asked once, when the step is made; a different answer given later does not reach this
        // step.
        if (!element.usePretouchAsStepDidNothingCriterionAtomic()) {
            setStepAlwaysNonConstant();
        }
    }

    std::size_t getPlainSize() const override { return sizeof(AtomicStep); }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        // A list to fill means that only the parents are wanted, and nothing is regenerated; a
        // null list means execute.
        if (parents) {
            doc.getElement(getElementId())->getParentsAtomic(*parents);
            return Err::Ok;
        }
        Element& element = *doc.getElement(getElementId());
        const Err result = element.regenAtomic();
        // A control that cannot place itself stays hidden; that is no reason to refuse the user's edit.
        return element.isSaved() ? result : Err::Ok;
    }
};

}  // namespace

// An element outside a document has no regenerator to tell, so the mark is dropped, not kept for
// later.
void Element::markAtomTouched(AtomKind kind, int index) const {
    if (isInDocument()) {
        getDocument().markAtomTouched({kind, m_id, index});
    }
}

void Element::markAtomTouched(AtomKind kind, ElementId index) const {
    if (isInDocument()) {
        getDocument().markAtomTouched({kind, m_id, index});
    }
}

void Element::markParameterTouched(ElementId paramId) const {
    markAtomTouched(AtomKind::parameter, paramId);
}

// The steps come from three sources: the element itself, its cells and its geometry steps.
// `getAllAtoms` walks the same three in the same order, so a change to what is gathered here may
// need its counterpart there.
void Element::getDetermRegenSteps(RegenSteps& steps) const {
    if (isAtomic()) {
        steps.push_back(std::make_unique<AtomicStep>(*this));
    }
    for (const Owner<Cell>& cell : m_cells) {
        cell->getDetermRegenSteps(steps);
    }
    if (m_geomSteps) {
        m_geomSteps->getDetermRegenSteps(steps);
    }
}

void Element::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.push_back(Atom::element(m_id));
    atoms.emplace_back(AtomKind::appearance, m_id);
    // The same test decides whether an `AtomicStep` is made, so the content atom is listed just
    // when a step stands behind it.
    if (isAtomic()) {
        atoms.emplace_back(AtomKind::content, m_id);
    }
    for (const Owner<Cell>& cell : m_cells) {
        cell->getAllAtoms(atoms);
    }
    if (m_geomSteps) {
        m_geomSteps->getAllAtoms(atoms);
    }
}

bool Element::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    bool added = false;
    for (const Owner<Cell>& cell : m_cells) {
        // `|=` does not short-circuit, so the cells after one that has added a step still see the
        // atom.
        added |= cell->propagateStep(atom, repository);
    }
    return added;
}

void Element::getNonDetermPropChildren(IdSet& children) const {
    for (const Owner<Cell>& cell : m_cells) {
        cell->getNonDetermPropChildren(children);
    }
}

Err Element::finishOrGetParents(Arr<Atom>* parents) {
    if (parents) {
        for (const Owner<Cell>& cell : m_cells) {
            cell->getFinishParents(*parents);
        }
    }
    return Err::Ok;
}

// By position, because a cell may add or remove cells here.
void Element::postRegenUpdateIfNeeded(const IdSet& changedIds) {
    // The size is read anew in each round, so a cell appended meanwhile gets its turn too.
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        m_cells[i]->postRegenUpdateIfNeeded(changedIds);
    }
}

// An override that returns true brings in the `AtomicStep`, and with it `regenAtomic` and
// `getParentsAtomic`.
bool Element::isAtomic() const {
    return false;
}

Err Element::regenAtomic() {
    return Err::Ok;
}

void Element::getParentsAtomic(Arr<Atom>& /*parents*/) const {}

bool Element::usePretouchAsStepDidNothingCriterionAtomic() const {
    return true;
}

void Element::addAppearanceParents(Arr<Atom>& parents) const {
    for (const Owner<Cell>& cell : m_cells) {
        cell->addAppearanceParents(parents);
    }
}

void Element::addComputedDataParents(Arr<Atom>& parents) const {
    for (const Owner<Cell>& cell : m_cells) {
        cell->addComputedDataParents(parents);
    }
}

bool Element::regenerateEvenIfIsDummy() const {
    return false;
}

// Makes the list on first demand, after the element is pre-touched. The new list is bound before
// it is handed out, because `GeomStepList::insert` binds a step only when the list already has its
// element.
GeomStepList& Element::getGeomStepsForWrite() {
    preTouchElement();
    if (!m_geomSteps) {
        m_geomSteps = std::make_unique<GeomStepList>();
        m_geomSteps->bindTo(*this);
    }
    return *m_geomSteps;
}

GeomTable& Element::getGeomTableForWrite() {
    preTouchElement();
    if (!m_geomTable) {
        m_geomTable = std::make_unique<GeomTable>();
        m_geomTable->bindTo(*this);
    }
    return *m_geomTable;
}

// Tags from `kFirstId` up are looked up in the table, which knows the step that filed them. A
// lower tag that is not negative is put down to the first solid step. Without the table or list
// needed, the answer is `kNoId`.
int Element::getGeomGeneratorIdFromId(int tag) const {
    if (tag >= GeomTable::kFirstId) {
        return m_geomTable ? m_geomTable->getStepId(tag) : GeomStep::kNoId;
    }
    return tag >= 0 && m_geomSteps ? m_geomSteps->firstBRepGStep() : GeomStep::kNoId;
}

void ADocument::markAtomTouched(const Atom& atom) const {
    m_regenerator->markAtomTouched(atom);
}

void ADocument::changeAppearance(const Arr<ElementId>& ids) const {
    for (const ElementId id : ids) {
        // Ids that are not valid are passed over, so one deleted element does not keep the others
        // from being marked.
        if (isElementValid(id)) {
            markAtomTouched(Atom(AtomKind::appearance, id));
        }
    }
}

Err ADocument::regenerate() {
    return m_regenerator->regenerate();
}

bool ADocument::isInRegen() const {
    return m_regenerator->isInPass();
}

RegenStepRepository* ADocument::getRegenStepRepository() const {
    return m_regenerator->getRepository();
}

void ADocument::clearRegenSteps() {
    m_regenerator->dropWork();
}

void ADocument::postAfterExecutionCallback(Owner<AfterExecutionCallback> callback) const {
    m_regenerator->postCallback(std::move(callback), nullptr);
}

// The message moves to the heap because `postCallback` takes a pointer, which is null in the
// overload without a message.
void ADocument::postAfterExecutionCallback(Owner<AfterExecutionCallback> callback,
                                           FailureMessage messageOnFailure) const {
    m_regenerator->postCallback(std::move(callback), std::make_unique<FailureMessage>(std::move(messageOnFailure)));
}

}  // namespace brelm
