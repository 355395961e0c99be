// The parameters of a floor.
#include "building/floors/Floor.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AtomKind.h"

namespace brelm {

// The analysis type is listed just for a structural floor, though getParameterValueImpl answers it
// for any floor. The base class adds its own parameters last.
void Floor::listParams(Arr<ElementId>& ids) const {
    using namespace ParamId;
    ids.insert(ids.end(), {referenceLevel, floorOffset, thickness, floorIsStructural, floorSpanDirection});
    if (m_structural) {
        ids.push_back(floorAnalyzeAs);
    }
    CeilingAndFloor::listParams(ids);
}

ParameterValue Floor::getParameterValueImpl(ElementId paramId) const {
    switch (paramId.value()) {
        case ParamId::referenceLevel.value(): return m_levelId;
        case ParamId::floorOffset.value(): return m_offset;
        case ParamId::thickness.value(): return getDefaultThickness();
        case ParamId::floorIsStructural.value(): return m_structural;
        case ParamId::floorSpanDirection.value(): return m_spanAngle;
        case ParamId::floorAnalyzeAs.value(): return m_analyzesAs;
        default: return CeilingAndFloor::getParameterValueImpl(paramId);
    }
}

// Thickness is readable above but has no case here, so a request to set it goes on to the base
// class. The offset names the definition atom because FloorGStep depends on it and must rebuild
// the solid; the structural flag and the span angle name no atom.
Err Floor::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    switch (paramId.value()) {
        case ParamId::referenceLevel.value(): return setLevel(value.asElementId());
        case ParamId::floorOffset.value():
            setField(*this, m_offset, value.asDouble(), AtomKind::definition);
            return Err::Ok;
        case ParamId::floorIsStructural.value(): setField(*this, m_structural, value.asBool()); return Err::Ok;
        case ParamId::floorSpanDirection.value(): setField(*this, m_spanAngle, value.asDouble()); return Err::Ok;
        case ParamId::floorAnalyzeAs.value(): return requestAnalyzesAs(value.asEnum<AnalyzesAsType>());
        default: return CeilingAndFloor::setParameterValueImpl(paramId, value);
    }
}

Err Floor::requestAnalyzesAs(AnalyzesAsType value) {
    Element* model = getDocument().getElement(getAnalyticalModelId());
    // The analytical model is asked first, so that a refusal leaves the floor's own value as it
    // was. NotMine is no refusal: it stands for a floor without a model as well as for a model
    // that does not know the parameter, and in both cases the floor still stores the value.
    const Err result = model ? model->setParameterValue(ParamId::floorAnalyzeAs, value) : Err::NotMine;
    if (failed(result) && result != Err::NotMine) {
        return result;
    }
    setAnalyzesAs(value);
    return Err::Ok;
}

bool Floor::isParameterModifiableImpl(ElementId paramId) const {
    // A footing keeps its structural flag fixed; other parameters are left to the base class.
    return !(m_isFooting && paramId == ParamId::floorIsStructural) &&
           CeilingAndFloor::isParameterModifiableImpl(paramId);
}

}  // namespace brelm
