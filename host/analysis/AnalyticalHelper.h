// The analytical curves and loops of one element, held for a piece of work. Made on a physical member and initialised,
// it holds that member's base geometry.
//
// A module that computes the analytical geometry of a class of members itself derives from it and registers an
// `AnalyticalHelperFactory`.
#pragma once

#include <functional>
#include <optional>

#include "foundation/Err.h"
#include "geometry/loops/CurveLoop.h"

namespace brelm {

class ADocument;
class AnalyticalModel;
class Atom;
class Cell;
class Element;
class GeomStep;

/// Lives while a module's geometry step regenerates, to find out what has changed.
class AnalyticalRegenHelper {
public:
    virtual ~AnalyticalRegenHelper() = default;
    /// The box of the geometry as it was.
    virtual void setOutline(const Outline& outline) = 0;
};

/// How far a curve strays from a surface.
struct ProjectionTest {
    bool outOfTolerance = false;
    /// Of its furthest point, in feet.
    double distance = 0;
};

class AnalyticalHelper {
public:
    AnalyticalHelper(const ADocument& doc, ElementId id) : m_doc(&doc), m_id(id) {}
    AnalyticalHelper(AnalyticalHelper&&) = default;
    AnalyticalHelper& operator=(AnalyticalHelper&&) = default;
    virtual ~AnalyticalHelper() = default;

    /// Of the class that is registered for the element, and still without geometry. Null for an unknown id.
    static Owner<AnalyticalHelper> newAnalyticalHelper(const ADocument& doc, ElementId id);
    static Owner<AnalyticalHelper> newAnalyticalHelper(const ADocument& doc, ElementId id, OwnerArr<GCurve> curves);
    /// Takes the base geometry of the element's analytical model. `Err::Failed` without a model.
    Err init();

    const ADocument& getDocument() const { return *m_doc; }
    ElementId getElementId() const { return m_id; }
    /// Null when the document has none with the id.
    const Element* getElement() const;

    /// Entries may be null.
    const OwnerArr<GCurve>& getCurves() const { return m_curves; }
    void setCurves(OwnerArr<GCurve> curves) { m_curves = std::move(curves); }
    const OwnerArr<CurveLoop>& getLoops() const { return m_loops; }
    /// The curves become those of the loops.
    void setLoops(OwnerArr<CurveLoop> loops);
    /// Around the curves; nothing without any.
    std::optional<Outline> getAnalyticalBBox() const;

    /// Along the surface's normal. Null when only a point is left, or the image on a cylinder is no line or arc.
    static Owner<GCurve> projectCurveToSurface(const GCurve& curve, const Surface& surface);
    /// Nothing when the distance cannot be measured: it comes out as no finite number, as from a curve or surface
    /// made of coordinates that are none.
    static std::optional<ProjectionTest> testProjectionOutOfTolerance(const GCurve& curve, const Surface& surface,
                                                                      double tolerance);
    /// Whether any of the helper's own curves is out of tolerance; nothing when one of them cannot be measured.
    std::optional<ProjectionTest> testProjectionOutOfTolerance(const Surface& surface, double tolerance) const;

    // For the helpers of a module, whose own geometry step calls most of these.

    virtual bool isAnalytical() const;
    /// The main step of a new model of the element; null leaves that to the model.
    virtual Owner<GeomStep> createAnalyticalGStep(AnalyticalModel& model) const;
    /// What a member of an old document holds itself and hands on to its new model. It outranks a new step.
    virtual void getAnalyticalModelGStepAndCells(AnalyticalModel&, Owner<GeomStep>& /*step*/,
                                                 OwnerArr<Cell>& /*cells*/) const {}
    virtual Owner<AnalyticalRegenHelper> getAnalyticalRegenHelper(GeomStep* /*step*/) { return nullptr; }
    virtual int getGStepCurrentVersion() const { return 0; }
    virtual Err regen(AnalyticalRegenHelper*, GeomStep* /*step*/) { return Err::NothingToDo; }
    virtual void getGStepParents(Arr<Atom>& /*parents*/) const {}
    virtual void getGStepOrderOnlyParents(Arr<Atom>& /*parents*/) const {}

private:
    const ADocument* m_doc;
    ElementId m_id;
    OwnerArr<GCurve> m_curves;
    OwnerArr<CurveLoop> m_loops;
};

/// A static one gives the elements of a class their own kind of helper.
class AnalyticalHelperFactory {
public:
    using Function = std::function<Owner<AnalyticalHelper>(const ADocument& doc, ElementId id)>;
    AnalyticalHelperFactory(const ARuntimeClass& elementClass, Function function);
};

}  // namespace brelm
