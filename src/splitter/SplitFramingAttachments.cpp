// Framing that hangs on the split member: braces that rest on it at a distance or a ratio, and members whose end is
// cut back from one of its faces. Each goes with the part that it is joined to, and a ratio is measured anew along the
// length of that part.

#include <utility>

#include "database/ids/CategoryId.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "framing/StructuralFramingUtils.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "splitter/ElementSplitter.h"

namespace trabeon {
namespace {

// Keeps rounding from deciding a comparison of two distances that are meant to be equal, such as
// that of a joint exactly at the cut.
constexpr double kAttachTolerance = 1e-9;

bool isFramingMember(const FamilyInstance* instance) {
    return instance && instance->getCategoryId() == CategoryId::structuralFraming;
}

/// The distance from the start of the segment to the foot of the point on its line, over the segment's length.
double fractionAlong(const XYZ& point, const XYZ& start, const XYZ& end) {
    const double length = vecDist(start, end);
    // From 0 to 4, a point at 1 gives 0.25; with start and end swapped it gives 0.75, measured
    // from the other end. A point beyond the segment gives a value below 0 or above 1, and a
    // segment without length gives 0 instead of a division by zero.
    return length > 0 ? (point - start).dot((end - start) / length) / length : 0;
}

// The member must have a curve driver, as it is used here without a test; the callers check for it
// first.
void postLostReference(const FamilyInstance& member, int end) {
    const Pick* reference = member.getFamInstCurveDriver()->getEndRef(end);
    const ElementId referencedId = reference && reference->size() >= 2 ? (*reference)[1].getElementId() : kInvalidId;
    postEndReferenceError(member, referencedId);
}

// No ratio means that there is nothing to change. One outside 0 to 1 is refused with a warning,
// and the attachment keeps the value that it had.
void storeRatio(FamInstStructuralAttachment& attachment, int end, std::optional<double> ratio) {
    if (!ratio) {
        return;
    }
    if (*ratio < 0 || *ratio > 1) {
        dbgWarn("Unexpected ratio value.");
        return;
    }
    attachment.setAttachmentRatio(end, *ratio);
}

// The place where the brace meets the split member, and the ends of both parts after the split,
// indexed by end number. End 1 of the original and end 0 of the piece are the two at the cut.
struct BraceEnds {
    XYZ joint;
    std::array<XYZ, 2> original;
    std::array<XYZ, 2> piece;
};

/// A brace that rests on a split beam or brace goes with the part that holds its end, at the same place.
void transferBraceEnd(ElementSplitter& splitter, FamInstCurveDriver& driver, int end, const BraceEnds& at) {
    FamInstStructuralAttachment& attachment = driver.attachmentData();
    // What the attachment says is read before any detaching or setting of references, since those
    // calls work on the same driver. A measuring end of -1 means that no end is given, and then no
    // ratio is worked out.
    const int measuringEnd = attachment.getEndOfReferencedElement(end);
    const bool byRatio = attachment.getAttachmentType(end) == StructAttachmentType::Ratio;
    const double ratio = attachment.getAttachmentRatio(end);
    const auto& [o0, o1] = at.original;
    const auto& [p0, p1] = at.piece;
    // The two outer ends are those of the member before the split, so their distance is its full
    // length, to which the old ratio refers.
    const double formerLength = vecDist(o0, p1);
    std::optional<double> newRatio;

    // A joint farther from the original's start than the cut lies on the piece. One exactly at the
    // cut stays with the original, which the tolerance makes sure of.
    if (vecDist(o0, at.joint) > vecDist(o0, o1) + kAttachTolerance) {
        driver.detachEndStructurally(end);
        const int nearerEnd = vecDist(at.joint, p1) <= vecDist(at.joint, p0) + kAttachTolerance ? 1 : 0;
        if (measuringEnd != nearerEnd) {
            driver.setStructRef(splitter.pieceId, end);
        }
        if (byRatio && measuringEnd != -1) {
            // Take a member of length 10 cut at 4 with a joint at 7. Measured from end 0, the
            // start has moved to the cut, so the ratio is found anew as 3 / 6 = 0.5. Measured from
            // end 1, that end has not moved, so the old 0.3 is only rescaled: 10 * 0.3 / 6 = 0.5.
            newRatio = measuringEnd == 0 ? fractionAlong(at.joint, p0, p1) : formerLength * ratio / vecDist(p0, p1);
        }
    } else {
        const bool leavesThePiece =
            measuringEnd != -1 &&
            vecDist(at.joint, at.piece[measuringEnd]) > vecDist(at.joint, at.original[measuringEnd]) + kAttachTolerance;
        if (!leavesThePiece && !byRatio) {
            return;
        }
        driver.detachEndStructurally(end);
        if (!byRatio) {
            return;
        }
        driver.setStructRef(splitter.originalId, end);
        if (measuringEnd != -1) {
            // The mirror image of the case above, as here end 0 is the one that has not moved.
            // With a length of 10, a cut at 4 and a joint at 2, end 0 turns 0.2 into 10 * 0.2 / 4
            // = 0.5. From end 1 the fraction is measured from the cut backwards, hence the swapped
            // ends: 2 / 4 = 0.5.
            newRatio = measuringEnd == 0 ? formerLength * ratio / vecDist(o0, o1) : fractionAlong(at.joint, o1, o0);
        }
    }
    storeRatio(attachment, end, newRatio);
}

/// The tag of the face of the piece that lies in the plane through the two points at the same distances.
int findFaceTagAtDistances(const FamilyInstance& piece, const std::array<XYZ, 2>& ends,
                           const std::array<double, 2>& distances) {
    if (!piece.getGRep()) {
        return kNoTag;
    }
    for (const PlacedNode<Geometry>& placed : parseForGeometry(*piece.getGRep())) {
        // The placed copy lives for one turn of the loop, so a tag is returned and never a pointer
        // to the face.
        const Owner<Geometry> solid = placed.copyInPlace();
        const auto faces = std::as_const(*solid).getFaces();
        // Searched from the back, so of several faces that lie in the same plane the last one is
        // taken.
        for (auto face = faces.rbegin(); face != faces.rend(); ++face) {
            const Plane* plane = (*face)->getPlane();
            // Faces without a plane are passed over. Both distances have to match: with distances
            // of 0 and 5, a face at 0 and 4 is refused.
            if (plane && std::abs(distPointToPlane(ends[0], *plane) - distances[0]) <= kAttachTolerance &&
                std::abs(distPointToPlane(ends[1], *plane) - distances[1]) <= kAttachTolerance) {
                return (*face)->getTag();
            }
        }
    }
    return kNoTag;
}

}  // namespace

// Deals with members whose end is already joined to the piece while their end reference still
// leads to the original, and rebuilds that reference on the piece.
void repointFramingEndReferences(ElementSplitter& splitter) {
    const auto [original, piece] = splitter.getBothInstancesInDocument();
    if (!original) {
        return;
    }
    if (original->getStructType() != StructType::Beam && original->getStructType() != StructType::Brace) {
        return;
    }
    for (const ElementId id : splitter.dependants.framingChildren) {
        auto* member = splitter.document->get<FamilyInstance>(id);
        if (!isFramingMember(member) || id == splitter.originalId || id == splitter.pieceId ||
            !FamInstCurveDriver::isEndReferenceOf(*original, *member)) {
            continue;
        }
        const std::optional<int> end = GeomPosUtil::isJoinedAtEnd(*member, splitter.pieceId);
        // A member that is not joined to the piece keeps its reference to the original.
        if (!end) {
            continue;
        }
        const Owner<Pick> old = StructuralFramingUtils::getEndReference(member, *end);
        // Only a reference into an instance, with a tag in its last entry, can be rebuilt; that
        // tag is read below and must exist.
        if (!old || old->isEmpty() || old->first().getKind() != PickKind::Instance || old->last().numTags() == 0) {
            continue;
        }
        // The same face of the family, seen through the piece.
        Pick moved(splitter.pieceId);
        // Each call adds to the end of the path, so their order is part of the reference: the
        // instance within the piece, then the piece's computed symbol, then the tag of the face.
        moved.pushTag(FamilyInstance::getGInstanceId());
        moved.setInstance();
        moved.pushElementId(piece->getComputedSymbol().getId());
        StructuralFramingUtils::removeEndReference(member, *end);
        moved.pushTag(old->last().getTag(0));
        moved.setSurface();
        // The old reference is gone by now, so if the new one is not valid the member is left
        // without one at this end and an error is posted for it.
        if (StructuralFramingUtils::isEndReferenceValid(member, *end, moved)) {
            StructuralFramingUtils::setEndReference(member, *end, moved);
        } else if (!member->getFamInstCurveDriver()) {
            dbgWarn("Cannot get FamInstCurveDriver");
            return;
        } else {
            postLostReference(*member, *end);
        }
    }
}

// Goes through members that are joined to the original at one end. On a split vertical column the
// height of the joint decides; on a split beam or brace, only braces are handed on, through
// transferBraceEnd.
void transferFramingAttachments(ElementSplitter& splitter) {
    const auto [original, piece] = splitter.getBothInstancesInDocument();
    if (!original) {
        return;
    }
    const bool splitsFraming =
        original->getStructType() == StructType::Beam || original->getStructType() == StructType::Brace;
    for (const ElementId id : splitter.dependants.framingChildren) {
        if (id == splitter.originalId || id == splitter.pieceId) {
            continue;
        }
        auto* member = splitter.document->get<FamilyInstance>(id);
        if (!member) {
            dbgWarn("Null Framing Element.");
            continue;
        }
        if (!isFramingMember(member)) {
            dbgWarn("Only Framing Element expected.");
            continue;
        }
        const std::optional<int> end = GeomPosUtil::isJoinedAtEnd(*member, splitter.originalId);
        if (!end) {
            continue;
        }
        if (splitter.verticalColumnMode) {
            // A joint has to lie above the base of the piece by more than the tolerance to move.
            // One level with the cut stays with the original and needs no change.
            if (member->getEnds()[*end].z > splitter.pieceBase + kAttachTolerance) {
                FamInstCurveDriver* driver = member->getFamInstCurveDriverForWrite();
                if (!driver) {
                    dbgWarn("Cannot get FamInstCurveDriver");
                    continue;
                }
                driver->setStructRef(splitter.pieceId, *end);
                // Comes after the new reference, so that distance and ratio are taken against the
                // piece and not the whole column.
                driver->updateDistanceRatioInformation(*end);
            }
        } else if (splitsFraming && member->getStructType() == StructType::Brace) {
            FamInstCurveDriver* driver = member->getFamInstCurveDriverForWrite();
            if (!driver) {
                dbgWarn("Cannot get FamInstCurveDriver");
                return;
            }
            // Both parts must have their new ends by now, because transferBraceEnd takes the cut
            // and the former length from them.
            transferBraceEnd(splitter, *driver, *end, {member->getEnds()[*end], original->getEnds(), piece->getEnds()});
        }
    }
}

// For members that now hang on the piece, finds the face that lies where the recorded plane of
// their end reference was. The map holds that plane by member id; members without an entry are
// skipped, and an empty map ends the work at once.
void repointFaceEndReferences(ElementSplitter& splitter, const Map<ElementId, Plane>& endReferencePlanes) {
    if (endReferencePlanes.empty()) {
        return;
    }
    if (!splitter.document) {
        dbgWarn("Null pointer argument.");
        return;
    }
    const FamilyInstance* piece = splitter.getPieceInstance();
    if (!piece) {
        dbgWarn("Could not get family instance");
        return;
    }
    for (const ElementId id : splitter.document->getChildren(splitter.pieceId)) {
        const auto entry = endReferencePlanes.find(id);
        auto* member = splitter.document->get<FamilyInstance>(id);
        if (entry == endReferencePlanes.end() || !isFramingMember(member)) {
            continue;
        }
        const std::optional<int> end = GeomPosUtil::isJoinedAtEnd(*member, splitter.pieceId);
        if (!end) {
            continue;
        }
        const std::array<XYZ, 2> ends = member->getEnds();
        // The plane is described by its distances from the member's two ends, which is the form in
        // which findFaceTagAtDistances compares it with the faces of the piece.
        const std::array<double, 2> distances{distPointToPlane(ends[0], entry->second),
                                              distPointToPlane(ends[1], entry->second)};
        StructuralFramingUtils::removeEndReference(member, *end);
        Pick face(splitter.pieceId);
        // If no face matches, the tag is kNoTag, and the validity test below decides between
        // setting the reference and posting an error.
        face.pushTag(findFaceTagAtDistances(*piece, ends, distances));
        face.setSurface();
        if (StructuralFramingUtils::isEndReferenceValid(member, *end, face)) {
            StructuralFramingUtils::setEndReference(member, *end, face);
        } else if (!member->getFamInstCurveDriver()) {
            dbgWarn("Cannot get FamInstCurveDriver");
            return;
        } else {
            postLostReference(*member, *end);
        }
    }
}

}  // namespace trabeon
