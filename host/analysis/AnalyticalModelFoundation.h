// The analytical models of footings and of wall foundations. They have no cell and follow no leader.
#pragma once

#include "analysis/AnalyticalModel.h"
#include "analysis/AnalyticalShape.h"

namespace brelm {

/// One line, which starts at the support point. A footing that is modelled in place has only its box.
class AnalyticalModelIsolatedFoundation : public AnalyticalModel {
public:
    static const PersistentClass<AnalyticalModelIsolatedFoundation, AnalyticalModel> kClass;

    AnalyticalModelIsolatedFoundation() = default;
    explicit AnalyticalModelIsolatedFoundation(const Element& member);

    Owner<GeomStep> createMainGStep() const override;
};

/// Its main step, and so its curves, are the structural module's.
class AnalyticalModelWallFoundation : public AnalyticalModel {
public:
    static const PersistentClass<AnalyticalModelWallFoundation, AnalyticalModel> kClass;

    AnalyticalModelWallFoundation() = default;
    explicit AnalyticalModelWallFoundation(const Element& member);

    const AnalyticalShape& getBaseShape() const override;

private:
    /// The main step's curves as they were last asked for.
    mutable AnalyticalShape m_baseShape;
};

}  // namespace brelm
