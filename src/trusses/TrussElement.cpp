// A truss: its fields, what follows from them, and the parts it is made of.

#include "trusses/TrussElement.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/GeomStep.h"
#include "database/regeneration/GeomStepList.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "geometry/Tolerances.h"
#include "graphics/GRep.h"
#include "shared/ScalarCompare.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussParts.h"
#include "trusses/graphics/TrussGraphics.h"

namespace trabeon {

// Ties each data member to the name it is stored under. All sixteen fields that the class declares
// are listed, so a new field that must persist needs an entry here too.
const PersistentClass<TrussElement, ElementSystemBase> TrussElement::kClass{
    "TrussElement",
    Version{9},
    {
        field("m_bearingOffset", &TrussElement::m_bearingOffset),
        field("m_defaultHeight", &TrussElement::m_defaultHeight),
        field("m_horizOffset", &TrussElement::m_horizOffset),
        field("m_rotAngle", &TrussElement::m_rotAngle),
        field("m_bearingChord", &TrussElement::m_bearingChord),
        field("m_bvj", &TrussElement::m_bvj),
        field("m_stickJust", &TrussElement::m_stickJust),
        field("m_assocSketchPlaneId", &TrussElement::m_assocSketchPlaneId),
        field("m_elevSketchId", &TrussElement::m_elevSketchId),
        field("m_viewId", &TrussElement::m_viewId),
        field("m_bUnjoinEnd", &TrussElement::m_bUnjoinEnd),
        field("m_createTop", &TrussElement::m_createTop),
        field("m_createBottom", &TrussElement::m_createBottom),
        field("m_engType", &TrussElement::m_engType),
        field("m_bRotateChordsWithTruss", &TrussElement::m_bRotateChordsWithTruss),
        field("m_pCurveDriver", &TrussElement::m_pCurveDriver),
    }};

// Takes a plain int so that a value outside the enum can be asked about; callers must be ready for
// null.
const char* trussChordLocationName(int location) {
    switch (location) {
        case static_cast<int>(TrussChordLocation::Bottom): return "Bottom";
        case static_cast<int>(TrussChordLocation::Top): return "Top";
        default: return nullptr;
    }
}

namespace {

/// A double field of the truss that is a parameter: an unchanged value touches nothing.
bool setTrussDouble(TrussElement& truss, double& field, double value, ElementId paramId) {
    // The comparison has a tolerance, so a change too small for it is dropped and the old value
    // stays.
    if (scalarAlmostEqual(field, value)) {
        return false;
    }
    truss.markParameterTouched(paramId);
    truss.preTouchElement();
    field = value;
    return true;
}

// The counterpart of setTrussDouble for enums, flags and ids, which are compared exactly. The
// element is pre-touched before the field is written, and the field must belong to the truss that
// is passed.
template <class T>
bool setTrussParamField(TrussElement& truss, T& field, T value, ElementId paramId) {
    if (field == value) {
        return false;
    }
    truss.markParameterTouched(paramId);
    truss.preTouchElement();
    field = value;
    return true;
}

}  // namespace

// Leaves the curve driver unbound; bindParts ties it to the truss afterwards.
TrussElement::TrussElement() : m_pCurveDriver(std::make_unique<TrussCurveDriver>()) {}

// The order of the steps matters: the geometry steps are later found by position, the base line
// and level need the curve driver, and the bearing offset needs type infos that the layout
// provider has already updated.
TrussElement::TrussElement(ADocument& doc, ElementId trussType, ElementId layoutFamilyInstance, const GLine* baseLine,
                           ElementId sketchPlane, ElementId taggingView)
    : ElementSystemBase(doc), m_assocSketchPlaneId(sketchPlane), m_viewId(taggingView) {
    // A type that is missing or has no height parameter leaves the default height of 10.0 from the
    // field's initializer.
    if (const auto* symbol = doc.get<FamilySymbol>(trussType)) {
        if (const std::optional<double> height = symbol->getDoubleParam(ParamId::trussHeight)) {
            m_defaultHeight = *height;
        }
    }
    GeomStepList& steps = getGeomStepsForWrite();
    // The layout step is added before the step for user-drawn members, because getTrussGStep reads
    // entry 0 and getUserDefinedMembersGStep entry 1.
    if (Owner<GeomStep> layout = newTrussGStep()) {
        steps.addGStep(std::move(layout));
    }
    if (Owner<GeomStep> userMembers = newTrussUserDefinedMembersGStep()) {
        steps.addGStep(std::move(userMembers));
    }
    setCurveDriver(std::make_unique<TrussCurveDriver>());
    if (baseLine) {
        // The driver owns a copy, so the caller keeps its own line.
        getTrussCurveDriverFW()->setCurve(baseLine->copy());
        // The invalid id with `true` asks for the document's default level first and falls back on
        // the sketch plane's, which is why the sketch plane id is already set in the initializer
        // list.
        getTrussCurveDriverFW()->setRefLevelId(*this, kInvalidId, true);
    } else {
        // Construction goes on without a line: no reference level is looked up, and getBaseLine
        // returns null until a curve is set.
        dbgWarn("No line passed to truss on creation");
    }
    setLayoutProvider(newTrussLayoutProvider(trussType, layoutFamilyInstance));
    for (const ElementTypeKey kind : {ElementTypeKey::TopChord, ElementTypeKey::BottomChord,
                                      ElementTypeKey::VerticalWeb, ElementTypeKey::DiagonalWeb}) {
        addElemTypeInfo(createTypeInfo(kind, &doc));
    }
    // Has to run before the next line, because calculateBearingOffset reads the default symbol
    // from the bearing chord's type info.
    getLayoutProviderFW()->updateTypeInfos(*this, getTypeInfosFW());
    m_bearingOffset = calculateBearingOffset();
    m_bUnjoinEnd = {false, false};
}

TrussElement::~TrussElement() = default;

void TrussElement::bindParts() {
    ElementSystemBase::bindParts();
    if (m_pCurveDriver) {
        m_pCurveDriver->bindTo(*this);
    }
}

ElementId TrussElement::getCategoryId() const {
    return CategoryId::trusses;
}

// Fields

ElementTypeKey TrussElement::getBearingChordKind() const {
    return m_bearingChord == UseTopBottomChordEnum::Top ? ElementTypeKey::TopChord : ElementTypeKey::BottomChord;
}

// Attachment only masks the angle. The stored value is kept, and it counts again once no chord is
// attached.
double TrussElement::getRotAngle(bool effective) const {
    return effective && isAttached() ? 0.0 : m_rotAngle;
}

double TrussElement::getHorizOffset(bool effective) const {
    // Tests the stored angle, not the effective one. With an offset of 2 and an angle of 0.1 the
    // effective offset is 0, while getHorizOffset(false) still gives 2.
    if (effective && (std::abs(m_rotAngle) > kEpsilon || isAttached())) {
        return 0.0;
    }
    return m_horizOffset;
}

ElementTypeKey TrussElement::getStickType() const {
    switch (m_stickJust) {
        case TrussStickJustification::TopChord: return ElementTypeKey::TopChord;
        case TrussStickJustification::BottomChord: return ElementTypeKey::BottomChord;
        // Follows the bearing chord, so changing that chord also moves the stick. A stored value
        // outside the enum leaves the switch and ends in the warning below.
        case TrussStickJustification::DrivingChord: return getBearingChordKind();
    }
    dbgWarn("Unknown top or bottom stick reference, defaulting to bottom.");
    return ElementTypeKey::BottomChord;
}

// Only computes the offset; setBearingOffset stores it. The offset is half the height of the
// bearing chord's section box, signed by the justification. A box from z = -0.8 to 0.4 has a half
// height of 0.6, giving -0.6 for Top and 0.6 for Bottom.
double TrussElement::calculateBearingOffset() const {
    if (isAttached()) {
        return 0.0;
    }
    const ElemTypeInfo* info = getTypeInfo(getBearingChordKind());
    if (!info || m_bvj == BearingVerticalJust::Center) {
        return 0.0;
    }
    // Stays 0 without a document, without a default symbol or with an empty box, and the offset is
    // then 0 for every justification.
    double halfHeight = 0.0;
    if (hasDocument()) {
        if (const auto* symbol = getDocument().get<FamilySymbol>(info->getDefaultSymbolId())) {
            const Outline& box = symbol->getBBox();
            if (!box.isEmpty()) {
                halfHeight = std::abs(box.max.z - box.min.z) / 2;
            }
        }
    }
    switch (m_bvj) {
        case BearingVerticalJust::Top: return -halfHeight;
        case BearingVerticalJust::Bottom: return halfHeight;
        default: return 0.0;
    }
}

bool TrussElement::doNotCreateElemsOfThisType(ElementTypeKey kind) const {
    // The create flags govern the chords alone; webs and other kinds are never held back here.
    switch (kind) {
        case ElementTypeKey::TopChord: return !m_createTop;
        case ElementTypeKey::BottomChord: return !m_createBottom;
        default: return false;
    }
}

void TrussElement::setDefaultHeight(double height) {
    setTrussDouble(*this, m_defaultHeight, height, ParamId::trussHeight);
}

void TrussElement::setHorizOffset(double offset) {
    setTrussDouble(*this, m_horizOffset, offset, ParamId::trussHorizontalOffset);
}

void TrussElement::setRotAngle(double angle) {
    setTrussDouble(*this, m_rotAngle, angle, ParamId::trussRotationAngle);
}

void TrussElement::setBearingOffset(double offset) {
    // The bearing offset is derived from other fields, so unlike the setters above this one marks
    // no parameter as touched.
    if (!scalarAlmostEqual(m_bearingOffset, offset)) {
        preTouchElement();
        m_bearingOffset = offset;
    }
}

void TrussElement::setBearingChord(UseTopBottomChordEnum chord) {
    setTrussParamField(*this, m_bearingChord, chord, ParamId::trussBearingChord);
}

void TrussElement::setBVJ(BearingVerticalJust just) {
    setTrussParamField(*this, m_bvj, just, ParamId::trussBearingVerticalJustification);
}

void TrussElement::setStickJust(TrussStickJustification just) {
    setTrussParamField(*this, m_stickJust, just, ParamId::trussStickJustification);
}

void TrussElement::setCreateTop(bool create) {
    setTrussParamField(*this, m_createTop, create, ParamId::trussCreateTopChord);
}

void TrussElement::setCreateBottom(bool create) {
    setTrussParamField(*this, m_createBottom, create, ParamId::trussCreateBottomChord);
}

void TrussElement::setRotateChordsWithTruss(bool rotate) {
    setTrussParamField(*this, m_bRotateChordsWithTruss, rotate, ParamId::trussRotateChords);
}

void TrussElement::setTaggingViewId(ElementId viewId) {
    setTrussParamField(*this, m_viewId, viewId, ParamId::trussTaggingView);
}

void TrussElement::setEngType(const AString& engType) {
    setParameterField(*this, m_engType, engType, ParamId::trussEngineeringType);
}

void TrussElement::setElevationSketchId(ElementId sketchId) {
    // Must be compared before setField below overwrites the old id; afterwards the two would be
    // equal and the hidden instance would not be touched.
    if (sketchId != m_elevSketchId && hasDocument()) {
        // The hidden instance names the profile sketch among its deletion parents, so it is filed anew.
        getDocument().preTouchElement(getLayoutFamilyInstanceId());
    }
    setField(*this, m_elevSketchId, sketchId, AtomKind::trussProfile);
}

void TrussElement::setAssocSketchPlaneId(ElementId sketchPlaneId) {
    if (m_assocSketchPlaneId == sketchPlaneId) {
        return;
    }
    preTouchElement();
    m_assocSketchPlaneId = sketchPlaneId;
    // The work plane atom is marked only when there is a new plane. Clearing the id pre-touches
    // the truss and changes the field, but does not mark that atom.
    if (sketchPlaneId.isValid()) {
        markAtomTouched(AtomKind::workPlane);
    }
}

void TrussElement::markToUnjoinEnd(int end) {
    // The range check comes first and guards the array access. An end that is already marked is
    // left alone, so repeated calls do not wake the unjoin atom again.
    if ((end == 0 || end == 1) && !m_bUnjoinEnd[end]) {
        preTouchElement();
        m_bUnjoinEnd[end] = true;
        markAtomTouched(AtomKind::trussUnjoinEnds);
    }
}

// Resets both ends together and marks no atom, so clearing the request does not itself ask for
// another unjoin.
void TrussElement::clearUnjoinFlags() {
    if (m_bUnjoinEnd[0] || m_bUnjoinEnd[1]) {
        preTouchElement();
        m_bUnjoinEnd = {false, false};
    }
}

// Parts

const CurveDriver* TrussElement::getCurveDriver() const {
    return m_pCurveDriver.get();
}

// Pre-touches the truss even if the caller then changes nothing, so use getCurveDriver for
// reading.
CurveDriver* TrussElement::getCurveDriverForWrite() {
    preTouchElement();
    return m_pCurveDriver.get();
}

const TrussCurveDriver* TrussElement::getTrussCurveDriver() const {
    return dynamic_cast<const TrussCurveDriver*>(m_pCurveDriver.get());
}

TrussCurveDriver* TrussElement::getTrussCurveDriverFW() {
    return dynamic_cast<TrussCurveDriver*>(getCurveDriverForWrite());
}

// Takes ownership and destroys the previous driver, so pointers fetched earlier become invalid.
// The new driver is bound at once; a null one leaves the truss without a driver, which the readers
// below allow for.
void TrussElement::setCurveDriver(Owner<CurveDriver> driver) {
    preTouchElement();
    m_pCurveDriver = std::move(driver);
    if (m_pCurveDriver) {
        m_pCurveDriver->bindTo(*this);
    }
}

// Null covers three cases: no driver, a driver without a curve, and a curve that is not a line.
const GLine* TrussElement::getBaseLine() const {
    return m_pCurveDriver ? dynamic_cast<const GLine*>(m_pCurveDriver->getDriveCurve()) : nullptr;
}

// The truss does not store this id itself. It belongs to the layout provider's keeper, and a
// missing provider or keeper gives the invalid id.
ElementId TrussElement::getLayoutFamilyInstanceId() const {
    const LayoutProviderBase* provider = getLayoutProvider();
    const FamilyInstanceKeeper* keeper = provider ? provider->getFamInstKeeper() : nullptr;
    return keeper ? keeper->getFamInstId() : kInvalidId;
}

const GeomStep* TrussElement::getTrussGStep() const {
    const GeomStepList* steps = getGeomSteps();
    return steps && !steps->getSteps().empty() ? steps->getSteps()[0].get() : nullptr;
}

GeomStep* TrussElement::getTrussGStepFW() {
    // The step is found by position in the read-only list, then fetched by its id from the
    // writable one, so the write list is not opened when there is no step.
    const GeomStep* step = getTrussGStep();
    return step ? getGeomStepsForWrite().findGStepForWrite(step->getId()) : nullptr;
}

// Relies on the order in which the constructor adds the steps; with fewer than two there is none
// to return.
const GeomStep* TrussElement::getUserDefinedMembersGStep() const {
    const GeomStepList* steps = getGeomSteps();
    return steps && steps->getSteps().size() > 1 ? steps->getSteps()[1].get() : nullptr;
}

void TrussElement::touchTrussAttachmentAtoms(TrussElement* truss) {
    if (!truss) {
        return;
    }
    truss->markAtomTouched(AtomKind::trussBearingJustification);
    truss->markAtomTouched(AtomKind::trussBearingOffset);
    truss->markAtomTouched(AtomKind::trussProfile);
    // The layout atom is addressed by the step's id, so it can be marked only when the step
    // exists; the other three atoms are marked regardless.
    if (const GeomStep* layout = truss->getTrussGStep()) {
        truss->markAtomTouched(AtomKind::geomStep, layout->getId());
    }
}

Err TrussElement::updateTypeInfosFromLayout() {
    const LayoutProviderBase* provider = getLayoutProvider();
    return provider ? provider->updateTypeInfos(*this, getTypeInfosFW()) : Err::Failed;
}

void TrussElement::applyTransform(const Trf& trf) {
    // Without a layout step there are no stored curves to move, and the truss is then not touched.
    // The base line is not moved here.
    if (getTrussGStep()) {
        preTouchElement();
        transformLaidOutCurves(*this, trf);
    }
}

Owner<GCurve> TrussElement::getLeaderCurve(const DBView&, const XYZ&) const {
    // Neither the view nor the tag's head affects the result. The caller owns the copy and gets
    // null when there is no base curve.
    const GCurve* curve = m_pCurveDriver ? m_pCurveDriver->getDriveCurve() : nullptr;
    return curve ? curve->copy() : nullptr;
}

Owner<GRep> TrussElement::generateGRep(const DBView& view, bool& useModelGRep) const {
    return generateTrussGRep(*this, view, useModelGRep);
}

}  // namespace trabeon
