// A connection pasted without its members finds new ones: elements of the same kind and category that leave the
// connection's origin in the same direction, at the same offset, as the members left behind did.

#include "connections/ConnectedMemberGeometry.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/FilteredElementCollector.h"
#include "database/helpers/PasteHelper.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GCurve.h"
#include "steel/SteelElemCopyPasteUtil.h"
#include "steel/SteelModelAccess.h"

namespace trabeon::StructuralConnectionUtil {

namespace {

constexpr double kSameSpot = 1e-9;
constexpr double kFarAway = 1e30;

/// A member left behind, for which a new one is sought.
struct DummyMember {
    ConnectedMemberGeometry geometry;
    bool pending = true;
};

class DummyMemberReplacement {
public:
    DummyMemberReplacement(ADocument& doc, StructuralConnectionHandler& connection, FindNewHostArgs& args)
        : m_doc(doc), m_connection(connection), m_args(args), m_origin(connection.getOrigin()) {}

    /// From the id of each dummy member to the element that takes its place.
    Map<ElementId, ElementId> findReplacements(const Arr<ElementId>& dummyIds, const IdSet& memberIds) {
        for (const ElementId id : dummyIds) {
            if (const Element* element = m_doc.getElement(id)) {
                m_dummies.push_back({ConnectedMemberGeometry(*element, InputMemberId::kWholeElement)});
            }
        }
        takeSourceElements();
        if (hasPending()) {
            matchCandidates(collectCandidates(memberIds));
        }
        return std::move(m_replacements);
    }

private:
    bool hasPending() const {
        return std::ranges::any_of(m_dummies, [](const DummyMember& dummy) { return dummy.pending; });
    }

    void replace(DummyMember& dummy, ElementId newId) {
        m_replacements[dummy.geometry.getElement().getId()] = newId;
        dummy.pending = false;
    }

    /// Pasted in its own document beside what it was copied from, a connection keeps a member that stands exactly
    /// where the dummy stands.
    void takeSourceElements() {
        for (DummyMember& dummy : m_dummies) {
            const ElementId sourceId = m_args.getSameDocOriginalParentId(dummy.geometry.getElement().getId());
            const Element* source = sourceId.isValid() ? m_doc.getElement(sourceId) : nullptr;
            if (!source || !m_connection.isElementApplicableForConnection(*source)) {
                continue;
            }
            double distance = kFarAway;
            if (ConnectedMemberGeometry(*source, InputMemberId::kWholeElement)
                    .isMatchingMember(dummy.geometry, m_origin, false, &distance) &&
                std::abs(distance) <= kSameSpot) {
                replace(dummy, sourceId);
            }
        }
    }

    /// The elements about the origin that may take a pending member's place, by ascending id.
    Map<ElementId, ConnectedMemberGeometry> collectCandidates(const IdSet& memberIds) const {
        double reach = 0;
        IdSet categoryIds;
        for (const DummyMember& dummy : m_dummies) {
            if (!dummy.pending) {
                continue;
            }
            if (const double size = dummy.geometry.getInfluenceSize() / 3; size > reach + kSameSpot) {
                reach = size;
            }
            // Only an element of a pending member's own category can match it.
            if (const ElementId categoryId = dummy.geometry.getElement().getCategoryId();
                isCategoryApplicableForConnection(categoryId)) {
                categoryIds.insert(categoryId);
            }
        }
        const XYZ corner{reach, reach, reach};
        Map<ElementId, ConnectedMemberGeometry> candidates;
        for (const ElementId id : FilteredElementCollector(m_doc)
                                      .ofCategoryIds(categoryIds)
                                      .excluding(memberIds)
                                      .intersecting(Outline::around(m_origin - corner, m_origin + corner))
                                      .toElementIds()) {
            const Element& element = m_doc.require(id);
            if (m_args.isCandidate(element) && m_connection.isElementApplicableForConnection(element)) {
                candidates.try_emplace(id, element, InputMemberId::kWholeElement);
            }
        }
        return candidates;
    }

    /// Each pending member in turn takes the nearest candidate, which then serves no other. The search ends at the
    /// first member that finds none.
    void matchCandidates(Map<ElementId, ConnectedMemberGeometry> candidates) {
        for (DummyMember& dummy : m_dummies) {
            if (!dummy.pending) {
                continue;
            }
            if (candidates.empty()) {
                return;
            }
            double bestDistance = kFarAway;
            auto best = candidates.end();
            for (auto candidate = candidates.begin(); candidate != candidates.end(); ++candidate) {
                double distance = kFarAway;
                if (candidate->second.isMatchingMember(dummy.geometry, m_origin, true, &distance) &&
                    distance < bestDistance) {
                    bestDistance = distance;
                    best = candidate;
                }
            }
            if (best == candidates.end()) {
                return;
            }
            replace(dummy, best->first);
            candidates.erase(best);
        }
    }

    ADocument& m_doc;
    StructuralConnectionHandler& m_connection;
    FindNewHostArgs& m_args;
    XYZ m_origin;
    Arr<DummyMember> m_dummies;
    Map<ElementId, ElementId> m_replacements;
};

bool liesOnDummy(const Arr<InputMemberId>& members, const IdSet& dummyIds) {
    return std::ranges::any_of(members,
                               [&](const InputMemberId& member) { return dummyIds.contains(member.getElementId()); });
}

}  // namespace

Err replaceConnectionDummyParents(ADocument& doc, StructuralConnectionHandler* connection, const IdSet& dummyIds,
                                  FindNewHostArgs* args) {
    if (!connection || !args) {
        dbgWarn("Null pointer argument");
        return Err::BadArguments;
    }
    Arr<InputMemberId> members = connection->getInputMemberIds();
    IdSet memberIds;
    Arr<ElementId> wholeDummies;
    for (const InputMemberId& member : members) {
        memberIds.insert(member.getElementId());
        if (!member.isSubelement() && dummyIds.contains(member.getElementId())) {
            wholeDummies.push_back(member.getElementId());
        }
    }
    const Map<ElementId, ElementId> replacements =
        wholeDummies.empty()
            ? Map<ElementId, ElementId>{}
            : DummyMemberReplacement(doc, *connection, *args).findReplacements(wholeDummies, memberIds);
    for (const auto& [oldId, newId] : replacements) {
        const auto first = std::ranges::find(members, InputMemberId(oldId, InputMemberId::kWholeElement));
        if (first != members.end()) {
            *first = InputMemberId(newId, InputMemberId::kWholeElement);
        }
    }

    // Parts of other steel elements, and members that found no element of their kind, are left to the fabrication
    // model's objects.
    bool replaced = true;
    FabricationGuidMap guids;
    if (liesOnDummy(members, dummyIds)) {
        ReplaceDummyParentsUtl util(*connection, members);
        replaced = util.replaceDummyParents(dummyIds);
        if (replaced) {
            guids = util.getFabricationGuidMap();
        }
    }
    const bool fabricated = connection->isDetailed() || connection->isCustom();
    if (fabricated) {
        mapElementPairsToFabricationGuids(doc, guids, replacements);
    }
    if (replaced) {
        if (connection->areElementsApplicableForConnection(members)) {
            connection->replaceElementIds(members, true);
        } else {
            replaced = false;
        }
    }
    if (ISteelModelCallback* callback = steelModelCallback(); fabricated && callback) {
        callback->onReplaceDummyParents(doc, connection->getId(), replaced, guids);
    }
    if (!replaced && !connection->isUnplaced() && !connection->isTransient() && !connection->isDummy()) {
        handleError(doc, StructuralConnectionErrorType::CannotReplaceRefs, connection->getId());
        return Err::Failed;
    }
    return Err::Ok;
}

}  // namespace trabeon::StructuralConnectionUtil
