// A curve as an element: one line or arc of a sketch, or a model line of its own. It lies on a sketch plane and follows
// it. Any change of its geometry changes its atoms `curve` and `sketchCurve`.
#pragma once

#include <array>

#include "database/Element.h"
#include "essentials/sketches/UserElemCurveData.h"
#include "geometry/curves/GCurve.h"

namespace brelm {

class GeomRef;
class Sketch;
class SketchPlane;

/// Says that a curve was picked from another element, such as a wall or a beam.
class CurveAssocProp : public AObject {
public:
    static const PersistentClass<CurveAssocProp, AObject> kClass;

    explicit CurveAssocProp(ElementId elementId = {}) : m_elementId(elementId) {}
    ElementId getElementId() const { return m_elementId; }

private:
    ElementId m_elementId;
};

/// Says that what the sketch bounds rests on the other element along this curve.
class CurveSupportAssocProp : public CurveAssocProp {
public:
    static const PersistentClass<CurveSupportAssocProp, CurveAssocProp> kClass;

    using CurveAssocProp::CurveAssocProp;
};

class CurveElem : public Element {
public:
    static const PersistentClass<CurveElem, Element> kClass;

    CurveElem() = default;
    /// Takes a copy of the curve, moved onto the plane if it lies parallel to it. Throws ArgumentException for a curve
    /// that is unbound, too short, not finite or tilted to the plane, and for an id that names no sketch plane.
    CurveElem(ADocument& doc, const GCurve& curve, ElementId sketchPlaneId);

    /// In a sketch its tag is the one that the sketch gave it, for good.
    const GCurve& getGeomCurve() const { return *m_curve; }
    /// Refuses what the constructor refuses, and a kind of curve that the user data does not allow.
    void setGeomCurve(const GCurve& curve);
    int getTag() const { return m_curve->getTag(); }
    GeomRef createRefForEnd(int end) const;

    ElementId getSketchPlaneId() const { return m_sketchPlaneId; }
    /// -1 and null for a model line.
    ElementId getSketchId() const { return m_sketchId; }
    const Sketch* getSketch() const;
    /// The element that its sketch belongs to, or null.
    const Element* getUser() const;
    void notifySketchOfChange() const;

    const UserElemCurveData* getUserData() const { return getCell<UserElemCurveData>(); }
    UserElemCurveData* getUserDataForWrite() { return getCellForWrite<UserElemCurveData>(); }
    /// Null removes it.
    void setUserData(Owner<UserElemCurveData> data);

    const CurveAssocProp* getCurveAssocProp() const { return m_assocProp.get(); }
    /// Null removes it.
    void setCurveAssocProp(Owner<CurveAssocProp> prop);

    /// The style that was set, or else that of its category.
    ElementId getGStyleId() const;
    void setGStyleId(ElementId styleId);

    /// Keeps an end of a line on the datum that the `Alignment` names.
    void setEndAlignment(int end, ElementId alignmentId);
    /// The step of its `curve` atom: catches up with its plane and its alignments.
    void followConstraints();

    ElementId getCategoryId() const override;
    Err makeConsistent() override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;
    /// The curves of a sketch show only while it is edited.
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    /// Empty for a curve of a sketch, which is no part of the model.
    Outline getBoundingBox() const override;
    /// Takes the part of the motion that lies in its plane, and refuses one that would tilt it.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    /// A pick of an end moves that end alone.
    Err movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms = nullptr) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    friend class Sketch;

    const SketchPlane& getSketchPlane() const;
    void store(Owner<GCurve> curve);
    void joinSketch(ElementId sketchId, int tag);
    void moveWithPlane(const SketchPlane& plane, const Trf& motion);

    Owner<GCurve> m_curve;
    ElementId m_sketchPlaneId;
    /// Where the plane was when the curve was last put on it.
    Trf m_planeFrame;
    ElementId m_sketchId;
    Owner<CurveAssocProp> m_assocProp;
    ElementId m_gStyleId;
    std::array<ElementId, 2> m_alignmentIds;
};

}  // namespace brelm
