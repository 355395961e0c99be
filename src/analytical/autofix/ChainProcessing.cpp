// How the chains follow one changed member: it stays in its chain or leaves it, enters a chain or starts one, splits
// its old chain where the parts no longer touch, and merges the chains that it now joins.
#include <algorithm>
#include <optional>

#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/chains/AnalyticalChainHelper.h"
#include "database/ADocument.h"
#include "foundation/Diagnostics.h"

namespace trabeon {
namespace {

// The tracker maps members to chain ids apart from the chains' own maps. A new chain gets its id
// only from addChain, so the members it gathered before that have their ids written here
// afterwards.
void setChainIdOfMembers(AnalyticalAutofixTracker& tracker, const AnalyticalChain& chain, int chainId) {
    for (const auto& [member, info] : chain.getChainMap()) {
        tracker.updateChainId(member, chainId);
    }
}

}  // namespace

// A chain qualifies when its type is the one the cell asks for, its box lies within tolerance of
// the member's and the cell's own test accepts it. Ok with nothing added means that no chain fits,
// while NotMine means that the member has no box to compare. A chain that already holds the member
// is not skipped, so the merge can count it among the two or more that it needs.
Err AnalyticalAutofixTracker::getNeighborChains(const AnalyticalChainHelper& helper, ElementId id,
                                                Set<int>& out) const {
    const AnalyticalCell* cell = AnalyticalChain::getMemberCell(helper, id);
    if (!cell) {
        return Err::Failed;
    }
    const std::optional<Outline> box = AnalyticalChain::getElementOutline(helper, id);
    if (!box) {
        return Err::NotMine;
    }
    // Every kind takes a member only where it comes near the chain's box.
    for (const int chainId : findChainsNear(*box, helper.tolerance)) {
        const AnalyticalChain* candidate = getChain(chainId);
        if (!candidate || candidate->getType() != cell->getChainType()) {
            continue;
        }
        const AnalyticalChain& chain = *candidate;
        // A chain without a box takes nobody. The box test also spares the cell's own test for
        // chains that are too far away.
        if (!chain.getOutline() || !chain.getOutline()->intersects(*box, helper.tolerance)) {
            continue;
        }
        bool isMember = false;
        // A test that fails counts as no membership, and the search goes on with the other chains.
        if (cell->testForChainMembership(*this, chain, helper.tolerance, &*box, isMember) == Err::Ok && isMember) {
            out.insert(chainId);
        }
    }
    return Err::Ok;
}

// Joins the first chain that fits, or starts a new one when none does. Further chains that fit are
// left alone here, since processAutofixChain runs the merge afterwards.
Err AnalyticalAutofixTracker::processAutofixChainEnter(AnalyticalChainHelper& helper, ElementId id, IdSet& reported) {
    Set<int> neighbors;
    if (const Err err = getNeighborChains(helper, id, neighbors); failed(err)) {
        return err == Err::NotMine ? Err::NotMine : Err::Failed;
    }
    if (neighbors.empty()) {
        auto chain = std::make_unique<AnalyticalChain>(helper, id, nullptr);
        // The constructor may not have taken the member; then there is no chain to register and
        // nothing has changed in the tracker.
        if (!chain->isInChain(id)) {
            return Err::NothingToDo;
        }
        if (const Err err = chain->addNeighborsToChain(helper, id, reported); failed(err)) {
            // The chain has not reached the tracker yet, so it is cleared here before its owner
            // drops it.
            chain->clearChain(helper);
            return err;
        }
        // The reference is taken before the owner is moved, because the pointer may not be used
        // after that.
        AnalyticalChain& held = *chain;
        const int chainId = addChain(std::move(chain));
        setChainIdOfMembers(*this, held, chainId);
        return Err::Ok;
    }
    const int chainId = *neighbors.begin();
    AnalyticalChain* chain = getChainFW(chainId);
    if (!chain) {
        return Err::Failed;
    }
    // When the call returns true, the members other than the leader are reported: with 4, 7 and 9
    // led by 4, that is 7 and 9. Otherwise only the entering member is.
    if (chain->addElementToChain(helper, id, nullptr)) {
        for (const auto& [member, info] : chain->getChainMap()) {
            if (member != chain->getLeaderId()) {
                reported.insert(member);
            }
        }
    } else {
        reported.insert(id);
    }
    chain->addNeighborsToChain(helper, id, reported);
    updateChainId(id, chainId);
    return Err::Ok;
}

// Decides whether a changed member stays. A lone member gives up its chain, one that still passes
// the membership test remains, and any other is taken out. Splitting what it leaves behind is up
// to the caller, which must therefore note the member's neighbours before this call.
Err AnalyticalAutofixTracker::processAutofixChainLeaveRemain(AnalyticalChainHelper& helper, ElementId id,
                                                             IdSet& reported) {
    const int chainId = getChainId(id);
    if (!getChain(chainId)) {
        return Err::NothingToDo;
    }
    AnalyticalChain& chain = *getChainFW(chainId);
    if (chain.getChainMap().size() == 1 && chain.isInChain(id)) {
        releaseChain(helper, chainId);
        reported.insert(id);
        updateChainId(id, -1);
        return Err::Ok;
    }
    if (chain.testMembership(helper, id)) {
        const ElementId before = chain.getLeaderId();
        const bool leaderChanged = chain.updateLeader(helper);
        // Take 3, 5 and 8 led by 3. If 5 changed and 3 still leads, nobody needs to follow anew.
        // If 3 changed and still leads, 5 and 8 are reported; if the lead passes to another
        // member, all three are.
        if (!leaderChanged && id != before) {
            return Err::NothingToDo;
        }
        for (const auto& [member, info] : chain.getChainMap()) {
            if (leaderChanged || member != before) {
                reported.insert(member);
            }
        }
        return Err::Ok;
    }
    // Both values are read before the removal, after which the chain no longer knows the member.
    // The set therefore still contains the one that leaves.
    const IdSet members = chain.getMemberIds();
    const bool wasLeader = chain.getLeaderId() == id;
    chain.removeElementFromChain(helper, id, nullptr);
    removeElementFromChainIdMap(id);
    reported.insert(id);
    const std::size_t left = chain.getChainMap().size();
    // A single member is no chain. When 3 leaves the chain of 3 and 5, the chain goes, and both
    // end with the id -1 and are reported. From here on only the copied ids are used, as the chain
    // may be gone.
    if (left == 1) {
        removeChain(helper, chainId);
        for (const ElementId member : members) {
            updateChainId(member, -1);
        }
        reported.insert(members.begin(), members.end());
    } else if (left >= 2 && wasLeader) {
        // The others followed the one that left, so they are reported and a new leader is found.
        // When a mere follower leaves, their leader is unchanged and they are not reported.
        reported.insert(members.begin(), members.end());
        chain.updateLeader(helper);
    }
    updateChainId(id, -1);
    return Err::Ok;
}

// Each separated member still in the chain seeds a new part, and the rest move to the parts they
// touch. Say 3 has left a row of 1 to 5, with 2 and 4 separated: 1 joins 2, 5 joins 4, the old
// chain is emptied and removed, and two chains of two remain.
Err AnalyticalAutofixTracker::processAutofixChainSplit(AnalyticalChainHelper& helper, ElementId /*id*/, int chainId,
                                                       const IdSet& separated, IdSet& reported) {
    // These are reported even when the result is NothingToDo.
    reported.insert(separated.begin(), separated.end());
    if (!getChain(chainId)) {
        return Err::NothingToDo;
    }
    AnalyticalChain& chain = *getChainFW(chainId);
    OwnerArr<AnalyticalChain> parts;
    for (const ElementId member : separated) {
        Owner<AnalyticalChainInfo> info;
        if (chain.isInChain(member)) {
            chain.removeElementFromChain(helper, member, &info);
            removeElementFromChainIdMap(member);
            parts.push_back(std::make_unique<AnalyticalChain>(helper, member, info.get()));
        }
    }
    if (parts.empty()) {
        return Err::NothingToDo;
    }
    const IdSet rest = chain.getMemberIds();
    reported.insert(rest.begin(), rest.end());
    // Passes over the rest in ascending order, until one moves nothing. The new chains only grow, so a member that
    // touched none when its pass came to it can touch one only once a member near it has moved: only those are looked
    // at again, later in the same pass when they come after the one that moved, else in the next pass.
    const auto partTouching = [&](ElementId member, const Outline& box) {
        // A member that touches several parts goes to the first of them.
        return std::ranges::find_if(parts, [&](const Owner<AnalyticalChain>& part) {
            return part->intersectsOtherMember(member, &box, helper.tolerance);
        });
    };
    IdSet moved;
    for (IdSet pass = rest; !pass.empty();) {
        IdSet nextPass;
        for (auto at = pass.begin(); at != pass.end(); ++at) {
            const ElementId member = *at;
            const AnalyticalChainInfo* info = chain.getChainInfo(member);
            // A member without a box cannot be tested for touching, so it stays in the old chain.
            if (moved.contains(member) || !info || !info->m_oOutline) {
                continue;
            }
            // Copied, because the removal below takes the info out of the chain while the box is
            // still needed to find the members near it.
            const Outline box = *info->m_oOutline;
            const auto part = partTouching(member, box);
            if (part == parts.end()) {
                continue;
            }
            Owner<AnalyticalChainInfo> kept;
            chain.removeElementFromChain(helper, member, &kept);
            (*part)->addElementToChain(helper, member, kept.get());
            removeElementFromChainIdMap(member);
            moved.insert(member);
            // If 5 has moved and 3 and 7 are near it, 7 is looked at later in this pass and 3 in
            // the next. Inserting into the pass while walking it relies on the set keeping its
            // iterators valid.
            for (const ElementId other : chain.findMembersNear(box, helper.tolerance)) {
                (other > member ? pass : nextPass).insert(other);
            }
        }
        pass = std::move(nextPass);
    }
    // The old chain keeps its id if at least two members stay. Their neighbour lists may still
    // name members that moved, so they are found again.
    if (chain.getChainMap().size() >= 2) {
        for (const ElementId member : rest) {
            if (!moved.contains(member)) {
                IdSet touching;
                chain.getNeighborsInChain(helper, member, touching);
                chain.setNeighborIds(member, touching);
            }
        }
    } else {
        removeChain(helper, chainId);
    }
    for (Owner<AnalyticalChain>& part : parts) {
        // A seed that drew nobody to it is not registered as a chain, and its member ends with the
        // id -1.
        if (part->getChainMap().size() < 2) {
            for (const auto& [member, info] : part->getChainMap()) {
                updateChainId(member, -1);
            }
            part->clearChain(helper);
            continue;
        }
        AnalyticalChain& held = *part;
        const int partId = addChain(std::move(part));
        setChainIdOfMembers(*this, held, partId);
    }
    return Err::Ok;
}

// Brings the chains that the member joins into one. The cell picks a leader among theirs, and that
// leader's chain is the target. With chain 2 led by 10 and chain 5 led by 4, picking 4 moves the
// members of chain 2 into chain 5 and removes chain 2. Only members that move are reported.
Err AnalyticalAutofixTracker::processAutofixChainMerge(AnalyticalChainHelper& helper, ElementId id, IdSet& reported) {
    Set<int> neighbors;
    if (failed(getNeighborChains(helper, id, neighbors))) {
        return Err::Failed;
    }
    if (neighbors.size() < 2) {
        return Err::NothingToDo;
    }
    IdSet leaders;
    for (const int chainId : neighbors) {
        if (const AnalyticalChain* chain = getChain(chainId)) {
            leaders.insert(chain->getLeaderId());
        }
    }
    const AnalyticalCell* cell = AnalyticalChain::getMemberCell(helper, id);
    if (!cell) {
        return Err::NothingToDo;
    }
    const ElementId leaderId = cell->determineChainLeaderId(leaders);
    const int targetId = getChainId(leaderId);
    if (!getChain(targetId)) {
        return Err::Failed;
    }
    for (const int chainId : neighbors) {
        if (chainId == targetId || !getChain(chainId)) {
            continue;
        }
        AnalyticalChain& other = *getChainFW(chainId);
        for (const ElementId member : other.getMemberIds()) {
            Owner<AnalyticalChainInfo> info;
            other.removeElementFromChain(helper, member, &info);
            getChainFW(targetId)->addElementToChain(helper, member, info.get());
            // The old entry goes first and the target's id is written after it; in the other order
            // the new entry would be lost.
            removeElementFromChainIdMap(member);
            reported.insert(member);
            updateChainId(member, targetId);
        }
        removeChain(helper, chainId);
    }
    updateChainId(id, getChainId(leaderId));
    return Err::Ok;
}

// Runs the steps in a fixed order: leave or remain, enter, split the old chain, merge, and last
// record the member's neighbours. NothingToDo from a step is no failure, and the result is Ok if
// at least one step changed something.
Err AnalyticalAutofixTracker::processAutofixChain(AnalyticalChainHelper& helper, ElementId id, IdSet& reported) {
    bool changed = false;
    const int before = getChainId(id);
    if (before >= 0 && !getChain(before)) {
        return Err::NothingToDo;
    }
    IdSet formerNeighbors;
    if (before >= 0) {
        if (getChain(before)->isInChain(id)) {
            // Must come before the leave step, which may drop the member and its neighbour list
            // with it.
            getChain(before)->getNeighborIds(id, formerNeighbors);
            const Err err = processAutofixChainLeaveRemain(helper, id, reported);
            if (err != Err::Ok && err != Err::NothingToDo) {
                return err;
            }
            changed |= err == Err::Ok;
            if (getChainId(id) == before && getChain(before)) {
                AnalyticalChain& chain = *getChainFW(before);
                // A member that stays may have come near others, which are taken in now. The box
                // is renewed after that, since the merge's search for chains compares against it.
                chain.addNeighborsToChain(helper, id, reported);
                chain.updateOutline();
            }
        } else {
            // The tracker names a chain that does not hold the member. Resetting the id lets the
            // enter step treat it as free.
            updateChainId(id, -1);
            reported.insert(id);
        }
    }
    // A member that cannot enter a chain, as one that has no box, has still left its old chain: that chain is split
    // first, so that members which touched only through it do not keep one leader.
    Err entered = Err::NothingToDo;
    if (getChainId(id) < 0) {
        entered = processAutofixChainEnter(helper, id, reported);
        changed |= entered == Err::Ok;
    }
    const bool enterFailed = entered != Err::Ok && entered != Err::NothingToDo;
    // The member's neighbours in its chain, while nothing has changed the chain since they were found.
    std::optional<IdSet> touching;
    if (before >= 0 && getChain(before)) {
        Err split = Err::Ok;
        if (getChainId(id) == before) {
            IdSet now;
            getChain(before)->getNeighborsInChain(helper, id, now);
            // Only a lost neighbour can cut the chain. With former neighbours 2 and 4, finding 2
            // and 6 now leads to a split, with the member itself as the seed; finding 2, 4 and 6
            // does not.
            if (std::ranges::any_of(formerNeighbors, [&](ElementId n) { return !now.contains(n); })) {
                split = processAutofixChainSplit(helper, id, before, {id}, reported);
            } else {
                touching = std::move(now);
            }
        } else if (!formerNeighbors.empty()) {
            // The member has gone, so its former neighbours are the places where the chain may
            // fall apart, and each seeds a part.
            split = processAutofixChainSplit(helper, id, before, formerNeighbors, reported);
        }
        if (split != Err::Ok && split != Err::NothingToDo) {
            // When entering failed too, its error is the one returned.
            return enterFailed ? entered : split;
        }
        changed |= split == Err::Ok;
    } else if (before >= 0) {
        // The old chain was dissolved on leaving, which counts as a change even if no other step
        // does anything.
        changed = true;
    }
    if (enterFailed) {
        return entered;
    }
    if (getChainId(id) >= 0) {
        const Err err = processAutofixChainMerge(helper, id, reported);
        if (err != Err::Ok && err != Err::NothingToDo) {
            return err;
        }
        if (err == Err::Ok) {
            changed = true;
            // The merge may have brought in new neighbours, so the set found earlier no longer
            // holds.
            touching.reset();
        }
    }
    // Read again, because the split or the merge may have put the member in another chain.
    const int now = getChainId(id);
    if (AnalyticalChain* chain = getChain(now) ? getChainFW(now) : nullptr) {
        if (!touching) {
            touching.emplace();
            chain->getNeighborsInChain(helper, id, *touching);
        }
        chain->setNeighborIds(id, *touching);
    }
    return changed ? Err::Ok : Err::NothingToDo;
}

// Compares each chain with the tracker's map of chain ids. A member missing from the map gets its
// entry back if it still suits the chain; one unsuitable member dissolves the whole chain.
void AnalyticalAutofixTracker::updateInvalidChains() {
    std::optional<AnalyticalChainHelper> helper;
    for (int chainId = 0; chainId < static_cast<int>(m_oaChains.size()); ++chainId) {
        const AnalyticalChain* chain = getChain(chainId);
        IdSet missing;
        if (!chain || !chain->getMembersNotIn(m_chainTagMap, &missing)) {
            continue;
        }
        // Built once, at the first chain that differs from the map.
        if (!helper) {
            helper.emplace(this, getDocument());
        }
        bool invalid = false;
        for (const ElementId member : missing) {
            if (getDocument().getElement(member) &&
                AnalyticalChain::isValidChainElement(*helper, chain->getType(), member)) {
                updateChainId(member, chainId);
            } else {
                invalid = true;
            }
        }
        if (!invalid) {
            continue;
        }
        // The members are marked before the release, while the chain can still name them. Both
        // autofix requests of each are touched, so that they can find their chains anew.
        for (const ElementId member : chain->getMemberIds()) {
            if (Element* element = getDocument().getElement(member)) {
                element->markAtomTouched(AtomKind::autofixRequest, autofixIndex(true));
                element->markAtomTouched(AtomKind::autofixRequest, autofixIndex(false));
            }
        }
        releaseChain(*helper, chainId);
    }
}

}  // namespace trabeon
