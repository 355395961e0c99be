// The location curve of a beam, wall or truss, and who meets it at its ends and along its sides.
//
// Joins follow from geometry: `DocumentJoinHandler` works them out before each regeneration pass and stores them here,
// since they are read far more often than they change.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "database/ElementPart.h"
#include "essentials/drivers/EndInfo.h"
#include "foundation/Err.h"
#include "geometry/curves/GCurve.h"

namespace brelm {

class Atom;
class Pick;
class RegenStep;
class RegenStepRepository;
class UpdateForDeletionArgs;
struct DeletionParents;

// Which line of a member's section is meant.
enum class VCurveShiftDir { None = 0, Top = 1, Bottom = 2 };
enum class HCurveShiftDir { None = 0, Left = 1, Right = 2 };

/// What a member is to those that it meets.
enum class JoinRole {
    None,     ///< It joins nothing, as a sketch line does.
    Framing,  ///< Its ends join framing and walls.
    Wall,     ///< Its ends join walls only.
};

class CurveDriver : public ElementPart {
public:
    static const PersistentClass<CurveDriver, ElementPart> kClass;

    CurveDriver() = default;
    explicit CurveDriver(Owner<GCurve> curve) : m_curve(std::move(curve)) {}

    // The curve. Whatever reads points or directions needs one.

    /// Null until a curve is set.
    const GCurve* getDriveCurve() const { return m_curve.get(); }
    const GCurve* getGeomCurve() const { return m_curve.get(); }
    XYZ getStart() const { return m_curve->getEnd(0); }
    XYZ getEnd() const { return m_curve->getEnd(1); }
    std::array<XYZ, 2> getEnds() const { return m_curve->getEnds(); }
    XYZ getControlPnt(int end) const { return m_curve->getEnd(end); }
    /// Of unit length, in the curve's direction at both ends.
    XYZ getTangAtEnd(int end) const { return m_curve->getEndTangent(end); }
    XYZ getTangAtControl(int end) const { return getTangAtEnd(end); }
    double getLength() const { return m_curve->length(); }

    virtual bool allowCurveType(CurveType type) const;
    /// Whether `setCurve` would take it: bound, finite, not too short and of an allowed type.
    virtual bool isValidCurve(const GCurve& curve) const;
    /// Touches the curve's atoms when it differs. `Err::BadArguments`, changing nothing, for one that is not valid.
    virtual Err setCurve(Owner<GCurve> curve);
    /// Shortens or lengthens the curve along itself.
    Err setCurveEndParam(int end, double param);
    void setCurveTag(int tag);
    /// Whether the point lies beside the curve and leaves two parts that are long enough.
    bool canSplit(const XYZ& point) const;

    /// The line through the middle of the section, or along one of its sides. The base has no section and gives a
    /// copy of the curve. Null when there is none.
    virtual Owner<GCurve> getCenterCurve(VCurveShiftDir vertical = VCurveShiftDir::None,
                                         HCurveShiftDir horizontal = HCurveShiftDir::None) const;
    /// Across the curve, in plan, in feet; 0 for a member without width.
    virtual double getWidth() const { return 0; }
    /// The normal of the plane that the member is drawn in.
    virtual std::optional<XYZ> getNormal() const;
    /// The pick of one end, or of the whole curve for any other index.
    virtual Pick getAppropriatePick(int end) const;

    // Joins

    static constexpr std::array<int, 2> getControlJoinIds() { return {0, 1}; }
    static constexpr std::array<int, 2> getControlParamIds() { return {0, 1}; }
    /// Empty at a free end and for a number that is no end. Otherwise every member there, this one included.
    const EndJoin& getElemsAtControlJoin(int end) const;
    CDJoinInfo getControlJoinInfo(int end) const { return CDJoinInfo(getElemsAtControlJoin(end)); }
    bool isJoinedAtEnd(int end) const { return !getElemsAtControlJoin(end).empty(); }
    /// Whether the end meets another member on its side.
    bool isEndAtSideJoin(int end) const;
    /// Where the other member is met at this end: at its end 0 or 1, or on a side. Nothing when it is not.
    std::optional<int> getJoinEndOf(int end, ElementId otherId) const;
    bool isAttachedAtEndTo(int end, ElementId otherId) const { return getJoinEndOf(end, otherId).has_value(); }

    /// The ends of others that meet this member on its sides, in ascending order.
    const Arr<EndInfo>& getSideJoins() const { return m_sideJoins; }
    int getNumSideJoins() const { return static_cast<int>(m_sideJoins.size()); }
    CDJoinInfo getSideJoinInfo(int index) const;
    /// After the curve was reversed: left and right change places for those that meet it on its sides.
    void flipSideJoinSides();

    bool doNotJoinAtEnd(int end) const { return isEndIndex(end) && m_noJoin[end]; }
    bool noJoinAtEnd(int end) const { return doNotJoinAtEnd(end); }
    /// The next regeneration unjoins the end, or joins it again.
    void setNoJoinAtEnd(int end, bool noJoin);

    /// Lets go of whatever carries the end, beyond the join. True if there was any.
    virtual bool structDetachEnd(int end);
    void detachEndStructurally(int end) { structDetachEnd(end); }
    /// Whether an end that cannot stay joined is let go without asking: so it is when the user moved this member.
    bool shouldPreferSilentUnjoin() const;

    /// Whether the end follows the one member that it is joined to; `atoms` then receives what it depends on.
    bool isEndDetermByNbrs(int end, Arr<Atom>& atoms) const;
    /// True for a member whose own steps keep its ends on those that they are joined to. Such an end is not unjoined
    /// when only the other moves.
    virtual bool followsJoinedElements() const { return false; }

    // For `DocumentJoinHandler`

    virtual JoinRole getJoinRole() const { return JoinRole::None; }
    /// Holds every point at which another member can meet this one.
    virtual Outline getJoinBox() const;
    /// Whether the end of a member with that role meets this one at the point. By default it must lie on the curve.
    virtual bool isMetAt(const XYZ& point, JoinRole byRole) const;
    /// For a copy, which starts with no joins of its own: drops what it holds of them and tells nobody.
    void forgetJoins();
    /// Stores the join of one end, and keeps the side joins of those in the old and the new list true.
    void setJoinAtEnd(int end, std::span<const EndInfo> elems);
    /// Finds what carries the end among the elements around it, once its join is known. It is given those that may
    /// join it and those that `mayRestOn` accepts.
    virtual void updateSupportsAtEnd(int /*end*/, const Arr<const Element*>& /*nearby*/) {}
    /// Whether an end of this member may rest on the element, which need not join it. None by default.
    virtual bool mayRestOn(const Element& /*other*/) const { return false; }
    /// Whether the end rests on an element that is in no join, such as a vertical column.
    virtual bool isEndSupportedBy(int /*end*/, ElementId /*supportId*/) const { return false; }
    /// Hears that the members at an end have changed.
    virtual void updateAfterJoinChange(int end);

    // The element calls these from its own operations of the same names.

    virtual void getDetermRegenSteps(OwnerArr<RegenStep>& /*steps*/) const {}
    virtual void getAllAtoms(Arr<Atom>& atoms) const;
    virtual bool propagateStep(const Atom&, RegenStepRepository&) { return false; }
    /// Watches all that it is joined to, which makes the member one of their children.
    virtual void addDeletionParents(DeletionParents& parents) const;
    virtual void updateForDeletion(UpdateForDeletionArgs& args);

private:
    void setSideJoin(const EndInfo& end, bool present);

    Owner<GCurve> m_curve;
    std::array<EndJoin, 2> m_endJoins;
    Arr<EndInfo> m_sideJoins;
    std::array<bool, 2> m_noJoin{};
};

}  // namespace brelm
