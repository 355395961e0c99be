/*
 * Keeps an element's geometry steps sorted by type and turns them into the steps of a regeneration
 * pass. Curve steps get independent runners, while solid steps get a chain of runners, each with
 * the one before it as a parent, that share a note of how far the solids are built. From that note
 * `buildSolids` either goes on with the present solids or clears them and starts over. Adding or
 * removing a step touches atoms so that the next pass catches up, and is refused during a pass.
 */
#include "database/regeneration/GeomStepList.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/DoNothingStep.h"
#include "foundation/Exceptions.h"
#include "geometry/solids/Geometry.h"

namespace brelm {
namespace {

const PersistentClass<StepSolid> kStepSolidClass{
    "StepSolid", {field("geometry", &StepSolid::geometry), field("detailLevels", &StepSolid::detailLevels)}};

// Uses each geometry without a null test. `bindTo` refuses empty entries and `buildSolids` erases
// those that a step leaves behind.
const Face* findFaceOfSolids(const Arr<StepSolid>& solids, int tag) {
    for (const StepSolid& solid : solids) {
        if (const Face* face = solid.geometry->findFace(tag)) {
            return face;
        }
    }
    return nullptr;
}

// Compacts the originals too, not just the copies, which is why the argument is not const.
Arr<StepSolid> compactCopies(Arr<StepSolid>& solids) {
    Arr<StepSolid> copies;
    for (StepSolid& solid : solids) {
        solid.geometry->compact();
        copies.emplace_back(solid.geometry->copy(), solid.detailLevels);
    }
    return copies;
}

}  // namespace

// These members are defined here because the header only declares `Geometry`, and destroying its
// owner needs the complete type.
StepSolid::StepSolid() = default;
StepSolid::StepSolid(Owner<Geometry> solid, int detailLevelMask)
    : geometry(std::move(solid)), detailLevels(detailLevelMask) {}
StepSolid::StepSolid(StepSolid&&) noexcept = default;
StepSolid& StepSolid::operator=(StepSolid&&) noexcept = default;
StepSolid::~StepSolid() = default;

/// Stands for one geometry step in one pass: a step that makes no solids, which the runner has run on its own.
class GeomStepList::Runner : public RegenStep {
public:
    explicit Runner(const GeomStep& step) : RegenStep(step.getAtom()) {}

    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override {
        stepIn(doc).getOrderOnlyParents(parents);
    }
    std::size_t getPlainSize() const override { return sizeIfOfClass(*this); }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            stepIn(doc).getParents(*parents);
            return Err::Ok;
        }
        Element& element = *doc.getElement(getElementId());
        const GeomStep& found = stepIn(doc);
        if (found.changesOnlyItsGeometry()) {
            element.preTouchGeometry();
        } else {
            element.preTouchElement();
        }
        auto& step = const_cast<GeomStep&>(found);
        // Reset before each run, so that an earlier run's answer does not linger: the step counts
        // as having done nothing only if this `regen` says so.
        step.m_didNothing = false;
        const Err result = step.regen(element);
        setStepDidNothing(step.m_didNothing);
        return result;
    }

protected:
    // Neither lookup is tested for null, so the element, its list and the step must all last
    // through the pass. `prepareToChange` keeps the steps in place by refusing changes meanwhile.
    const GeomStep& stepIn(const ADocument& doc) const {
        return *doc.getElement(getElementId())->getGeomSteps()->findGStep(getAtom().getOtherData());
    }
};

/// Stands for one solid step in one pass: it follows the solid step before it, and builds the solids from the last
/// solid step that has run up to its own. The runners of an element's solid steps share `builtThrough`, the last of
/// them that has run in the pass.
class GeomStepList::SolidRunner final : public Runner {
public:
    SolidRunner(const GeomStep& step, int previousSolidStep, std::shared_ptr<int> builtThrough)
        : Runner(step), m_previousSolidStep(previousSolidStep), m_builtThrough(std::move(builtThrough)) {}

    /// The runners share a count.
    std::size_t getPlainSize() const override { return 0; }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            // The first solid step has no predecessor and names only its own parents.
            if (m_previousSolidStep != GeomStep::kNoId) {
                parents->push_back(Atom::geomStep(getElementId(), m_previousSolidStep));
            }
            stepIn(doc).getParents(*parents);
            return Err::Ok;
        }
        Element& element = *doc.getElement(getElementId());
        const int id = getAtom().getOtherData();
        // The exchange hands over the old value and notes this step as the last one run. If the
        // runner of step 2 ran before and this is step 5, `buildSolids` gets 2 and 5, and the
        // shared value becomes 5.
        return element.getGeomStepsForWrite().buildSolids(std::exchange(*m_builtThrough, id), id);
    }

private:
    int m_previousSolidStep;
    std::shared_ptr<int> m_builtThrough;
};

const PersistentClass<GeomStepList, ElementPart> GeomStepList::kClass{
    "GeomStepList",
    {
        field("m_steps", &GeomStepList::m_steps),
        field("m_solids", &GeomStepList::m_solids),
        field("m_uncutSolids", &GeomStepList::m_uncutSolids),
        field("m_nextId", &GeomStepList::m_nextId),
        field("m_keepsUncutSolids", &GeomStepList::m_keepsUncutSolids),
    }};

void GeomStepList::bindTo(Element& element) {
    ElementPart::bindTo(element);
    const auto isEmpty = [](const StepSolid& solid) { return !solid.geometry; };
    // All entries are checked before any step is bound, since the loop below dereferences each of
    // them.
    if (std::ranges::any_of(m_steps, std::logical_not{}) || std::ranges::any_of(m_solids, isEmpty) ||
        std::ranges::any_of(m_uncutSolids, isEmpty)) {
        throw CorruptDataException("An element's list of geometry steps has an empty entry.");
    }
    for (const Owner<GeomStep>& step : m_steps) {
        step->bindTo(element);
    }
}

Arr<const GeomStep*> GeomStepList::getGList(GStepType type) const {
    Arr<const GeomStep*> steps = findAll<GeomStep>();
    std::erase_if(steps, [type](const GeomStep* step) { return step->getGStepType() != type; });
    return steps;
}

const GeomStep* GeomStepList::findGStep(int id) const {
    const auto found = std::ranges::find(m_steps, id, &GeomStep::getId);
    return found == m_steps.end() ? nullptr : found->get();
}

GeomStep* GeomStepList::findGStepForWrite(int id) {
    const GeomStep* step = findGStep(id);
    // An unknown id leaves the element without a pre-touch.
    if (step) {
        preTouchElement();
    }
    return const_cast<GeomStep*>(step);
}

int GeomStepList::firstBRepGStep() const {
    const auto found = std::ranges::find_if(m_steps, &GeomStep::isSolidStep);
    return found == m_steps.end() ? GeomStep::kNoId : (*found)->getId();
}

// The list is sorted by type, so the last match of the scan is also the last to run. With a `form`
// step 0 and a `planeCut` step 2, asking for `adjustment` gives 0 and asking for `finishing` gives
// 2.
int GeomStepList::lastBRepGStepFromType(GStepType type) const {
    int id = GeomStep::kNoId;
    for (const Owner<GeomStep>& step : m_steps) {
        if (step->isSolidStep() && step->getGStepType() <= type) {
            id = step->getId();
        }
    }
    return id;
}

Atom GeomStepList::snapshotAtom(const Element& element, GStepType type) {
    const GeomStepList* steps = element.getGeomSteps();
    const int id = steps ? steps->lastBRepGStepFromType(type) : GeomStep::kNoId;
    return id == GeomStep::kNoId ? Atom::element(element.getId()) : Atom::geomStep(element.getId(), id);
}

void GeomStepList::prepareToChange() {
    if (getElement() && getElement()->isInDocument() && getDocument().isInRegen()) {
        throw InvalidOperationException("Geometry steps cannot be added or removed inside a regeneration pass.");
    }
    preTouchElement();
}

GeomStep& GeomStepList::insert(Owner<GeomStep> step) {
    prepareToChange();
    // The counter only grows and is stored with the list, so removing a step does not free its id.
    step->m_id = m_nextId++;
    if (getElement()) {
        step->bindTo(*getElement());
    }
    // The upper bound puts the step behind those of its own type. With types 1, 2, 2, 4 in the
    // list, a new step of type 2 goes to index 3, ahead of the 4.
    const auto place = std::ranges::upper_bound(m_steps, step->getGStepType(), {}, &GeomStep::getGStepType);
    GeomStep& added = **m_steps.insert(place, std::move(step));
    if (Element* element = getElement()) {
        element->onGeomStepsChanged();
    }
    markAtomTouched(AtomKind::geomStep, added.getId());
    return added;
}

void GeomStepList::removeGStep(int id) {
    const GeomStep* step = findGStep(id);
    if (!step) {
        return;
    }
    prepareToChange();
    // Read now, because `step` dangles once its owner is erased below.
    const bool wasSolidStep = step->isSolidStep();
    markAtomTouched(AtomKind::geomStep, id);
    m_steps.erase(std::ranges::find(m_steps, id, &GeomStep::getId));
    if (Element* element = getElement()) {
        element->onGeomStepsChanged();
    }

    // The solids still show what the removed step did. Touching the last remaining solid step
    // makes its runner start a new build: with solid steps 0, 2 and 5, removing 2 touches 5, and
    // the next pass builds 0 and then 5 from cleared solids.
    if (wasSolidStep && hasBRepGSteps()) {
        markAtomTouched(AtomKind::geomStep, lastBRepGStep());
    } else if (wasSolidStep) {
        // No runner is left to clear the solids, so it is done here. `getDetermRegenSteps` no
        // longer makes a step for the solids atom either, so it is touched directly.
        m_solids.clear();
        m_uncutSolids.clear();
        markAtomTouched(AtomKind::solids);
    }
}

void GeomStepList::removeGSteps(GStepType type) {
    // `getGList` returns an array of its own, so erasing from `m_steps` does not disturb this
    // loop.
    for (const GeomStep* step : getGList(type)) {
        removeGStep(step->getId());
    }
}

void GeomStepList::removeGeomStepDeferred(int id) const {
    // Captures ids, not pointers, since the element or the step may be gone by the time the
    // callback runs; it then does nothing and still reports Ok.
    getDocument().postAfterExecutionCallback(
        std::make_unique<FunctionCallback>([elementId = getElementId(), id](ADocument& doc) {
            Element* element = doc.getElement(elementId);
            if (element && element->getGeomSteps() && element->getGeomSteps()->findGStep(id)) {
                element->getGeomStepsForWrite().removeGStep(id);
            }
            return Err::Ok;
        }));
}

Err GeomStepList::buildSolids(int builtThrough, int id) {
    const auto placeOf = [this](int stepId) { return std::ranges::find(m_steps, stepId, &GeomStep::getId); };
    const auto last = placeOf(id);
    auto next = placeOf(builtThrough);
    // `placeOf` gives the end for an unknown id, `kNoId` included, so the first build of a pass
    // fails this test and starts over. With solid steps 4, 6 and 9, a build from 4 through 9
    // resumes at 6, while one from 9 through 9 begins again at 4.
    if (next < last) {
        ++next;
    } else {
        next = placeOf(firstBRepGStep());
        m_solids.clear();
        m_uncutSolids.clear();
    }

    // Curve steps sort before all solid steps, so this range holds solid steps only.
    for (; next <= last; ++next) {
        GeomStep& step = **next;
        // The copy is taken just before the first step of type `planeCut` or later; once there are
        // copies, further cuts leave them alone. A `finishing` step counts too, so an element
        // without cuts is copied before its finishing.
        const bool isFirstCut = step.getGStepType() >= GStepType::planeCut && m_uncutSolids.empty();
        if (m_keepsUncutSolids && isFirstCut) {
            m_uncutSolids = compactCopies(m_solids);
        }
        if (const Err result = step.regen(*getElement()); failed(result)) {
            return result;
        }
        // A step may leave an entry without geometry; it goes before the next step can meet it.
        std::erase_if(m_solids, [](const StepSolid& solid) { return !solid.geometry; });
    }
    // Left until the last solid step has run, as later steps would alter the solids again.
    if (id == lastBRepGStep()) {
        for (StepSolid& solid : m_solids) {
            solid.geometry->compact();
        }
    }
    return Err::Ok;
}

const GNode* GeomStepList::findGNode(int tag) const {
    // `kNoTag` stands for having no tag, so it must not match a node that carries none.
    if (tag == kNoTag) {
        return nullptr;
    }
    for (const Owner<GeomStep>& step : m_steps) {
        Arr<const GNode*> nodes;
        step->getNonBRepGeomPtrs(nodes);
        for (const GNode* node : nodes) {
            if (node && node->getTag() == tag) {
                return node;
            }
        }
    }
    // Faces of all solids are searched before any edge, and both come after the nodes that the
    // steps keep themselves.
    if (const Face* face = findFaceOfSolids(m_solids, tag)) {
        return face;
    }
    for (const StepSolid& solid : m_solids) {
        if (const Edge* edge = solid.geometry->findEdge(tag)) {
            return edge;
        }
    }
    return nullptr;
}

void GeomStepList::keepUncutSolids() {
    if (!m_keepsUncutSolids) {
        preTouchElement();
        m_keepsUncutSolids = true;
    }
}

const Face* GeomStepList::getSnapshotFaceWithTag(int tag) const {
    // The copies are empty both when they are not kept and when no step has called for them yet;
    // the current solids serve in either case.
    return findFaceOfSolids(m_uncutSolids.empty() ? m_solids : m_uncutSolids, tag);
}

void GeomStepList::adjustGRepCurves(GGroup& group) const {
    for (const Owner<GeomStep>& step : m_steps) {
        step->adjustGRepCurves(group);
    }
}

void GeomStepList::getDetermRegenSteps(RegenSteps& steps) const {
    // A new shared value for each call, starting at `kNoId`, so the first solid runner to execute
    // rebuilds from the first step. Without solid steps nobody would share it, and it stays null.
    const auto builtThrough = hasBRepGSteps() ? std::make_shared<int>(GeomStep::kNoId) : nullptr;
    int previous = GeomStep::kNoId;
    for (const Owner<GeomStep>& step : m_steps) {
        if (step->isSolidStep()) {
            // The exchange gives each runner the id of the solid step before it: steps 0, 2 and 5
            // get `kNoId`, 0 and 2.
            steps.push_back(std::make_unique<SolidRunner>(*step, std::exchange(previous, step->getId()), builtThrough));
        } else {
            steps.push_back(std::make_unique<Runner>(*step));
        }
    }
    // Ties the solids atom to the last solid step, so whatever uses the finished solids can name
    // one atom without knowing which step comes last.
    if (previous != GeomStep::kNoId) {
        steps.push_back(std::make_unique<DoNothingStep>(Atom{AtomKind::solids, getElementId()},
                                                        Atom::geomStep(getElementId(), previous)));
    }
}

void GeomStepList::getAllAtoms(Arr<Atom>& atoms) const {
    for (const Owner<GeomStep>& step : m_steps) {
        atoms.push_back(step->getAtom());
    }
    if (hasBRepGSteps()) {
        atoms.emplace_back(AtomKind::solids, getElementId());
    }
}

void GeomStepList::addDeletionParents(DeletionParents& parents) const {
    for (const Owner<GeomStep>& step : m_steps) {
        step->addDeletionParentsGStep(parents);
    }
}

// A step may remove itself or another while it is told.
void GeomStepList::updateForDeletion(UpdateForDeletionArgs& args) {
    // The ids are copied first because the list may change during the loop. A step that has been
    // removed meanwhile is then found as null and passed over.
    Arr<int> ids;
    std::ranges::transform(m_steps, std::back_inserter(ids), &GeomStep::getId);
    for (const int id : ids) {
        GeomStep* step = findGStepForWrite(id);
        if (step && step->updateForDeletionGStep(args)) {
            markAtomTouched(AtomKind::geomStep, id);
        }
    }
}

}  // namespace brelm
