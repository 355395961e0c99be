/*
 * Gives the default answers by which copying decides whether an element may be copied and which
 * element of another document stands for it, and supports the search for new hosts. Copying asks
 * canCopyInternal while it gathers items and findMatch for references into another document;
 * FindNewHostArgs serves the later replacement of dummies. The helper for element types adds its
 * own conditions and then defers to the base.
 */
#include "database/helpers/PasteHelper.h"

#include "database/ADocument.h"
#include "database/ElementType.h"
#include "database/deletion/DeletionArgs.h"
#include "geometry/Outline.h"

namespace brelm {

namespace {

const HelperFactory<PasteHelper, ElementType, ElementTypePasteHelper> kElementTypePasteHelper;

}  // namespace

bool FindNewHostArgs::isCandidate(const Element& element) const {
    return !element.isDummy() && !element.isTransient() && !element.isUnplaced() && !element.isTemporary();
}

// Searches the id table backwards. If 12 went to 90 and 90 is a dummy, the answer for 90 is 12.
// Across documents the source is not in the target, so the answer is invalid.
ElementId FindNewHostArgs::getSameDocOriginalParentId(ElementId dummyId) const {
    if (!m_withinDocument || !m_dummyIds.contains(dummyId)) {
        return kInvalidId;
    }
    for (const auto& [sourceId, copyId] : m_oldToNew) {
        if (copyId == dummyId) {
            return sourceId;
        }
    }
    return kInvalidId;
}

void FindNewHostArgs::bringAllNecessaryDummyParentsToLife(ADocument& doc, ElementId dummyId) {
    Element* dummy = m_dummyIds.contains(dummyId) ? doc.getElement(dummyId) : nullptr;
    if (!dummy || !dummy->isDummy()) {
        return;
    }
    // Cleared before the parents are visited, so that dummies essential to each other do not
    // recurse without end: the second visit finds no dummy and returns.
    dummy->setDummy(false);
    DeletionParents parents;
    dummy->addDeletionParents(parents);
    for (const ElementId parentId : parents.essential) {
        bringAllNecessaryDummyParentsToLife(doc, parentId);
    }
}

// The default ignores the predicate. Its refusal of unique elements can still be overruled for
// chosen ones by the copier's mayBeChosen.
bool PasteHelper::canCopyInternal(const IdPredicate&) const {
    const Element& element = getElement();
    return !element.getUniqueElementKey() && !element.isTemporary();
}

bool PasteHelper::canGroupElement() const {
    const Element& element = getElement();
    return !element.getUniqueElementKey() && !element.isTemporary();
}

std::optional<CopyPoint> PasteHelper::getCopyPointAndInsertionLevel() const {
    const Outline box = getElement().getBoundingBox();
    return box.isEmpty() ? std::nullopt : std::optional(CopyPoint{box.center(), getElement().getAssocLevelId()});
}

ElementMatch PasteHelper::getMatchType(const Element& candidate) const {
    const Element& element = getElement();
    // Compares the exact classes, so an object of a derived class does not match one of its base.
    if (typeid(candidate) != typeid(element)) {
        return ElementMatch::none;
    }
    if (element.getUniqueElementKey()) {
        return ElementMatch::exact;
    }
    // A category that is an element has another id in each document.
    const ElementId categoryId = element.getCategoryId();
    const bool sameCategory = categoryId.isElement() || candidate.getCategoryId() == categoryId;
    const AString name = element.getName();
    // An empty name matches nothing; otherwise any two unnamed elements of the class and category
    // would count as the same.
    return sameCategory && !name.empty() && candidate.getName() == name ? ElementMatch::sameName : ElementMatch::none;
}

ElementId PasteHelper::findMatch(const ADocument& target) const {
    ElementMatch match = ElementMatch::none;
    return getMatchingElementInOtherDocument(target, match);
}

// The first exact match ends the search. Otherwise the first element with the same name is
// answered, however many follow, and with neither the id is invalid and the match is none.
ElementId PasteHelper::getMatchingElementInOtherDocument(const ADocument& target, ElementMatch& match) const {
    ElementId byName;
    match = ElementMatch::none;
    for (const ElementId id : target.getIdsOfClass(getElement().getRuntimeClass())) {
        const ElementMatch found = getMatchType(*target.getElement(id));
        if (found == ElementMatch::exact) {
            match = found;
            return id;
        }
        if (found == ElementMatch::sameName && !byName.isValid()) {
            byName = id;
            match = found;
        }
    }
    return byName;
}

bool ElementTypePasteHelper::canCopyInternal(const IdPredicate& canBeCopied) const {
    return getElement<ElementType>().canBeCopied() && PasteHelper::canCopyInternal(canBeCopied);
}

ElementMatch ElementTypePasteHelper::getMatchType(const Element& candidate) const {
    const auto& type = getElement<ElementType>();
    const auto* other = dynamic_cast<const ElementType*>(&candidate);
    // The family must agree as well as the name: a type "900" of one family does not match a "900"
    // of another.
    if (!other || type.isSecondary() || other->isSecondary() || other->getFamilyName() != type.getFamilyName()) {
        return ElementMatch::none;
    }
    return PasteHelper::getMatchType(candidate);
}

}  // namespace brelm
