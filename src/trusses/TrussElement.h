// A truss: an element system whose chords and webs, beams and braces, are laid out from a truss family along a straight
// base line. It keeps the base line in its curve driver and a hidden instance of its type, from whose family the layout
// reads the member curves.
#pragma once

#include <array>

#include "database/records/SymbolIdMgr.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "geometry/curves/GLine.h"
#include "trusses/ElementSystemBase.h"

namespace brelm {
class ElementTracking;
class FamilyInstance;
class GeomStep;
class Pick;
class Sketch;
class SketchPlane;
}  // namespace brelm

namespace trabeon {

class TrussAttachToGStep;
class TrussCurveDriver;

/// Values as stored.
enum class TrussChordLocation { Bottom = 0, Top = 1 };
/// Which chord is attached to a roof or floor; numbered as `TrussChordLocation`.
enum class TrussAttachmentType { Bottom = 0, Top = 1 };
/// Which chord drives the truss. Every value but 1 is the bottom chord.
enum class UseTopBottomChordEnum { Bottom = 0, Top = 1 };
/// The vertical justification of the bearing chord; any other value is the centre.
enum class BearingVerticalJust { Center = 0, Top = 1, Bottom = 2 };
/// Which chord carries the truss's stick symbol.
enum class TrussStickJustification { TopChord = 0, BottomChord = 1, DrivingChord = 2 };

/// "Bottom" and "Top"; null for any other value.
const char* trussChordLocationName(int location);

class TrussElement : public ElementSystemBase, public ReferenceSource {
public:
    static const PersistentClass<TrussElement, ElementSystemBase> kClass;

    /// Used by `newTrussElement`, which also adds the geometry steps, curve driver, layout provider and type infos.
    TrussElement(ADocument& doc, ElementId trussType, ElementId layoutFamilyInstance, const GLine* baseLine,
                 ElementId sketchPlane, ElementId taggingView);
    ~TrussElement() override;

    // Creation

    /// Checks its arguments and throws as the checks below say.
    static TrussElement* create(ADocument* doc, ElementId trussTypeId, ElementId sketchPlaneId, const GCurve* curve);
    /// Makes the hidden instance, the truss and its parts, and adds their steps to the running regeneration.
    static Err createTrussInternal(TrussElement** out, ADocument* doc, ElementId trussTypeId, ElementId sketchPlaneId,
                                   const GCurve* baseLine);
    static bool isTrussTypeIdValid(ADocument* doc, ElementId trussTypeId);
    static bool isSketchPlaneIdValid(ADocument* doc, ElementId sketchPlaneId);
    static bool isBaseCurveValidForTrussCreation(ADocument* doc, const GCurve* curve, ElementId sketchPlaneId);
    static bool isStructuralOrArchitecturalEnabled();
    /// Under which the document keeps the values that new trusses start with.
    static ParamSetKey getTrussParamSetKey();
    /// The type info that a new truss gives the kind; null for a kind that no truss has.
    static Owner<ElemTypeInfo> createTypeInfo(ElementTypeKey kind, ADocument* doc);

    // Members

    /// Brings the record of one layout entry up to date, or makes it. `changed` tells whether its member must be made
    /// again.
    HeldElement* addOrUpdateHeldElement(const Arr<int>& idx, const ElemSystemCurve& entry, bool* changed);
    /// Makes every member again, in its layout place.
    void resetMembers();
    /// Whether the element is a family instance that a truss hosts; then also its truss, whether the truss holds it in
    /// place, and its kind (0 without a record).
    static bool isTrussMember(const Element* element, ElementId* trussId = nullptr, bool* lockedToSystem = nullptr,
                              ElementTypeKey* kind = nullptr);
    static bool isTrussMember(const Element& element, ElementId* trussId = nullptr, bool* lockedToSystem = nullptr,
                              ElementTypeKey* kind = nullptr) {
        return isTrussMember(&element, trussId, lockedToSystem, kind);
    }
    /// Whether the truss can be cut in two at the point: it has no profile of its own, and the point lies beside its
    /// base line and leaves two parts that are long enough.
    bool canSplit(const XYZ& point) const;
    /// Cuts the truss in two where the point lies along its base line. The truss keeps its start and its members; the
    /// copy runs on from the cut with a hidden instance and members of its own, and `newId` receives it.
    /// `Err::BadArguments`, changing nothing, where the truss cannot be split.
    Err splitElem(ADocument* doc, const XYZ& point, ElementId* newId);
    /// Explodes the truss: its members stay, unpinned and without a host, and the truss and its hidden instance go.
    static bool dropTruss(ADocument* doc, ElementId trussId);
    /// Tracks trusses and their types in the document's element tracking.
    static void initElementTracking(ElementTracking& tracking);
    /// Pins an unpinned member of a truss, or unpins a pinned one. `Err::Failed` without a document, and for an
    /// element that is no member of a truss.
    Err apiTogglePinMember(ADocument* doc, ElementId memberId);
    /// Appends the members, in record order.
    Err apiGetMembers(Arr<ElementId>* out) const;
    /// Appends copies of the curves that the truss draws: its stick and its members' curves.
    Err apiGetTrussCurves(OwnerArr<GCurve>* out) const;

    // Fields

    double getDefaultHeight() const { return m_defaultHeight; }
    UseTopBottomChordEnum getBearingChord() const { return m_bearingChord; }
    /// The kind of the bearing chord: the top chord when it is 1, the bottom chord for every other value.
    ElementTypeKey getBearingChordKind() const;
    BearingVerticalJust getBVJ() const { return m_bvj; }
    TrussStickJustification getStickJust() const { return m_stickJust; }
    ElementId getAssocSketchPlaneId() const { return m_assocSketchPlaneId; }
    ElementId getElevationSketchId() const { return m_elevSketchId; }
    ElementId getTaggingViewId() const { return m_viewId; }
    bool isEndMarkedToUnjoin(int end) const { return (end == 0 || end == 1) && m_bUnjoinEnd[end]; }
    bool getCreateTop() const { return m_createTop; }
    bool getCreateBottom() const { return m_createBottom; }
    const AString& getEngType() const { return m_engType; }
    bool getRotateChordsWithTruss() const { return m_bRotateChordsWithTruss; }
    double getBearingOffset() const { return m_bearingOffset; }
    /// The stored angle; 0 for an attached truss when `effective`.
    double getRotAngle(bool effective) const;
    /// The stored offset; 0 for a rotated or attached truss when `effective`.
    double getHorizOffset(bool effective) const;
    ElementTypeKey getStickType() const;

    void setDefaultHeight(double height);
    void setHorizOffset(double offset);
    void setRotAngle(double angle);
    void setBearingChord(UseTopBottomChordEnum chord);
    void setBVJ(BearingVerticalJust just);
    void setStickJust(TrussStickJustification just);
    void setCreateTop(bool create);
    void setCreateBottom(bool create);
    void setRotateChordsWithTruss(bool rotate);
    void setTaggingViewId(ElementId viewId);
    void setEngType(const AString& engType);
    void setElevationSketchId(ElementId sketchId);
    void setAssocSketchPlaneId(ElementId sketchPlaneId);
    /// Moves the end to the offset above the reference level, off the sketch plane, and unjoins it.
    void setEndOffset(int end, double offset);
    /// The level of the sketch plane that the truss lies on; -1 for none.
    ElementId getSketchPlaneAssocLevelId() const;
    /// Has the next pass let go of what the end is joined to.
    void markToUnjoinEnd(int end);
    void clearUnjoinFlags();
    /// Writes a support of an end (entry e and e + 2 are the first and second of end e). Clearing a first support that
    /// is already clear clears the end's second one.
    void addStructRef(ElementId id, int index);

    const CurveDriver* getCurveDriver() const override;
    CurveDriver* getCurveDriverForWrite() override;
    const TrussCurveDriver* getTrussCurveDriver() const;
    TrussCurveDriver* getTrussCurveDriverFW();
    /// The base line; null without one.
    const GLine* getBaseLine() const;
    /// The hidden family instance that the layout reads.
    ElementId getLayoutFamilyInstanceId() const;

    // Geometry steps: the layout's, then that of the members the user drew, then those of attachments.

    const GeomStep* getTrussGStep() const;
    GeomStep* getTrussGStepFW();
    const GeomStep* getUserDefinedMembersGStep() const;
    /// Wakes what depends on the attachment: the bearing steps, the profile and the layout.
    static void touchTrussAttachmentAtoms(TrussElement* truss);
    /// Moves the member curves that the layout stored.
    void applyTransform(const Trf& trf);

    // Chords attached to roofs and floors ("trusses/TrussAttachment.cpp")

    /// Whether any chord is attached; then also the first valid host, -1 when that was deleted.
    bool isAttached(ElementId* hostId = nullptr) const;
    bool isTopAttached(ElementId* hostId = nullptr) const { return isAttachedImpl(TrussAttachmentType::Top, hostId); }
    bool isBottomAttached(ElementId* hostId = nullptr) const {
        return isAttachedImpl(TrussAttachmentType::Bottom, hostId);
    }
    /// Whether the top or else the bottom chord follows exactly this host.
    bool isAttachedTo(ElementId hostId, TrussAttachmentType* kind = nullptr) const;
    /// 0 for a roof or floor that has a solid.
    Err apiAttachToCheck(ElementId hostId) const;
    /// The chord follows the roof or floor; with `removeSketch`, the profile sketch goes.
    bool attachChord(ADocument* doc, ElementId hostId, TrussChordLocation location, bool removeSketch);
    void joinToElem(const Element* host, TrussAttachmentType kind);
    /// True when the chord is free afterwards.
    bool detachChord(TrussChordLocation location);
    void removeJoinToGStep(TrussAttachmentType kind);
    void removeAllJoinToGSteps();
    const TrussAttachToGStep* getAttachToGStep(TrussAttachmentType kind) const;
    Arr<const TrussAttachToGStep*> getAllAttachToGSteps() const;

    // The profile: chords drawn by the user in the truss's elevation sketch ("trusses/TrussProfile.cpp")

    /// Whether the truss's elevation sketch exists.
    bool hasProfileSketch() const;
    /// The elevation sketch; null without one.
    Sketch* getProfileSketch() const;
    /// Draws the chords into the elevation sketch, which is made when there is none. 1 for bad input, or when the new
    /// chords do not make a truss; the lines then stay in the sketch.
    Err apiSetProfile(ADocument* doc, const Arr<const GCurve*>* top, const Arr<const GCurve*>* bottom);
    Err apiRemoveProfile(ADocument* doc);
    /// 0 when the chords make a truss over the base line, else the code of what is wrong; 1 for bad input.
    Err apiProfileChordsCheck(const Arr<const GCurve*>* top, const Arr<const GCurve*>* bottom) const;
    /// The curves of each chord that is given: the sketch's lines of that chord, or else the base line, one height up
    /// or down for the chord that does not bear. Nothing is written for a truss without a profile.
    Err getProfile(OwnerArr<GCurve>* top, OwnerArr<GCurve>* bottom) const;
    /// A sketch of the truss as it stands: reference planes across its ends and both chords aligned to them.
    Err createDefaultElevationSketch(ADocument* doc, ElementId viewId);
    void removeElevationSketch(ADocument* doc);
    /// Whether the truss lies on a plane of its own rather than on a sketch plane.
    bool hasComputedSketchPlane() const { return !m_assocSketchPlaneId.isValid(); }

    // The sketch plane ("trusses/TrussSketchPlane.cpp")

    /// Of the sketch plane that the truss lies on, with a normal that does not point down. `Err::NothingToDo` for a
    /// truss on a plane of its own.
    Err getSketchPlaneParams(XYZ* origin, XYZ* normal) const;
    /// What the sketch plane's place depends on. `Err::NothingToDo` for a truss on a plane of its own.
    Err getSketchPlaneParents(Arr<Atom>& atoms) const;
    /// The truss leaves its sketch plane for a plane of its own, keeping its place.
    Err apiDetachSketchPlane();
    /// A new base line, which must lie on the truss's sketch plane, or be longer than nothing in plan.
    Err apiSetBaseCurve(ADocument* doc, const GCurve* curve);

    // Element

    ElementId getCategoryId() const override;
    ElementId getTypeId() const override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    /// The curve driver ties the ends' steps to the base line as they are needed.
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;
    /// A pick of an end moves that end, as the end's handle is dragged; any other moves the whole truss.
    Err movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms = nullptr) override;
    /// A truss of a plane of its own is dragged level; one on a sketch plane, within that plane.
    std::optional<XYZ> getPreferredMoveNormVector(const Pick& pick) const override;
    /// The bearing chord's curve; `Err::NotMine` for a truss with a profile of its own.
    Err getWholeElementPick(Pick& pick) const override;
    /// A tag's leader ends on the base line; the curve handed out is a copy.
    Owner<GCurve> getLeaderCurve(const DBView& view, const XYZ& head) const override;
    /// In coarse plans, the stick of one chord.
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void addCopyChildren(IdSet& children) const override;
    void bindParts() override;

    bool isAssociatedWithElem(ElementId /*id*/) const override { return false; }
    bool enforcesPhases() const override { return true; }
    bool heldElemsRequireAutoJoin() const override { return true; }
    bool doNotCreateElemsOfThisType(ElementTypeKey kind) const override;
    void getLayoutParentAtoms(Arr<Atom>& parents) const override;
    void getAddDeleteMembersParentAtoms(Arr<Atom>& parents) const override;

    // Parameters

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;
    bool isValidParameterValueImpl(ElementId paramId, const ParameterValue& value,
                                   Owner<FailureMessage>* failure) const override;
    bool paramNeedsRegenToUpdateOtherParams(ElementId paramId) const override;

    /// The steps call these.
    Err updateTypeInfosFromLayout();
    double calculateBearingOffset() const;
    void setBearingOffset(double offset);

protected:
    bool isValidTypeImpl(const Element& type) const override;
    Err changeTypeIdImpl(ElementId typeId) override;

private:
    friend class PersistentClass<TrussElement, ElementSystemBase>;

    TrussElement();
    void setCurveDriver(Owner<CurveDriver> driver);
    bool isAttachedImpl(TrussAttachmentType kind, ElementId* hostId) const;
    /// The cut at a parameter of the base line.
    Err splitElem(ADocument& doc, ElementId* newId, double param);

    double m_bearingOffset = 0;
    double m_defaultHeight = 10.0;
    double m_horizOffset = 0;
    double m_rotAngle = 0;
    UseTopBottomChordEnum m_bearingChord = UseTopBottomChordEnum::Bottom;
    BearingVerticalJust m_bvj = BearingVerticalJust::Center;
    TrussStickJustification m_stickJust = TrussStickJustification::DrivingChord;
    ElementId m_assocSketchPlaneId;
    ElementId m_elevSketchId;
    ElementId m_viewId;
    std::array<bool, 2> m_bUnjoinEnd{};
    bool m_createTop = true;
    bool m_createBottom = true;
    AString m_engType;
    bool m_bRotateChordsWithTruss = true;
    Owner<CurveDriver> m_pCurveDriver;
};

namespace TrussCreationUtil {
/// The hidden, point-placed instance of a truss type, whose family the layout reads. Null when it cannot be made.
FamilyInstance* createDummyInstance(ADocument& doc, ElementId symbolId, const XYZ& point);
/// A truss just placed on an upright sketch plane takes a plane of its own instead. False for a base line that stands
/// upright, which no plane of its own can hold.
bool resetAppropriateSketchPlaneForTruss(TrussElement& truss, const SketchPlane& sketchPlane);
}  // namespace TrussCreationUtil

/// Of a member of a truss: the truss, whether the truss holds the member in place, and its kind. For any other element
/// `locked` is false, `kind` none and `trussId` untouched. Always `Err::Ok`.
Err apiGetTrussMemberInfo(const ADocument* doc, ElementId memberId, ElementId* trussId, bool* locked,
                          ElementTypeKey* kind);

/// 0 for a line that is longer than nothing in plan and lies on the sketch plane; -1 accepts any such line.
Err checkBaseCurveOnSketchPlane(const ADocument* doc, const GCurve* curve, ElementId sketchPlaneId);

/// Allocates a truss with all its parts; the caller adds it to the document.
Owner<TrussElement> newTrussElement(ADocument& doc, ElementId trussTypeId, ElementId layoutFamilyInstanceId,
                                    const GLine* baseLine, ElementId sketchPlaneId, ElementId taggingViewId);

}  // namespace trabeon
