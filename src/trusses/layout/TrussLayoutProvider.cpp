/*
 * Connects a truss element to the family instance that describes its layout. Nearly every question
 * goes through getFamInst, which needs both a truss and a family instance keeper and gives null
 * otherwise, so callers turn that null into their own error or neutral answer. For a layout,
 * getLayout gathers the truss's chord profile, the family's curves and the mapping type into one
 * input, lets computeTrussLayout do the geometry, and then updates the warnings from its findings.
 * Separately, updateTypeInfos carries member types and values from the family to the truss, and
 * the parameter methods pass reads and writes on to the instance.
 */
#include "trusses/layout/TrussLayoutProvider.h"

#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/GeomStep.h"
#include "families/definition/FamilyGeometry.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "geometry/surfaces/Plane.h"
#include "module/TrabeonFailures.h"
#include "trusses/ElemTypeInfo.h"
#include "trusses/TrussElement.h"

namespace trabeon {

// Version{2} belongs to the persistent class, whereas m_version is a number each provider stores
// for itself and hands to the layout computation. The two are separate and need not agree.
const PersistentClass<TrussLayoutProvider, LayoutProviderBase> TrussLayoutProvider::kClass{
    "TrussLayoutProvider", Version{2}, {field("m_version", &TrussLayoutProvider::m_version)}};

const PersistentClass<TrussNonJoinedWebsWarning, PostedWarning> TrussNonJoinedWebsWarning::kClass{
    "TrussNonJoinedWebsWarning", Version{1}, {field("m_id", &TrussNonJoinedWebsWarning::m_id)}};

namespace {

// Gives null for a null system as well as for a system that is no truss, so callers need only one
// test.
const TrussElement* asTruss(const ElementSystemBase* system) {
    return dynamic_cast<const TrussElement*>(system);
}

void warnWithoutKeeper() {
    dbgWarn("Truss Layout Provider does not have a Fam Inst Keeper");
}

/// What a truss type gives to each kind of member: the member type, and the values of its members.
struct MemberKindParams {
    ElementTypeKey kind;
    ElementId typeParam;
    Arr<std::pair<ElementId, ElementId>> values;  // the family's parameter, the member's
};

// The table drives updateTypeInfos: one row per member kind, with each family parameter paired
// with the member parameter that receives its value. The two web kinds have no row entry for
// beamVerticalProjection, so that value is carried over for chords alone. Pairs are applied
// independently, so their order within a row does not matter.
const MemberKindParams kMemberKindParams[] = {
    {ElementTypeKey::BottomChord,
     ParamId::trussBottomChordFramingType,
     {{ParamId::trussBottomChordStartRelease, ParamId::startReleaseType},
      {ParamId::trussBottomChordEndRelease, ParamId::endReleaseType},
      {ParamId::trussBottomChordAngle, ParamId::crossSectionRotation},
      {ParamId::trussBottomChordAnalyticalProjection, ParamId::beamVerticalProjection}}},
    {ElementTypeKey::TopChord,
     ParamId::trussTopChordFramingType,
     {{ParamId::trussTopChordEndRelease, ParamId::endReleaseType},
      {ParamId::trussTopChordStartRelease, ParamId::startReleaseType},
      {ParamId::trussTopChordAngle, ParamId::crossSectionRotation},
      {ParamId::trussTopChordAnalyticalProjection, ParamId::beamVerticalProjection}}},
    {ElementTypeKey::VerticalWeb,
     ParamId::trussVerticalWebFramingType,
     {{ParamId::trussVerticalWebEndRelease, ParamId::endReleaseType},
      {ParamId::trussVerticalWebStartRelease, ParamId::startReleaseType},
      {ParamId::trussVerticalWebAngle, ParamId::crossSectionRotation}}},
    {ElementTypeKey::DiagonalWeb,
     ParamId::trussWebFramingType,
     {{ParamId::trussWebEndRelease, ParamId::endReleaseType},
      {ParamId::trussWebStartRelease, ParamId::startReleaseType},
      {ParamId::trussWebAngle, ParamId::crossSectionRotation}}},
};

/// The coordinate of a reference plane along one axis of the family; unset without the plane.
double refFaceCoordinate(const FamilySymbol& type, RefFace face, int axis) {
    const std::optional<Plane> plane = type.getRefFace(face);
    // A missing plane becomes a huge coordinate instead of an error, so the caller must compare
    // with kTrussUnset before using the number.
    return plane ? plane->getOrigin()[axis] : kTrussUnset;
}

}  // namespace

// The kept instance and type

TrussLayoutProvider::TrussLayoutProvider(ElementId symbolId, ElementId famInstId) : m_version(1) {
    setFamInstKeeper(std::make_unique<FamilyInstanceKeeper>(symbolId, famInstId));
}

// Without a keeper this and the two methods below warn and give a neutral answer: an invalid id,
// Err::NotMine or false.
ElementId TrussLayoutProvider::getSymbolId() const {
    if (!getFamInstKeeper()) {
        warnWithoutKeeper();
        return kInvalidId;
    }
    return getFamInstKeeper()->getSymbolId();
}

Err TrussLayoutProvider::changeSymbolId(ElementId symbolId) {
    if (!getFamInstKeeperFW()) {
        warnWithoutKeeper();
        return Err::NotMine;
    }
    return getFamInstKeeperFW()->changeSymbolId(symbolId);
}

bool TrussLayoutProvider::isValidType(ElementId typeId, const ADocument& doc) const {
    if (!getFamInstKeeper()) {
        warnWithoutKeeper();
        return false;
    }
    return getFamInstKeeper()->isValidType(typeId, doc);
}

// What the family says

const FamilyInstance* TrussLayoutProvider::getFamInst(const ElementSystemBase* system) const {
    // Unlike the symbol methods, this gives null without a warning. The instance is looked up by
    // id in the system's document at each call; no pointer to it is stored here.
    if (!asTruss(system) || !getFamInstKeeper()) {
        return nullptr;
    }
    return system->getDocument().get<FamilyInstance>(getFamInstKeeper()->getFamInstId());
}

// The pointer refers to a symbol reached through the instance, so it must not be kept beyond the
// instance's life.
const FamilySymbol* TrussLayoutProvider::getComputedType(const ElementSystemBase* system) const {
    const FamilyInstance* instance = getFamInst(system);
    return instance ? &instance->getComputedSymbol() : nullptr;
}

// The length is read from the instance, not from its computed symbol. No instance gives
// Err::Failed and an instance without the value gives Err::BadFamily; in both cases the output is
// left unwritten.
Err TrussLayoutProvider::getFamilyLength(const TrussElement* truss, double* length) const {
    const FamilyInstance* instance = getFamInst(truss);
    if (!instance) {
        return Err::Failed;
    }
    const std::optional<double> value = instance->getDoubleParam(ParamId::trussLength);
    if (!value) {
        return Err::BadFamily;
    }
    *length = *value;
    return Err::Ok;
}

Err TrussLayoutProvider::getTrfTypeEnum(const TrussElement* truss, enTrfType& type) const {
    // Set before anything can fail, because getProfLength and getLayout ignore the returned error
    // and go on with the type. A family without the parameter also stays Vertical and still
    // returns Err::Ok.
    type = enTrfType::Vertical;
    const FamilySymbol* computed = getComputedType(truss);
    if (!computed) {
        return Err::BadFamily;
    }
    if (const std::optional<int> value = computed->getIntParam(ParamId::trussFamilyTransformation)) {
        // Every value other than 0 counts as Orthogonal, so 2 or -1 does too.
        type = *value != 0 ? enTrfType::Orthogonal : enTrfType::Vertical;
    }
    return Err::Ok;
}

Err TrussLayoutProvider::getUseTopBottomChordEnum(const TrussElement* truss, UseTopBottomChordEnum& bearing) const {
    // A null truss is taken to bear on its bottom chord, the same default that getProfLength uses.
    bearing = truss ? truss->getBearingChord() : UseTopBottomChordEnum::Bottom;
    return Err::Ok;
}

Err TrussLayoutProvider::getCurvesFromFamily(const TrussElement* truss, TrussFamilyCurves& family) const {
    // Starts from an empty result, so curves of an earlier call cannot mix with the new ones.
    family = {};
    const FamilySymbol* computed = getComputedType(truss);
    if (!computed) {
        return Err::BadFamily;
    }
    // In the family, x runs along the truss and y is the height. The first point joins the left
    // and front planes, the second the right and back planes, so together they span the family's
    // frame.
    family.refPoints[0] = {refFaceCoordinate(*computed, RefFace::Left, 0),
                           refFaceCoordinate(*computed, RefFace::Front, 1), 0};
    family.refPoints[1] = {refFaceCoordinate(*computed, RefFace::Right, 0),
                           refFaceCoordinate(*computed, RefFace::Back, 1), 0};
    family.originX = refFaceCoordinate(*computed, RefFace::CenterX, 0);
    for (const XYZ& point : family.refPoints) {
        // refFaceCoordinate marks a missing plane with 1e30, hence the comparison with >=. One
        // missing plane rejects the whole family before any curve is taken.
        if (point.x >= kTrussUnset || point.y >= kTrussUnset) {
            return Err::BadFamily;
        }
    }
    if (family.originX >= kTrussUnset) {
        return Err::BadFamily;
    }
    for (CategorizedCurve& built : computed->getCurves()) {
        Owner<GCurve>& curve = built.curve;
        if (!curve) {
            continue;
        }
        const XYZ start = curve->getEnd(0);
        const XYZ end = curve->getEnd(1);
        if (built.categoryId == CategoryId::trussVerticalWebCurves) {
            // Vertical webs are made to run upwards: one drawn from y = 8 to y = 0 is flipped to
            // run from 0 to 8. They are sorted out first because the left-to-right rule below says
            // nothing about a curve whose ends share the same x.
            if (start.y > end.y) {
                curve->flip();
            }
            family.websA.push_back(std::move(curve));
            continue;
        }
        OwnerArr<GCurve>* into = built.categoryId == CategoryId::trussTopChordCurves      ? &family.top
                                 : built.categoryId == CategoryId::trussBottomChordCurves ? &family.bottom
                                 : built.categoryId == CategoryId::trussWebCurves         ? &family.websB
                                                                                          : nullptr;
        // Curves of other categories in the family are passed over without an error.
        if (!into) {
            continue;
        }
        // Chords and the remaining webs run from left to right. Ends with equal x keep the
        // direction they were drawn in.
        if (start.x > end.x) {
            curve->flip();
        }
        into->push_back(std::move(curve));
    }
    return Err::Ok;
}

bool TrussLayoutProvider::familyTopChordIsSimple(const TrussElement* truss) const {
    TrussFamilyCurves family;
    // The height of the back plane serves as the level against which the top chord is judged. A
    // family that cannot be read counts as not simple.
    return succeeded(getCurvesFromFamily(truss, family)) && familyChordIsSimple(family.top, family.refPoints[1].y);
}

Err TrussLayoutProvider::getProfile(const TrussElement* truss, Owner<CurveLoop>& bottom, Owner<CurveLoop>& top) const {
    // A truss with neither a sketched profile nor an attachment has no profile of its own. This
    // return comes before the resets, so the caller's loops stay as they were.
    if (!truss || (!truss->hasProfileSketch() && !truss->isAttached())) {
        return Err::Failed;
    }
    bottom.reset();
    top.reset();
    OwnerArr<GCurve> topCurves;
    OwnerArr<GCurve> bottomCurves;
    if (failed(truss->getProfile(&topCurves, &bottomCurves))) {
        return Err::NotOneLoop;
    }
    const GCurve* line = truss->getBaseLine();
    // Both chords are tried even when the first fails, so the result can tell one bad chord from
    // two. makeChordLoop also turns each loop to run the way the base line does.
    const bool topFailed = failed(makeChordLoop(line, topCurves, &top));
    const bool bottomFailed = failed(makeChordLoop(line, bottomCurves, &bottom));
    // Two failed chords give the same error as a profile that could not be read; a single failure
    // names its chord.
    if (topFailed && bottomFailed) {
        return Err::NotOneLoop;
    }
    if (topFailed) {
        return Err::TopChordFailed;
    }
    return bottomFailed ? Err::BottomChordFailed : Err::Ok;
}

// Measures the truss's profile in the way its family maps onto it, in plan or along the curves.
// Output starts at 0 and stays 0 on failure.
Err TrussLayoutProvider::getProfLength(const TrussElement* truss, double* length) const {
    *length = 0;
    const UseTopBottomChordEnum bearing = truss ? truss->getBearingChord() : UseTopBottomChordEnum::Bottom;
    enTrfType type = enTrfType::Vertical;
    getTrfTypeEnum(truss, type);
    ChordLoops loops;
    const int b = bearingIndex(bearing);
    // loops[0] must be the bearing chord. With a bearing top chord, b is 1, so bottom refers to
    // loops[1] and top to loops[0], and getProfile fills the pair in the right order.
    Owner<CurveLoop>& bottom = loops[b == 0 ? 0 : 1];
    Owner<CurveLoop>& top = loops[b == 0 ? 1 : 0];
    // Any profile failure, even of one chord, falls back to the base line instead of ending in an
    // error.
    if (failed(getProfile(truss, bottom, top)) || !loops[0] || !loops[1]) {
        const GCurve* line = truss ? truss->getBaseLine() : nullptr;
        if (!line) {
            dbgWarn("Wrong TrussElement's CurveDriver");
            return Err::Failed;
        }
        // For a base line from (0, 0, 0) to (3, 0, 4) this gives 5 when orthogonal and 3 when
        // vertical, as the latter drops the height.
        const XYZ span = line->getEnd(1) - line->getEnd(0);
        *length = type == enTrfType::Orthogonal ? span.length() : span.withZ(0).length();
        return Err::Ok;
    }
    // Only the pieces of the bearing chord are measured, so the other chord's pieces are not asked
    // for.
    OwnerArr<CurveLoop> pieces;
    if (failed(cutLoopsIntoPanels(loops, type, &pieces, nullptr))) {
        return Err::Failed;
    }
    *length = getDoubledMaxLoopLength(pieces, type);
    return Err::Ok;
}

void TrussLayoutProvider::setTrussTag(TrussElement* truss, GCurve* curve, int a, int b) const {
    // Does nothing without a truss, a step or a curve.
    GeomStep* step = truss ? truss->getTrussGStepFW() : nullptr;
    if (step && curve) {
        step->updateForCurve(*curve, CurveHist{kTrussLayoutCurveKind, a, b, -1, -1});
    }
}

// Member types and values

Err TrussLayoutProvider::updateTypeInfos(const ElementSystemBase& system, OwnerArr<ElemTypeInfo>& infos) const {
    const auto* truss = asTruss(&system);
    if (!truss || !getFamInst(truss)) {
        return Err::BadFamily;
    }
    ADocument& doc = system.getDocument();
    const FamilySymbol* computed = getComputedType(truss);
    // The system arrives const, but its type infos belong to the truss, which must be touched
    // before they change.
    auto& writable = const_cast<TrussElement&>(*truss);
    for (const MemberKindParams& kind : kMemberKindParams) {
        auto found = std::ranges::find_if(
            infos, [&](const Owner<ElemTypeInfo>& info) { return info && info->getElemType() == kind.kind; });
        if (found == infos.end()) {
            Owner<ElemTypeInfo> made = TrussElement::createTypeInfo(kind.kind, &doc);
            if (!made) {
                continue;
            }
            writable.preTouchElement();
            made->bindTo(writable);
            infos.push_back(std::move(made));
            // push_back may move the storage, so the iterator is taken again.
            found = infos.end() - 1;
        }
        ElemTypeInfo& info = **found;
        bool touched = false;
        const auto touchOnce = [&] {
            // The truss is touched just before the first real change of this kind, so a kind whose
            // values already agree leaves it untouched.
            if (!touched) {
                writable.preTouchElement();
                touched = true;
            }
        };
        if (!computed) {
            continue;
        }
        const ParameterValue memberType = computed->getParameterValue(kind.typeParam);
        // An invalid member type in the family leaves the present default type in place.
        if (memberType.isElementId() && memberType.asElementId().isValid() &&
            memberType.asElementId() != info.getDefaultSymbolId()) {
            touchOnce();
            info.setDefaultSymbolId(memberType.asElementId());
        }
        for (const auto& [familyParam, memberParam] : kind.values) {
            const ParameterValue value = computed->getParameterValue(familyParam);
            if (!value.hasValue()) {
                continue;
            }
            if (info.getParamSet() && info.getParamSet()->getParameterValue(memberParam) == value) {
                continue;
            }
            touchOnce();
            info.setParamValue(memberParam, value);
        }
    }
    return Err::Ok;
}

// The layout

Err TrussLayoutProvider::getLayout(ElementSystemBase& system, Arr<Arr<ElemSystemCurve>>& rows, bool validate) const {
    auto* truss = dynamic_cast<TrussElement*>(&system);
    if (!truss) {
        return Err::Failed;
    }
    TrussLayoutInput input;
    input.baseLine = truss->getBaseLine();
    input.bearing = truss->getBearingChord();
    getTrfTypeEnum(truss, input.type);
    input.horizOffset = truss->getHorizOffset(false);
    input.version = m_version;
    input.validate = validate;
    const int b = bearingIndex(input.bearing);
    // Errors of the profile and the family are not returned here but handed on, so
    // computeTrussLayout decides what they mean.
    input.profileResult = getProfile(truss, input.profile[b == 0 ? 0 : 1], input.profile[b == 0 ? 1 : 0]);
    input.familyResult = getCurvesFromFamily(truss, input.family);
    GeomStep* step = truss->getTrussGStepFW();
    input.tagCurve = [step](GCurve& curve, const CurveHist& history) {
        if (step) {
            step->updateForCurve(curve, history);
        }
    };
    TrussLayoutFindings findings;
    const Err result = computeTrussLayout(input, rows, findings);
    ADocument& doc = truss->getDocument();
    // Warnings are updated whatever the result was. An empty finding makes no update call at all,
    // which differs from a finding that holds a value.
    if (findings.topChordNotSimple) {
        BasicWarning(truss->getId(), WarningType::trussTopChordNotSimple)
            .updateWarning(doc, *findings.topChordNotSimple);
    }
    if (findings.nonJoinedWebs) {
        TrussNonJoinedWebsWarning(truss->getId()).updateWarning(doc, *findings.nonJoinedWebs);
    }
    if (findings.membersOverlap) {
        BasicWarning(truss->getId(), WarningType::trussMembersOverlap).updateWarning(doc, *findings.membersOverlap);
    }
    return result;
}

Err TrussLayoutProvider::getLayoutReadyAtoms(const ElementSystemBase& system, Arr<Atom>& atoms) const {
    if (const FamilyInstance* instance = getFamInst(&system)) {
        atoms.emplace_back(AtomKind::computedSymbol, instance->getId());
    }
    return Err::Ok;
}

Err TrussLayoutProvider::getUpdateTypeInfoAtoms(const ElementSystemBase& system, Arr<Atom>& atoms) const {
    return getLayoutReadyAtoms(system, atoms);
}

Err TrussLayoutProvider::getFamilyParamsAtoms(const ElementSystemBase& system, Arr<Atom>& atoms) const {
    const FamilyInstance* instance = getFamInst(&system);
    if (!instance) {
        return Err::Ok;
    }
    for (const FamilyParam& param : instance->getPrimaryFamilySymbol().getParams().listFamParams()) {
        // Type parameters give no atom here.
        if (param.isInstance) {
            atoms.emplace_back(AtomKind::instanceParameter, instance->getId(), param.id);
        }
    }
    return Err::Ok;
}

// The family's parameters, passed through

bool TrussLayoutProvider::isInstanceParamOfFamily(const ElementSystemBase& system, ElementId paramId) const {
    const FamilyInstance* instance = getFamInst(&system);
    return instance && instance->getPrimaryFamilySymbol().getParams().isInstanceParam(paramId);
}

Err TrussLayoutProvider::listParams(const ElementSystemBase& system, Arr<ElementId>& ids) const {
    const FamilyInstance* instance = getFamInst(&system);
    if (!instance) {
        return Err::NotMine;
    }
    for (const FamilyParam& param : instance->getPrimaryFamilySymbol().getParams().listFamParams()) {
        // Type parameters are listed too; the truss's height and length are left out.
        if (param.id.isValid() && param.id != ParamId::trussHeight && param.id != ParamId::trussLength) {
            ids.push_back(param.id);
        }
    }
    return Err::Ok;
}

bool TrussLayoutProvider::isParameterModifiable(const ElementSystemBase& system, ElementId paramId) const {
    if (!isInstanceParamOfFamily(system, paramId)) {
        // A parameter that is not the family's own, or a truss without an instance, meets no
        // objection from this provider.
        return true;
    }
    return getFamInst(&system)->isParameterModifiable(paramId);
}

bool TrussLayoutProvider::paramNeedsRegenToUpdateOtherParams(const ElementSystemBase& system, ElementId paramId) const {
    return isInstanceParamOfFamily(system, paramId) && paramId != ParamId::trussHeight &&
           paramId != ParamId::trussLength;
}

ParameterValue TrussLayoutProvider::getParameterValue(const ElementSystemBase& system, ElementId paramId) const {
    const FamilyInstance* instance = getFamInst(&system);
    if (!instance) {
        return Err::NotMine;
    }
    const FamilyParams& params = instance->getPrimaryFamilySymbol().getParams();
    if (params.isInstanceParam(paramId)) {
        return instance->getParameterValue(paramId);
    }
    // Tells a parameter the family holds on its type from one it does not know.
    return params.has(paramId) ? ParameterValue(Err::TypeParameter) : ParameterValue(Err::NotMine);
}

Err TrussLayoutProvider::setParameterValue(const ElementSystemBase& system, ElementId paramId,
                                           const ParameterValue& value) {
    if (!isInstanceParamOfFamily(system, paramId)) {
        return Err::NotMine;
    }
    // The check above has already established the keeper and the instance; this fetch gives write
    // access.
    auto* instance = system.getDocument().get<FamilyInstance>(getFamInstKeeper()->getFamInstId());
    return instance->setParameterValue(paramId, value);
}

// The warning of webs that stop on nothing

WarningType TrussNonJoinedWebsWarning::getWarningType() const {
    return WarningType::trussNonJoinedWebs;
}

// The cast is unchecked, so the other warning must be of this same class.
int TrussNonJoinedWebsWarning::internalCompare(const PostedWarning& other) const {
    // Ordered by truss, so that each truss has its own warning and keeps it.
    return compareValues(m_id, static_cast<const TrussNonJoinedWebsWarning&>(other).m_id);
}

std::optional<FailureMessage> TrussNonJoinedWebsWarning::createBasicFailureMessage(ADocument&) const {
    FailureMessage message(TrussFailures::TrussNotJoinedWebs);
    if (m_id.isValid()) {
        message.setFailingElement(m_id);
    }
    return message;
}

void TrussNonJoinedWebsWarning::addDeletionParents(IdSet& parents) const {
    parents.insert(m_id);
}

}  // namespace trabeon
