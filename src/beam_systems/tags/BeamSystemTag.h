// The beam system tag: a tag in a view that labels a whole beam system. A hidden instance of its annotation family
// draws it; the family's left and right extents are kept at the distance from the head to the outermost beams on either
// side, measured across the beams. The tag turns with the system's direction and never reads upside down.
#pragma once

#include <optional>

#include "essentials/annotation/IndependentTag.h"
#include "families/instances/FamInstUserData.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
class GLine;
}  // namespace brelm

namespace trabeon {

class JoistSystem;

class BeamSystemTag : public IndependentTag {
public:
    static const PersistentClass<BeamSystemTag, IndependentTag> kClass;

    static constexpr double kDefaultExtent = 1.0 / 12;
    /// The id of the reference line, which runs from the left extent to the right one through the head.
    static constexpr int kReferenceLine = 2;

    BeamSystemTag();
    /// Not yet added to the document; `create` does all that placing a tag needs.
    BeamSystemTag(ADocument& doc, ElementId viewId, const HostOrLinkElementId& taggedSystem, const XYZ& headPos,
                  ElementId typeId);
    ~BeamSystemTag() override;

    /// Places a tag with its hidden instance, fitted to the system. Throws ArgumentException for a view that tags
    /// cannot be placed in, a tagged element that is no beam system, a type that is no beam system tag and a head
    /// that is not finite.
    static BeamSystemTag& create(ADocument& doc, ElementId viewId, const HostOrLinkElementId& taggedSystem,
                                 const XYZ& headPos, ElementId typeId);
    /// Takes the heads of the system's tags along with a motion of the system, whose frame does not follow a motion
    /// within the plane of its sketch; their fit then keeps the new place. Given an atom list it only lists the atoms.
    static void followSystem(JoistSystem& system, const Trf& trf, Arr<Atom>* atoms);
    /// The middle of the system's box, on the plane of its sketch.
    static XYZ getDefaultPlacementPoint(const ADocument& doc, const HostOrLinkElementId& system);
    static bool isValidType(const ADocument& doc, ElementId typeId);

    // The hidden instance

    ElementId getActualSymbolId() const { return m_actualSymbolId; }
    void setActualSymbolId(ElementId symbolId);
    ElementId getDummyInstanceId() const { return m_instanceId; }
    void setDummyInstanceId(ElementId instanceId);
    const FamilyInstance* getDummyInstance() const;
    FamilyInstance* getDummyInstance();
    /// Adds it, fitted, with its steps.
    Err createDummyInstance(ADocument& doc);

    // The system

    /// Null for a tagged element that is no beam system.
    const JoistSystem* getJoistSystem() const;
    /// The direction of the beams, in this document's coordinates; zero without a direction curve.
    XYZ getBeamSystemDir() const;
    /// The angle from the view's right to the direction across the beams, about the view direction, in radians.
    double getBeamSystemTagAngle(const DBView* view) const;
    /// The tag's angle follows the system; there is nothing to set.
    Err setBeamSystemTagAngle(double angle);

    /// Measures the extents and stores them on the tag. `*unchanged` is cleared when they differ from the hidden
    /// instance's.
    Err regenInstParam(bool* unchanged) { return fitInHost(unchanged); }
    /// Lists the beams that the system holds now.
    Err initBeamsHeldInHost();
    const std::optional<IdSet>& getBeamsHeldInHost() const { return m_heldBeamIds; }

    // What the host asks of it

    ElementId getCategoryId() const override;
    ElementId getSymbolIdForDisplay() const override { return m_actualSymbolId; }
    /// Turned by half a turn where the tag would read upside down.
    double getRotationAngle(const DBView& view) const override;
    void addReferences(GGroup& group, const DBView& view) const override;
    Owner<GCurve> getEffectiveSegInPlane(const GeomRef& ref, const Plane* plane, ElementId viewId,
                                         Arr<Atom>* atoms) const override;
    bool isLeaderAllowed() const override { return false; }
    bool hasSubordinates() const override { return true; }
    bool shouldSuppressMoveRotateMirrorTransformWithHost() const override { return true; }

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void listParams(Arr<ElementId>& ids) const override;

    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;

    /// Whether the tag, at this angle, is turned by half a turn to stay readable.
    static bool isFlipped(double angle);
    /// The reference line in a view, or null for any other line than `kReferenceLine`.
    Owner<GLine> getReferenceLine(int which, const DBView* view) const;

protected:
    Err changeTypeIdImpl(ElementId typeId) override;

private:
    Err fitInHost(bool* unchanged);
    /// The view whose directions count: the given one when the tag shows in it as its own, else the tag's view.
    const DBView* usableView(const DBView* view) const;
    /// The normal of the system's sketch in this document's coordinates; nothing without a sketch.
    std::optional<XYZ> getSketchNormal() const;

    ElementId m_actualSymbolId;
    ElementId m_instanceId;
    /// The beams that the system held when last asked; not stored.
    std::optional<IdSet> m_heldBeamIds;
};

/// The data of a beam system tag's hidden instance: the tag that owns it. The instance goes with its tag.
class BeamSystemTagUserData : public FamInstUserData {
public:
    static const PersistentClass<BeamSystemTagUserData, FamInstUserData> kClass;

    BeamSystemTagUserData() = default;
    explicit BeamSystemTagUserData(ElementId tagId) : m_beamSystemTagId(tagId) {}

    ElementId getBeamSystemTagId() const { return m_beamSystemTagId; }

    void addDeletionParents(DeletionParents& parents) const override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;

private:
    ElementId m_beamSystemTagId;
};

}  // namespace trabeon
