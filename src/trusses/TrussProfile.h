// The profile of a truss: the chords that the user draws in the truss's elevation sketch, each line marked as a top or
// a bottom chord, and the checks that they make a truss over the base line.
#pragma once

#include "essentials/sketches/UserElemCurveData.h"
#include "foundation/Err.h"
#include "shared/Trabeon.h"

namespace brelm {
class Sketch;
struct SketchFault;
}  // namespace brelm

namespace trabeon {

class TrussElement;

/// Marks a sketch line as a truss chord or web. Its category is one of the truss line categories: web, vertical web,
/// top chord or bottom chord; -1 for none.
class TrussSystemCurveData : public UserElemCurveData {
public:
    static const PersistentClass<TrussSystemCurveData, UserElemCurveData> kClass;

    TrussSystemCurveData() = default;
    explicit TrussSystemCurveData(ElementId categoryId) : m_categoryId(categoryId) {}

    ElementId getCategoryId() const { return m_categoryId; }

    /// For no user or a truss.
    bool isAuxDataValidForUser(const Element* user, const Sketch* sketch) const override;
    /// Web lines are straight.
    bool allowCurveType(CurveType type) const override;
    std::optional<ElementId> getDefaultCategoryId() const override;
    /// A web line whose ends share their x becomes a vertical web, any other web line a web.
    void onFinishStep(CurveElem& curveElem) override;

private:
    ElementId m_categoryId{-1};
};

/// The chord category of a sketch curve's data: the top or bottom chord lines; nothing for any other data.
std::optional<ElementId> trussChordCategoryOf(const UserElemCurveData* data);

/// Checks that the chords make a truss: each one open chain, in the plane of normal `normal`, neither crossing nor
/// swapped. The base line is that of the sketch's user, or else of `truss`. Offending curves go to `fault` when it and
/// the sketch are given.
Err validateChordCurves(const Arr<const GCurve*>& top, const Arr<const GCurve*>& bottom, const Sketch* sketch,
                        const XYZ& normal, const TrussElement* truss, SketchFault* fault);

}  // namespace trabeon
