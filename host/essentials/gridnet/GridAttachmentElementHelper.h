// Answers alike for columns, footings and points where they stand and how they follow grids. A class without such a
// helper takes no part in the net of grids.
#pragma once

#include <optional>

#include "database/helpers/ElementHelper.h"
#include "geometry/Outline.h"
#include "geometry/Trf.h"

namespace brelm {

class AttachmentDataInterface;
class GCurve;
class GridNetTrackerCell;
class Plane;

class GridAttachmentElementHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// Null without an element, and for a class that has no helper.
    static Owner<GridAttachmentElementHelper> of(const Element* element) {
        return element ? createHelper<GridAttachmentElementHelper>(*element) : nullptr;
    }
    /// As `of`, for the questions of one caller, without a block of the heap.
    static LentHelper<GridAttachmentElementHelper> lend(const Element* element) {
        return LentHelper<GridAttachmentElementHelper>(element);
    }

    virtual XYZ getOrigin() const = 0;
    /// Where the element's axis meets the plane; with a transform, where it would if the element had that one.
    virtual std::optional<XYZ> getOriginOnPlane(const Plane& plane, const Trf* trf = nullptr) const = 0;
    virtual std::optional<XYZ> getDirXOnPlane(const Plane& plane) const = 0;

    virtual bool hasSymbol() const = 0;
    // Both in the element's own coordinates.
    virtual XYZ getSymbolOrigin() const = 0;
    virtual std::optional<Outline> getSymbolBoundingBox() const = 0;

    virtual Trf getTrf() const = 0;
    virtual Trf computeTrf() const = 0;
    virtual bool isSlanted() const = 0;
    /// The axis of a curve-driven column, or null.
    virtual const GCurve* getCurve() const = 0;

    virtual bool isDetachedFromGrids() const = 0;
    /// Null for an element without any.
    virtual AttachmentDataInterface* getAttachmentData() const = 0;
    /// The kind of cell through which an element of this class is tracked, for a new point to carry; null for a class
    /// whose elements get their cell otherwise, as columns do with their structural data.
    virtual Owner<GridNetTrackerCell> createTrackerCell() const;

    virtual void getAllAtoms(Arr<Atom>& /*atoms*/) const {}
    virtual void getComputeTrfParents(Arr<Atom>& /*parents*/) const {}
    /// The step that keeps the element on the grids of that attachment; null when it has no such attachment.
    virtual Owner<RegenStep> createGridAttachStep(int attIndex) const = 0;
};

}  // namespace brelm
