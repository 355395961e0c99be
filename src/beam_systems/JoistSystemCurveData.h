// What a beam system keeps on each curve of its sketch: besides being its direction edge or not, whether a side that
// rests on a support sets the slope of the beams of a 3D system. The choice is the user's only where the support is a
// wall; on any other support the side always sets the slope. A side that does shows a slope symbol.
#pragma once

#include "essentials/sketches/LineSystemCurveData.h"
#include "shared/Trabeon.h"

namespace trabeon {

class JoistSystemCurveData : public LineSystemCurveData {
public:
    static const PersistentClass<JoistSystemCurveData, LineSystemCurveData> kClass;

    JoistSystemCurveData() = default;

    /// False unless the curve belongs to a 3D beam system and rests on a support.
    static bool getDefinesSlope(const CurveElem* curve);
    static void setDefinesSlope(CurveElem& curve, bool value);

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiable(ElementId paramId) const override;

    void getAllAtoms(Arr<Atom>& atoms) const override;
    /// The finished curve depends on whether its system is 3D.
    void getFinishParents(Arr<Atom>& parents) const override;

    bool isAuxDataValidForUser(const Element* user, const Sketch* sketch) const override;
    bool isSameForSketch(const UserElemCurveData& other, const Sketch* sketch) const override;
    std::optional<ElementId> getDefaultCategoryId() const override { return std::nullopt; }
    /// The slope symbol, beside the middle of the curve.
    Owner<GNode> getSpecialGraphics(const CurveElem& curve) const override;
    void onAssocPropDeletion(CurveElem& curve, const CurveAssocProp& prop) override;

private:
    bool m_definesSlope = true;
};

}  // namespace trabeon
