/*
 * Keeps the links of a steel sketch in step with the document and finds a part's drawn groups in a
 * graphics tree. The sketch element holds its curves and its associated element by id only, so
 * deletion takes two steps: addDeletionParents names the ids to watch, and updateForDeletion
 * replaces those that were deleted with kInvalidId. SubelemGraphicsFinder shares no state with the
 * element and works on graphics nodes alone.
 */
#include "steel/TemporarySteelProxyElement.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "foundation/Exceptions.h"
#include "graphics/GGroup.h"

namespace trabeon {

const PersistentClass<TemporarySteelProxyElement, SteelProxyElement> TemporarySteelProxyElement::kClass{
    "TemporarySteelProxyElement",
    Version{3},
    {
        field("m_sketchCurveElemIds", &TemporarySteelProxyElement::m_sketchCurveElemIds),
        field("m_associatedPermanentElemId", &TemporarySteelProxyElement::m_associatedPermanentElemId),
        field("m_extGuid", &TemporarySteelProxyElement::m_extGuid),
    }};

TemporarySteelProxyElement::TemporarySteelProxyElement(ADocument& doc, GeomObjectType type, const GUIDvalue& guid)
    : SteelProxyElement(doc, type), m_extGuid(guid) {}

TemporarySteelProxyElement* TemporarySteelProxyElement::create(ADocument* aDoc, GeomObjectType type,
                                                               const GUIDvalue& guid) {
    // Both arguments are checked before addElement runs, so a bad one throws with the document
    // unchanged.
    requireNonNull(aDoc, "aDoc");
    if (!isValidGeomObjectType(static_cast<std::int64_t>(type))) {
        throw ArgumentOutOfRangeException("type", "Please refer to GeomObjectType.");
    }
    return publicEntry(
        [&] { return &aDoc->addElement(std::make_unique<TemporarySteelProxyElement>(*aDoc, type, guid)); });
}

void TemporarySteelProxyElement::addSketchCurveElemId(ElementId curveId) {
    // The duplicate test comes before preTouchElement, so drawing a known curve again does not
    // touch the element. Adding 7, 9 and 7 leaves {7, 9}.
    if (std::ranges::find(m_sketchCurveElemIds, curveId) != m_sketchCurveElemIds.end()) {
        return;
    }
    preTouchElement();
    m_sketchCurveElemIds.push_back(curveId);
}

void TemporarySteelProxyElement::setAssociatedPermanentElemId(ElementId id) {
    setField(*this, m_associatedPermanentElemId, id);
}

void TemporarySteelProxyElement::setExtGuid(const GUIDvalue& guid) {
    setField(*this, m_extGuid, guid);
}

void TemporarySteelProxyElement::addDeletionParents(DeletionParents& parents) const {
    SteelProxyElement::addDeletionParents(parents);
    parents.addWatched(m_associatedPermanentElemId);
    for (const ElementId curveId : m_sketchCurveElemIds) {
        parents.addWatched(curveId);
    }
}

void TemporarySteelProxyElement::updateForDeletion(UpdateForDeletionArgs& args) {
    // A sketch for a new object has no associated element, so the id is tested for validity before
    // the deletion is looked up.
    if (m_associatedPermanentElemId.isValid() && args.isDeleted(m_associatedPermanentElemId)) {
        setAssociatedPermanentElemId(kInvalidId);
    }
    // The element is touched once, just before the first id changes, and not at all when no curve
    // was deleted. With 9 deleted, {7, 9, 12} becomes {7, -1, 12}.
    bool touched = false;
    for (ElementId& curveId : m_sketchCurveElemIds) {
        if (curveId.isValid() && args.isDeleted(curveId)) {
            if (!touched) {
                preTouchElement();
                touched = true;
            }
            // The entry stays, so that the others keep the positions by which the outline is ordered.
            curveId = kInvalidId;
        }
    }
    SteelProxyElement::updateForDeletion(args);
}

void SubelemGraphicsFinder::visit(const GNode& node) {
    if (dynamic_cast<const GGroup*>(&node) && node.getTag() == m_key &&
        (!m_partsOnly || node.hasFlag(NodeFlag::Subelement))) {
        // A match ends the descent on this branch, so a group with the same tag nested inside it
        // is not collected as well. The list receives plain pointers into the tree and must not be
        // used after the tree is gone.
        m_found.push_back(&node);
        return;
    }
    traverseSubnodes(node);
}

}  // namespace trabeon
