// The two new ends at the cut, and what hangs on the ends of the split member: its extensions, connections and
// miters, its end reference and top attachment, a brace's supports, the columns that stand on a split beam, and the
// slanted columns that meet it on its side.

#include "columns/slanted/SlantedColumnEndGeometryCell.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/solids/CutPairGStep.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "framing/miters/BeamMiterGStep.h"
#include "splitter/ElementSplitter.h"

namespace trabeon {
namespace {

// The original runs from the old start to the cut and the piece from the cut to the old end. With
// a member from 0 to 10 cut at 4, end 1 of the original and end 0 of the piece both lie at 4,
// while end 1 of the piece is the old far end at 10.
constexpr int kCutEndOfOriginal = 1;
constexpr int kCutEndOfPiece = 0;

bool isBrace(const FamilyInstance& instance) {
    return instance.getCategoryId() == CategoryId::structuralFraming && instance.getStructType() == StructType::Brace;
}

// Clears what was set for an end that is now a cut. The outer ends, end 0 of the original and end
// 1 of the piece, keep their values. Both cells are fetched before anything is written, so the two
// sides of the cut change together or not at all.
void resetFramingCutEnds(FamilyInstance& original, FamilyInstance& piece) {
    auto* originalCell = original.getCellForWrite<GeomPositioningCell>();
    auto* pieceCell = piece.getCellForWrite<GeomPositioningCell>();
    if (!originalCell || !pieceCell) {
        dbgWarn("Cannot get GeomPositioningCell");
        return;
    }
    originalCell->setExtension(kCutEndOfOriginal, 0);
    originalCell->setCutback(kCutEndOfOriginal, 0);
    pieceCell->setExtension(kCutEndOfPiece, 0);
    pieceCell->setCutback(kCutEndOfPiece, 0);
    // For precast concrete only the extensions and cutbacks are reset; its connection types are
    // left as they are.
    if (original.structMaterial() == StructuralMaterialType::PrecastConcrete) {
        return;
    }
    auto* originalData = original.getUserData<StructFramUserData>();
    auto* pieceData = piece.getUserData<StructFramUserData>();
    if (!originalData || !pieceData) {
        dbgWarn("Cannot get StructFramUserData");
        return;
    }
    // An invalid id stands for no connection type at this end.
    originalData->setConnectionType(kCutEndOfOriginal, kInvalidId);
    pieceData->setConnectionType(kCutEndOfPiece, kInvalidId);
}

void resetSlantedColumnCutEnds(FamilyInstance& original, FamilyInstance& piece) {
    auto* originalCell = original.getCellForWrite<SlantedColumnEndGeometryCell>();
    auto* pieceCell = piece.getCellForWrite<SlantedColumnEndGeometryCell>();
    if (!originalCell || !pieceCell) {
        dbgWarn("Could not get SlantedColumnEndGeometryCell.");
        return;
    }
    // A cut across a column whose ends are cut alike is cut the same way; otherwise square to its axis.
    const SlantedColumnCutStyle style = originalCell->getCutStyle(0) == originalCell->getCutStyle(1)
                                            ? originalCell->getCutStyle(0)
                                            : SlantedColumnCutStyle::Perpendicular;
    // The style was worked out before this write, which changes one of the two values that it was
    // compared from. Only the ends at the cut are set, so the outer ends keep their own style even
    // where the two differed.
    originalCell->setCutStyle(kCutEndOfOriginal, style);
    pieceCell->setCutStyle(kCutEndOfPiece, style);
    originalCell->setCutExtension(kCutEndOfOriginal, 0);
    pieceCell->setCutExtension(kCutEndOfPiece, 0);
}

}  // namespace

// Saves the brace's four support slots in the splitter, where restoreBraceStructRefs later reads
// them. It must run while the driver still holds the supports of the whole brace. For anything but
// a brace the saved slots stay untouched.
void recordBraceStructRefs(ElementSplitter& splitter) {
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
        return;
    }
    const FamilyInstance* original = splitter.getOriginalInstance();
    if (!original) {
        dbgWarn("Null Split Element.");
        return;
    }
    if (!isBrace(*original)) {
        return;
    }
    const FamInstCurveDriver* driver = original->getFamInstCurveDriver();
    if (!driver) {
        dbgWarn("Cannot get FamInstCurveDriver");
        return;
    }
    for (int slot = 0; slot < 4; ++slot) {
        splitter.braceStructRefs[slot] = driver->getStructRef(slot);
    }
}

// Counterpart of recordBraceStructRefs: hands the saved supports out to the two parts. It needs
// both parts to exist, and both drivers before it writes to either.
void restoreBraceStructRefs(ElementSplitter& splitter) {
    FamilyInstance* original = splitter.getOriginalInstance();
    FamilyInstance* piece = splitter.getPieceInstance();
    if (!original || !piece) {
        dbgWarn("Null Split Element");
        return;
    }
    if (!isBrace(*original)) {
        return;
    }
    FamInstCurveDriver* originalDriver = original->getFamInstCurveDriverForWrite();
    FamInstCurveDriver* pieceDriver = piece->getFamInstCurveDriverForWrite();
    if (!originalDriver || !pieceDriver) {
        dbgWarn("Cannot get FamInstCurveDriver");
        return;
    }
    // Slots 0 and 2 hold what carries end 0, which the original keeps; 1 and 3 that of end 1, now the piece's.
    for (int slot = 0; slot < 4; ++slot) {
        const ElementId support = splitter.braceStructRefs[slot];
        // An empty slot is skipped rather than written, so it does not clear what the driver holds
        // there now.
        if (!support.isValid()) {
            continue;
        }
        FamInstCurveDriver& driver = slot % 2 == 0 ? *originalDriver : *pieceDriver;
        // The slot number stays the same on either part, since an outer end keeps its end number
        // through the split. Slot 3, for example, goes to slot 3 of the piece and concerns its end
        // 1.
        driver.setStructRef(support, slot);
        // The distance and ratio depend on the support, so they are brought up to date only after
        // the reference is set.
        driver.updateDistanceRatioInformation(slot % 2);
    }
}

// Picks the reset by kind of member. Beams and braces of plain concrete and columns that are not
// slanted have nothing reset here. Precast concrete is a material type of its own, so it does
// reach resetFramingCutEnds, which then stops halfway.
void resetCutEnds(ElementSplitter& splitter) {
    const auto [original, piece] = splitter.getBothInstances();
    if (!original) {
        return;
    }
    const StructType type = original->getStructType();
    const bool isFraming = type == StructType::Beam || type == StructType::Brace;
    if (isFraming && original->structMaterial() != StructuralMaterialType::Concrete) {
        resetFramingCutEnds(*original, *piece);
    } else if (type == StructType::Column && original->isSlantedColumn()) {
        resetSlantedColumnCutEnds(*original, *piece);
    }
}

void moveMiterAtCut(ElementSplitter& splitter) {
    const auto [original, piece] = splitter.getBothInstancesInDocument();
    if (!original) {
        return;
    }
    // Neither end at the cut meets the old partner any more, so a miter there would trim the new
    // end against a member that is not at it.
    BeamMiterGStep::removeBeamMiterGStep(*original, kCutEndOfOriginal, StepChange::atOnce);
    BeamMiterGStep::removeBeamMiterGStep(*piece, kCutEndOfPiece, StepChange::atOnce);
    // The miter at the far end now belongs to the piece, so its partner must be mitered against the piece.
    const BeamMiterGStep* farMiter = BeamMiterGStep::getBeamMiterGStep(*piece, 1);
    if (!farMiter) {
        return;
    }
    // The partner's id and end are taken from the piece's own step, because the partner is to be
    // mitered at its own end, which need not be end 1.
    const EndInfo partnerEnd = farMiter->getOtherInfoAtMiter();
    auto* partner = splitter.document->get<FamilyInstance>(partnerEnd.id);
    if (!partner) {
        dbgWarn("Could not get Family Instance...");
        return;
    }
    // The piece already has its half of the miter; this gives the partner the matching half. If
    // end 0 of the partner met the old far end, its step there now names end 1 of the piece.
    BeamMiterGStep::addBeamMiterGStep(*partner, partnerEnd.end, {splitter.pieceId, 1}, StepChange::atOnce);
}

// Moves the reference at the old far end from the original to the piece. End 1 of the original and
// end 0 of the piece are at the cut afterwards and keep no reference. With no reference at the far
// end, both drivers are left as they are.
void transferEndReference(ElementSplitter& splitter) {
    FamilyInstance* original = splitter.getOriginalInstance();
    FamilyInstance* piece = splitter.getPieceInstance();
    if (!original || !piece) {
        dbgWarn("Null pointer");
        return;
    }
    const FamInstCurveDriver* originalDriver = original->getFamInstCurveDriver();
    const Pick* farReference = originalDriver ? originalDriver->getEndRef(1) : nullptr;
    FamInstCurveDriver* pieceDriver = piece->getFamInstCurveDriverForWrite();
    if (!farReference || farReference->isEmpty() || !pieceDriver) {
        return;
    }
    // Copied by value, because the pointer leads into the original's driver, from which this
    // reference is removed below.
    const Pick reference = *farReference;
    pieceDriver->setEndRef(1, reference);
    pieceDriver->removeEndRef(0);
    original->getFamInstCurveDriverForWrite()->removeEndRef(1);
}

// The top of the column now belongs to the piece, so its top attachment moves there with the same
// options. An attachment at the base stays with the original, which still has that end.
void transferColumnTopAttachment(ElementSplitter& splitter) {
    const auto [original, piece] = splitter.getBothInstancesInDocument();
    if (!original) {
        return;
    }
    if (original->getStructType() != StructType::Column) {
        return;
    }
    const ColumnAttachment* top = ColumnAttachment::getColumnAttachment(*original, kTopEnd);
    const Element* target = top ? top->getOtherElement() : nullptr;
    if (!target) {
        return;
    }
    // The options are copied and the new attachment is made before the old one is removed, as both
    // the options and the target were reached through the old one.
    const ColumnAttachmentOptions options = top->getOptions();
    ColumnAttachment::addColumnAttachment(*piece, *target, kTopEnd, options);
    ColumnAttachment::removeColumnAttachment(*original, kTopEnd);
}

// Columns attached to the split member stay with the original unless they stand on the piece's
// stretch of the curve or after it. A vertical column as the split member, or a piece without a
// curve, has nothing to test against and is left out.
void transferAttachedColumns(ElementSplitter& splitter) {
    if (!splitter.document) {
        dbgWarn("Null pAdoc pointer");
        return;
    }
    if (splitter.verticalColumnMode || !splitter.pieceCurve) {
        return;
    }
    ADocument& doc = *splitter.document;
    const Element* piece = doc.getElement(splitter.pieceId);
    for (const ElementId id : splitter.dependants.allChildren) {
        if (!id.isValid()) {
            dbgWarn("Invalid id.");
            continue;
        }
        auto* column = doc.get<FamilyInstance>(id);
        if (!column || column->getStructType() != StructType::Column) {
            continue;
        }
        const CutPairGStep* pair = CutPairGStep::getCutPairStep(*column, splitter.originalId);
        // Other children may also have a cut pair with the original. The flag singles out the
        // pairs that come from an attachment.
        if (!pair || !pair->getFlags().byAttachment) {
            continue;
        }
        const ColumnAttachment* top = ColumnAttachment::getColumnAttachment(*column, kTopEnd);
        const ColumnAttachment* base = ColumnAttachment::getColumnAttachment(*column, kBaseEnd);
        // Exactly one end must be attached. With two or none it is not clear which end to move, so
        // the column is left alone with a warning.
        if (top && base) {
            dbgWarn("Two Attachment Cells to one Beam found.");
            continue;
        }
        if (!top && !base) {
            dbgWarn("Attachment Cell not found.");
            continue;
        }
        const ColumnAttachment& attachment = top ? *top : *base;
        // The end and options are copied here, since the attachment that they come from is removed
        // further down.
        const int end = attachment.getEnd();
        const ColumnAttachmentOptions options = attachment.getOptions();
        const Interval levels = FamInstUtil::getColumnLevelElevations(*column);
        XYZ point = column->getInstanceOrigin();
        // The point to test has the column's plan position and the elevation of the attached end.
        // A column between levels 0 and 3 that is attached at its top is tested at height 3, one
        // attached at its base at height 0.
        point.z = top ? levels.high : levels.low;
        // A cut pair with the piece is dropped whatever the test below gives, so a column that
        // stays with the original is not left with one.
        if (CutPairGStep::getCutPairStep(*column, splitter.pieceId)) {
            CutPairGStep::removeCutPairStep(*column, splitter.pieceId);
        }
        bool after = false;
        // A point after the piece's curve counts as the piece's too, so a column just past the far
        // end is not left on the original. The piece is tested before the old attachment is
        // removed, so that a column never loses its attachment without getting a new one.
        if ((classifyPointOnCurve(point, *splitter.pieceCurve, nullptr, &after) || after) && piece) {
            ColumnAttachment::removeColumnAttachment(*column, end);
            ColumnAttachment::addColumnAttachment(*column, *piece, end, options);
        }
    }
}

// The ends at the cut are new, so a ban on joins there is lifted on both parts. The outer ends
// keep the setting that they had.
void allowJoinsAtCut(ElementSplitter& splitter) {
    FamilyInstance* original = splitter.getOriginalInstance();
    FamilyInstance* piece = splitter.getPieceInstance();
    if (!original || !piece) {
        dbgWarn("Could not get FamilyInstance.");
        return;
    }
    if (original->getCategoryId() != CategoryId::structuralFraming) {
        return;
    }
    FamInstCurveDriver* originalDriver = original->getFamInstCurveDriverForWrite();
    FamInstCurveDriver* pieceDriver = piece->getFamInstCurveDriverForWrite();
    if (!originalDriver || !pieceDriver) {
        dbgWarn("Could not get FamInstCurveDriver");
        return;
    }
    pieceDriver->setNoJoinAtEnd(kCutEndOfPiece, false);
    originalDriver->setNoJoinAtEnd(kCutEndOfOriginal, false);
}

// Frees slanted columns whose ends are joined to the side of the split member. The beam id is
// compared with both parts, because a column may name either of them by now.
void detachSlantedColumns(ElementSplitter& splitter) {
    const FamilyInstance* original = splitter.getOriginalInstance();
    const FamilyInstance* piece = splitter.getPieceInstance();
    if (!original || !piece) {
        dbgWarn("Could not get family instance");
        return;
    }
    ADocument& doc = *splitter.document;
    for (const ElementId id : splitter.dependants.allChildren) {
        auto* column = doc.get<FamilyInstance>(id);
        if (!column || column->getCategoryId() != CategoryId::structuralColumns || id == splitter.originalId ||
            id == splitter.pieceId || !column->isSlantedColumn() || !column->getStructColumnCurveDriver()) {
            continue;
        }
        for (const int end : {0, 1}) {
            // Fetched anew for each end, since detaching end 0 changes the column before end 1 is
            // looked at.
            const StructColumnCurveDriver& driver = *column->getStructColumnCurveDriver();
            ElementId beamId;
            // The order of the tests matters: the beam id is filled in by the attachment test and
            // may only be compared after it.
            if (driver.isEndAtSideJoin(end) && driver.isAttachedToBeam(end, &beamId) &&
                (beamId == splitter.originalId || beamId == splitter.pieceId)) {
                detachEntEnd(*column, end);
            }
        }
    }
}

// Only the structural material is copied, and only when both values are element ids that differ.
// If they are equal, the piece is not written to at all.
void copyParameterToPiece(ElementSplitter& splitter) {
    const FamilyInstance* original = splitter.getOriginalInstance();
    FamilyInstance* piece = splitter.getPieceInstance();
    if (!original || !piece) {
        dbgWarn("Null instances.");
        return;
    }
    const ParameterValue originalValue = original->getParameterValue(ParamId::structuralMaterial);
    const ParameterValue pieceValue = piece->getParameterValue(ParamId::structuralMaterial);
    if (originalValue.isElementId() && pieceValue.isElementId() &&
        originalValue.asElementId() != pieceValue.asElementId()) {
        piece->setParameterValue(ParamId::structuralMaterial, originalValue);
    }
}

}  // namespace trabeon
