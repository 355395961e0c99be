// What a floor keeps on each curve of its sketch: how far its edge stands off the curve, and how the edge of its
// analytical model finds its place.
#pragma once

#include "essentials/sketches/UserElemCurveData.h"

namespace brelm {

class SlopeOffsetCurveData : public UserElemCurveData {
public:
    static const PersistentClass<SlopeOffsetCurveData, UserElemCurveData> kClass;

    // A positive cantilever lies to the right of the curve as it was drawn, seen from above.

    double getConcreteCantilever() const { return m_concreteCantilever; }
    void setConcreteCantilever(double value);
    double getSteelCantilever() const { return m_steelCantilever; }
    void setSteelCantilever(double value);

    // The analytical edge. Each setting touches its parameter of the curve element.

    /// `ParamId::floorEdgeAlignmentMethod`: whether the edge keeps to its projection and follows no leader.
    bool isAutodetectDisabled() const { return m_autodetectDisabled; }
    void setAutodetectDisabled(bool disabled);
    /// `ParamId::floorEdgeProjection`: a datum, or a negative id for the curve itself.
    ElementId getAnalyticalProjection() const { return m_analyticalProjection; }
    void setAnalyticalProjection(ElementId id);
    /// `ParamId::floorEdgeOffset`, to the right of the drawn curve.
    double getAnalyticalOffset() const { return m_analyticalOffset; }
    void setAnalyticalOffset(double offset);

    /// The analytical models that the edge follows; -1 for none. Setting one touches no atom.
    ElementId getPrimaryLeader() const { return m_primaryLeader; }
    void setPrimaryLeader(ElementId id);
    ElementId getSecondaryLeader() const { return m_secondaryLeader; }
    void setSecondaryLeader(ElementId id);

    bool isAuxDataValidForUser(const Element* user, const Sketch* sketch) const override;
    bool isSameForSketch(const UserElemCurveData& other, const Sketch* sketch) const override;

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiable(ElementId paramId) const override;

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    double m_concreteCantilever = 0;
    double m_steelCantilever = 0;
    bool m_autodetectDisabled = false;
    ElementId m_analyticalProjection;
    double m_analyticalOffset = 0;
    ElementId m_primaryLeader;
    ElementId m_secondaryLeader;
};

}  // namespace brelm
