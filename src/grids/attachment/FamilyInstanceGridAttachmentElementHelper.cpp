// The answers of columns and footings to grid attachment.

#include <algorithm>
#include <array>

#include "columns/StructColumnUserData.h"
#include "database/ids/CategoryId.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "families/definition/FamilyGeometry.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "foundations/StructFootingUserData.h"
#include "geometry/curves/GLine.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/FamilyInstanceGridAttachmentUtils.h"
#include "grids/attachment/StructAttRegen.h"

namespace trabeon {

namespace FamilyInstanceGridAttachmentUtils {

// The category picks the user data class to ask, since columns and foundations keep their
// attachment data in different ones. An instance of either category without that user data gives
// null too, so callers have to test the result.
const AttachmentDataInterface* getAttachmentData(const FamilyInstance& instance) {
    const ElementId category = instance.getCategoryId();
    if (category == CategoryId::structuralColumns) {
        const auto* data = instance.getUserData<StructColumnUserData>();
        return data ? data->getAttachmentData() : nullptr;
    }
    if (category == CategoryId::structuralFoundations) {
        const auto* data = instance.getUserData<StructFootingUserData>();
        return data ? data->getAttachmentData() : nullptr;
    }
    return nullptr;
}

// Looks for the face in the computed symbol first, so a reference is built only for a face that
// the type has. The reference itself names the instance and the id of the face, and the caller
// owns it.
Owner<GeomSegInPlaneRef> createReferenceFaceRef(const FamilyInstance& instance, RefFace face) {
    if (!instance.getComputedSymbol().getRefFace(face)) {
        return nullptr;
    }
    return std::make_unique<GeomSegInPlaneRef>(GeomRef::inSymbol(instance.getId(), FamilySymbol::getRefFaceId(face)));
}

std::optional<XYZ> getOriginOnPlane(const FamilyInstance& instance, const Plane& plane, const Trf* trf) {
    // The crossing of the centre planes, as an attachment to them would find it, but with references that take no
    // room of their own: the grid steps ask for it over and over.
    constexpr std::array<RefFace, 2> kCentres{RefFace::CenterX, RefFace::CenterY};
    const FamilySymbol& symbol = instance.getComputedSymbol();
    if (!std::ranges::all_of(kCentres, [&](RefFace face) { return symbol.getRefFace(face).has_value(); })) {
        return std::nullopt;
    }
    std::array<Owner<GCurve>, 2> traces;
    for (std::size_t index = 0; index < kCentres.size(); ++index) {
        const GeomSegInPlaneRef ref(GeomRef::inSymbol(instance.getId(), FamilySymbol::getRefFaceId(kCentres[index])));
        traces[index] = ref.getCurveSeg(instance.getDocument(), plane);
    }
    if (!traces[0] || !traces[1]) {
        return std::nullopt;
    }
    const std::optional<RefIntersection> crossing =
        intersectRefCurves(*traces[0], *traces[1], {}, GridLimits::All, [] { return std::optional<int>(); });
    if (!crossing) {
        return std::nullopt;
    }
    if (!trf) {
        return crossing->point;
    }
    // The crossing was found where the instance stands now. Taking it into the instance's own
    // coordinates and out again through trf carries it to the other position: with the instance at
    // (10, 0, 0), trf at (12, 0, 0) and no rotation, a crossing at (10, 0, 0) becomes (0, 0, 0)
    // and then (12, 0, 0).
    return trf->transformPoint(instance.getTrf().inverse().transformPoint(crossing->point));
}

}  // namespace FamilyInstanceGridAttachmentUtils

namespace {

// Adapter through which the grid code asks a column or footing for its place, transform,
// attachment data and regeneration step without knowing the FamilyInstance class. It reads the
// instance at each call and adds no state of its own.
class FamilyInstanceGridAttachmentElementHelper final : public GridAttachmentElementHelper {
public:
    using GridAttachmentElementHelper::GridAttachmentElementHelper;

    XYZ getOrigin() const override { return instance().getInstanceOrigin(); }
    std::optional<XYZ> getOriginOnPlane(const Plane& plane, const Trf* trf) const override {
        return FamilyInstanceGridAttachmentUtils::getOriginOnPlane(instance(), plane, trf);
    }
    // The X direction is that of the CenterX trace on the plane. A missing face, a missing trace
    // and a trace that is not a straight line all end as a null line here, since dynamic_cast of
    // null gives null, and so yield no direction.
    std::optional<XYZ> getDirXOnPlane(const Plane& plane) const override {
        const Owner<GeomSegInPlaneRef> ref =
            FamilyInstanceGridAttachmentUtils::createReferenceFaceRef(instance(), RefFace::CenterX);
        const Owner<GCurve> curve = ref ? ref->getCurveSeg(instance().getDocument(), plane) : nullptr;
        const auto* line = dynamic_cast<const GLine*>(curve.get());
        return line ? std::optional(line->getDirVec()) : std::nullopt;
    }

    bool hasSymbol() const override { return true; }
    XYZ getSymbolOrigin() const override { return instance().getComputedSymbol().getOrigin(); }
    std::optional<Outline> getSymbolBoundingBox() const override { return FamInstUtil::getSymbolBBox(instance()); }

    Trf getTrf() const override { return instance().getTrf(); }
    Trf computeTrf() const override { return instance().computeTrf(); }
    bool isSlanted() const override { return instance().isCurveDrivenColumnSlanted(); }
    const GCurve* getCurve() const override {
        const StructColumnCurveDriver* driver =
            instance().isCurveDrivenColumn() ? instance().getStructColumnCurveDriver() : nullptr;
        return driver ? driver->getDriveCurve() : nullptr;
    }

    bool isDetachedFromGrids() const override { return !instance().useOffsetPos(); }
    // instance() gives const access, while the interface hands out data that can be written; the
    // cast bridges the two over the shared lookup by category.
    AttachmentDataInterface* getAttachmentData() const override {
        return const_cast<AttachmentDataInterface*>(FamilyInstanceGridAttachmentUtils::getAttachmentData(instance()));
    }

    void getAllAtoms(Arr<Atom>& atoms) const override {
        for (const int end : {0, 1}) {
            atoms.emplace_back(AtomKind::endGridAttachment, instance().getId(), end);
        }
    }
    void getComputeTrfParents(Arr<Atom>& parents) const override {
        parents.emplace_back(AtomKind::gridAttachmentCheck, instance().getId());
    }

    // With curve-driven vertical columns enabled, the step gets its own kind of atom and the index
    // goes unchecked here. Otherwise the attachment data must exist and hold an attachment at
    // attIndex: with two attachments, index 2 gives a warning and null, so the caller must be
    // ready for no step.
    Owner<RegenStep> createGridAttachStep(int attIndex) const override {
        const ElementId id = instance().getId();
        if (StructColumnCurveDriver::areCurveDrivenVerticalColumnsEnabled()) {
            return std::make_unique<GridAttachStep>(Atom{AtomKind::curveDrivenGridAttachment, id, attIndex}, attIndex);
        }
        const auto* data = classCast<const AttachmentData*>(getAttachmentData());
        if (!data) {
            dbgWarn("No family instance attachment AttData");
            return nullptr;
        }
        if (attIndex >= data->getNumAtt()) {
            dbgWarn("Invalid structural attachment reference index");
            return nullptr;
        }
        return std::make_unique<GridAttachStep>(Atom{AtomKind::attachment, id, attIndex}, attIndex);
    }

private:
    const FamilyInstance& instance() const { return getElement<FamilyInstance>(); }
};

// Pairs FamilyInstance with this helper class. No line here refers to the object by name; it
// matters through its construction.
const HelperFactory<GridAttachmentElementHelper, FamilyInstance, FamilyInstanceGridAttachmentElementHelper>
    kFamilyInstanceGridAttachmentHelper;

}  // namespace

}  // namespace trabeon
