// The geometry steps of an analytical model: a main step for each kind of member, and the one adjust step. In documents
// from before analytical models a main step lies on the member itself.
#pragma once

#include "analysis/AnalyticalOutline.h"
#include "analysis/AnalyticalShape.h"
#include "database/regeneration/GeomStep.h"

namespace brelm {

class AnalyticalModel;
class FamilyInstance;
class GLine;

class AnalyticalGStep : public GeomStep {
public:
    static const PersistentClass<AnalyticalGStep, GeomStep> kClass;

    /// Empty until the step has run.
    const AnalyticalShape& getShape() const;
    bool hasShape() const { return m_shape != nullptr; }
    void clearAnalyticalCurves();

    void rebind(Rebind cause) override;
    GStepType getGStepType() const override { return GStepType::curves; }
    /// Its regeneration changes its shape, the model's outline of what changed and which steps the model keeps found;
    /// the member's copy of the shape and the table of tags pre-touch their elements as they change.
    bool changesOnlyItsGeometry() const override { return true; }
    void getNonBRepGeomPtrs(Arr<const GNode*>& nodes) const override;

protected:
    /// Gives each curve the tag of a history of this kind that names its present tag.
    void tagCurves(AnalyticalShape& shape, int historyKind);
    /// Tells the element, which may keep what its steps answer.
    void setShape(std::shared_ptr<const AnalyticalShape> shape);
    void tellElement() const;

    std::shared_ptr<const AnalyticalShape> m_shape;
};

/// Makes the base geometry from the member and the model's projections. It depends on no other member.
class AnalyticalMainGStep : public AnalyticalGStep {
public:
    static const PersistentClass<AnalyticalMainGStep, AnalyticalGStep> kClass;

    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;

protected:
    /// The tags of its curves only tell them apart, the same way each time. Without a model the projections are the
    /// default ones.
    virtual AnalyticalShape computeShape(const Element& member, const AnalyticalModel* model) const = 0;
};

/// A beam's or a brace's location line, or a column's axis.
class AnalyticalStickGStep : public AnalyticalMainGStep {
public:
    static const PersistentClass<AnalyticalStickGStep, AnalyticalMainGStep> kClass;

    /// The member's curve under the default projections; null without one.
    static Owner<GCurve> getLocationCurve(const FamilyInstance& member);

protected:
    AnalyticalShape computeShape(const Element& member, const AnalyticalModel* model) const override;
};

/// A footing's axis, from its support point down. Old documents have this step on every structural instance.
class AnalyticalIsolatedFoundationGStep : public AnalyticalStickGStep {
public:
    static const PersistentClass<AnalyticalIsolatedFoundationGStep, AnalyticalStickGStep> kClass;

    // Null without one.
    const GCurve* getAnalyticalCurve() const;
    const GLine* getAnalyticalLine() const;
    void setAnalyticalCurve(Owner<GCurve> curve);

    /// Set once the instance is a part of the model and no preview.
    bool isNoLongerTransient() const { return m_noLongerTransient; }
    void setNoLongerTransient(bool value);

protected:
    AnalyticalShape computeShape(const Element& member, const AnalyticalModel* model) const override;

private:
    bool m_noLongerTransient = false;
};

/// A wall's centre plane with its edges: the base, the far end, the top and the near end.
class AnalyticalWallProjectionGStep : public AnalyticalMainGStep {
public:
    static const PersistentClass<AnalyticalWallProjectionGStep, AnalyticalMainGStep> kClass;

    /// The step that a wall of an old document holds itself, or null.
    static const AnalyticalWallProjectionGStep* getOwnStep(const Element& wall);

    /// The wall's path on the analytical surface, at the height of its base. Null without geometry.
    Owner<GCurve> getAnalyticalDriverCurve() const;

    /// Of a step that lies on its wall. Neither saved nor undone.
    const AnalyticalOutline* getAnalyticalOutline() const { return m_outline.get(); }
    void setAnalyticalOutline(Owner<AnalyticalOutline> outline) const { m_outline = std::move(outline); }

    Err regen(Element& element) override;

protected:
    AnalyticalShape computeShape(const Element& member, const AnalyticalModel* model) const override;

private:
    mutable Owner<AnalyticalOutline> m_outline;
};

/// A floor's top face, with its normal upward. The history of an edge names the tag of its sketch curve.
class AnalyticalFloorGStep : public AnalyticalMainGStep {
public:
    static const PersistentClass<AnalyticalFloorGStep, AnalyticalMainGStep> kClass;

protected:
    AnalyticalShape computeShape(const Element& member, const AnalyticalModel* model) const override;
};

/// Makes the adjusted geometry, and tells what has changed.
class AnalyticalAdjustGStep : public AnalyticalGStep {
public:
    static const PersistentClass<AnalyticalAdjustGStep, AnalyticalGStep> kClass;

    /// True while the step works: the model then answers its base geometry.
    bool isRunning() const { return m_running; }

    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;

private:
    bool m_running = false;
};

}  // namespace brelm
