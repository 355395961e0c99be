// What the drivers of beams, braces and curve-driven columns share: the turn of the section about the curve, the curve
// that the section is drawn along, and the supports of the ends.
#pragma once

#include "families/drivers/EndReferences.h"
#include "families/drivers/GenFamInstCurveDriver.h"
#include "families/drivers/StructAttachments.h"

namespace brelm {

/// The cross-section at one end of a member.
struct MemberSection {
    /// On the insertion curve: x runs along the member, z is the section's up and y its left, or its right if the
    /// member is mirrored.
    Trf frame;
    /// What the section covers along y and z.
    Interval across;
    Interval up;

    XYZ at(double y, double z) const { return frame.transformPoint({0, y, z}); }
    std::array<XYZ, 4> getCorners() const {
        return {at(across.high, up.high), at(across.low, up.high), at(across.low, up.low), at(across.high, up.low)};
    }
};

class StructCurveDriverBase : public GenFamInstCurveDriver {
public:
    static const PersistentClass<StructCurveDriverBase, GenFamInstCurveDriver> kClass;

    using GenFamInstCurveDriver::GenFamInstCurveDriver;

    // The section

    /// In radians, clockwise seen from the end, so for a column seen from above.
    double getRotation() const { return m_rotation; }
    void setRotation(double angle);
    double getUserRotationValue() const { return getRotation(); }
    void setUserRotationValue(double angle) { setRotation(angle); }
    /// The location curve after justification and offsets: the family's origin runs along it.
    const GCurve& getInsertionCurve() const { return m_insertionCurve ? *m_insertionCurve : getLocationCurve(); }
    /// Brings the location curve and the insertion curve up to date.
    void computeInsertionCurve();
    MemberSection getSection(int end) const { return getSectionOn(getInsertionCurve(), end); }
    /// As if the family's origin ran along another curve.
    MemberSection getSectionOn(const GCurve& curve, int end) const;
    double getWidth() const override { return getSection(0).across.length(); }
    Owner<GCurve> getCenterCurve(VCurveShiftDir vertical = VCurveShiftDir::None,
                                 HCurveShiftDir horizontal = HCurveShiftDir::None) const override;
    /// The four long edges of the section's box, along the insertion curve and in order around it.
    OwnerArr<GCurve> getBoundingCurves() const;
    bool isCurvedBeam() const { return getDriveCurve()->curveType() != CurveType::Line; }
    /// An arc in a vertical plane.
    bool isVerticalCurvedBeam() const;

    // The location line. Each end of it may stand off the end of the drive curve: the member then lies elsewhere,
    // while its joins stay where the drive curve ends.

    /// The drive curve, with each end moved by its offset.
    const GCurve& getLocationCurve() const { return m_locationCurve ? *m_locationCurve : *getDriveCurve(); }
    XYZ getLocationLineOffset(int end) const { return m_locationLineOffsets[end != 0]; }
    /// Refused, answering false, where the location line would have no length.
    bool setLocationLineOffset(int end, const XYZ& offset);
    /// The ends of a member that runs the other way now.
    void swapLocationLineOffsets();

    // The solid

    /// The stretch of the insertion curve that the solid fills, before miters and plane cuts.
    Owner<GCurve> computeSolidCurve() const;
    double computeSolidLength() const;
    /// Where the family's origin and axes lie.
    virtual Trf computeSolidFrame() const;
    /// By how much the solid stops short of each end of the insertion curve; negative when it runs on.
    virtual std::array<double, 2> getSolidShortenings() const { return {}; }

    // Supports. Entries `end` and `end + 2` are the first and second of that end: the columns that it lies in from the
    // lowest up, or else the members that it meets on their sides. A brace also rests on the end of a beam.

    ElementId getStructRef(int index) const { return index >= 0 && index < 4 ? m_structRefs[index] : kInvalidId; }
    void setStructRef(ElementId id, int index);
    /// The first support, or null.
    const Element* findSupport(int end) const;
    /// The supports of the end, then all in its join, each once. That includes this member if it is joined.
    Arr<ElementId> getReferencedElements(int end) const;
    /// The same into `ids`, which it empties first, so that a caller that asks end after end reuses the room.
    void getReferencedElements(int end, EndReferences& ids) const;
    bool isStructJoinedAtEnd(int end) const { return findSupport(end) || isJoinedAtEnd(end); }
    // Each answers whether the first support is of that kind, and gives its id if asked.
    bool isAttachedToBeam(int end, ElementId* id = nullptr) const;
    bool isAttachedToColumn(int end, ElementId* id = nullptr) const;
    bool isAttachedToWall(int end, ElementId* id = nullptr) const;
    /// True at a vertical column, which no beam runs on through.
    bool blocksEndExtension(int end) const;
    /// Whether the element can take the end of another: a column that is really placed, and may be referred to.
    static bool isStructJoinViable(const FamilyInstance& column, const Element& other);

    const FamInstStructuralAttachment& attachmentData() const { return m_attachment; }
    FamInstStructuralAttachment& attachmentData() { return m_attachment; }
    /// Measures anew where the end lies along its first support.
    void updateDistanceRatioInformation(int end);
    /// See `detachEntEnd`; end -1 stands for both.
    void detachFromJoinedElems(int end = -1);

    /// Moves the curve, and turns the section with it.
    Err transform(const Trf& trf);

    void bindTo(Element& element) override;
    bool structDetachEnd(int end) override;
    JoinRole getJoinRole() const override { return JoinRole::Framing; }
    void updateSupportsAtEnd(int end, const Arr<const Element*>& nearby) override;
    /// On a family instance, such as a column, or on a wall.
    bool mayRestOn(const Element& other) const override;
    bool isEndSupportedBy(int end, ElementId supportId) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

protected:
    /// The section's up before it is turned, at an end of the curve.
    XYZ getUnturnedUp(const GCurve& curve, int end) const;

private:
    /// The two best supports of the end among what is near it, or none where there are fewer.
    std::array<ElementId, 2> findSupports(int end, const Arr<const Element*>& nearby) const;
    /// Null while the offsets leave it on the drive curve, and where it would have no length.
    Owner<GCurve> computeLocationCurve(const std::array<XYZ, 2>& offsets) const;

    // The supports come first, beside the joins of the ends: what an end references is asked in many a step of a
    // pass, of members all over the heap, and reads both.
    std::array<ElementId, 4> m_structRefs;
    double m_rotation = 0;
    /// From the ends of the drive curve to those of the location line.
    std::array<XYZ, 2> m_locationLineOffsets{};
    /// Null while it is the drive curve.
    Owner<GCurve> m_locationCurve;
    /// Null while it is the location curve.
    Owner<GCurve> m_insertionCurve;
    FamInstStructuralAttachment m_attachment;
};

/// Whether the point lies within the box of a straight member or a column.
bool isPointInMember(const FamilyInstance& member, const XYZ& point);

/// The curve that runs beside a line or an arc, at the place where `shift` takes its start. Null when an arc would pass
/// through its centre.
Owner<GCurve> shiftCurve(const GCurve& curve, const XYZ& shift);

}  // namespace brelm
