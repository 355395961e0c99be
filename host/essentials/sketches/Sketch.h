// A sketch: curve elements on a plane of its own, from which its user (a floor, a beam system, a truss) is built. Each
// curve has a tag that stays through every edit, and that the curves of the sketch's loops carry.
//
// The user names the sketch among its deletion parents and its copy children, and moves it from its own `transform`.
// Its steps take `getAbsorbedCurvesAtom` as a parent.
#pragma once

#include "database/Element.h"
#include "geometry/loops/CurveLoops.h"

namespace brelm {

class CurveElem;
class GeomRef;
class PlaneRef;
class RefPlane;
class SketchPlane;
class UserElemCurveData;
struct TrfInfo;

class Sketch : public Element {
public:
    static const PersistentClass<Sketch, Element> kClass;

    Sketch() = default;
    /// Use `createSketch`, which also makes the plane.
    Sketch(ADocument& doc, ElementId sketchPlaneId) : Element(doc), m_sketchPlaneId(sketchPlaneId) {}

    ElementId getUserId() const { return m_userId; }
    Element* getUser() const;
    /// The sketch is deleted with its user, whose `SketchHelper` now gives each curve its data.
    void setUserId(ElementId userId);

    // The plane

    ElementId getSketchPlaneId() const { return m_sketchPlaneId; }
    const SketchPlane& getSketchPlane() const;
    Plane getPlane() const;
    XYZ getNorm() const;
    /// Takes over a plane that has no owner and carries the curves onto it. `Err::BadArguments` unless it is parallel.
    Err setSketchPlaneExternal(SketchPlane& plane);

    // The curves, in the order in which they were added

    /// Adds a curve element with a copy of the curve. Throws what the constructor of `CurveElem` throws.
    CurveElem& addCurve(const GCurve& curve, Owner<UserElemCurveData> data);
    CurveElem& addCurve(const GCurve& curve);
    /// Takes in an element of the document that lies on the sketch's plane, and tags it; one that it has already stays
    /// as it is. Throws ArgumentException for an element on another sketch plane.
    void addCurveElem(CurveElem& curveElem);
    /// Leaves the element in the document as a model line.
    void removeCurveElem(ElementId curveElemId);
    const Arr<ElementId>& getCurveElemIds() const { return m_curveIds; }
    Arr<const CurveElem*> getCurveElems() const;
    bool hasCurveElem(ElementId id) const;
    /// Null for an element that is not one of the sketch's curves.
    CurveElem* getCurveElem(ElementId id) const;

    /// The curves as drawn, and their data (null where there is none) in the same order.
    Arr<const GCurve*> getAbsorbedCurves() const;
    Arr<const UserElemCurveData*> getAbsorbedCurvesData() const;
    /// Changes when a curve or its data changes, comes or goes, and when the plane moves.
    static Atom getAbsorbedCurvesAtom(ElementId sketchId);

    /// -1, no tag and null for what the sketch does not have.
    ElementId getCurveElementIdFromTag(int tag) const;
    int getAbsorbedCurveGeomTagFromCurveElem(ElementId curveElemId) const;
    const UserElemCurveData* getUserDataForCurveId(int tag) const;

    // Loops

    /// The curves chained into loops, open or closed and not yet checked. Guide curves are left out.
    OwnerArr<CurveLoop> chainCurves() const;
    /// The same of the curves that the test accepts, guides or not.
    OwnerArr<CurveLoop> chainCurves(const std::function<bool(const CurveElem&)>& takesPart) const;
    /// The closed loops, outer ones counter-clockwise about the normal and holes clockwise. Answers what
    /// `checkAndFlipCurveLoops` finds, and then gives no loops; a sketch without curves has none and no error.
    Err getCurveLoops(OwnerArr<CurveLoop>& loops, Arr<GeomRef>* offending = nullptr) const;
    /// References to the curve elements that have these tags.
    Arr<GeomRef> convertTagsToRefs(const Arr<int>& tags) const;

    // What else belongs to it

    void addCustomDatumPlane(const RefPlane& plane);
    const Arr<ElementId>& getDatumPlaneIds() const { return m_datumIds; }
    void addDim(ElementId dimensionId);
    const IdSet& getDimIds() const { return m_dimIds; }
    /// Curves, reference planes and dimensions.
    Arr<ElementId> getElems() const;

    /// Brings the curves up to date with the plane and their alignments.
    Err makeConsistent() override;
    ElementId getAssocLevelId() const override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    /// Moves the curves. A fixed plane moves along. On a level, datum or face only the part of the motion that lies in
    /// the plane counts. A sketch on its user's own line is left to follow that line.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void addCopyChildren(IdSet& children) const override;

private:
    const CurveElem* findByTag(int tag) const;

    ElementId m_sketchPlaneId;
    ElementId m_userId;
    Arr<ElementId> m_curveIds;
    Arr<ElementId> m_datumIds;
    IdSet m_dimIds;
    int m_nextTag = 0;
};

/// The sketch of an element that was modelled in place.
class VarSketch : public Sketch {
public:
    static const PersistentClass<VarSketch, Sketch> kClass;

    using Sketch::Sketch;
};

/// Adds an empty sketch with a plane of its own, which lies where the given one does and follows what it follows.
Sketch& createSketch(ADocument& doc, const SketchPlane& plane);
Sketch& createSketch(ADocument& doc, Owner<PlaneRef> ref);
/// On a fixed plane of its own.
Sketch& createSketch(ADocument& doc, const Plane& plane);

/// Whether the sketch or its user takes part in a motion, and so moves all that belongs to the sketch.
bool isMovedWithSketch(const ADocument& doc, ElementId sketchId, const TrfInfo& info);

}  // namespace brelm
