// What the element that uses a sketch keeps on each of its curves, such as a cantilever or the kind of a chord. It is a
// cell of the curve element, so it takes part in that element's parameters, atoms and deletion.
#pragma once

#include "database/Cell.h"
#include "geometry/curves/GCurve.h"

namespace brelm {

class CurveAssocProp;
class CurveElem;
class Sketch;

class UserElemCurveData : public Cell {
public:
    static const PersistentClass<UserElemCurveData, Cell> kClass;

    /// Null until a curve element has the data.
    CurveElem* getCurveElem() const;
    Owner<UserElemCurveData> copy() const;

    /// Whether the data belongs on a curve of that element's sketch. `user` is null for a sketch without one.
    virtual bool isAuxDataValidForUser(const Element* /*user*/, const Sketch* /*sketch*/) const { return true; }
    /// Whether putting the other in its place would leave the sketch as it is. Here: whether it is of the same class.
    virtual bool isSameForSketch(const UserElemCurveData& other, const Sketch* sketch) const;
    virtual bool allowCurveType(CurveType) const { return true; }
    /// False for a curve that only serves as a guide, such as a direction line.
    virtual bool takesPartInLoops() const { return true; }
    /// The category whose line style the curve takes; nothing for that of sketch lines.
    virtual std::optional<ElementId> getDefaultCategoryId() const { return std::nullopt; }
    /// Marks that are drawn with the curve, or null.
    virtual Owner<GNode> getSpecialGraphics(const CurveElem&) const { return nullptr; }
    /// Called when the curve element is finished, before its graphics are made.
    virtual void onFinishStep(CurveElem&) {}
    /// Called just before the curve loses its association.
    virtual void onAssocPropDeletion(CurveElem&, const CurveAssocProp&) {}

    const ARuntimeClass* getUniqueCellClassVirtual() const override { return &ARuntimeClass::of<UserElemCurveData>(); }
};

}  // namespace brelm
