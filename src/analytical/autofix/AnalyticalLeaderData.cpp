/*
 * Edits the four neighbour lists of one element's record: single ids go in and out in ascending
 * order, predicates remove in bulk, and a conversion swaps every id for another. The lookups by id
 * in the header rely on that order, so each change here has to keep it or be followed by
 * `sortLists`. Only the two removals that take a pre-touch helper announce by themselves; before
 * the other changes the caller must have done so.
 */
#include "analytical/autofix/AnalyticalLeaderData.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/tracking/AnalyticalPretouchHelper.h"

namespace trabeon {

const PersistentClass<AnalyticalLeaderData, AObject> AnalyticalLeaderData::kClass{
    "AnalyticalLeaderData",
    Version{1},
    {
        field("m_ownerId", &AnalyticalLeaderData::m_ownerId),
        field("m_xyFollowers", &AnalyticalLeaderData::m_xyFollowers),
        field("m_xyLeaders", &AnalyticalLeaderData::m_xyLeaders),
        field("m_zFollowers", &AnalyticalLeaderData::m_zFollowers),
        field("m_zLeaders", &AnalyticalLeaderData::m_zLeaders),
    }};

namespace {

// `remove_if` keeps the survivors in their relative order, so an ascending list still ascends
// afterwards. It runs the test once for each id, which `eraseIf` needs because its test has a side
// effect.
template <class Ids, class Test>
void eraseWhere(Ids& ids, Test test) {
    ids.erase(std::remove_if(ids.begin(), ids.end(), test), ids.end());
}

template <class Ids>
void eraseIf(Ids& ids, const IdPredicate& test, AnalyticalPretouchHelper& pretouch) {
    // The pre-touch sits inside the test so that a list without a match announces nothing. It
    // comes before the matching id is overwritten, and is called again for each further match.
    eraseWhere(ids, [&](ElementId id) {
        if (!test(id)) {
            return false;
        }
        pretouch.pretouch();
        return true;
    });
}

}  // namespace

void AnalyticalLeaderData::addLeaders(bool xy, const IdSet& ids) {
    withLeaders(xy, [&](auto& list) {
        for (const ElementId id : ids) {
            ascendingInsert(list, id);
        }
    });
}

void AnalyticalLeaderData::removeLeaders(bool xy, const IdSet& ids) {
    // Ids that the list lacks are ignored: {3, 5, 8} without {5, 9} leaves {3, 8}.
    withLeaders(xy, [&](auto& list) { eraseWhere(list, [&](ElementId id) { return ids.contains(id); }); });
}

bool AnalyticalLeaderData::listsAreInOrder() const {
    return isAscending(m_xyFollowers) && isAscending(m_xyLeaders) && isAscending(m_zFollowers) &&
           isAscending(m_zLeaders);
}

void AnalyticalLeaderData::sortLists() {
    forEachList(*this, [](auto& ids) { makeAscending(ids); });
}

// Scans the lists from end to end, so the answer holds even while they are out of order.
bool AnalyticalLeaderData::mentions(ElementId id) const {
    return mentionsAny([id](ElementId other) { return other == id; });
}

bool AnalyticalLeaderData::mentionsAny(const IdPredicate& test) const {
    return std::ranges::any_of(m_xyFollowers, test) || std::ranges::any_of(m_xyLeaders, test) ||
           std::ranges::any_of(m_zFollowers, test) || std::ranges::any_of(m_zLeaders, test);
}

// Adds to what `ids` already holds, and leaves out the owner. An id found in several lists goes in
// once.
void AnalyticalLeaderData::appendRelated(IdSet& ids) const {
    forEachList(*this, [&](const auto& list) { ids.insert(list.begin(), list.end()); });
}

void AnalyticalLeaderData::removeEverywhere(ElementId id) {
    forEachList(*this, [&](auto& list) { ascendingErase(list, id); });
}

void AnalyticalLeaderData::removeFollowersIf(const IdPredicate& test, AnalyticalPretouchHelper& pretouch) {
    eraseIf(m_xyFollowers, test, pretouch);
    eraseIf(m_zFollowers, test, pretouch);
}

void AnalyticalLeaderData::removeLeadersIf(const IdPredicate& test, AnalyticalPretouchHelper& pretouch) {
    eraseIf(m_xyLeaders, test, pretouch);
    eraseIf(m_zLeaders, test, pretouch);
}

void AnalyticalLeaderData::convertPhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>& cache) {
    m_ownerId = AnalyticalModel::determineAnalyticalIdFromPhysical(doc, m_ownerId, &cache);
    forEachList(*this, [&](auto& list) {
        // Two physical ids that lead to the same model become one entry, since the models are
        // gathered in a set; the list may therefore come out shorter.
        const IdSet models =
            AnalyticalModel::determineAnalyticalIdsFromPhysical(doc, IdSet(list.begin(), list.end()), &cache);
        list.assign(models.begin(), models.end());
    });
}

}  // namespace trabeon
