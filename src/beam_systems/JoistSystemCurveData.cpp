/*
 * Decides whether a sketch curve of a 3D beam system sets the slope of the beams, and shows that
 * decision as a parameter and a symbol. The stored flag is only the user's wish: reading goes
 * through getDefinesSlope, which weighs it against the system and the support, and the parameter
 * and the graphics both rely on that result. Writing changes the flag and touches the curve's atom
 * and parameter. Other parameters, and the rest of each override's work, go to the base class.
 */
#include "beam_systems/JoistSystemCurveData.h"

#include "beam_systems/JoistSystem.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "graphics/GBitmap.h"
#include "graphics/GGroup.h"

namespace trabeon {

const PersistentClass<JoistSystemCurveData, LineSystemCurveData> JoistSystemCurveData::kClass{
    "JoistSystemCurveData",
    Version{7},
    {
        field("m_definesSlope", &JoistSystemCurveData::m_definesSlope),
    }};

namespace {

/// The share of the curve's length by which the slope symbol stands off its middle, along and across.
constexpr double kSlopeSymbolOffset = 0.08;

bool isOfSystemIn3D(const CurveElem& curve) {
    const auto* system = dynamic_cast<const JoistSystem*>(curve.getUser());
    return system && system->get3D();
}

// Null both for a curve with no associated property and for one whose property is of another kind.
const CurveSupportAssocProp* supportOf(const CurveElem& curve) {
    return dynamic_cast<const CurveSupportAssocProp*>(curve.getCurveAssocProp());
}

/// Only a wall leaves the user the choice; any other support sets the slope.
bool restsOnWall(const CurveElem& curve) {
    const CurveSupportAssocProp* support = supportOf(curve);
    return support && curve.getDocument().get<VWall>(support->getElementId());
}

}  // namespace

// The stored flag matters only on a wall. On a beam, a stored false still gives true; on a wall it
// gives false; in a flat system or without a support the answer is false whatever is stored.
bool JoistSystemCurveData::getDefinesSlope(const CurveElem* curve) {
    if (!curve || !isOfSystemIn3D(*curve) || !supportOf(*curve)) {
        return false;
    }
    if (!restsOnWall(*curve)) {
        return true;
    }
    // A curve on a wall without this kind of data counts as setting the slope, which matches the
    // flag's initial value.
    const auto* data = dynamic_cast<const JoistSystemCurveData*>(curve->getUserData());
    return !data || data->m_definesSlope;
}

// Setting the value it already has touches nothing, so no needless update is started. The value is
// stored as given, and getDefinesSlope decides whether it has any effect.
void JoistSystemCurveData::setDefinesSlope(CurveElem& curve, bool value) {
    auto* data = dynamic_cast<JoistSystemCurveData*>(curve.getUserDataForWrite());
    if (!data || data->m_definesSlope == value) {
        return;
    }
    data->m_definesSlope = value;
    curve.markAtomTouched(AtomKind::sketchCurve);
    curve.markParameterTouched(ParamId::definesSlope);
}

// The parameter is listed on a curve of a 3D system even where its value is fixed;
// isParameterModifiable is what narrows editing to walls.
void JoistSystemCurveData::listParams(Arr<ElementId>& ids) const {
    if (const CurveElem* curve = getCurveElem(); curve && isOfSystemIn3D(*curve)) {
        ids.push_back(ParamId::definesSlope);
    }
    LineSystemCurveData::listParams(ids);
}

// Gives the effective answer rather than the stored flag, so a side resting on something other
// than a wall reads as yes in a 3D system.
ParameterValue JoistSystemCurveData::getParameterValue(ElementId paramId) const {
    if (paramId != ParamId::definesSlope) {
        return LineSystemCurveData::getParameterValue(paramId);
    }
    const CurveElem* curve = getCurveElem();
    return curve ? ParameterValue(getDefinesSlope(curve)) : ParameterValue(Err::Failed);
}

// Any non-zero integer means yes.
Err JoistSystemCurveData::setParameterValue(ElementId paramId, const ParameterValue& value) {
    if (paramId != ParamId::definesSlope) {
        return LineSystemCurveData::setParameterValue(paramId, value);
    }
    CurveElem* curve = getCurveElem();
    if (!curve) {
        return Err::Failed;
    }
    setDefinesSlope(*curve, value.asInteger() != 0);
    return Err::Ok;
}

bool JoistSystemCurveData::isParameterModifiable(ElementId paramId) const {
    if (paramId != ParamId::definesSlope) {
        return LineSystemCurveData::isParameterModifiable(paramId);
    }
    const CurveElem* curve = getCurveElem();
    return curve && isOfSystemIn3D(*curve) && restsOnWall(*curve);
}

void JoistSystemCurveData::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::curveSupport, getElementId());
    LineSystemCurveData::getAllAtoms(atoms);
}

// The parent is the 3D parameter of the sketch's user, so switching it brings the curve up to
// date. A sketch not yet tied to a system adds no such parent.
void JoistSystemCurveData::getFinishParents(Arr<Atom>& parents) const {
    const CurveElem* curve = getCurveElem();
    if (const Sketch* sketch = curve ? curve->getSketch() : nullptr; sketch && sketch->getUserId().isValid()) {
        parents.push_back(Atom::parameter(sketch->getUserId(), ParamId::beamSystemIs3D));
    }
    LineSystemCurveData::getFinishParents(parents);
}

bool JoistSystemCurveData::isAuxDataValidForUser(const Element* user, const Sketch* /*sketch*/) const {
    return dynamic_cast<const JoistSystem*>(user) != nullptr;
}

// Compares the stored flags, not the effective answers, so two curves may differ here although
// both currently set the slope.
bool JoistSystemCurveData::isSameForSketch(const UserElemCurveData& other, const Sketch* sketch) const {
    const auto* same = dynamic_cast<const JoistSystemCurveData*>(&other);
    return LineSystemCurveData::isSameForSketch(other, sketch) && same && same->m_definesSlope == m_definesSlope;
}

Owner<GNode> JoistSystemCurveData::getSpecialGraphics(const CurveElem& curve) const {
    if (!getDefinesSlope(&curve)) {
        return LineSystemCurveData::getSpecialGraphics(curve);
    }
    const GCurve& geometry = curve.getGeomCurve();
    const CurveDerivatives middle = geometry.evaluateDerivatives(geometry.getEndParams().middle());
    const Sketch* sketch = curve.getSketch();
    // The cross product with the sketch normal points to one side of the curve. With normal (0, 0,
    // 1) and a tangent of (1, 0, 0) it is (0, 1, 0); a curve of length 10 then has a step of 0.8,
    // and the symbol stands at the middle plus (0.8, 0.8, 0).
    const XYZ across = (sketch ? sketch->getNorm() : kZAxis).cross(middle.first);
    const double step = kSlopeSymbolOffset * geometry.length();
    auto symbol = std::make_unique<GBitmap>(BitmapType::Slope, middle.point + middle.first * step + across * step);
    symbol->setFlag(NodeFlag::Pickable, false);
    Owner<GNode> base = LineSystemCurveData::getSpecialGraphics(curve);
    // The group is needed only when the base class has graphics of its own to keep beside the
    // symbol.
    if (!base) {
        return symbol;
    }
    auto group = std::make_unique<GGroup>();
    group->attachSubNode(std::move(base));
    group->attachSubNode(std::move(symbol));
    return group;
}

// Losing the support can change what getDefinesSlope answers, so the support atom that getAllAtoms
// lists is touched.
void JoistSystemCurveData::onAssocPropDeletion(CurveElem& curve, const CurveAssocProp& prop) {
    LineSystemCurveData::onAssocPropDeletion(curve, prop);
    if (dynamic_cast<const CurveSupportAssocProp*>(&prop)) {
        curve.markAtomTouched(AtomKind::curveSupport);
    }
}

}  // namespace trabeon
