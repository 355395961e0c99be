/*
 * Finds the neighbours of changed elements and hands the fitting pairs to a match maker. `run`
 * goes through the changed elements once as members of the first list and, unless both lists are
 * the same, again as members of the second. Each pass takes neighbours from bounding box searches
 * whose answers the document keeps, filters both sides, and calls `makeMatch`. Factories enter
 * themselves by name in a registry while they live.
 */
#include "essentials/matching/MatchMaker.h"

#include "database/ADocument.h"
#include "essentials/matching/NearbyAnswers.h"
#include "foundation/RuntimeClass.h"
#include "geometry/Outline.h"

namespace brelm {

namespace {

// Built on first use, because static factories in other source files may be constructed before
// this file's own statics. The map is complete before such a factory's constructor ends, so it
// also outlives the factory, whose destructor still needs it.
Map<AString, const MatchMakerFactoryBase*>& matchMakerFactories() {
    static Map<AString, const MatchMakerFactoryBase*> factories;
    return factories;
}

bool isOfClass(const Element& element, const ARuntimeClass& wanted) {
    const ARuntimeClass& own = element.getRuntimeClass();
    // An empty answer means undecided and leads to `isKindOf`; a false one is a definite no and is
    // final.
    const std::optional<bool> known = own.isDeclaredKindOf(wanted);
    return known ? *known : own.isKindOf(wanted);
}

/// What an element of one list must be, asked of the match maker once for each direction of a run.
class ListDef {
public:
    // A curve driver or a structural type can be demanded of the second list only; for the first,
    // both tests stay off.
    ListDef(const MatchMaker& matchMaker, int list)
        : m_runtimeClass(list == 1 ? matchMaker.getClassDir1() : matchMaker.getClassDir2()),
          m_curveDriven(list == 2 && matchMaker.mustBeCurveDrivenDir2()),
          m_structType(list == 2 ? matchMaker.getStructTypeDir2() : std::nullopt),
          m_helper(list == 1 ? matchMaker.getListDefHelperDir1() : matchMaker.getListDefHelperDir2()) {}

    bool accepts(const MatchMakerElemData& candidate) const {
        const Element& element = candidate.getElement();
        if (m_runtimeClass && !isOfClass(element, *m_runtimeClass)) {
            return false;
        }
        if (m_curveDriven && !element.getCurveDriver()) {
            return false;
        }
        if (m_structType) {
            const auto* member = classCast<const HasStructType*>(&element);
            if (!member || member->getStructType() != *m_structType) {
                return false;
            }
        }
        // A helper replaces the eligibility test instead of adding to it, so one that wants to
        // keep out dummies or parts of families must call `isEligible` itself.
        return m_helper ? m_helper->filter(candidate) : candidate.isEligible();
    }

private:
    const ARuntimeClass* m_runtimeClass;
    bool m_curveDriven;
    std::optional<StructType> m_structType;
    const MatchMakerListDefHelper* m_helper;
};

}  // namespace

// Answers are kept for each element and exact margin, so match makers of equal tolerance share one
// search. Nothing here notices that boxes have changed, so a kept answer is good only while they
// have not. The caller shares ownership of the list.
NearbyAnswers::Answer NearbyAnswers::near(const Element& element, double margin) {
    const std::pair key{element.getId(), margin};
    if (const auto found = m_answers.find(key); found != m_answers.end()) {
        return found->second;
    }
    auto answer = std::make_shared<const Arr<ElementId>>(
        getDocument().getIdsIntersecting(element.getBoundingBox().withMargin(margin)));
    return m_answers.emplace(key, std::move(answer)).first->second;
}

bool MatchMakerElemData::isEligible() const {
    return !m_element.isUnplaced() && !m_element.isTransient() && !m_element.isDummy() &&
           !m_element.getFamilyId().isValid();
}

Err MatchMaker::runDirection(ADocument& doc, const IdSet& changedIds) {
    const ListDef changedList(*this, m_direction);
    // Gives the opposite list: 2 in direction 1, and 1 in direction 2.
    const ListDef otherList(*this, 3 - m_direction);
    NearbyAnswers& nearby = doc.getState<NearbyAnswers>();
    for (const ElementId id : changedIds) {
        Element* element = doc.getElement(id);
        if (!element || !changedList.accepts({*element, true})) {
            continue;
        }
        const NearbyAnswers::Answer others = nearby.near(*element, m_tolerance);
        for (const ElementId otherId : *others) {
            // The search box is the element's own box widened, so the element can turn up among
            // its own neighbours.
            if (otherId == id) {
                continue;
            }
            // Two changed elements meet once: in direction 1, and on one list when the earlier has its turn.
            const bool otherChanged = changedIds.contains(otherId);
            // With 5 and 8 both changed on one list, 5 meets 8 in its turn and 8 then skips 5.
            // With 5 on the first list and 8 on the second, direction 1 pairs them and direction 2
            // passes over 5.
            if (otherChanged && (m_direction == 2 || (m_behavior == MatchMakerBehavior::OneList && otherId < id))) {
                continue;
            }
            const MatchMakerElemData other(doc.require(otherId), otherChanged);
            if (!otherList.accepts(other)) {
                continue;
            }
            // Pairs matched before the error are not undone here.
            if (const Err error = makeMatch(doc, {*element, true}, other); failed(error)) {
                return error;
            }
        }
    }
    return Err::Ok;
}

Err MatchMaker::run(ADocument& doc, const IdSet& changedIds) {
    // Set before the pass, since `runDirection` picks its lists by it and `makeMatch` can ask for
    // it.
    m_direction = 1;
    if (const Err error = runDirection(doc, changedIds); failed(error) || m_behavior == MatchMakerBehavior::OneList) {
        return error;
    }
    m_direction = 2;
    return runDirection(doc, changedIds);
}

MatchMakerFactoryBase::MatchMakerFactoryBase(const AString& name) : m_name(name) {
    // Factories need distinct names: a second one of the same name takes the place of the first.
    matchMakerFactories()[m_name] = this;
}

MatchMakerFactoryBase::~MatchMakerFactoryBase() {
    matchMakerFactories().erase(m_name);
}

// The pointers are borrowed, and each is good only as long as its factory lives.
Arr<const MatchMakerFactoryBase*> MatchMakerFactoryBase::getFactories() {
    Arr<const MatchMakerFactoryBase*> factories;
    for (const auto& [name, factory] : matchMakerFactories()) {
        factories.push_back(factory);
    }
    return factories;
}

}  // namespace brelm
