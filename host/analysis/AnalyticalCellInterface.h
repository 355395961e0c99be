// What an analytical model asks of the cell that the structural module gives it. The cell chooses the neighbours that
// the model follows and keeps some of its settings; the model moves the geometry.
#pragma once

#include "analysis/AnalyticalEnums.h"
#include "foundation/Containers.h"
#include "foundation/Err.h"
#include "foundation/InlineIdSet.h"

namespace brelm {

class AnalyticalAutodetectTarget;
class AnalyticalHelper;
class Atom;

/// The leaders that a member autodetects to in a direction: one, or for a column in plan a few.
using AutodetectLeaders = InlineIdSet<2>;

/// How the straight segments that stand for a curved beam are laid.
class AnalyticalTessellationSettings {
public:
    virtual bool getTesselateFlag() const = 0;
    virtual bool getHardPointsFlag() const = 0;
    /// How far, in feet, a segment may stray from the curve.
    virtual double getMaxDeviation() const = 0;
    /// The parameters of the beam's curve at which other members end on it.
    virtual const Set<double>& getHardPointsParams() const = 0;

    // The caller pre-touches.
    virtual void setTesselateFlag(bool on) = 0;
    virtual void setHardPointsFlag(bool on) = 0;
    virtual void setMaxDeviation(double deviation) = 0;

protected:
    ~AnalyticalTessellationSettings() = default;
};

class AnalyticalCellInterface {
public:
    virtual bool isValidDirectionForProjection(AnalyticalDirection direction) const = 0;
    virtual bool isValidSelectorAndDirection(AnalyticalElementSelector selector,
                                             AnalyticalDirection direction) const = 0;

    // The setters change only directions that have an entry, and answer whether they did.
    virtual AnalyticalProjectionType getAnalyticalProjectionType(AnalyticalDirection direction) const = 0;
    virtual ElementId getAnalyticalProjectionDatumPlane(AnalyticalDirection direction) const = 0;
    virtual bool setAnalyticalProjection(AnalyticalDirection direction, const AnalyticalProjection& projection) = 0;
    virtual bool hasAlignmentMethod(AnalyticalDirection direction) const = 0;
    virtual AnalyticalAlignmentMethod getAlignmentMethod(AnalyticalDirection direction) const = 0;
    virtual bool setAlignmentMethod(AnalyticalDirection direction, AnalyticalAlignmentMethod method) = 0;

    /// The leaders in a direction; the invalid id may be among them.
    virtual AutodetectLeaders getElementsAutodetectingTo(AnalyticalDirection direction) const = 0;
    /// Appends the atoms of the leaders' geometry.
    virtual void getAutodetectParents(Arr<Atom>& parents) const = 0;
    /// Fills the target and holds it against the member's base geometry, which the helper has. Only `Err::Ok` makes it
    /// usable.
    virtual Err findAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const = 0;

    /// For a cell that keeps a copy of its model's value.
    virtual void onAnalyzeAsChanged(AnalyzesAsType /*value*/) {}

protected:
    ~AnalyticalCellInterface() = default;
};

}  // namespace brelm
