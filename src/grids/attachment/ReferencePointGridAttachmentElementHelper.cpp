// The answers of reference points, and so of analytical nodes, to grid attachment: a point with a place but no symbol,
// no axis and no slant.

#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "essentials/gridnet/GridNetUtils.h"
#include "essentials/points/PointElement.h"
#include "foundation/Diagnostics.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/StructAttRegen.h"
#include "grids/cells/ReferencePointGridNetTrackerCell.h"

namespace trabeon {

namespace {

/// The half size of the box that a point counts as.
constexpr double kPointBox = 1e-6;

// Answers with fixed values wherever a point has nothing of its own to offer, so that code shared
// with columns and footings can treat it alike. What does vary comes from the point and its
// tracker cell.
class ReferencePointGridAttachmentElementHelper final : public GridAttachmentElementHelper {
public:
    using GridAttachmentElementHelper::GridAttachmentElementHelper;

    XYZ getOrigin() const override { return point().getPosition(); }
    // The plane and the transform are ignored and there is always an answer, so callers that give
    // up without an origin do not do so for a point.
    std::optional<XYZ> getOriginOnPlane(const Plane&, const Trf*) const override { return point().getPosition(); }
    // A point has no direction of its own, so grids are ranked against the X axis of the model.
    std::optional<XYZ> getDirXOnPlane(const Plane&) const override { return kXAxis; }

    bool hasSymbol() const override { return false; }
    XYZ getSymbolOrigin() const override { return {}; }
    std::optional<Outline> getSymbolBoundingBox() const override {
        return Outline{{-kPointBox, -kPointBox, -kPointBox}, {kPointBox, kPointBox, kPointBox}};
    }

    // Only the translation is kept. A plane built from this transform's Z axis is therefore level,
    // however the point is turned, whereas computeTrf returns the point's transform unchanged.
    Trf getTrf() const override { return Trf::translation(point().getTrf().origin); }
    Trf computeTrf() const override { return point().getTrf(); }
    bool isSlanted() const override { return false; }
    const GCurve* getCurve() const override { return nullptr; }

    // A point without a tracker cell counts as not detached.
    bool isDetachedFromGrids() const override {
        const GridNetTrackerCell* cell = GridNetUtils::getTrackerCell(point());
        return cell && !cell->getMoveWithGrids();
    }
    AttachmentDataInterface* getAttachmentData() const override {
        const GridNetTrackerCell* cell = GridNetUtils::getTrackerCell(point());
        return cell ? cell->getStructAttData() : nullptr;
    }
    Owner<GridNetTrackerCell> createTrackerCell() const override {
        return std::make_unique<ReferencePointGridNetTrackerCell>();
    }

    // Returns null, with a warning, when there is no attachment data or the index is past its end.
    // The index goes into the atom as well, which tells apart the steps of several attachments on
    // one point.
    Owner<RegenStep> createGridAttachStep(int attIndex) const override {
        const auto* data = dynamic_cast<const AttachmentData*>(getAttachmentData());
        if (!data) {
            dbgWarn("No family instance attachment AttData");
            return nullptr;
        }
        if (attIndex >= data->getNumAtt()) {
            dbgWarn("Invalid attachment reference index");
            return nullptr;
        }
        return std::make_unique<AnalyticalNodeGridAttachStep>(Atom{AtomKind::attachment, point().getId(), attIndex},
                                                              attIndex);
    }

private:
    const ReferencePoint& point() const { return getElement<ReferencePoint>(); }
};

const HelperFactory<GridAttachmentElementHelper, ReferencePoint, ReferencePointGridAttachmentElementHelper>
    kReferencePointGridAttachmentHelper;

}  // namespace

}  // namespace trabeon
