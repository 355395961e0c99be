// Repairs of the attachments of older documents. None moves or deletes an element: each fixes a stored value, empties
// an attachment, or touches the atom that makes the attachment steps look again at the next regeneration.

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "geometry/surfaces/Plane.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/FamilyInstanceGridAttachmentUtils.h"
#include "grids/attachment/FootingAttachment.h"
#include "grids/attachment/GridAttUtils.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

/// The earlier keeping of the attachments of an instance. Nothing reads it; files that hold it open.
class AttInstUserData final : public FamInstUserData {
public:
    static const PersistentClass<AttInstUserData, FamInstUserData> kClass;

private:
    OwnerArr<StructAttachInfo> m_pInfo;
};

const PersistentClass<AttInstUserData, FamInstUserData> AttInstUserData::kClass{
    "AttInstUserData", Version{1}, {field("m_pInfo", &AttInstUserData::m_pInfo)}};

// Lets through columns, foundations and analytical nodes; the repairs that ask it leave instances
// of other categories as they are.
bool takesPartInAttachment(const Element& element) {
    const ElementId category = element.getCategoryId();
    return category == CategoryId::structuralColumns || category == CategoryId::structuralFoundations ||
           category == CategoryId::analyticalNodes;
}

// The new record is empty: no attachment is carried into it. Columns and foundations get one,
// while analytical nodes do not, although takesPartInAttachment accepts them.
void giveOldAttachmentData(FamilyInstance& instance) {
    const ElementId category = instance.getCategoryId();
    if (category == CategoryId::structuralColumns || category == CategoryId::structuralFoundations) {
        instance.setFamInstUserData(std::make_unique<AttInstUserData>());
    }
}

/// Touches the grid attachments of an instance that stands outside the heights or the extents of its grids.
void touchAttachmentsOutOfGridExtents(FamilyInstance& instance) {
    AttachmentData* data = getStructAttData(instance);
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(&instance);
    if (!takesPartInAttachment(instance) || !data || !helper) {
        return;
    }
    const ADocument& doc = instance.getDocument();
    for (int index = 0; index < data->getNumAtt(); ++index) {
        const StructAttachInfo* att = data->getAtt(index);
        if (!att || att->getType() != JoinType::Grids) {
            continue;
        }
        // Starts afresh for each attachment, so that one found outside does not cause the next to
        // be touched.
        bool outside = false;
        // Stops at the first grid whose heights the instance misses. A reference whose grid is not
        // found in the document does not count as outside.
        for (int ref = 0; ref < att->getNumRefs() && !outside; ++ref) {
            const Grid* grid = doc.get<Grid>(att->getRefOwnerId(ref));
            outside = grid && !GridAttUtils::instHasVerticalOverlapWithGrid(*helper, *grid, kEpsilon);
        }
        // The plane goes through the instance's origin, square to its own z axis, so a tilted
        // instance is tested in its tilted plane and not in a level one.
        const Trf& trf = instance.getTrf();
        const Plane plane(trf.transformVector(kZAxis), trf.origin);
        const std::optional<XYZ> origin = FamilyInstanceGridAttachmentUtils::getOriginOnPlane(instance, plane, &trf);
        // An instance that gives no origin on the plane counts as outside, whatever its curves
        // say.
        outside |= !origin;
        // With two references the test is whether their curves still meet. The default limits end
        // the curves where the grids end, so lines that would cross only beyond an end count as
        // outside.
        if (att->getNumRefs() >= 2) {
            outside |= !att->getRefIntersection(doc, plane);
        } else if (const Owner<GCurve> curve = origin ? att->getCurveFromRef(0, doc, plane) : nullptr) {
            // With one reference the origin has to project onto the curve between its ends. On a
            // grid from x = 0 to x = 10, an origin at x = 12 falls beyond the end and the
            // attachment is touched. Without a curve this test adds nothing.
            outside |= !curve->projectPoint(*origin).within;
        }
        if (outside) {
            data->touchAttachment(index);
        }
    }
}

/// Makes the stored origin agree with the transform, where that keeps the transform.
void fixInconsistentOrigin(FamilyInstance& instance) {
    if (!takesPartInAttachment(instance)) {
        return;
    }
    const XYZ stored = instance.getInstanceOrigin();
    // Taken before the origin is changed, since the check below needs the transform as it was.
    const Trf kept = instance.getTrf();
    // Only x and y are compared. A difference in z is no reason for a repair, and the stored z is
    // also what gets written back.
    if (scalarAlmostEqual(stored.x, kept.origin.x) && scalarAlmostEqual(stored.y, kept.origin.y)) {
        return;
    }
    instance.setInstanceOrigin({kept.origin.x, kept.origin.y, stored.z});
    // Computes the transform anew from the changed origin, and keeps the change only if the
    // instance stays in place. With (5, 0, 3) stored and the transform at (6, 0, 3), the attempt
    // is (6, 0, 3). Should the new transform then land at (7, 0, 3), the stored (5, 0, 3) is put
    // back.
    if (vecAlmostEqual(instance.computeTrf().origin, kept.origin)) {
        JournalData::fyiComment(
            formatString("UPGRADE: Fixed instance origin of famInst %I64d\n", instance.getId().value()));
    } else {
        instance.setInstanceOrigin(stored);
    }
}

/// A grid whose plane points down makes the instances on it look at its extents again.
void touchDownwardGrid(Grid& grid) {
    const Owner<Surface> surface = grid.getSurface();
    const auto* plane = dynamic_cast<const Plane*>(surface.get());
    // The cast gives null for a surface that is not a plane, such as that of an arc grid. A plane
    // without an envelope is passed over too.
    if (!plane || !surface->isEnvelopeSet()) {
        return;
    }
    const Trf vecs = plane->getVecs();
    // One in-plane axis with a clearly negative z is enough: (0, 0, -1) is touched, (0, 0, 1) is
    // not, and a level axis with a tiny rounding error below zero is not either.
    if (vecs.basis[0].z < -kEpsilon || vecs.basis[1].z < -kEpsilon) {
        grid.markAtomTouched(AtomKind::gridExtents);
    }
}

// No vector counts as no move, so an attachment whose move cannot be computed is kept rather than
// emptied.
bool movesBeyondTolerance(const std::optional<XYZ>& move) {
    return move && !vecIsNull(*move) && move->length() > kEpsilon;
}

// The index has to name an existing attachment, as the result is dereferenced at once; both
// callers have read that attachment as non-null before.
void emptyAttachment(AttachmentData& data, int index) {
    StructAttachInfo& att = *data.getAttForWrite(index);
    // Goes from the last reference to the first, so that dropping one does not shift those still
    // to be dropped.
    for (int ref = att.getNumRefs() - 1; ref >= 0; --ref) {
        att.dropRef(ref);
    }
    // The attachment itself stays in the data with no references. Touching it is what brings the
    // attachment steps to it.
    data.touchAttachment(index);
}

/// Empties the attachments that do not hold the instance where it stands; the attachment steps then let them go.
void emptyOutOfPlaceAttachments(FamilyInstance& instance) {
    AttachmentData* data = getStructAttData(instance);
    if (!data) {
        return;
    }
    ADocument& doc = instance.getDocument();
    for (int index = data->getNumAtt() - 1; index >= 0; --index) {
        const StructAttachInfo* att = data->getAtt(index);
        // Stays without a value for a missing attachment and for the types not handled below, such
        // as the top and base grids of a slanted column, which are therefore left alone.
        std::optional<XYZ> move;
        if (att && att->getType() == JoinType::Grids) {
            move = GridAttUtils::computeMoveVectorAndUpdateData(doc, instance, index, true);
        } else if (att && att->getType() == JoinType::Column) {
            move = computeColumnAttachMoveVector(doc, instance, *att);
        }
        if (movesBeyondTolerance(move)) {
            emptyAttachment(*data, index);
        }
    }
}

// Does for foundations what emptyOutOfPlaceAttachments does in its column branch, and leaves their
// attachments to grids untouched.
void emptyOutOfPlaceFootingAttachments(ADocument& doc) {
    for (FamilyInstance* footing : doc.getAll<FamilyInstance>()) {
        AttachmentData* data =
            footing->getCategoryId() == CategoryId::structuralFoundations ? getStructAttData(*footing) : nullptr;
        // Without attachment data the index starts at -1 and the loop does not run, so the null
        // pointer is not used.
        for (int index = data ? data->getNumAtt() - 1 : -1; index >= 0; --index) {
            const StructAttachInfo* att = data->getAtt(index);
            if (att && att->getType() == JoinType::Column &&
                movesBeyondTolerance(computeColumnAttachMoveVector(doc, *footing, *att))) {
                emptyAttachment(*data, index);
            }
        }
    }
}

const NumberedUpgrade kAttInstUserData{1054, forEachElement<FamilyInstance>(giveOldAttachmentData)};
const NumberedUpgrade kDetachOutOfGridExtents{1275, forEachElement<FamilyInstance>(touchAttachmentsOutOfGridExtents)};
const NumberedUpgrade kInconsistentColumns{1340, forEachElement<FamilyInstance>(fixInconsistentOrigin)};
const NumberedUpgrade kFixGridAttachments{1625, forEachElement<Grid>(touchDownwardGrid)};
const NumberedUpgrade kRemoveOutOfPlaceAttachments{1801, forEachElement<FamilyInstance>(emptyOutOfPlaceAttachments)};
// Handed the whole document once, where the upgrades above are called for each element of their
// type.
const NamedUpgrade kRemoveOutOfPlaceFootingAttachments{
    {"RemoveOutOfPlaceFootingToColumnAttachmentsUpgrader", ReleaseVersion{7}, "C216E2B6-1B86-4937-94BA-6D6FB7DE7829"},
    onDocument(emptyOutOfPlaceFootingAttachments)};

}  // namespace

}  // namespace trabeon
