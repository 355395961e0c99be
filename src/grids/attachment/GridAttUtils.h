// What keeps an instance on the grids that it is attached to: by how much it must move to stand on them again, which
// grids it no longer reaches, and the removal of what has become meaningless once regeneration is over.
#pragma once

#include <optional>

#include "database/regeneration/AfterExecutionCallback.h"
#include "geometry/surfaces/Plane.h"
#include "grids/attachment/Detaching.h"
#include "grids/attachment/StructAttachInfo.h"

namespace brelm {
class FamilyInstance;
class GridAttachmentElementHelper;
}  // namespace brelm

namespace trabeon {

class AttachmentData;

namespace GridAttUtils {

/// The move that puts the instance back onto the grids of its attachment. Unless `queryOnly`, it also drops the grids
/// that the instance no longer reaches and brings the orientation up to date. Nothing when there is no usable move.
std::optional<XYZ> computeMoveVectorAndUpdateData(ADocument& doc, Element& instance, int attIndex, bool queryOnly);
/// The same for one end of a slanted column.
std::optional<XYZ> computeSlantedColumnMoveVectorAndUpdateData(ADocument& doc, FamilyInstance& column, int end,
                                                               int attIndex, bool queryOnly);

/// Drops the grids that the instance's group may not refer to, and tells the user. True for a group member.
bool enforceProperGroupMembership(Element& instance, int attIndex);

bool hasVerticalOverlap(const ADocument& doc, const Element& instance, int attIndex, int refIndex);
bool instHasVerticalOverlapWithGrid(const GridAttachmentElementHelper& helper, const Grid& grid, double tolerance);
bool slantedColumnEndHasVerticalOverlapWithGrid(const Element& column, const Grid& grid, int end, double tolerance);
/// Those of a grid without heights are an empty range, and those of a curved grid hold all heights.
Interval getGridBaseAndTopElev(const Grid& grid);
/// The end of the drive curve, and the level plane through it. Nothing for an element that is no column along a curve.
std::optional<XYZ> getSlantedColumnOriginAndPlane(const Element& element, int end, Plane* plane = nullptr);

bool canAttachSlantedColumnToGrid(const ADocument& doc, const Grid& grid, const FamilyInstance& column);
/// Those of the grids on which the end stands.
IdSet getGridsThroughSlantedColumnEnd(const ADocument& doc, const FamilyInstance& column, int end,
                                      const IdSet& gridIds);

/// A grid that the filter and the attach operations may use.
const Grid* getUsableGrid(const ADocument& doc, ElementId id);
/// A one-reference attachment to the grid, for measuring.
StructAttachInfo makeProbe(const Grid& grid, JoinType type);

}  // namespace GridAttUtils

/// After regeneration: drops the reference to the grid, or without a grid the whole attachment. It acts on the
/// attachment of the type that it was posted for, and does nothing when that or the grid is gone from it.
class removeAttachmentCB final : public AfterExecutionCallback {
public:
    removeAttachmentCB(ElementId instanceId, JoinType type, ElementId refOwnerId = kInvalidId)
        : m_instanceId(instanceId), m_type(type), m_refOwnerId(refOwnerId) {}

    static void post(const Element& instance, const StructAttachInfo& att, int refIndex);
    Err operator()(ADocument& doc) override;

private:
    ElementId m_instanceId;
    JoinType m_type;
    ElementId m_refOwnerId;
};

}  // namespace trabeon
