// How an element is copied, and how its copy finds its place. See "database/copying/Copying.h" for the whole course.
#pragma once

#include "database/helpers/ElementHelper.h"
#include "geometry/XYZ.h"

namespace brelm {

using IdMap = Map<ElementId, ElementId>;

enum class ElementMatch { none = 0, exact = 1, sameName = 2 };

struct CopyPoint {
    XYZ point;
    ElementId levelId;
};

/// What a copy is told when all copies are in place.
class UpdateAfterPasteArgs {
public:
    const ADocument& sourceDoc;
    ElementId sourceId;
    /// From the source's ids to those in the target: copies, dummies, replacements and matches.
    const IdMap& oldToNew;
    /// What the copy handed to `UpdateForDeletionArgs::acquireExtraData`, or null.
    const AObject* extraData;
};

/// What a copy is given to find real hosts in place of its dummy parents.
class FindNewHostArgs {
public:
    FindNewHostArgs(const IdMap& oldToNew, const IdSet& dummyIds, bool canKeepDummyHost, bool withinDocument = false)
        : m_oldToNew(oldToNew),
          m_dummyIds(dummyIds),
          m_canKeepDummyHost(canKeepDummyHost),
          m_withinDocument(withinDocument) {}

    const IdMap& getOldToNewIds() const { return m_oldToNew; }
    /// The element from which the dummy was made, when the copies stay in its document; -1 otherwise.
    ElementId getSameDocOriginalParentId(ElementId dummyId) const;
    /// Whether the element may serve as a new host.
    bool isCandidate(const Element& element) const;
    bool canKeepDummyHost() const { return m_canKeepDummyHost; }
    /// Makes a real element of the dummy, and of the dummies without which it cannot live.
    void bringAllNecessaryDummyParentsToLife(ADocument& doc, ElementId dummyId);

private:
    const IdMap& m_oldToNew;
    const IdSet& m_dummyIds;
    bool m_canKeepDummyHost;
    bool m_withinDocument;
};

class PasteHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// `canBeCopied` accepts any other element that can itself be copied, selected or not. The base refuses unique and
    /// temporary elements.
    virtual bool canCopyInternal(const IdPredicate& canBeCopied) const;
    virtual bool canGroupElement() const;
    /// Where the element is picked up, for those that know better than the middle of their box.
    virtual std::optional<CopyPoint> getCopyPointAndInsertionLevel() const;

    /// Whether a copy in another document is renamed when an element there has its name already. The base: no.
    virtual bool needsUniqueNameOnPaste() const { return false; }

    /// How an element of another document compares. The base: `sameName` for one of the same class, category and name.
    virtual ElementMatch getMatchType(const Element& candidate) const;
    /// The element of the other document that stands for this one: an exact match before one by name. -1 for none.
    ElementId findMatch(const ADocument& target) const;
    /// The same, telling how the answer matches; `ElementMatch::none` and -1 when nothing does.
    ElementId getMatchingElementInOtherDocument(const ADocument& target, ElementMatch& match) const;

    /// Of the elements that it refers to, those that a copy into another document keeps: they are matched there or
    /// copied along, where the copy would otherwise let go of them. The base wants none beyond the usual.
    virtual void addDesiredRefs(IdSet& /*refs*/) const {}
    /// The elements that, unless they are copied along, are pasted as dummies for `replaceDummyParents`.
    virtual void addDummyParents(IdSet& /*parents*/) const {}
    /// Points the copy at real elements. The dummies are deleted next. An error undoes the whole copying.
    virtual Err replaceDummyParents(const IdSet& /*dummyIds*/, FindNewHostArgs&) { return Err::Ok; }
    virtual Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
        return getElement().updateAfterPasteInto(args);
    }
};

/// The paste helper of every element type.
class ElementTypePasteHelper : public PasteHelper {
public:
    using PasteHelper::PasteHelper;

    bool canCopyInternal(const IdPredicate& canBeCopied) const override;
    bool canGroupElement() const override { return false; }
    /// A type also has to be of the same family. Computed types never match.
    ElementMatch getMatchType(const Element& candidate) const override;
};

}  // namespace brelm
