#include "essentials/matching/MatchMaker.h"

#include "database/ADocument.h"
#include "geometry/Outline.h"

namespace brelm {

namespace {

Map<AString, const MatchMakerFactoryBase*>& matchMakerFactories() {
    static Map<AString, const MatchMakerFactoryBase*> factories;
    return factories;
}

}  // namespace

bool MatchMakerElemData::isEligible() const {
    return !m_element.isUnplaced() && !m_element.isTransient() && !m_element.isDummy() &&
           !m_element.getFamilyId().isValid();
}

bool MatchMaker::isOnList(int list, const MatchMakerElemData& candidate) const {
    const Element& element = candidate.getElement();
    if (const ARuntimeClass* wanted = list == 1 ? getClassDir1() : getClassDir2();
        wanted && !element.isKindOf(*wanted)) {
        return false;
    }
    if (list == 2 && mustBeCurveDrivenDir2() && !element.getCurveDriver()) {
        return false;
    }
    if (const std::optional<StructType> wanted = list == 2 ? getStructTypeDir2() : std::nullopt) {
        const auto* member = dynamic_cast<const HasStructType*>(&element);
        if (!member || member->getStructType() != *wanted) {
            return false;
        }
    }
    const MatchMakerListDefHelper* helper = list == 1 ? getListDefHelperDir1() : getListDefHelperDir2();
    return helper ? helper->filter(candidate) : candidate.isEligible();
}

Err MatchMaker::runDirection(ADocument& doc, const IdSet& changedIds) {
    const int otherList = 3 - m_direction;
    for (const ElementId id : changedIds) {
        Element* element = doc.getElement(id);
        if (!element || !isOnList(m_direction, {*element, true})) {
            continue;
        }
        for (const ElementId otherId : doc.getIdsIntersecting(element->getBoundingBox().withMargin(m_tolerance))) {
            // Two changed elements meet once: in direction 1, and on one list when the earlier has its turn.
            const bool otherChanged = changedIds.contains(otherId);
            const bool met =
                otherChanged && (m_direction == 2 || (m_behavior == MatchMakerBehavior::OneList && otherId < id));
            const MatchMakerElemData other(doc.require(otherId), otherChanged);
            if (otherId == id || met || !isOnList(otherList, other)) {
                continue;
            }
            if (const Err error = makeMatch(doc, {*element, true}, other); failed(error)) {
                return error;
            }
        }
    }
    return Err::Ok;
}

Err MatchMaker::run(ADocument& doc, const IdSet& changedIds) {
    m_direction = 1;
    if (const Err error = runDirection(doc, changedIds); failed(error) || m_behavior == MatchMakerBehavior::OneList) {
        return error;
    }
    m_direction = 2;
    return runDirection(doc, changedIds);
}

MatchMakerFactoryBase::MatchMakerFactoryBase(const AString& name) : m_name(name) {
    matchMakerFactories()[m_name] = this;
}

MatchMakerFactoryBase::~MatchMakerFactoryBase() {
    matchMakerFactories().erase(m_name);
}

Arr<const MatchMakerFactoryBase*> MatchMakerFactoryBase::getFactories() {
    Arr<const MatchMakerFactoryBase*> factories;
    for (const auto& [name, factory] : matchMakerFactories()) {
        factories.push_back(factory);
    }
    return factories;
}

}  // namespace brelm
