// A beam system: a sketched boundary that fills itself with parallel beams along a direction, spaced by a layout rule.
// Its grid-lines step lays out the pieces of the grid lines and keeps one held beam per piece; after regeneration its
// callbacks make, delete and retype the real beams, and each beam follows its held beam through steps of its own.
#pragma once

#include <optional>

#include "beam_systems/HeldBeam.h"
#include "database/Element.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
class CurveLoop;
class GCurve;
class GLine;
class GRep;
class Level;
class Sketch;
class SketchPlane;
}  // namespace brelm

namespace trabeon {

class JoistSystemGridLinesGStep;

/// What the host asks of any element that holds beams.
class JoistSystemBase : public Element {
public:
    static const PersistentClass<JoistSystemBase, Element> kClass;

    using Element::Element;

    virtual int numHeldBeams() const = 0;
    /// The first record that holds the beam; null for none.
    virtual const HeldBeam* getHeldBeamByBeamId(ElementId beamId) const = 0;
    virtual HeldBeam* getHeldBeamByBeamId(ElementId beamId) = 0;
    virtual double getCurrentElevation() const = 0;
    /// Whether a curve of the sketch was picked from the element.
    virtual bool isAssociatedWithElem(ElementId id) const = 0;
    /// 0 <= index < numHeldBeams().
    virtual const HeldBeam& getHeldBeam(int index) const = 0;
    virtual HeldBeam& getHeldBeam(int index) = 0;
    /// The first record with exactly this key; null for none.
    virtual const HeldBeam* getHeldBeamByIdx(const Arr<int>& key) const = 0;
    virtual HeldBeam* getHeldBeamByIdx(const Arr<int>& key) = 0;
    virtual bool enforcesPhases() const { return false; }

    /// A framing member hosted by a beam system. `enforcesPhases` receives whether the system gives it its phases.
    static bool isJoistSystemHostedBeam(const FamilyInstance& beam, bool* enforcesPhases = nullptr);
    /// A hosted member that the system drives.
    static bool isJoistSystemDrivenBeam(const FamilyInstance& beam);
};

class JoistSystem : public JoistSystemBase {
public:
    static const PersistentClass<JoistSystem, JoistSystemBase> kClass;

    /// The data version of a new system.
    static constexpr int kCurrentVersion = 7;
    /// How closely systems from version 3 on follow curved boundaries when they measure them.
    static constexpr double kTessellationTolerance = 1.0 / 12;

    enum LayoutRule { FixedDistance = 1, FixedNumber = 2, MaximumSpacing = 3, ClearSpacing = 4 };
    enum Justification { Center = 1, End = 2, Begin = 3, DirectionCurve = 4 };

    JoistSystem();
    JoistSystem(ADocument& doc, ElementId sketchId, ElementId symbolId, ElementId viewId, ElementId newBeamType);

    // Creation from code. Each throws ArgumentNullException or ArgumentException naming the argument, and leaves no
    // sketch, curve or system behind when it fails.

    static JoistSystem& create(ADocument& doc, const Arr<const GCurve*>& profile, const SketchPlane& sketchPlane,
                               int curveIndexForDirection);
    static JoistSystem& create(ADocument& doc, const Arr<const GCurve*>& profile, const SketchPlane& sketchPlane,
                               const XYZ& direction, bool is3D);
    static JoistSystem& create(ADocument& doc, const Arr<const GCurve*>& profile, const Level& level,
                               int curveIndexForDirection, bool is3D);
    static JoistSystem& create(ADocument& doc, const Arr<const GCurve*>& profile, const Level& level,
                               const XYZ& direction, bool is3D);
    static bool isSketchPlaneValid(ADocument& doc, const SketchPlane& sketchPlane);
    static bool isProfileCurvesInSketchPlane(ADocument& doc, const Arr<const GCurve*>& profile,
                                             const SketchPlane& sketchPlane);
    static bool isDirectionCurveValid(const Arr<const GCurve*>& profile, int index);

    /// Dissolves the system and keeps its beams, unhosted and unlocked. False, with a diagnostic, for what is no
    /// beam system or has no sketch on a plane.
    static bool dropBeamSystem(ADocument& doc, ElementId systemId);

    // Settings

    int getLayoutRule() const { return m_layoutRule; }
    int getNumberOfLines() const { return m_numberOfLines; }
    int getJustification() const { return m_justification; }
    int getVersion() const { return m_version; }
    double getFixedSpacing() const { return m_spacing; }
    double getMaximumSpacing() const { return m_maximumSpacing; }
    double getClearSpacing() const { return m_clearSpacing; }
    double getElevation() const { return m_elevation; }
    bool get3D() const { return m_b3D; }
    int getFlipShiftDir() const { return m_flipShiftDir; }
    ElementId getNewBeamType() const { return m_newBeamType; }
    ElementId getOldBeamType() const { return m_oldBeamType; }
    ElementId getSketchId() const { return m_sketchId; }
    ElementId getTaggingViewId() const { return m_viewId; }
    const Sketch* getSketch() const;
    Sketch* getSketchForWrite() const;

    // Each of these changes the system, and touches the parameter's atom, only when the value differs.
    void setFixedSpacing(double spacing);
    void setMaximumSpacing(double spacing);
    void setClearSpacing(double spacing);
    void setElevation(double elevation);
    void setLayoutRule(int rule);
    void setNumberOfLines(int count);
    void setJustification(int justification);
    void set3D(bool is3D);
    /// Remembers the type that the beams had before the first of a series of changes; they are retyped afterwards.
    void setNewBeamType(ElementId typeId);
    void setTaggingViewId(ElementId viewId);
    void setOldBeamType(ElementId typeId);
    /// For old files that are brought forward.
    void setVersion(int version);

    // Spacing

    /// The parameter of the value that a layout rule spaces by; -1 for a rule that does not exist.
    static ElementId getRuleValueParam(int rule);

    /// The value of the current rule: its spacing, maximum or clear gap; 6 for a fixed number of lines.
    double getApprSpacing() const;
    /// The layout's base point, the direction of the lines and the direction in which they are spaced.
    Err getSpanAndShift(XYZ& origin, XYZ& lineDir, XYZ& spacingDir) const;
    /// The centre-to-centre distance of the laid beams. Never changes the system.
    Err calcCenterlineSpacing(double& spacing) const;
    /// The sketch is horizontal, so the elevation moves the beams up and down.
    bool canChangeJoistSystemHeight() const;
    /// The sketch plane is tied to a level, a reference plane or a face.
    bool hasNonDummyWorkPlane() const;
    /// The level that the sketch lies on; -1 for any other plane.
    ElementId getLevelOfSketch() const;

    // Held beams

    int numHeldBeams() const override { return static_cast<int>(m_heldBeams.size()); }
    const HeldBeam* getHeldBeamByBeamId(ElementId beamId) const override;
    HeldBeam* getHeldBeamByBeamId(ElementId beamId) override;
    double getCurrentElevation() const override { return m_elevation; }
    bool isAssociatedWithElem(ElementId id) const override;
    const HeldBeam& getHeldBeam(int index) const override { return m_heldBeams[index]; }
    HeldBeam& getHeldBeam(int index) override { return m_heldBeams[index]; }
    const HeldBeam* getHeldBeamByIdx(const Arr<int>& key) const override;
    HeldBeam* getHeldBeamByIdx(const Arr<int>& key) override;
    bool enforcesPhases() const override { return m_version >= 4; }

    /// Appends a copy bound to the system. Invalidates references to other records.
    HeldBeam& addHeldBeam(const HeldBeam& heldBeam);
    /// Finds the record with the key, or appends a new inactive one. `changed` tells whether a found record moved or
    /// its beam changed width.
    HeldBeam& addOrUpdateHeldBeam(const Arr<int>& key, const HeldBeam::Ends& ends, bool* changed = nullptr);
    bool beamBelongs(ElementId beamId) const { return getHeldBeamByBeamId(beamId) != nullptr; }
    /// The records whose beam is of the system's beam type.
    int numHeldBeamsWithSameType() const;
    /// Has every beam made again.
    void resetBeams();
    /// The widest beam standing on the pieces of one grid line, when one is wider than nothing.
    std::optional<double> widestBeamOfLine(int line) const;
    /// Called by a record whose key changed.
    void heldBeamKeysChanged() const { m_indexesValid = false; }
    /// Called by a record whose beam changed.
    void heldBeamIdChanged(const HeldBeam& held, ElementId oldId) const;

    const JoistSystemGridLinesGStep* getGridLinesGStep() const;
    JoistSystemGridLinesGStep* getGridLinesGStepFW();
    /// Moves the grid lines with the system; a mirror turns the spacing to the other side, so the beams keep theirs.
    void applyTransform(const Trf& trf);

    // Element

    ElementId getCategoryId() const override;
    ElementId getTypeId() const override { return m_symbolId; }
    void bindParts() override;
    void rebind(Rebind cause) override;
    void resetUnstoredMembers() override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void addCopyChildren(IdSet& children) const override;
    void dumpElem(std::ostream& out) const override;
    /// Moves the sketch; on a level, the vertical part of the move goes into the elevation.
    Err move(const XYZ& delta, Arr<Atom>* atoms = nullptr) override;
    /// A drag of the whole system moves it in the plane of its sketch.
    std::optional<XYZ> getPreferredMoveNormVector(const Pick& pick) const override;
    /// The grid lines as the system draws them: the boundary, then the pieces on which the beams stand.
    Owner<GRep> copyCurvesToGRep() const;

    // Versions ("beam_systems/upgrades/JoistSystemUpgrades.cpp")

    /// Raises the data version as far as that changes no beam.
    void upgradeVersion();
    /// 1 when the beams of a fixed-distance system were laid against the spacing direction, else 2.
    int guessVersionOfOldJoistSystem() const;
    int tryToUpgradeTo3() const;
    int tryToUpgradeTo4() const;
    int tryToUpgradeTo5() const;
    /// The frame of the first version's layout, and the span of the sketch across the lines. Leaves all as it is for
    /// a sketch without curves.
    void getDirectionsAndSpan_old(XYZ& origin, XYZ& lineDir, XYZ& spacingDir, XYZ& normal, double& low,
                                  double& high) const;
    /// Appends the pieces of a grid line of the first version's layout that lie inside the loops. Always true.
    bool trimGridLineToSketch(const GLine& line, const OwnerArr<CurveLoop>& loops, const XYZ& normal,
                              OwnerArr<GCurve>& pieces, int& nextId) const;

    void listParams(Arr<ElementId>& ids) const override;
    /// Also the name of the beam type and the height of the work plane, which it does not show.
    void listAllParams(Arr<ElementId>& ids) const override;
    /// The settings of the rules that are not in use, so that a copy of its values keeps them for when they are.
    void listAdditionalParamsToCopy(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;
    void getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const override;
    void getAtomsMappedToParameters(Map<ElementId, Arr<Atom>>& atoms) const override;

protected:
    bool isValidTypeImpl(const Element& type) const override;
    Err changeTypeIdImpl(ElementId typeId) override;

private:
    friend class PersistentClass<JoistSystem, JoistSystemBase>;

    void rebuildIndexes() const;
    void convertOldBeams(Arr<CreateBeam>&& oldBeams);

    double m_spacing = 6.0;
    double m_maximumSpacing = 6.0;
    double m_clearSpacing = 0.5;
    double m_elevation = 0.0;
    int m_layoutRule = FixedDistance;
    int m_numberOfLines = 6;
    int m_justification = Center;
    int m_version = kCurrentVersion;
    int m_flipShiftDir = 1;
    ElementId m_newBeamType;
    ElementId m_sketchId;
    ElementId m_symbolId;
    ElementId m_viewId;
    bool m_b3D = false;
    ElementId m_oldBeamType;
    Arr<HeldBeam> m_heldBeams;

    // Found again from the records whenever they have changed; the first record with a key or beam wins.
    mutable Map<Arr<int>, int> m_indexByKey;
    mutable Map<ElementId, int> m_indexByBeamId;
    mutable bool m_indexesValid = false;
};

}  // namespace trabeon
