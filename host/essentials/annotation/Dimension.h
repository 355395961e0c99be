// Dimensions measure between witness references, in the plane of their view. Their values are worked out when asked.
//
// A reference may name an invalid id for a while; the next regeneration drops one whose element is still missing. A
// dimension that has too few references left is deleted.
#pragma once

#include "database/Element.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"

namespace brelm {

class CurveElem;
class DatumPlane;

class Dimension : public Element {
public:
    static const PersistentClass<Dimension, Element> kClass;

    int countWitnessRefs() const { return static_cast<int>(m_refs.size()); }
    /// Null for an index that it does not have.
    const CurveSegInPlaneRef* getWitnessRef(int index) const;
    /// Throws ArgumentOutOfRangeException for an index that it does not have.
    void setWitnessRef(int index, Owner<CurveSegInPlaneRef> ref);
    /// Points a reference at other geometry and keeps its kind.
    void setWitnessGeomRef(int index, const GeomRef& ref);
    /// Every element that it refers to, placeholders included.
    virtual IdSet getReferencedIds() const;
    bool refersTo(ElementId id) const { return getReferencedIds().contains(id); }

    /// One for each segment, in feet; none while a reference does not resolve.
    virtual Arr<double> getValues() const = 0;

    /// Its step: lets go of missing elements.
    virtual void regenerateReferences();

    ElementId getCategoryId() const override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

protected:
    Dimension() = default;
    Dimension(ADocument& doc, ElementId viewId);

    void addWitnessRef(Owner<CurveSegInPlaneRef> ref);
    virtual int getLeastWitnessCount() const { return 2; }
    /// Has its step run.
    virtual void onReferencesChanged();

private:
    /// False, dropping none, when too few would be left.
    bool dropReferences(const IdPredicate& isGone);

    OwnerArr<CurveSegInPlaneRef> m_refs;
};

/// Lengths along one direction, from each reference to the next.
class LinearDim : public Dimension {
public:
    static const PersistentClass<LinearDim, Dimension> kClass;

    /// Adds a dimension whose line runs through the point: across the first straight reference, or else from the first
    /// point to the second. Throws ArgumentException for fewer than two references or one that does not resolve,
    /// and for lines that are not parallel.
    static LinearDim& create(ADocument& doc, const DBView& view, const Arr<GeomRef>& refs, const XYZ& linePoint);

    LinearDim() = default;
    LinearDim(ADocument& doc, ElementId viewId, const XYZ& linePoint)
        : Dimension(doc, viewId), m_linePoint(linePoint) {}

    /// A point that its line runs through.
    const XYZ& getLinePoint() const { return m_linePoint; }
    Arr<double> getValues() const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    /// Moves its line.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;

private:
    struct Layout {
        XYZ direction;
        /// A point of each reference, in the view's plane.
        Arr<XYZ> points;
    };

    std::optional<Layout> layOut() const;

    XYZ m_linePoint;
};

/// The length along an arc between the feet of two references.
class ArcLengthDim : public Dimension {
public:
    static const PersistentClass<ArcLengthDim, Dimension> kClass;

    /// Throws ArgumentException when the first is no arc in the view, or another does not resolve.
    static ArcLengthDim& create(ADocument& doc, const DBView& view, const GeomRef& arc, const GeomRef& from,
                                const GeomRef& to);

    ArcLengthDim() = default;
    ArcLengthDim(ADocument& doc, ElementId viewId, const GeomRef& arc) : Dimension(doc, viewId), m_arcRef(arc) {}

    int countArcWitnessRefs() const { return 1; }
    const ArcRef& getArcWitnessRef() const { return m_arcRef; }
    void setArcWitnessRef(const ArcRef& ref);

    IdSet getReferencedIds() const override;
    Arr<double> getValues() const override;
    void regenerateReferences() override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    Owner<GCurve> getMeasuredArc() const;

    ArcRef m_arcRef;
};

/// A locked dimension of length 0, which keeps an end of a sketch line on a datum. It is not drawn.
class Alignment : public Dimension {
public:
    static const PersistentClass<Alignment, Dimension> kClass;

    /// Adds it, also to the line's sketch. Null when the curve is no line, or the datum is curved or runs along it, or
    /// the sketch's user forbids the reference.
    static Alignment* create(CurveElem& line, int end, const DatumPlane& datum);

    Alignment() = default;
    explicit Alignment(ADocument& doc) : Dimension(doc, kInvalidId) {}

    ElementId getDatumId() const;

    /// How far the end is from the datum.
    Arr<double> getValues() const override;
    RejectedViewRules getRejectedViewRules() const override;
};

}  // namespace brelm
