// The curve driver of a truss: it holds the base line, the reference level from which the end offsets are measured,
// and what the ends are joined to.
#pragma once

#include <array>
#include <limits>

#include "essentials/drivers/CurveDriver.h"
#include "shared/Trabeon.h"

namespace trabeon {

class TrussElement;

class TrussCurveDriver : public CurveDriver {
public:
    static const PersistentClass<TrussCurveDriver, CurveDriver> kClass;

    /// The group of element types whose default, when there is one, is a new truss's reference level.
    static constexpr int kRefLevelDefaultGroup = 15;

    TrussCurveDriver() = default;

    ElementId getRefLevelId() const { return m_refLevelId; }
    /// The elevation of the reference level when the truss last moved with it.
    double getRefLevelElev() const { return m_refLevelElev; }
    void updateRefLevelElev(double elevation) { m_refLevelElev = elevation; }
    /// Entry e holds the first support of end e, entry e + 2 its second.
    ElementId getStructRef(int index) const { return m_structRefs.at(index); }
    /// The supports of the end, then all that is joined to it.
    Arr<ElementId> getReferencedElements(int end) const;
    /// An invalid id has the level found again: with `useDefault` the document's default, else the sketch plane's.
    void setRefLevelId(TrussElement& truss, ElementId levelId, bool useDefault);
    /// The truss leaves its sketch plane and keeps its place.
    void dissociateFromSketchPlane(TrussElement& truss);
    /// Clears the supports of the end and takes it out of its join; joins elsewhere stay.
    void detachFromJoinedElems(TrussElement& truss, int end);
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    /// Set by a mirror, so that the next regeneration does not adjust the base line to its supports.
    bool getShouldSkipAdjTrf() const { return m_skipAdjTrf; }
    void setShouldSkipAdjTrf(bool skip) const { m_skipAdjTrf = skip; }

private:
    double m_refLevelElev = std::numeric_limits<double>::max();
    std::array<ElementId, 4> m_structRefs;
    ElementId m_refLevelId;
    mutable bool m_skipAdjTrf = false;
};

}  // namespace trabeon
