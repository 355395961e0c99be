/*
 * Stores a floor's settings for one sketch curve and offers five of them as parameters. Parameter
 * writes go through the setters, which decide what is touched: a changed cantilever also touches
 * the sketch curve's atom, while the analytical settings touch just their own parameter. The two
 * leaders have no parameter and are set directly. Deletion is handled in two halves, which must
 * name the same ids: addDeletionParents registers them, and updateForDeletion clears those that
 * have gone.
 */
#include "building/floors/SlopeOffsetCurveData.h"

#include "building/BuildingParams.h"
#include "building/floors/Floor.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AtomKind.h"

namespace brelm {

const PersistentClass<SlopeOffsetCurveData, UserElemCurveData> SlopeOffsetCurveData::kClass{
    "SlopeOffsetCurveData",
    Version{1},
    {
        field("m_concreteCantilever", &SlopeOffsetCurveData::m_concreteCantilever),
        field("m_steelCantilever", &SlopeOffsetCurveData::m_steelCantilever),
        field("m_autodetectDisabled", &SlopeOffsetCurveData::m_autodetectDisabled),
        field("m_analyticalProjection", &SlopeOffsetCurveData::m_analyticalProjection),
        field("m_analyticalOffset", &SlopeOffsetCurveData::m_analyticalOffset),
        field("m_primaryLeader", &SlopeOffsetCurveData::m_primaryLeader),
        field("m_secondaryLeader", &SlopeOffsetCurveData::m_secondaryLeader),
    }};

void SlopeOffsetCurveData::setConcreteCantilever(double value) {
    // The sketch curve's atom is touched just when the field reports a change, so writing the same
    // value again does not set off work that depends on the curve.
    if (setParameterField(*this, m_concreteCantilever, value, ParamId::concreteCantilever)) {
        markAtomTouched(AtomKind::sketchCurve);
    }
}

void SlopeOffsetCurveData::setSteelCantilever(double value) {
    if (setParameterField(*this, m_steelCantilever, value, ParamId::steelCantilever)) {
        markAtomTouched(AtomKind::sketchCurve);
    }
}

void SlopeOffsetCurveData::setAutodetectDisabled(bool disabled) {
    // Unlike a cantilever, this leaves the sketch curve's atom alone, as it concerns the
    // analytical edge and not the floor's outline.
    setParameterField(*this, m_autodetectDisabled, disabled, ParamId::floorEdgeAlignmentMethod);
}

void SlopeOffsetCurveData::setAnalyticalProjection(ElementId id) {
    setParameterField(*this, m_analyticalProjection, id, ParamId::floorEdgeProjection);
}

void SlopeOffsetCurveData::setAnalyticalOffset(double offset) {
    setParameterField(*this, m_analyticalOffset, offset, ParamId::floorEdgeOffset);
}

void SlopeOffsetCurveData::setPrimaryLeader(ElementId id) {
    setField(*this, m_primaryLeader, id);
}

void SlopeOffsetCurveData::setSecondaryLeader(ElementId id) {
    setField(*this, m_secondaryLeader, id);
}

bool SlopeOffsetCurveData::isAuxDataValidForUser(const Element* user, const Sketch*) const {
    // A null user fails the cast too, so it gets false.
    return dynamic_cast<const Floor*>(user) != nullptr;
}

// Compares what shapes the floor's edge and leaves the analytical settings out: two curves with
// cantilevers of 0.5 and 0 count as the same even if their analytical offsets are 0.2 and 0.3. The
// comparison is exact, without a tolerance, and data of another class are never the same.
bool SlopeOffsetCurveData::isSameForSketch(const UserElemCurveData& other, const Sketch*) const {
    const auto* data = dynamic_cast<const SlopeOffsetCurveData*>(&other);
    return data && data->m_concreteCantilever == m_concreteCantilever && data->m_steelCantilever == m_steelCantilever;
}

void SlopeOffsetCurveData::listParams(Arr<ElementId>& ids) const {
    using namespace ParamId;
    ids.insert(ids.end(),
               {concreteCantilever, steelCantilever, floorEdgeAlignmentMethod, floorEdgeProjection, floorEdgeOffset});
}

ParameterValue SlopeOffsetCurveData::getParameterValue(ElementId paramId) const {
    switch (paramId.value()) {
        case ParamId::concreteCantilever.value(): return m_concreteCantilever;
        case ParamId::steelCantilever.value(): return m_steelCantilever;
        case ParamId::floorEdgeAlignmentMethod.value(): return m_autodetectDisabled;
        case ParamId::floorEdgeProjection.value(): return m_analyticalProjection;
        case ParamId::floorEdgeOffset.value(): return m_analyticalOffset;
        // Leaders end up here as well, since they have no parameter id.
        default: return Err::NotMine;
    }
}

// Answers Ok for each known parameter, even when the value was already the same and nothing was
// touched.
Err SlopeOffsetCurveData::setParameterValue(ElementId paramId, const ParameterValue& value) {
    switch (paramId.value()) {
        case ParamId::concreteCantilever.value(): setConcreteCantilever(value.asDouble()); break;
        case ParamId::steelCantilever.value(): setSteelCantilever(value.asDouble()); break;
        case ParamId::floorEdgeAlignmentMethod.value(): setAutodetectDisabled(value.asBool()); break;
        case ParamId::floorEdgeProjection.value(): setAnalyticalProjection(value.asElementId()); break;
        case ParamId::floorEdgeOffset.value(): setAnalyticalOffset(value.asDouble()); break;
        default: return Err::NotMine;
    }
    return Err::Ok;
}

bool SlopeOffsetCurveData::isParameterModifiable(ElementId paramId) const {
    // The projection can be edited just while autodetection is off, since otherwise the edge may
    // follow its leaders. Any other id gets true.
    return paramId != ParamId::floorEdgeProjection || m_autodetectDisabled;
}

void SlopeOffsetCurveData::addDeletionParents(DeletionParents& parents) const {
    // An id added here needs its counterpart in updateForDeletion, or the field would keep
    // pointing at a deleted element.
    for (const ElementId id : {m_analyticalProjection, m_primaryLeader, m_secondaryLeader}) {
        parents.addWatched(id);
    }
}

void SlopeOffsetCurveData::updateForDeletion(UpdateForDeletionArgs& args) {
    if (args.isDeleted(m_analyticalProjection)) {
        setAnalyticalProjection(kInvalidId);
    }
    // An edge that loses a leader looks for others, as it does when its alignment changes.
    for (ElementId* leader : {&m_primaryLeader, &m_secondaryLeader}) {
        if (args.isDeleted(*leader)) {
            // Touches the alignment parameter, which setPrimaryLeader and setSecondaryLeader do
            // not; through those setters the loss of a leader would go unnoticed by whatever
            // depends on the alignment.
            setParameterField(*this, *leader, kInvalidId, ParamId::floorEdgeAlignmentMethod);
        }
    }
}

}  // namespace brelm
