// The driver of a beam or a brace. It adds where the solid stops at each end: at the near face of what the end frames
// into, at the far face of a beam that it is extended across, or at a face that the user chose.
#pragma once

#include "families/drivers/StructCurveDriverBase.h"
#include "graphics/Pick.h"

namespace brelm {

class GGroup;

/// The line of the section that lies on the location line.
enum class BeamVJustification { Top = 0, Center = 1, Bottom = 2, Other = 3 };

/// How an end rests on a wall.
enum class EndSupport { AtFace = 0, Extended = 1 };

struct FamilyBoxAndOrigin {
    Outline box;
    XYZ origin;
};

class FamInstCurveDriver : public StructCurveDriverBase {
public:
    static const PersistentClass<FamInstCurveDriver, StructCurveDriverBase> kClass;

    using StructCurveDriverBase::StructCurveDriverBase;

    // Setbacks

    /// How far, in feet, its join makes the solid stop short of the end; negative when it runs on.
    double getSetBack(int end) const { return isEndIndex(end) ? m_setback[end] : 0; }
    void resetSetback(int end);
    /// Whether the end stops at a face, so that its join cutback applies and not its extension.
    bool getAddCutback(int end) const { return isEndIndex(end) && m_addCutback[end]; }
    /// Works both setbacks out from the joins as they stand, and names the atoms that they depend on.
    void updateSetbacks();
    void getSetbackParents(Arr<Atom>& parents) const;
    std::array<double, 2> getSolidShortenings() const override;
    /// Bounds a curve that runs along the member where the solid ends.
    void boundCurveByRealGeomEnd(int end, GCurve& curve) const;

    EndSupport support(int end) const { return isEndIndex(end) ? m_support[end] : EndSupport::AtFace; }
    void setSupport(int end, EndSupport support);
    /// Whether this is the beam that runs over a column at this end: the first extended one, or else the first.
    bool isPrimaryBeamInColumnJoin(int end) const;

    // End references: the face of a joined member that an end is cut back from.

    /// Null without one.
    const Pick* getEndRef(int end) const { return isEndIndex(end) && m_endRefs[end] ? &*m_endRefs[end] : nullptr; }
    void setEndRef(int end, const Pick& pick);
    void removeEndRef(int end);
    /// Points each reference to a face of an instance through the type that draws the instance now.
    void followReferencedTypes();
    void getReferencedTypeParents(Arr<Atom>& parents) const;
    /// For a joined end of a member that is not of concrete.
    static bool canSetEndRef(const FamilyInstance& instance, int end);
    /// The pick must name a flat face of something that the end is joined to, and the member must run into its plane.
    static bool isEndReferencePickValid(const FamilyInstance& instance, const Pick& pick, int end);
    /// Whether an end reference of the member names the element.
    static bool isEndReferenceOf(const Element& element, const FamilyInstance& member);
    /// The plane of the face that the reference names, as it lies now.
    std::optional<Plane> getEndRefPlane(int end) const;

    BeamVJustification getBeamVJustification() const;
    /// Of the member's type.
    FamilyBoxAndOrigin getFamDefinitionBBoxAndOrigin() const;
    /// The hidden points by which the ends of the location curve are picked.
    Owner<GGroup> generateGraphicsForControlData() const;

    void updateSupportsAtEnd(int end, const Arr<const Element*>& nearby) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    std::array<double, 2> m_setback{};
    std::array<bool, 2> m_addCutback{};
    std::array<EndSupport, 2> m_support{};
    std::array<std::optional<Pick>, 2> m_endRefs;
};

/// The plane of a flat face that a pick names, on a family instance or in any element's stored graphics.
std::optional<Plane> findPickedPlane(const ADocument& doc, const Pick& pick);

/// Tells the user that an end has lost its reference to the element.
void postEndReferenceError(const FamilyInstance& member, ElementId referencedId, bool asWarning = true);

}  // namespace brelm
