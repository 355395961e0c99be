// One attachment of an element: to the grids that it or one of its ends stands on, or of a footing to its column. It
// refers to them as curves in the element's plane, and remembers which of two crossings it means.
#pragma once

#include <array>
#include <optional>

#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "foundation/Err.h"
#include "foundation/FunctionRef.h"
#include "geometry/Tolerances.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class Grid;
class RegenStepRepository;
struct DeletionParents;
}  // namespace brelm

namespace trabeon {

/// Where on one reference's curve the attachment stands.
struct RefOrientation {
    static constexpr int kOnlyCrossing = -1;

    /// A length or an angle; kHuge until it is known.
    double interXparam = kHuge;
    /// Of two crossings, 0 is that with the smaller parameter and 1 that with the larger.
    int whichEnd = kOnlyCrossing;

    bool hasParam() const { return interXparam != kHuge; }
    bool operator==(const RefOrientation&) const = default;
};

class StructAttachRef {
public:
    static const PersistentClass<StructAttachRef> kClass;

    explicit StructAttachRef(Owner<CurveSegInPlaneRef> ref = nullptr) : m_oRef(std::move(ref)) {}

    /// Null for an empty reference, which names no element and gives no curve.
    const CurveSegInPlaneRef* getRef() const { return m_oRef.get(); }
    RefOrientation getOrientation() const { return {m_interXparam, m_whichEnd}; }
    void setOrientation(const RefOrientation& orientation);

private:
    Owner<CurveSegInPlaneRef> m_oRef;
    double m_interXparam = kHuge;
    int m_whichEnd = RefOrientation::kOnlyCrossing;
};

/// Where the first two references meet, and the orientation of each there.
struct RefIntersection {
    XYZ point;
    std::array<RefOrientation, 2> newRefs;
};

/// Which curves end where their grids do.
enum class GridLimits { All, ArcsOnly };

/// It does not pre-touch: get it from `AttachmentData::getAttForWrite` to change it.
class StructAttachInfo {
public:
    static const PersistentClass<StructAttachInfo> kClass;

    enum class JoinType { None = 0, Column = 1, Grids = 2, TopGrids = 3, BaseGrids = 4 };

    /// For end 0 or 1 of a slanted column.
    static constexpr JoinType joinTypeOfEnd(int end) { return end == 0 ? JoinType::BaseGrids : JoinType::TopGrids; }
    static Owner<CurveSegInPlaneRef> makeGridRef(const Grid& grid);

    explicit StructAttachInfo(JoinType type = JoinType::None) : m_joinType(type) {}
    /// Leaves the orientation behind.
    StructAttachInfo(const StructAttachInfo& other);
    StructAttachInfo& operator=(const StructAttachInfo&) = delete;

    JoinType getType() const { return m_joinType; }
    void setType(JoinType type) { m_joinType = type; }
    /// The end of a slanted column that it holds; -1 when it holds a whole element.
    int getEnd() const;

    // An index out of range gives null or -1, and changes nothing.
    int getNumRefs() const { return static_cast<int>(m_oParentRefs.size()); }
    const CurveSegInPlaneRef* getRef(int index) const;
    const StructAttachRef* getFullRef(int index) const;
    StructAttachRef* getFullRefForWrite(int index);
    ElementId getRefOwnerId(int index) const;
    IdSet getRefOwnerIds() const;
    /// The first reference to the element, or -1.
    int findRef(ElementId ownerId) const;
    void addRef(Owner<CurveSegInPlaneRef> ref);
    void dropRef(int index);

    /// False when a reference is empty or its element is gone.
    bool isValidAndComplete(const ADocument& doc) const;
    void addDeletionParents(DeletionParents& parents) const;
    void addParentAtoms(const ADocument& doc, Arr<Atom>& atoms) const;
    /// The references whose elements move in the running pass.
    Arr<int> getRegenRefs(const ADocument& doc, const RegenStepRepository& repository) const;

    /// That of a grid is cut to the grid's extents. Null when the reference shows as no curve in the plane.
    Owner<GCurve> getCurveFromRef(int index, const ADocument& doc, const Plane& plane) const;
    /// Of two crossings, the one on the same side as before. Where the references disagree on that, the one that the
    /// repository does not move decides. Nothing without two references, a crossing or a decision.
    std::optional<RefIntersection> getRefIntersection(const ADocument& doc, const Plane& plane,
                                                      const RegenStepRepository* repository = nullptr,
                                                      GridLimits limits = GridLimits::All) const;
    bool needsRefsUpdate(const std::array<RefOrientation, 2>& refs) const;
    void updateRefsForOrientation(const std::array<RefOrientation, 2>& refs);
    /// Takes the orientation from where the element stands. `Err::NothingToDo` without references, and `Err::Failed`,
    /// changing nothing, when that does not tell.
    Err updateOrientationData(const Element& element);

private:
    JoinType m_joinType;
    OwnerArr<StructAttachRef> m_oParentRefs;
};

using JoinType = StructAttachInfo::JoinType;

/// What `StructAttachInfo::getRefIntersection` finds of the curves of two references that stood where `stored` tells,
/// for references that are not kept in an attachment. Only where the two disagree on the side is `onlyMovingRef` asked
/// which one reference moves in the running pass; nothing when it cannot tell.
std::optional<RefIntersection> intersectRefCurves(const GCurve& curve0, const GCurve& curve1,
                                                  const std::array<RefOrientation, 2>& stored, GridLimits limits,
                                                  FunctionRef<std::optional<int>()> onlyMovingRef);

}  // namespace trabeon
