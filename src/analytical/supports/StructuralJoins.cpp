/*
 * Finds structural joins in two directions. Outward, a member's class decides where its references
 * are read from: wall joins, the sketch of a floor, or the ends and attachments of an instance.
 * Inward, the document's children of the member are filtered by `childOkForJoin` and then asked
 * through `refersTo` whether they name it. Both directions must agree on what counts as a
 * reference, so they share `addJoinsFromMember`, except for beams and braces, which have a
 * shortcut of their own.
 */
#include "analytical/supports/StructuralJoins.h"

#include <algorithm>
#include <array>

#include "analysis/AnalyticalModel.h"
#include "analytical/checks/ElementFilters.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/floors/Floor.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundations/StructFootingUserData.h"
#include "geometry/loops/CurveLoop.h"
#include "grids/attachment/AttachmentData.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {
namespace AnalyticalUtil {
namespace {

/// In the place of its analytical plane, keeps a structural floor out of the analysis.
constexpr ElementId kFloorWithoutAnalyticalPlane{-11};

// Anything that is not a family instance, null included, counts as `NonStructural`, so callers can
// pass the result of a lookup unchecked.
StructType structTypeOf(const Element* element) {
    const auto* instance = classCast<const FamilyInstance*>(element);
    return instance ? instance->getStructType() : StructType::NonStructural;
}

bool isStructuralWall(const Element* element) {
    const auto* wall = classCast<const VWall*>(element);
    return wall && wall->isStructural();
}

// Each of these hands the ids that it finds to `add`, once or more each, and some of them invalid.

template <class Add>
void addWallJoins(const CurveDriver& driver, Add add) {
    // A join of fewer than two elements connects nothing and is passed over. The wall itself may
    // be among the ids handed on; the callers of `addJoinsFromMember` deal with that.
    const auto addMembersAt = [&add](const CDJoinInfo& join) {
        if (join.numElemsAtJoin() >= 2) {
            for (const EndInfo& member : join.getElems()) {
                add(member.id);
            }
        }
    };
    for (const int end : CurveDriver::getControlJoinIds()) {
        addMembersAt(driver.getControlJoinInfo(end));
    }
    for (int side = 0; side < driver.getNumSideJoins(); ++side) {
        addMembersAt(driver.getSideJoinInfo(side));
    }
}

template <class Add>
void addPickedWallsAndBeams(const Sketch& sketch, Add add) {
    for (const Owner<CurveLoop>& loop : sketch.chainCurves()) {
        for (const GCurve& curve : *loop) {
            // The way back to the picked element runs from the curve's tag to its curve element,
            // then to its association, then to the source. Where a step yields null, the curve
            // counts as drawn by hand and adds nothing.
            const CurveElem* curveElem = sketch.getCurveElem(sketch.getCurveElementIdFromTag(curve.getTag()));
            const CurveAssocProp* picked = curveElem ? curveElem->getCurveAssocProp() : nullptr;
            const Element* source = picked ? sketch.getDocument().getElement(picked->getElementId()) : nullptr;
            // Picked elements of other kinds, such as a wall that is not structural, are dropped.
            // Two curves picked from one wall add it twice.
            if (isStructuralWall(source) || structTypeOf(source) == StructType::Beam) {
                add(source->getId());
            }
        }
    }
}

template <class Add>
void addFramingEndJoins(const FamilyInstance& member, Add add) {
    if (const FamInstCurveDriver* driver = member.getFamInstCurveDriver()) {
        for (const int end : {0, 1}) {
            for (const ElementId id : driver->getReferencedElements(end)) {
                add(id);
            }
        }
    }
}

template <class Add>
void addColumnAttachments(const FamilyInstance& column, Add add) {
    for (const int end : {kBaseEnd, kTopEnd}) {
        const ColumnAttachment* attachment = ColumnAttachment::getColumnAttachment(column, end);
        // A column attached to something that is not a family instance, such as a floor, adds
        // nothing for that end, because `structTypeOf` gives `NonStructural` for it.
        if (attachment && structTypeOf(attachment->getOtherElement()) != StructType::NonStructural) {
            add(attachment->getTargetId());
        }
    }
}

template <class Add>
void addFootingAttachment(const FamilyInstance& footing, Add add) {
    const auto* data = footing.getUserData<StructFootingUserData>();
    const AttachmentData* attachments = data && data->getAttachmentData() ? getStructAttData(footing) : nullptr;
    const StructAttachInfo* toColumn = attachments ? attachments->findAtt(StructAttachInfo::JoinType::Column) : nullptr;
    // Only the owner of the first reference is reported, and the count is tested first because
    // index 0 needs at least one.
    if (toColumn && toColumn->getNumRefs() > 0) {
        add(toColumn->getRefOwnerId(0));
    }
}

template <class Add>
void addInstanceJoins(const FamilyInstance& instance, Add add) {
    switch (instance.getStructType()) {
        case StructType::Beam:
        case StructType::Brace: addFramingEndJoins(instance, add); break;
        case StructType::Column: addColumnAttachments(instance, add); break;
        case StructType::Footing: addFootingAttachment(instance, add); break;
        default: break;
    }
}

bool isJoinableInstance(const Element& element, bool hasGeometry) {
    switch (structTypeOf(&element)) {
        case StructType::Beam:
        case StructType::Brace:
        case StructType::Column:
        // The cast holds because `structTypeOf` returns these types for family instances alone.
        // Without geometry, `checkValidInplace` decides.
        case StructType::Footing: return hasGeometry || checkValidInplace(static_cast<const FamilyInstance&>(element));
        default: return false;
    }
}

bool isJoinableFloor(const Element& element) {
    const auto* floor = classCast<const Floor*>(&element);
    return floor && floor->isStructuralFloor() && floor->getAnalyticalPlane() != kFloorWithoutAnalyticalPlane;
}

bool isJoinableKind(const Element& element, bool hasGeometry) {
    const ElementId category = element.getCategoryId();
    // Must come before the geometry test below: framing and columns without geometry may still
    // pass as in-place members, and an earlier return would lose them.
    if (category == CategoryId::structuralFraming || category == CategoryId::structuralColumns) {
        return isJoinableInstance(element, hasGeometry);
    }
    if (!hasGeometry) {
        return false;
    }
    if (category == CategoryId::structuralFoundations) {
        // This category covers three classes: wall foundations, footing instances and foundation
        // slabs, which are floors. Geometry is certain by now, so `checkValidInplace` is not
        // reached from here.
        return classCast<const WallFoundation*>(&element) || isJoinableInstance(element, hasGeometry) ||
               isJoinableFloor(element);
    }
    return category == CategoryId::walls ? isStructuralWall(&element)
                                         : category == CategoryId::floors && isJoinableFloor(element);
}

/// What the member refers to, as `analyticalGetStructuralJoinsFromParent` gathers it.
template <class Add>
void addJoinsFromMember(const Element& member, Add add) {
    if (const auto* wall = classCast<const VWall*>(&member)) {
        addWallJoins(*wall->getCurveDriver(), add);
    } else if (const auto* floor = classCast<const Floor*>(&member); floor && floor->getSketch()) {
        addPickedWallsAndBeams(*floor->getSketch(), add);
    } else if (const auto* instance = classCast<const FamilyInstance*>(&member)) {
        addInstanceJoins(*instance, add);
    }
}

/// Whether an end names the other as one of its supports or among the members in its join, which are what
/// `addFramingEndJoins` lists, without listing them.
bool framingEndsName(const FamilyInstance& member, ElementId other) {
    const FamInstCurveDriver* driver = member.getFamInstCurveDriver();
    if (!driver) {
        // Agrees with `addFramingEndJoins`, which lists nothing without a driver.
        return false;
    }
    return std::ranges::any_of(std::array{0, 1}, [&](int end) {
        // Each end has two support references, two apart: end 0 reads 0 and 2, end 1 reads 1 and
        // 3.
        return driver->getStructRef(end) == other || driver->getStructRef(end + 2) == other ||
               std::ranges::any_of(driver->getElemsAtControlJoin(end),
                                   [other](const EndInfo& joined) { return joined.id == other; });
    });
}

/// Whether `analyticalGetStructuralJoinsFromParent` would name the other member, without gathering the rest.
bool refersTo(const Element& element, ElementId other) {
    const Element* member = AnalyticalModel::getAnalyticalModelParent(&element);
    // Mirrors the two ids that `analyticalGetStructuralJoinsFromParent` erases. Without this, an
    // unset reference would match an invalid `other`, and a member could be found to refer to
    // itself.
    if (!member || other == kInvalidId || other == member->getId()) {
        return false;
    }
    // A change to what `addFramingEndJoins` lists has to be made in `framingEndsName` too, or the
    // two directions will disagree about beams and braces.
    if (const StructType type = structTypeOf(member); type == StructType::Beam || type == StructType::Brace) {
        return framingEndsName(static_cast<const FamilyInstance&>(*member), other);
    }
    bool found = false;
    // The walk cannot be stopped early, so a hit has to be kept: looking for 7 among 7 and 9, the
    // 9 would otherwise set `found` back to false.
    addJoinsFromMember(*member, [&](ElementId id) { found = found || id == other; });
    return found;
}

}  // namespace

IdSet analyticalGetStructuralJoinsFromParent(const Element& element) {
    const Element* member = AnalyticalModel::getAnalyticalModelParent(&element);
    if (!member) {
        return {};
    }
    IdSet joined;
    addJoinsFromMember(*member, [&joined](ElementId id) { joined.insert(id); });
    // The gathering functions pass on invalid ids and possibly the member's own, so both are taken
    // out once here.
    joined.erase(kInvalidId);
    joined.erase(member->getId());
    return joined;
}

IdSet analyticalGetStructuralJoinsToParent(const Element& element, ElementId childId, const Element* owner) {
    const Element* member = AnalyticalModel::getAnalyticalModelParent(&element);
    if (!member) {
        return {};
    }
    const ADocument& doc = element.getDocument();
    const ElementId memberId = member->getId();
    // Looked up once for all candidates, sparing `childOkForJoin` the search on each call.
    owner = owner ? owner : doc.getElement(AnalyticalTrackUtil::getAnalyticalSupportTrackerId(doc));
    IdSet joined;
    const auto consider = [&](ElementId id) {
        // The order matters: `childOkForJoin` refuses an id without an element, and only then may
        // the pointer be dereferenced for `refersTo`.
        if (id != memberId && childOkForJoin(doc, id, owner) && refersTo(*doc.getElement(id), memberId)) {
            joined.insert(id);
        }
    };
    if (childId.isValid()) {
        consider(childId);
    } else {
        // Only what the document lists as children of the member is tried, which avoids a walk
        // over all elements.
        std::ranges::for_each(doc.viewChildren(memberId), consider);
    }
    return joined;
}

IdSet getJoinedElements(const Element& element, ElementId childId, const Element* owner) {
    IdSet joined = analyticalGetStructuralJoinsFromParent(element);
    // A member found in both directions appears once in the set.
    joined.merge(analyticalGetStructuralJoinsToParent(element, childId, owner));
    return joined;
}

bool childOkForJoin(const ADocument& doc, ElementId id, const Element* owner) {
    owner = owner ? owner : doc.getElement(AnalyticalTrackUtil::getAnalyticalSupportTrackerId(doc));
    const Element* element = doc.getElement(id);
    // Without an owner and without a tracker, the element is checked against the invalid id as its
    // unplaced owner.
    if (!element || !isPlacedInModel(*element, owner ? owner->getUnplacedOwnerId() : kInvalidId)) {
        return false;
    }
    const AnalyticalModel* model = element->getAnalyticalModel();
    // The model must exist, but its main geometry step may be missing; `isJoinableKind` settles
    // which kinds may do without it.
    return model && isJoinableKind(*element, model->getMainGeomStep() != nullptr);
}

}  // namespace AnalyticalUtil

IdSet DLLAccess_TrabeonImpl::analyticalGetStructuralJoinsFromParent(const Element& element) {
    // The qualification is needed: the bare name would find this method first and call it without
    // end.
    return AnalyticalUtil::analyticalGetStructuralJoinsFromParent(element);
}

}  // namespace trabeon
