/*
 * Finds new hosts for pasted steel elements whose recorded hosts are dummies, and carries the
 * result over to the fabrication model as pairs of old and new GUIDs. `replaceDummyParents` splits
 * the hosts into dummies and kept ones, collects candidates around the element, matches them by
 * outline and writes the matches into the host list. `getFabricationGuidMap` then reads the
 * replacements and kept hosts left by that call, so it has to come second. The free functions pair
 * elements by id, and find the parts of pasted connections again by comparing category and outline
 * with what `getInputMembersInfo` recorded from the original.
 */
#include "steel/SteelElemCopyPasteUtil.h"

#include <cmath>

#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/FilteredElementCollector.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "foundation/Diagnostics.h"
#include "steel/SteelModelAccess.h"
#include "steel/SteelProxyElement.h"
#include "steel/SteelSubElementUtl.h"

namespace trabeon {

namespace {

// The starting bound of the searches for the nearest outline: a candidate is taken only when its
// distance is below the best so far, so one that does not get under this value is never chosen.
constexpr double kFarAway = 1e30;
/// How much larger than the pasted element the region is in which its members are sought.
constexpr double kSearchInflation = 1.2;

// Marks a dummy without a match, and is what a search returns when it finds nothing.
const InputMemberId kNoMember{kInvalidId, InputMemberId::kWholeElement};

bool isNoMember(const InputMemberId& member) {
    return !member.getElementId().isValid() && !member.isSubelement();
}

/// Has the fabrication model link those of the elements that it does not know yet, as copies that lost their link.
void linkUnfabricated(ADocument& doc, const Arr<ElementId>& ids) {
    // Without a callback no fabrication model can be asked, and the elements stay unlinked;
    // callers therefore still check the GUIDs for null afterwards.
    if (ISteelModelCallback* callback = steelModelCallback(); callback && !ids.empty()) {
        callback->addFabricationData(doc, ids, true);
    }
}

}  // namespace

ReplaceDummyParentsUtl::ReplaceDummyParentsUtl(Element& element, Arr<InputMemberId>& hostIds)
    : m_element(element),
      m_document(element.getDocument()),
      m_outline(SteelSubElementUtl::getElementOutline(element)),
      m_hostIds(hostIds),
      m_isConnection(dynamic_cast<const StructuralConnectionHandler*>(&element) != nullptr) {
    // The enlarged outline is the region for every candidate search below. Distances are measured
    // between the members' own outlines, so the enlargement does not affect which candidate is
    // nearest.
    m_outline.inflate(kSearchInflation);
}

void ReplaceDummyParentsUtl::getCandidateCategories() {
    if (!m_categories.empty()) {
        return;
    }
    // Connections are included for the sake of their parts: `collectCandidateMembers` opens them
    // up, and each part must then pass this same set. Columns and framing are added only when the
    // pasted element is not itself a connection.
    m_categories = {CategoryId::steelProfiles, CategoryId::steelPlates, CategoryId::structuralConnections};
    if (!m_isConnection) {
        m_categories.insert(CategoryId::structuralColumns);
        m_categories.insert(CategoryId::structuralFraming);
    }
}

bool ReplaceDummyParentsUtl::replaceDummyParents(const IdSet& dummyIds) {
    // With no hosts recorded there is nothing to match, so a proxy takes all candidates as hosts.
    // A steel plate is exempt: with an empty host list it leaves by the early return below,
    // unchanged.
    m_acceptAll = m_hostIds.empty() && m_element.getCategoryId() != CategoryId::steelPlates;
    Arr<InputMemberId> toReplace;
    splitHostIds(dummyIds, toReplace);
    if (toReplace.empty() && !m_acceptAll) {
        return true;
    }
    for (const InputMemberId& member : toReplace) {
        // Each dummy starts as unmatched, which lets `applyReplacements` recognise those that no
        // candidate was found for. A dummy listed twice has one entry here, and both places later
        // get the same replacement.
        m_replacements.emplace(member, kNoMember);
    }
    getCandidateCategories();
    const Arr<ElementId> candidates = findCandidateElements(dummyIds);
    if (candidates.empty()) {
        // Failure here, as in `applyReplacements`, leaves the host list as it was passed in.
        return false;
    }
    collectCandidateMembers(candidates);
    if (m_isConnection) {
        matchConnectionInputs();
    } else {
        matchProxyHosts();
    }
    return applyReplacements();
}

void ReplaceDummyParentsUtl::splitHostIds(const IdSet& dummyIds, Arr<InputMemberId>& toReplace) {
    // The test is on the element id, so a part of a dummy element counts as a dummy too. Kept
    // hosts are remembered because the GUID map has to name them as well.
    for (const InputMemberId& member : m_hostIds) {
        (dummyIds.contains(member.getElementId()) ? toReplace : m_keptHostIds).push_back(member);
    }
}

Arr<ElementId> ReplaceDummyParentsUtl::findCandidateElements(const IdSet& dummyIds) const {
    // The pasted element is no member of itself, nor are its own parts.
    IdSet excluded = dummyIds;
    excluded.insert(m_element.getId());
    Arr<ElementId> ids;
    // An empty outline gives no region to search in, so the general query is skipped and only the
    // proxy search remains.
    if (!m_outline.isEmpty()) {
        ids = FilteredElementCollector(m_document)
                  .ofCategoryIds(m_categories)
                  .intersecting(m_outline)
                  .excluding(excluded)
                  .toElementIds();
    }
    findCandidateProxies(excluded, ids);
    return ids;
}

void ReplaceDummyParentsUtl::findCandidateProxies(const IdSet& excluded, Arr<ElementId>& ids) const {
    // A proxy is filed in the spatial index under its object's outline, so only those near are looked at.
    for (const ElementId id : FilteredElementCollector(m_document)
                                  .ofClass<SteelProxyElement>()
                                  .ofCategoryIds(m_categories)
                                  .intersecting(m_outline)
                                  .excluding(excluded)
                                  .toElementIds()) {
        const Element* proxy = m_document.getElement(id);
        if (!proxy) {
            dbgWarn("Can't open proxy element");
            continue;
        }
        // The index query is only a first selection; the outline computed from the proxy itself
        // decides, with no tolerance.
        if (m_outline.intersects(SteelSubElementUtl::getElementOutline(*proxy), 0.0)) {
            ids.push_back(id);
        }
    }
}

void ReplaceDummyParentsUtl::collectCandidateMembers(const Arr<ElementId>& ids) {
    for (const ElementId id : ids) {
        const Element* element = m_document.getElement(id);
        if (!element) {
            dbgWarn("Can't get Element");
            continue;
        }
        // A connection is never a candidate as a whole. Its parts are offered one by one, each as
        // the connection's id with the part's key.
        if (const auto* connection = dynamic_cast<const StructuralConnectionHandler*>(element)) {
            addConnectionSubelementCandidates(*connection);
        } else {
            addCandidateMember({id, InputMemberId::kWholeElement}, element->getCategoryId(),
                               SteelSubElementUtl::getElementOutline(*element));
        }
    }
}

void ReplaceDummyParentsUtl::addConnectionSubelementCandidates(const StructuralConnectionHandler& connection) {
    const Owner<SubelementHelper> parts = SubelementHelper::createHelper(connection);
    if (!parts) {
        return;
    }
    for (const int key : parts->getSubelements()) {
        const InputMemberId member{connection.getId(), key};
        const ElementId categoryId = parts->getCategoryId(key);
        // The category is checked first, which spares parts of unwanted kinds the lookup of GUID
        // and outline.
        if (!m_categories.contains(categoryId)) {
            continue;
        }
        const GUIDvalue guid = member.toFabricationUniqueId(m_document);
        // The outline is looked up by GUID, so a part without one could not be compared and is
        // left out.
        if (guid.isNull()) {
            dbgWarn("Invalid KX object guid");
            continue;
        }
        const Outline outline = SteelSubElementUtl::getKXObjectOutline(m_document, guid);
        // The connection as a whole was near enough, but a single part of it may still lie outside
        // the region.
        if (m_outline.intersects(outline, 0.0)) {
            addCandidateMember(member, categoryId, outline);
        }
    }
}

void ReplaceDummyParentsUtl::addCandidateMember(const InputMemberId& member, ElementId categoryId,
                                                const Outline& outline) {
    // Each candidate is filed twice: by category, for the matching to choose from, and with its
    // outline, so that `findNearest` need not compute it again for each dummy.
    m_candidatesByCategory[categoryId].push_back(member);
    m_candidateOutlines[member] = outline;
}

InputMemberId ReplaceDummyParentsUtl::findNearest(const Outline& box, const Arr<InputMemberId>& candidates,
                                                  const Set<InputMemberId>& skip) const {
    // Linear search for the smallest outline distance. With distances 5, 2 and 2 the second
    // candidate wins, and if the second is in `skip`, the third does. An empty list, or one
    // skipped entirely, gives `kNoMember`.
    double bestDistance = kFarAway;
    InputMemberId best = kNoMember;
    for (const InputMemberId& candidate : candidates) {
        if (skip.contains(candidate)) {
            continue;
        }
        const auto outline = m_candidateOutlines.find(candidate);
        if (outline == m_candidateOutlines.end()) {
            dbgWarn("No outline for candidate");
            continue;
        }
        // The first met wins a tie.
        if (const double distance = outlineDistance(box, outline->second); distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

void ReplaceDummyParentsUtl::matchProxyHosts() {
    // `replaceDummyParents` gets here without replacements only when it accepts all candidates,
    // and the host list is empty then, so the appended members make up the whole list.
    if (m_replacements.empty()) {
        for (const auto& [categoryId, members] : m_candidatesByCategory) {
            m_hostIds.insert(m_hostIds.end(), members.begin(), members.end());
        }
        return;
    }
    // Candidates of every category compete, and each replaces one member at most.
    Arr<InputMemberId> candidates;
    for (const auto& [categoryId, members] : m_candidatesByCategory) {
        candidates.insert(candidates.end(), members.begin(), members.end());
    }
    Set<InputMemberId> used;
    for (auto& [dummy, replacement] : m_replacements) {
        // The choice is greedy, in the order of the map: if A is nearest to both D1 and D2 and D1
        // comes first, D1 gets A and D2 the nearest of the rest. With two dummies and one
        // candidate, the second stays without a member, and `applyReplacements` reports failure.
        replacement = findNearest(SteelSubElementUtl::getInputMemberOutline(m_document, dummy), candidates, used);
        used.insert(replacement);
    }
}

void ReplaceDummyParentsUtl::matchConnectionInputs() {
    // Only candidates of a member's own category compete, and one may replace several members.
    for (auto& [dummy, replacement] : m_replacements) {
        // Category and outline of the dummy are read through the document, so the dummies must
        // still be there while matching runs.
        const ElementId categoryId = SteelSubElementUtl::getInputMemberCategory(m_document, dummy);
        const auto candidates = m_candidatesByCategory.find(categoryId);
        if (candidates == m_candidatesByCategory.end() || candidates->second.empty()) {
            // The entry keeps `kNoMember`, which makes the whole replacement fail later.
            continue;
        }
        // The empty skip set is what allows a candidate to be used again, for instance when two
        // inputs were parts of the same kind close together.
        replacement = findNearest(SteelSubElementUtl::getInputMemberOutline(m_document, dummy), candidates->second, {});
    }
}

bool ReplaceDummyParentsUtl::applyReplacements() {
    // When all candidates are accepted there are no pairs to apply; `matchProxyHosts` has already
    // filled the host list.
    if (m_acceptAll) {
        return true;
    }
    // All pairs are checked before the first host is written, so a failure never leaves the list
    // half replaced.
    for (const auto& [dummy, replacement] : m_replacements) {
        if (isNoMember(replacement)) {
            return false;
        }
    }
    for (InputMemberId& member : m_hostIds) {
        // Hosts that were kept have no entry and stay as they are, and the order of the list does
        // not change.
        if (const auto found = m_replacements.find(member); found != m_replacements.end()) {
            member = found->second;
        }
    }
    return true;
}

double ReplaceDummyParentsUtl::outlineDistance(const Outline& a, const Outline& b) {
    // Sums the differences of the two corners along each axis, so both position and size count. A
    // box from (0,0,0) to (2,1,1) is 2 away from the same box moved by 1 in x, and also 2 away
    // from one with the same lower corner that reaches to (4,1,1). Only identical boxes give 0.
    return std::abs(a.min.x - b.min.x) + std::abs(a.min.y - b.min.y) + std::abs(a.min.z - b.min.z) +
           std::abs(a.max.x - b.max.x) + std::abs(a.max.y - b.max.y) + std::abs(a.max.z - b.max.z);
}

FabricationGuidMap ReplaceDummyParentsUtl::getFabricationGuidMap() {
    Arr<ElementId> unlinked;
    for (const auto& [dummy, replacement] : m_replacements) {
        // Replacements that the model does not know yet are linked first; their GUIDs would
        // otherwise be null below and the pairs would be lost.
        if (replacement.toFabricationUniqueId(m_document).isNull()) {
            unlinked.push_back(replacement.getElementId());
        }
    }
    linkUnfabricated(m_document, unlinked);

    FabricationGuidMap guids;
    for (const auto& [dummy, replacement] : m_replacements) {
        const GUIDvalue oldGuid = dummy.toFabricationUniqueId(m_document);
        // Read again rather than kept from the first loop, since linking may have given the
        // replacement a GUID in between.
        const GUIDvalue newGuid = replacement.toFabricationUniqueId(m_document);
        if (!oldGuid.isNull() && !newGuid.isNull()) {
            guids[oldGuid] = newGuid;
        } else {
            dbgWarn("Invalid KX object guid");
        }
    }
    for (const InputMemberId& member : m_keptHostIds) {
        const GUIDvalue guid = member.toFabricationUniqueId(m_document);
        if (guid.isNull()) {
            dbgWarn("Invalid KX object guid");
        } else {
            // A kept host maps to itself, so that a lookup by old GUID succeeds for unchanged
            // hosts too.
            guids[guid] = guid;
        }
    }
    return guids;
}

Arr<InputMemberInfo> ReplaceDummyParentsUtl::getInputMembersInfo(const StructuralConnectionHandler& connection) {
    Arr<InputMemberInfo> infos;
    const ADocument& doc = connection.getDocument();
    for (const InputMemberId& member : connection.getInputMemberIds()) {
        // An entry is added for whole elements too, though nothing is filled in for them:
        // `remapSubelementsAfterPaste` pairs entries and members by index.
        InputMemberInfo& info = infos.emplace_back();
        if (member.isSubelement()) {
            info.m_isSubelement = true;
            // The key is not recorded. A part is recognised after the paste by its category and
            // place instead.
            info.m_categoryId = SteelSubElementUtl::getInputMemberCategory(doc, member);
            info.m_memberOutline = SteelSubElementUtl::getInputMemberOutline(doc, member);
        }
    }
    return infos;
}

void addMissingFabricationData(ADocument& doc, const Map<ElementId, ElementId>& oldToNew) {
    Arr<ElementId> unlinked;
    for (const auto& [oldId, newId] : oldToNew) {
        // Only the new element is checked and linked; an old element without a GUID is left to the
        // caller.
        if (InputMemberId(newId, InputMemberId::kWholeElement).toFabricationUniqueId(doc).isNull()) {
            unlinked.push_back(newId);
        }
    }
    linkUnfabricated(doc, unlinked);
}

void mapElementPairsToFabricationGuids(ADocument& doc, FabricationGuidMap& guids,
                                       const Map<ElementId, ElementId>& oldToNew) {
    // Linking must come first, as a copy without a GUID would be skipped in the loop.
    addMissingFabricationData(doc, oldToNew);
    for (const auto& [oldId, newId] : oldToNew) {
        const GUIDvalue oldGuid = InputMemberId(oldId, InputMemberId::kWholeElement).toFabricationUniqueId(doc);
        const GUIDvalue newGuid = InputMemberId(newId, InputMemberId::kWholeElement).toFabricationUniqueId(doc);
        if (!oldGuid.isNull() && !newGuid.isNull()) {
            // Adds to what the map already holds; an entry for the same old GUID is overwritten.
            guids[oldGuid] = newGuid;
        } else {
            dbgWarn("Invalid KX object guid");
        }
    }
}

void remapSubelementsAfterPaste(ADocument& doc, Arr<InputMemberId>& members, const Arr<InputMemberInfo>& infos) {
    if (members.size() != infos.size()) {
        dbgWarn("Number of pasted input elements is not equal to number of original is input elements");
    }
    // When the counts differ, the common leading part is still remapped and surplus members keep
    // their keys.
    const std::size_t count = std::min(members.size(), infos.size());
    for (std::size_t i = 0; i < count; ++i) {
        InputMemberId& member = members[i];
        const InputMemberInfo& info = infos[i];
        // A whole element against a part means that the two lists do not correspond at this index,
        // so the member is left alone.
        if (member.isSubelement() != info.m_isSubelement) {
            dbgWarn("Subelement matched to Element");
            continue;
        }
        if (!member.isSubelement()) {
            continue;
        }
        const Element* element = doc.getElement(member.getElementId());
        double bestDistance = kFarAway;
        InputMemberId best = kNoMember;
        // An element that cannot be opened yields no keys, so the search ends without a result and
        // the member stays unchanged.
        for (const int key : element ? SteelSubElementUtl::getSubelementKeys(*element) : Arr<int>{}) {
            const InputMemberId part{member.getElementId(), key};
            if (SteelSubElementUtl::getInputMemberCategory(doc, part) != info.m_categoryId) {
                continue;
            }
            // Among the parts of the recorded category, the one whose outline is nearest to the
            // recorded one wins. If parts 3 and 5 are 0.2 and 4.0 away, the member gets key 3,
            // whatever key it had before; on a tie the first key stays.
            const double distance = ReplaceDummyParentsUtl::outlineDistance(
                info.m_memberOutline, SteelSubElementUtl::getInputMemberOutline(doc, part));
            if (distance < bestDistance) {
                bestDistance = distance;
                best = part;
            }
        }
        // A part that cannot be found again is left as it was, rather than turned into no member at all.
        if (!best.isSubelement()) {
            dbgWarn("Subelement not found");
            continue;
        }
        // Only the key can change here, since the search covered parts of the member's own
        // element.
        member = best;
    }
}

}  // namespace trabeon
