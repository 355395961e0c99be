/*
 * Keeps the ordered list of a project's phases and works out from it how an element stands in a
 * given phase. The position in AllProjectPhases is the time order, so statuses are comparisons of
 * indices. addPhase and pasting both append through listPhase, and elemsCoexist asks getStatus for
 * each phase in turn.
 */
#include "essentials/datums/Phases.h"

#include <algorithm>

#include "database/ADocument.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<ProjectPhase, Element> ProjectPhase::kClass{"ProjectPhase",
                                                                  {field("m_name", &ProjectPhase::m_name)}};
const PersistentClass<AllProjectPhases, Element> AllProjectPhases::kClass{
    "AllProjectPhases",
    {
        field("m_phaseIds", &AllProjectPhases::m_phaseIds),
    }};

const AllProjectPhases* AllProjectPhases::getAllProjectPhasesElement(const ADocument& doc) {
    const Arr<const AllProjectPhases*> all = doc.getAll<AllProjectPhases>();
    return all.empty() ? nullptr : all.front();
}

int AllProjectPhases::getPhaseIndex(ElementId phaseId) const {
    const auto found = std::ranges::find(m_phaseIds, phaseId);
    // The -1 for an unlisted or invalid id matters to getStatus, where it sorts before every real
    // phase.
    return found == m_phaseIds.end() ? -1 : static_cast<int>(found - m_phaseIds.begin());
}

ProjectPhase& AllProjectPhases::addPhase(const AString& name) {
    ADocument& doc = getDocument();
    if (name.empty() ||
        std::ranges::any_of(m_phaseIds, [&](ElementId id) { return doc.require(id).getName() == name; })) {
        throw ArgumentException("name", "A phase needs a name of its own.");
    }
    ProjectPhase& phase = doc.addElement(std::make_unique<ProjectPhase>(doc, name));
    listPhase(phase.getId());
    return phase;
}

void AllProjectPhases::listPhase(ElementId phaseId) {
    // A phase listed twice would blur the order, so a known id is passed over without touching the
    // element.
    if (getPhaseIndex(phaseId) < 0) {
        preTouchElement();
        m_phaseIds.push_back(phaseId);
    }
}

Err ProjectPhase::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    for (AllProjectPhases* phases : getDocument().getAll<AllProjectPhases>()) {
        phases->listPhase(getId());
    }
    return Element::updateAfterPasteInto(args);
}

PhaseStatus AllProjectPhases::getStatus(const Element& element, ElementId phaseId) const {
    const int now = getPhaseIndex(phaseId);
    const int created = getPhaseIndex(element.getCreatedPhaseId());
    const int demolished = getPhaseIndex(element.getDemolishedPhaseId());
    if (now < 0 || (created < 0 && demolished < 0)) {
        return PhaseStatus::Unphased;
    }
    // An unknown creation phase is -1 and never later than now, so such an element counts as
    // Existing until its demolition. Created in phase 1 and demolished in phase 3, an element is
    // Future at 0, New at 1, Existing at 2, Demolished at 3 and Past at 4.
    if (created > now) {
        return PhaseStatus::Future;
    }
    if (demolished >= 0 && demolished < now) {
        return PhaseStatus::Past;
    }
    if (created == now) {
        return demolished == now ? PhaseStatus::Temporary : PhaseStatus::New;
    }
    return demolished == now ? PhaseStatus::Demolished : PhaseStatus::Existing;
}

bool elemsCoexist(const Element& first, const Element& second) {
    return elemsCoexist(AllProjectPhases::getAllProjectPhasesElement(first.getDocument()), first, second);
}

bool elemsCoexist(const AllProjectPhases* phases, const Element& first, const Element& second) {
    if (!phases || phases->getPhaseIds().empty()) {
        return true;
    }
    const auto standsIn = [phases](const Element& element, ElementId phaseId) {
        const PhaseStatus status = phases->getStatus(element, phaseId);
        // Demolished counts as standing, because the element is there when that phase begins. One
        // demolished in phase 1 coexists with one created in phase 1, but not with one created in
        // phase 2. Unphased elements stand in every phase.
        return status != PhaseStatus::Past && status != PhaseStatus::Future;
    };
    return std::ranges::any_of(phases->getPhaseIds(), [&](ElementId phaseId) {
        return standsIn(first, phaseId) && standsIn(second, phaseId);
    });
}

ElementId getPhaseForNewElements(const ADocument& doc) {
    // The active view's phase goes first; otherwise the last phase in the list, which is the
    // latest, is used, or an invalid id when there is none.
    if (const DBView* view = getActiveView(doc); view && view->getPhaseId().isValid()) {
        return view->getPhaseId();
    }
    const AllProjectPhases* phases = AllProjectPhases::getAllProjectPhasesElement(doc);
    return phases && !phases->getPhaseIds().empty() ? phases->getPhaseIds().back() : kInvalidId;
}

}  // namespace brelm
