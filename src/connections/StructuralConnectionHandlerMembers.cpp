// The members of a connection: adding, removing, replacing and ordering them, and the tests of what may be a member.

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/AtomKind.h"
#include "essentials/steel/StructuralConnectionBaseUtil.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "graphics/Pick.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelModelAccess.h"

namespace trabeon {

namespace {

// Ignores the subelement key, so two parts of one element, or a part and the whole, count as the
// same here. Where the keys matter, members are compared with == instead.
bool sameElement(const InputMemberId& a, const InputMemberId& b) {
    return a.getElementId() == b.getElementId();
}

Arr<InputMemberId> membersOfPicks(const ADocument& doc, const Arr<Pick>& picks) {
    Arr<InputMemberId> members;
    members.reserve(picks.size());
    for (const Pick& pick : picks) {
        members.push_back(StructuralConnectionUtil::pickToInputId(doc, pick));
    }
    return members;
}

// The default order of members. It is no strict order (two rules can disagree over three members), so it sorts by
// insertion, and a rule decides only where it holds one way round.

ElementId categoryOf(const Element* element) {
    return element ? element->getCategoryId() : kInvalidId;
}

/// Parts come first, then members by their structural material (steel before concrete, ...), then the rest.
int orderClassOf(const Element* element) {
    // A null element has kInvalidId as its category and ends in the last class, 2, as does a
    // column or framing that is no FamilyInstance. The first order rule tests just whether the
    // class is 1; it does not rank the other classes among each other.
    const ElementId category = categoryOf(element);
    if (category == CategoryId::steelPlates || category == CategoryId::steelProfiles) {
        return 1;
    }
    const auto* instance = dynamic_cast<const FamilyInstance*>(element);
    if (instance && (category == CategoryId::structuralColumns || category == CategoryId::structuralFraming)) {
        return static_cast<int>(instance->structMaterial());
    }
    return 2;
}

/// Whether the beam is cut back at an end where it is joined to the support: the support then comes first.
bool isCutBackAgainst(const Element* beam, const Element* support) {
    const auto* instance = dynamic_cast<const FamilyInstance*>(beam);
    if (!instance || !support || categoryOf(beam) != CategoryId::structuralFraming ||
        !GeomPosUtil::isParameterizedJoinCutbackEnabledForElement(*instance)) {
        return false;
    }
    const FamInstCurveDriver* driver = instance->getFamInstCurveDriver();
    if (!driver) {
        return false;
    }
    // Both ends are looked at, because the beam may meet the support at either. Join and cutback
    // must be found at the same end: a beam joined at end 0 but cut back at end 1 alone gives
    // false.
    for (const int end : {0, 1}) {
        const EndJoin& joins = FamInstUtil::getLogicalEndJoins(*instance, end);
        const bool joined =
            std::any_of(joins.begin(), joins.end(), [&](const EndInfo& info) { return info.id == support->getId(); });
        if (joined && driver->getAddCutback(end)) {
            return true;
        }
    }
    return false;
}

bool isFramingOrProfile(ElementId category) {
    return category == CategoryId::structuralFraming || category == CategoryId::steelProfiles;
}

using OrderRule = bool (*)(const Element* a, const Element* b);

/// Each says whether a comes before b.
constexpr OrderRule kOrderRules[] = {
    [](const Element* a, const Element* b) { return orderClassOf(a) == 1 && orderClassOf(b) != 1; },
    [](const Element* a, const Element* b) { return isCutBackAgainst(b, a); },
    [](const Element* a, const Element* b) {
        return categoryOf(a) == CategoryId::structuralColumns && categoryOf(b) != CategoryId::structuralColumns;
    },
    [](const Element* a, const Element* b) {
        return categoryOf(a) == CategoryId::steelPlates && isFramingOrProfile(categoryOf(b));
    },
    [](const Element* a, const Element* b) {
        return isFramingOrProfile(categoryOf(a)) && categoryOf(b) == CategoryId::walls;
    },
    [](const Element* a, const Element* b) {
        return categoryOf(a) == CategoryId::walls && categoryOf(b) == CategoryId::structuralFoundations;
    },
};

// Parts of one element are ordered by their subelement key. For two elements the first rule that
// holds one way round decides, and when none does the lower id goes first. A wall with id 10
// precedes a foundation with id 5 through the last rule, although its id is higher; two floors 7
// and 9 are left to their ids, so 7 precedes 9.
bool precedes(const ADocument& doc, const InputMemberId& a, const InputMemberId& b) {
    if (sameElement(a, b)) {
        return a.getSubelementKey() < b.getSubelementKey();
    }
    const Element* first = doc.getElement(a.getElementId());
    const Element* second = doc.getElement(b.getElementId());
    for (const OrderRule rule : kOrderRules) {
        const bool forward = rule(first, second);
        const bool backward = rule(second, first);
        // A rule that holds both ways, such as for two beams each cut back against the other, says
        // nothing about the pair and passes it on to the next rule, as does one that holds neither
        // way.
        if (forward != backward) {
            return forward;
        }
    }
    return a.getElementId() < b.getElementId();
}

}  // namespace

// The order of the tests decides the message: an empty list already fails the first one and is
// reported as not applicable, not as duplicated.
void StructuralConnectionHandler::checkMembersToAdd(const Arr<InputMemberId>& members, const char* argumentName) const {
    if (!areElementsApplicableForConnection(members)) {
        throw ArgumentException(argumentName,
                                "One or more element ids was not permitted to be add to the connection. Elements "
                                "should be of applicable category.");
    }
    if (!canAddElementsToConnection(members)) {
        throw ArgumentException(argumentName,
                                "One or more element ids was not permitted to be added to the connection. Elements "
                                "should not be duplicated.");
    }
}

void StructuralConnectionHandler::addElementIds(const Arr<ElementId>& elemIds) {
    if (!areElementsApplicableForConnection(elemIds)) {
        throw ArgumentException("elemIds",
                                "One or more element ids was not permitted to be add to the connection. Elements "
                                "should be of applicable category.");
    }
    if (!canAddElementsToConnection(elemIds)) {
        throw ArgumentException("elemIds",
                                "One or more element ids was not permitted to be added to the connection. Elements "
                                "should not be duplicated.");
    }
    const Arr<InputMemberId> members = InputMemberId::wholeElements(elemIds);
    publicEntry([&] { addMembers(members, true); });
}

void StructuralConnectionHandler::addElementIds(const Arr<InputMemberId>& inputIds) {
    checkMembersToAdd(inputIds, "inputIds");
    addMembers(inputIds, false);
}

void StructuralConnectionHandler::addReferences(const Arr<Pick>& picks) {
    const ADocument& doc = getDocument();
    if (!arePicksApplicableForConnection(doc, picks)) {
        throw ArgumentException("picks", "One or more picks was not permitted to be add to the connection.");
    }
    if (!canAddPicksToConnection(picks)) {
        throw ArgumentException("picks",
                                "One or more picks was not permitted to be added to the connection. Picks should not "
                                "be duplicated.");
    }
    publicEntry([&] { addMembers(membersOfPicks(doc, picks), false); });
}

// Appends what is not yet stored, in the order of the incoming list. The test runs against the
// growing member list, so a duplicate within members is dropped too: adding 10, 12, 10 to an empty
// connection stores 10 and 12. When nothing is new, neither the element nor the atom is touched.
void StructuralConnectionHandler::addMembers(const Arr<InputMemberId>& members, bool matchByElement) {
    bool added = false;
    for (const InputMemberId& member : members) {
        const bool present = std::any_of(m_inputMemberIds.begin(), m_inputMemberIds.end(), [&](const auto& stored) {
            return matchByElement ? sameElement(stored, member) : stored == member;
        });
        if (!present) {
            preTouchElement();
            m_inputMemberIds.push_back(member);
            added = true;
        }
    }
    if (added) {
        markAtomTouched(AtomKind::connectionInputs);
    }
}

void StructuralConnectionHandler::removeElementIds(const Arr<ElementId>& elemIds) {
    if (!canRemoveElementsFromConnection(elemIds)) {
        throw ArgumentException("elemIds",
                                "One or more element ids was not permitted to be removed from the connection. Elements "
                                "should be members of the connection.");
    }
    const Arr<InputMemberId> members = InputMemberId::wholeElements(elemIds);
    publicEntry([&] { removeMembers(members, true); });
}

void StructuralConnectionHandler::removeElementIds(const Arr<InputMemberId>& inputIds) {
    if (!canRemoveElementsFromConnection(inputIds)) {
        throw ArgumentException("inputIds",
                                "One or more element ids was not permitted to be removed from the connection. Elements "
                                "should be members of the connection.");
    }
    removeMembers(inputIds, false);
}

void StructuralConnectionHandler::removeReferences(const Arr<Pick>& picks) {
    if (!canRemovePicksFromConnection(picks)) {
        throw ArgumentException("picks",
                                "One or more picks was not permitted to be removed from the connection. Picks should "
                                "be members of the connection.");
    }
    publicEntry([&] { removeMembers(membersOfPicks(getDocument(), picks), false); });
}

// With matchByElement the key is ignored and all entries of an element go: from whole 10, part 3
// of 10 and whole 12, removing 10 leaves 12. With an exact match, removing part 3 of 10 leaves the
// other two. A member that is not stored is passed over.
void StructuralConnectionHandler::removeMembers(const Arr<InputMemberId>& members, bool matchByElement) {
    bool removed = false;
    for (const InputMemberId& member : members) {
        for (auto stored = m_inputMemberIds.begin(); stored != m_inputMemberIds.end();) {
            if (matchByElement ? sameElement(*stored, member) : *stored == member) {
                preTouchElement();
                // The erase makes the old iterator invalid and returns the one after the removed
                // entry, so the loop steps forward by itself in the other branch alone.
                stored = m_inputMemberIds.erase(stored);
                removed = true;
            } else {
                ++stored;
            }
        }
    }
    if (removed) {
        markAtomTouched(AtomKind::connectionInputs);
    }
}

// Clears the members without marking an atom or telling the model, unlike removeMembers, which
// marks the inputs. The result is true for an empty list as well, which is left untouched.
bool StructuralConnectionHandler::removeInputMemberIds() {
    if (!m_inputMemberIds.empty()) {
        preTouchElement();
        m_inputMemberIds.clear();
    }
    return true;
}

// Swaps one whole-element member for another at the same position, so the order of members is
// kept. It throws when the new element is not in the document, and returns false when oldId is not
// stored as a whole element; a member that is a part of oldId is not found. The model is not told
// from here.
bool StructuralConnectionHandler::replaceElementId(ElementId oldId, ElementId newElemId) {
    if (!isElementApplicableForConnection(newElemId)) {
        throw ArgumentException("newElemId",
                                "This elemId is invalid. It should be id of an element of the following structural "
                                "categories: framings, columns, walls, floors or foundations.");
    }
    if (oldId == newElemId || newElemId.value() < 0) {
        return false;
    }
    const InputMemberId old{oldId, InputMemberId::kWholeElement};
    const auto found = std::find(m_inputMemberIds.begin(), m_inputMemberIds.end(), old);
    if (found == m_inputMemberIds.end()) {
        return false;
    }
    preTouchElement();
    *found = {newElemId, InputMemberId::kWholeElement};
    markAtomTouched(AtomKind::connectionInputs);
    return true;
}

// Replaces the members position by position, so the list must be as long as the stored one: three
// ids for two members return false. A member that was a part becomes a whole element.
bool StructuralConnectionHandler::replaceElementIds(const Arr<ElementId>& newElemIds) {
    if (!areElementsApplicableForConnection(newElemIds)) {
        throw ArgumentException("newElemIds",
                                "One or more element ids was not permitted to be add to the connection. Elements "
                                "should be of applicable category.");
    }
    if (newElemIds.size() != m_inputMemberIds.size()) {
        return false;
    }
    bool changed = false;
    for (std::size_t i = 0; i < newElemIds.size(); ++i) {
        // The |= evaluates its right side at each position, where a short-circuiting || would stop
        // replacing after the first change.
        changed |= setField(*this, m_inputMemberIds[i], InputMemberId{newElemIds[i], InputMemberId::kWholeElement});
    }
    if (!changed) {
        return false;
    }
    markAtomTouched(AtomKind::connectionInputs);
    afterMembersReplaced(true, true);
    return true;
}

// Takes over the subelement keys along with the ids. A list of another length, or one equal to the
// stored list, returns false before anything is touched. A generic connection gets no follow-up
// here, since the first flag given to afterMembersReplaced is false.
bool StructuralConnectionHandler::replaceElementIds(const Arr<InputMemberId>& newInputIds, bool keepModelUninformed) {
    if (!areElementsApplicableForConnection(newInputIds)) {
        throw ArgumentException("newInputIds",
                                "One or more element ids was not permitted to be add to the connection. Elements "
                                "should be of applicable category.");
    }
    if (newInputIds.size() != m_inputMemberIds.size() || newInputIds == m_inputMemberIds) {
        return false;
    }
    preTouchElement();
    m_inputMemberIds = newInputIds;
    markAtomTouched(AtomKind::connectionInputs);
    afterMembersReplaced(false, !keepModelUninformed);
    return true;
}

// The two flags act at different places: notifyGeneric decides whether a generic connection gets
// past the first test, and notify decides whether the model is told at the end.
void StructuralConnectionHandler::afterMembersReplaced(bool notifyGeneric, bool notify) {
    const bool generic = isGeneric();
    if (generic && !notifyGeneric) {
        return;
    }
    // A fabricated connection without a steel cell has its external element created even when
    // notify is false. The return that follows leaves out the separate notice of changed inputs.
    if (!generic && !SteelElementCell::getSteelElementProperties(*this)) {
        createExternalConnectionElement(*this, true);
        return;
    }
    ISteelModelCallback* model = steelModelCallback();
    if (notify && model && !isUnplaced() && !isTransient() && !isDummy()) {
        model->connectionTypeOrInputChanged(getDocument(), getId(), false);
    }
}

// Stores the list as it comes, with no test of the members, no mark on an atom and no notice to
// the model. An empty list is ignored while the result is still true; removeInputMemberIds is the
// way to empty the members.
bool StructuralConnectionHandler::setInputMemberIds(const Arr<InputMemberId>& members) {
    if (!members.empty()) {
        preTouchElement();
        m_inputMemberIds = members;
    }
    return true;
}

// Works by insertion because std::sort needs a strict weak order, which the rules do not give.
// Foundation 5, wall 10, plate 20 first become wall, foundation, plate; then the plate moves past
// both, which gives plate, wall, foundation.
void StructuralConnectionHandler::setDefaultElementOrder() {
    const ADocument& doc = getDocument();
    // Looks for two neighbours that stand the wrong way round. If there are none, the insertion
    // below would move nothing, so the element stays untouched and the atom unmarked. The return
    // also covers the empty list, for which begin() + 1 would be undefined.
    const auto misplaced =
        std::adjacent_find(m_inputMemberIds.begin(), m_inputMemberIds.end(),
                           [&](const auto& previous, const auto& next) { return precedes(doc, next, previous); });
    if (misplaced == m_inputMemberIds.end()) {
        return;
    }
    preTouchElement();
    for (auto next = m_inputMemberIds.begin() + 1; next < m_inputMemberIds.end(); ++next) {
        for (auto place = next; place != m_inputMemberIds.begin() && precedes(doc, *place, *(place - 1)); --place) {
            std::iter_swap(place, place - 1);
        }
    }
    markAtomTouched(AtomKind::connectionElementsChanged);
}

// The order lists old positions in their new sequence and may be shorter than the member list;
// what it leaves out follows in the old sequence. With members A, B, C the order {2, 0} gives C,
// A, B.
bool StructuralConnectionHandler::sortConnectedElements(const Arr<int>& order) {
    // An order that counts 0, 1, 2 and so on from the start changes nothing, and neither does an
    // empty one; both return true before the element is touched.
    bool identity = true;
    for (std::size_t i = 0; i < order.size(); ++i) {
        identity = identity && order[i] == static_cast<int>(i);
    }
    if (identity) {
        return true;
    }
    // The work is done on copies, so a bad position found halfway returns false with the members
    // as they were.
    Arr<InputMemberId> remaining = m_inputMemberIds;
    Arr<InputMemberId> sorted;
    sorted.reserve(m_inputMemberIds.size());
    for (const int position : order) {
        if (position < 0 || position >= static_cast<int>(remaining.size())) {
            dbgWarn("Wrong sort order, index out of the range");
            return false;
        }
        // Leaves an empty member in the place of the one taken. An invalid element id found there
        // shows that the position was used before, as in {1, 1}, and the loop further down skips
        // such places.
        InputMemberId taken = std::exchange(remaining[static_cast<std::size_t>(position)], InputMemberId{});
        if (!taken.getElementId().isValid()) {
            dbgWarn("Wrong sort order, duplicated index");
            return false;
        }
        sorted.push_back(taken);
    }
    for (const InputMemberId& member : remaining) {
        if (member.getElementId().isValid()) {
            sorted.push_back(member);
        }
    }
    preTouchElement();
    m_inputMemberIds.swap(sorted);
    markAtomTouched(AtomKind::connectionElementsChanged);
    return true;
}

// The empty list needs its own test, for none_of is true on it. A duplicate within ids is not seen
// here; addMembers drops it.
bool StructuralConnectionHandler::canAddElementsToConnection(const Arr<ElementId>& ids) const {
    if (ids.empty()) {
        return false;
    }
    return std::none_of(ids.begin(), ids.end(), [&](ElementId id) {
        const InputMemberId whole{id, InputMemberId::kWholeElement};
        return std::find(m_inputMemberIds.begin(), m_inputMemberIds.end(), whole) != m_inputMemberIds.end();
    });
}

bool StructuralConnectionHandler::canAddElementsToConnection(const Arr<InputMemberId>& members) const {
    if (members.empty()) {
        return false;
    }
    return std::none_of(members.begin(), members.end(), [&](const InputMemberId& member) {
        return std::find(m_inputMemberIds.begin(), m_inputMemberIds.end(), member) != m_inputMemberIds.end();
    });
}

bool StructuralConnectionHandler::canAddPicksToConnection(const Arr<Pick>& picks) const {
    return canAddElementsToConnection(membersOfPicks(getDocument(), picks));
}

// Any stored entry of the element is enough, a part as well as the whole, which fits removeMembers
// when it matches by element. The empty list is tested apart, since all_of is true on it.
bool StructuralConnectionHandler::canRemoveElementsFromConnection(const Arr<ElementId>& ids) const {
    if (ids.empty()) {
        return false;
    }
    return std::all_of(ids.begin(), ids.end(), [&](ElementId id) {
        return std::any_of(m_inputMemberIds.begin(), m_inputMemberIds.end(),
                           [&](const InputMemberId& member) { return member.getElementId() == id; });
    });
}

// Needs the exact member, key included: a stored whole element 10 does not allow the removal of
// its part 3.
bool StructuralConnectionHandler::canRemoveElementsFromConnection(const Arr<InputMemberId>& members) const {
    if (members.empty()) {
        return false;
    }
    return std::all_of(members.begin(), members.end(), [&](const InputMemberId& member) {
        return std::find(m_inputMemberIds.begin(), m_inputMemberIds.end(), member) != m_inputMemberIds.end();
    });
}

bool StructuralConnectionHandler::canRemovePicksFromConnection(const Arr<Pick>& picks) const {
    return canRemoveElementsFromConnection(membersOfPicks(getDocument(), picks));
}

bool StructuralConnectionHandler::areElementsApplicableForConnection(const Arr<ElementId>& ids) const {
    const Arr<InputMemberId> members = InputMemberId::wholeElements(ids);
    return areElementsApplicableForConnection(members);
}

// In effect this tests that the list is not empty and that its elements are in the document,
// because the member function called for each one accepts any element.
bool StructuralConnectionHandler::areElementsApplicableForConnection(const Arr<InputMemberId>& members) const {
    if (members.empty()) {
        return false;
    }
    for (const InputMemberId& member : members) {
        const Element* element = getDocument().getElement(member.getElementId());
        if (!element) {
            dbgWarn("Where's the element ?");
            return false;
        }
        if (!isElementApplicableForConnection(*element)) {
            return false;
        }
    }
    return true;
}

bool StructuralConnectionHandler::isElementApplicableForConnection(const Element& /*element*/) const {
    // Which categories may be members is the static test; an existing connection takes any element.
    return true;
}

bool StructuralConnectionHandler::isElementApplicableForConnection(ElementId id) const {
    const Element* element = getDocument().getElement(id);
    return element && isElementApplicableForConnection(*element);
}

bool StructuralConnectionHandler::isElementApplicableForConnection(const ADocument& doc, ElementId designOptionId,
                                                                   const Element& element) {
    return StructuralConnectionUtil::isElementApplicableForConnection(doc, designOptionId, element);
}

bool StructuralConnectionHandler::arePicksApplicableForConnection(const ADocument& doc, const Arr<Pick>& picks) {
    return !picks.empty() && std::all_of(picks.begin(), picks.end(),
                                         [&](const Pick& pick) { return isPickApplicableForConnection(doc, pick); });
}

// An element of another category has to be picked as a whole. Of a connection, a plate or a
// profile can be taken, provided the setting allows parts, the element really is a
// StructuralConnectionHandler and it is not custom.
bool StructuralConnectionHandler::isPickApplicableForConnection(const ADocument& doc, const Pick& pick) {
    const Element* element = pick.isEmpty() ? nullptr : doc.getElement(pick.getElementId());
    if (!element) {
        return false;
    }
    if (element->getCategoryId() != CategoryId::structuralConnections) {
        return pick.isWholeElement();
    }
    if (!StructuralConnectionBaseUtil::allowSubpartsAsConnectionInputElements()) {
        return false;
    }
    const auto* connection = dynamic_cast<const StructuralConnectionHandler*>(element);
    if (!connection || connection->isCustom()) {
        return false;
    }
    const ElementId category = SubelementHelper::getCategoryId(doc, pick);
    return category == CategoryId::steelPlates || category == CategoryId::steelProfiles;
}

bool StructuralConnectionHandler::isPickApplicableForConnection(const ADocument& doc, ElementId designOptionId,
                                                                const Pick& pick) {
    const Element* element = pick.isEmpty() ? nullptr : doc.getElement(pick.getElementId());
    if (!element || !isElementApplicableForConnection(doc, designOptionId, *element)) {
        return false;
    }
    return isPickApplicableForConnection(element->getDocument(), pick);
}

// The children are just a first choice: one counts when it is a connection that has the element
// among its members, as a whole or by a part. Ids are appended to connectionIds without clearing
// it and without repeating one it already holds; null is allowed when the answer alone is wanted.
bool StructuralConnectionHandler::isElementAnInputElementOfConnection(const Element& element,
                                                                      Arr<ElementId>* connectionIds) {
    const ADocument& doc = element.getDocument();
    bool found = false;
    for (const ElementId childId : doc.viewChildren(element.getId())) {
        const auto* connection = doc.get<StructuralConnectionHandler>(childId);
        if (!connection) {
            continue;
        }
        const Arr<InputMemberId>& members = connection->getInputMemberIds();
        if (std::any_of(members.begin(), members.end(),
                        [&](const InputMemberId& member) { return member.getElementId() == element.getId(); })) {
            found = true;
            if (connectionIds &&
                std::find(connectionIds->begin(), connectionIds->end(), childId) == connectionIds->end()) {
                connectionIds->push_back(childId);
            }
        }
    }
    return found;
}

// A part for which no helper or no pick can be had is left out, so the result can be shorter than
// the member list and positions need not match: members A, a lost part of B, and C give two picks.
OwnerArr<Pick> StructuralConnectionHandler::getInputReferences() const {
    OwnerArr<Pick> picks;
    for (const InputMemberId& member : m_inputMemberIds) {
        if (!member.isSubelement()) {
            picks.push_back(std::make_unique<Pick>(member.getElementId()));
            continue;
        }
        const Element* element = hasDocument() ? getDocument().getElement(member.getElementId()) : nullptr;
        const Owner<SubelementHelper> helper = element ? SubelementHelper::createHelper(*element) : nullptr;
        if (Owner<Pick> pick = helper ? helper->getSubelementPick(member.getSubelementKey()) : nullptr) {
            picks.push_back(std::move(pick));
        }
    }
    return picks;
}

// Serves members that are parts of this very connection; the id of another element gives a warning
// and null. Null also comes back when no helper can be created, so callers must test the result.
Owner<Pick> StructuralConnectionHandler::getReferenceOfInputElement(const InputMemberId& member) const {
    if (member.getElementId() != getId()) {
        dbgWarn("Invalid info passed.");
        return {};
    }
    const Owner<SubelementHelper> helper = SubelementHelper::createHelper(*this);
    return helper ? helper->getSubelementPick(member.getSubelementKey()) : nullptr;
}

}  // namespace trabeon
