/*
 * Makes, moves and updates the family instances that stand for a truss's chords and webs. Both
 * kinds share makeMember and updateMemberProperties, which take a flag for the steps that chords
 * alone need. A position is found in two steps: the record's ends or curve give the place before
 * the truss is turned, and rotationAboutBaseLine then carries it into the turned truss. Whether a
 * record is locked to the system decides how much of the type info reaches its member. A record of
 * the wrong kind is refused before the document changes.
 */
#include "trusses/layout/TrussElemTypeInfos.h"

#include "analysis/AnalyticalModel.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/parameters/ParamSet.h"
#include "database/parameters/ParamTable.h"
#include "database/regeneration/Atom.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/views/DBView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveRelations.h"
#include "module/TrabeonFailures.h"
#include "shared/ScalarCompare.h"
#include "trusses/HeldElement.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussUtil.h"

namespace trabeon {

const PersistentClass<TrussChordInfo, ElemTypeInfo> TrussChordInfo::kClass{"TrussChordInfo", Version{1}, {}};
const PersistentClass<TrussWebInfo, ElemTypeInfo> TrussWebInfo::kClass{"TrussWebInfo", Version{1}, {}};

/// The angle by which a web's section is turned, a quarter turn as stored since the first trusses.
constexpr double kWebRotation = -1.570796326794895;
/// That by which a curved chord of a turned truss is turned back into its own plane.
constexpr double kCurvedChordTurn = 1.570796326794895;

// The angle is tested before the base line is asked for, so a truss without a line still gets a
// usable identity as long as it is not turned. Otherwise the axis runs along the line through its
// first end, and points on the base line stay where they are: a quarter turn takes a point one
// unit above a level line to one unit beside it.
std::optional<Trf> rotationAboutBaseLine(const TrussElement& truss, double angle) {
    if (std::abs(angle) <= kEpsilon) {
        return Trf{};
    }
    const GLine* line = truss.getBaseLine();
    if (!line) {
        dbgWarn("Truss is not driven by a line");
        return std::nullopt;
    }
    return Trf::rotation(line->getDirVec(), angle, line->getEnd(0));
}

// Goes from the record to its member and from there to the host, so it needs a member that already
// exists. Callers take the points as not yet turned and apply the truss's rotation themselves;
// they notice the empty result by its size not being 2.
Arr<XYZ> getTrussMemberEndPoints(const ADocument& doc, const HeldElement& record) {
    const auto* member = doc.get<FamilyInstance>(record.getElemId());
    const auto* truss = member ? doc.get<TrussElement>(member->getHostId()) : nullptr;
    if (!truss) {
        dbgWarn("Held Element does not point to truss member");
        return {};
    }
    return getHeldElemEndPoints(*truss, record);
}

// With a type angle of 0.2 and a truss turned by 0.5, a straight chord gets -0.3 when rotateChords
// is set and 0.2 when it is not. A curved one gets about -1.37, the same for a turn of 0.5 as for
// one of 1.5. A missing record, info or parameter set gives 0, which a caller cannot tell from a
// real zero.
double computeChordRotation(const HeldElement* record, const ElemTypeInfo* info, double trussRotation,
                            bool rotateChords) {
    if (!record) {
        dbgWarn("No Held element.");
        return 0;
    }
    if (!info) {
        dbgWarn("No ElemTypeInfo.");
        return 0;
    }
    if (!info->getParamSet()) {
        dbgWarn("No ParamSet.");
        return 0;
    }
    // A set without a cross-section rotation counts as an angle of zero, and the truss's share is
    // still taken off below.
    const double angle =
        info->getParamSet()->getParameterValue(ParamId::crossSectionRotation).get<double>().value_or(0);
    // A curved chord keeps to its own plane, whatever the truss's switch says.
    if (record->getCurve()) {
        return std::abs(trussRotation) > kEpsilon ? angle - kCurvedChordTurn : angle;
    }
    return rotateChords ? angle - trussRotation : angle;
}

// Works in place and changes the curve before it is known whether the fit will hold. After
// Err::Failed the curve may lie anywhere between its old and new places, so a caller should pass a
// copy that it can throw away, as updateElementPosition does.
Err fitChordCurveToEnds(const XYZ& trussDir, const XYZ& chord, const XYZ& end0, const XYZ& end1, GCurve* curve) {
    if (!curve) {
        dbgWarn("Invalid curve");
        return Err::Failed;
    }
    XYZ start = curve->getEnd(0);
    XYZ span = curve->getEnd(1) - start;
    const bool isLine = curve->curveType() == CurveType::Line;
    const bool newVertical = !isLine && vecsAreParallel(chord, kZAxis) != 0;
    const bool oldVertical = !isLine && vecsAreParallel(span, kZAxis) != 0;
    if (!newVertical && !oldVertical) {
        // No point is given for this axis, so the curve may shift as well as turn; that does not
        // matter, since the fit below brings its start to end0. A turn about the vertical leaves
        // heights alone, so an arc that rises above its span still does. Start and span must be
        // read again, as they describe the curve before the turn.
        curve->transform(Trf::rotation(kZAxis, vecAngle(span, chord, kZAxis)));
        start = curve->getEnd(0);
        span = curve->getEnd(1) - start;
    }
    std::optional<Trf> fit = Trf::minimalTransform(start, span, end0, chord);
    // When the span runs opposite to the chord, a half turn about the start makes the two agree
    // and the fit is tried once more. If both are vertical the axis has to be level, because a
    // half turn about the vertical would leave the span pointing the wrong way.
    if (!fit && vecsAreParallel(span, chord) == -1) {
        const XYZ axis = newVertical && oldVertical ? kXAxis : kZAxis;
        curve->transform(Trf::rotation(axis, kPi, start));
        start = curve->getEnd(0);
        span = curve->getEnd(1) - start;
        fit = Trf::minimalTransform(start, span, end0, chord);
    }
    if (!fit) {
        return Err::Failed;
    }
    curve->transform(*fit);
    // The fit matches the start and the direction but does not stretch. A curve with ends 10
    // apart, fitted to a chord of 12, starts on end0 but stops 2 short of end1 and is refused
    // here.
    if (!vecAlmostEqual(curve->getEnd(0), end0) || !vecAlmostEqual(curve->getEnd(1), end1)) {
        return Err::Failed;
    }
    if (newVertical || oldVertical) {
        const XYZ tangent = curve->evaluateDerivatives(curve->rawParam(0)).first;
        if (vecsAreParallel(tangent, kZAxis) != 0) {
            if (newVertical) {
                if (vecsAreParallel2d(tangent, trussDir) == 0) {
                    curve->transform(Trf::rotation(kZAxis, vecAngle(tangent, trussDir, kZAxis), end0));
                }
            } else if (const double angle = vecAngle(tangent, trussDir, chord);
                       !scalarAlmostEqual(angle, 0) && !scalarAlmostEqual(angle, kPi)) {
                curve->transform(Trf::rotation(chord, angle, end0));
            }
        }
    }
    return Err::Ok;
}

namespace {

// These values belong on the analytical model, and applyTypeInfoParams sends them there. The
// vertical projection goes there too but is split into four values first, so it is tested apart
// from this list. Other ids go to the member itself.
constexpr ElementId kAnalyticalParams[] = {ParamId::startReleaseType, ParamId::endReleaseType};

void setMemberRotation(FamilyInstance* member, double angle) {
    if (!member) {
        dbgWarn("No family instance.");
        return;
    }
    StructCurveDriverBase* driver = member->getStructCurveDriverBaseForWrite();
    if (!driver) {
        dbgWarn("No curve driver.");
        return;
    }
    driver->setUserRotationValue(angle);
}

const TrussElement* hostTruss(const ADocument& doc, const FamilyInstance& member) {
    return doc.get<TrussElement>(member.getHostId());
}

/// Where a record puts its member, before the truss's turn: the record's curve or the line between its ends.
Owner<GCurve> laidOutCurve(const HeldElement& record, const XYZ& end0, const XYZ& end1, bool useRecordCurve) {
    // The record keeps its own curve: the copy alone is moved by the whole offset. The two ends
    // passed in are used as they stand.
    if (useRecordCurve && record.getCurve()) {
        Owner<GCurve> curve = record.getCurve()->copy();
        curve->move(record.getWholeOffset());
        return curve;
    }
    return std::make_unique<GLine>(end0, end1);
}

/// The normal of the plane in which a chord lies; nothing for one that does not lie in a plane.
std::optional<XYZ> chordPlaneNormal(const GCurve& curve, const XYZ& trussDirection, bool& nonPlanar) {
    // Cleared first, so that a caller can test the flag alone. Both callers do so and make no use
    // of the normal.
    nonPlanar = false;
    // A straight chord lies in many planes, so the upright one along it is chosen: a chord along
    // (1, 0, 0) gives the normal (0, 1, 0). For a vertical chord, or one whose ends coincide, that
    // cross product is of no use and the truss's direction stands in for the chord's.
    const auto lineRule = [&]() -> std::optional<XYZ> {
        const std::optional<XYZ> along = vecUnit(curve.getEnd(1) - curve.getEnd(0));
        XYZ normal = along ? kZAxis.cross(*along) : XYZ{};
        if (!along || vecIsNull(normal)) {
            normal = kZAxis.cross(trussDirection);
        }
        return vecUnit(normal);
    };
    if (curve.curveType() == CurveType::Line) {
        return lineRule();
    }
    const AffineSpan span = curve.findAffineSpan();
    if (span.dimension < 2) {
        return lineRule();
    }
    if (span.dimension > 2) {
        nonPlanar = true;
        return std::nullopt;
    }
    XYZ normal = span.frame.basis[2];
    // The frame's normal may come out on either side of the plane. Turning it upward makes the
    // result independent of that: (0.6, 0, -0.8) becomes (-0.6, 0, 0.8).
    if (normal.z < 0) {
        normal = normal * -1.0;
    }
    return vecUnit(normal);
}

// Without a view, a curve driver, a tag type for the category or a location curve, the member goes
// untagged and its creation still succeeds. The head is placed from the member's location curve,
// so makeMember calls this last, after makeConsistent.
void tagOnPlacement(ADocument& doc, const TrussElement& truss, const FamilyInstance& member) {
    const auto* view = doc.get<DBView>(truss.getTaggingViewId());
    if (!view || !member.getFamInstCurveDriver()) {
        return;
    }
    const ElementId tagType = getFamTagId(doc, member.getCategoryId());
    if (!tagType.isValid()) {
        return;
    }
    const Owner<GCurve> location = member.getCurve();
    if (!location) {
        return;
    }
    const XYZ head = getDefHeadPosForStructuralFramingTag(*view, *location);
    doc.addElement(std::make_unique<IndependentTag>(doc, view->getId(), TaggedRef{member.getId()}, head, tagType));
}

/// What both kinds do to make a member.
struct MemberMaking {
    StructType structType;
    StructuralInstanceUsage usage;
    bool isChord;
};

// The checks down to the chord's direction run before the instance is created, so a refusal by one
// of them leaves the document as it was. The result is the new member's id, or kInvalidId.
ElementId makeMember(const ElemTypeInfo& info, ADocument& doc, HeldElement& record, const ElementSystemBase& system,
                     const MemberMaking& making) {
    const auto* truss = dynamic_cast<const TrussElement*>(&system);
    if (!truss) {
        dbgWarn("Held Element or System are null");
        return kInvalidId;
    }
    if (record.getElemType() != info.getElemType()) {
        dbgWarn(making.isChord ? "Trying to create a truss chord element using HeldElement of wrong type"
                               : "Trying to create a truss web element using HeldElement of wrong type");
        return kInvalidId;
    }
    if (!info.getDefaultSymbolId().isValid()) {
        return kInvalidId;
    }
    XYZ ends[2];
    for (int end = 0; end < 2; ++end) {
        if (failed(getHeldElemEndPoint(*truss, record, ends[end], end))) {
            return kInvalidId;
        }
    }
    // A chord may take the record's curve. A web is straight between its ends, even if its record
    // holds a curve.
    Owner<GCurve> curve = laidOutCurve(record, ends[0], ends[1], making.isChord);
    const double rotation = truss->getRotAngle(true);
    if (making.isChord && !truss->getBaseLine()) {
        dbgWarn("Truss is not driven by a line");
        return kInvalidId;
    }
    if (std::abs(rotation) > kEpsilon) {
        if (const std::optional<Trf> turn = rotationAboutBaseLine(*truss, rotation)) {
            curve->transform(*turn);
        }
    }
    // A chord whose ends coincide, such as a closed curve, has no direction from end to end and is
    // refused.
    if (making.isChord && !vecUnit(curve->getEnd(1) - curve->getEnd(0))) {
        return kInvalidId;
    }
    // The rotation further down is computed from this copy, so it rests on the record as it stood
    // before the document gained the member.
    const HeldElement recordCopy = record;
    Owner<FamilyInstance> made =
        FamilyInstance::create(doc, std::move(curve), info.getDefaultSymbolId(), making.structType, truss->getId());
    if (!made) {
        return kInvalidId;
    }
    made->setStructUsage(making.usage);
    createFamInstUserData(*made);
    FamilyInstance& member = doc.addElement(std::move(made));
    member.createAnalyticalModelElement();
    StructCurveDriverBase* driver = member.getStructCurveDriverBaseForWrite();
    if (!driver) {
        dbgWarn("No family driver");
        return kInvalidId;
    }
    if (making.isChord) {
        driver->setRefLevelId(kInvalidId);
        bool nonPlanar = false;
        // The test reads the curve back from the driver, so it judges the one that the member
        // holds. By then the member is in the document, and a refusal has to delete it again.
        chordPlaneNormal(*driver->getDriveCurve(), truss->getBaseLine()->getDirVec(), nonPlanar);
        if (nonPlanar) {
            dbgWarn("Truss chord curve is non-planar");
            doc.deleteElementAndChildren(member.getId());
            return kInvalidId;
        }
    } else {
        // A web starts from this fixed section angle before the type's values are applied; a
        // chord's angle depends on the truss and is set after them.
        driver->setRotation(kWebRotation);
        driver->setRefLevelId(kInvalidId);
    }
    applyTypeInfoParams(doc, &info, &member, true);
    if (making.isChord) {
        // Has to follow applyTypeInfoParams: the set may hold the type's bare angle, and the one
        // with the truss's share taken off must be the last one written.
        setMemberRotation(&member,
                          computeChordRotation(&recordCopy, &info, rotation, truss->getRotateChordsWithTruss()));
        member.markParameterTouched(ParamId::framingElevation);
    }
    member.setCreatedPhaseId(truss->getCreatedPhaseId());
    member.setDemolishedPhaseId(truss->getDemolishedPhaseId());
    member.setLocked(true);
    if (AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&member)) {
        model->setLocked(true);
    }
    if (failed(member.makeConsistent())) {
        return kInvalidId;
    }
    tagOnPlacement(doc, *truss, member);
    return member.getId();
}

/// What both kinds do to hand on a new member type and new values.
Err updateMemberProperties(const ElemTypeInfo& info, ADocument& doc, const HeldElement& record, bool isChord) {
    if (!info.getDefaultSymbolId().isValid()) {
        return Err::Failed;
    }
    if (record.getElemType() != info.getElemType()) {
        dbgWarn(isChord ? "Trying to modify a truss chord element using HeldElement of wrong type"
                        : "Trying to modify a truss web element using HeldElement of wrong type");
        return Err::Failed;
    }
    auto* member = doc.get<FamilyInstance>(record.getElemId());
    if (!member) {
        return Err::Failed;
    }
    // Say the info went from symbol A to B. A locked member on A changes to B, and one that the
    // user set to C stays on C. An unlocked member keeps its type in either case, and gets values
    // only if the old and new sets differ.
    const bool locked = record.isLockedToSystem();
    const ElementId current = member->getTypeId();
    if (locked) {
        // A member whose type the user chose keeps it.
        if (current != info.getDefaultSymbolId() && current == info.getOldSymbolId()) {
            member->changeTypeIdInternal(info.getDefaultSymbolId());
        }
        applyTypeInfoParams(doc, &info, member, true);
    } else if (info.getOldParamSet() && !(*info.getOldParamSet() == *info.getParamSet())) {
        applyTypeInfoParams(doc, &info, member, false);
    }
    const TrussElement* truss = hostTruss(doc, *member);
    if (!isChord || !truss) {
        return Err::Ok;
    }
    // The values just pushed may include the type's bare angle, so a locked chord gets its
    // combined angle again.
    if (locked) {
        setMemberRotation(
            member, computeChordRotation(&record, &info, truss->getRotAngle(true), truss->getRotateChordsWithTruss()));
    }
    const ElementTypeKey kind = record.getElemType();
    if (kind == ElementTypeKey::TopChord || kind == ElementTypeKey::BottomChord) {
        // Applies to locked and unlocked chords alike. With an offset of 0.5 and the top chord
        // bearing, the top one gets -0.5 and the bottom one 0; writing the zero clears what a
        // chord had while it was the bearing one.
        const double offset = kind == truss->getBearingChordKind() ? -truss->getBearingOffset() : 0.0;
        member->setParameterValue(ParamId::zOffset, offset);
    }
    return Err::Ok;
}

}  // namespace

// Sends each value of the set either to the member or to its analytical model. An id without a
// value is skipped, so the member keeps what it has, and a member without a model misses only the
// values that belong on the model.
void applyTypeInfoParams(ADocument& doc, const ElemTypeInfo* info, FamilyInstance* member, bool locked) {
    if (!member || !info) {
        dbgWarn("Invalid arguments");
        return;
    }
    const ParamSet* values = info->getParamSet();
    if (!values) {
        dbgWarn("Invalid parameter set");
        return;
    }
    AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(member);
    for (const ElementId paramId : values->getParamIds()) {
        if (!getParamDef(doc, paramId)) {
            dbgWarn("Invalid parameter definition");
            return;
        }
        const ParameterValue value = values->getParameterValue(paramId);
        if (!value.hasValue()) {
            continue;
        }
        const bool onModel = std::ranges::find(kAnalyticalParams, paramId) != std::end(kAnalyticalParams) ||
                             paramId == ParamId::beamVerticalProjection;
        Element* target = onModel ? static_cast<Element*>(model) : member;
        if (!target) {
            continue;
        }
        if (paramId == ParamId::beamVerticalProjection) {
            // The projection plane is a datum or none; the model keeps it as a switch and an id at each end.
            const ElementId plane = value.asElementId();
            // A valid plane gives the switch 1 and its own id; no plane gives 0 and the id of the
            // location line. The id is written in both cases, so that a locked member's model does
            // not keep an earlier plane.
            const ParameterValue given = plane.isValid() ? 1 : 0;
            const ParameterValue id = plane.isValid() ? plane : AnalyticalPlaneId::locationLine;
            ElemTypeInfo::updateParam(*target, given, ParamId::beamStartAlignmentMethod, locked, nullptr);
            ElemTypeInfo::updateParam(*target, given, ParamId::beamEndAlignmentMethod, locked, nullptr);
            ElemTypeInfo::updateParam(*target, id, ParamId::beamStartZProjection, locked, nullptr);
            ElemTypeInfo::updateParam(*target, id, ParamId::beamEndZProjection, locked, nullptr);
            continue;
        }
        ElemTypeInfo::updateParam(*target, value, paramId, locked, info->getOldParamSet());
    }
}

// Chords

ElementId TrussChordInfo::createElement(ADocument& doc, HeldElement& record, const ElementSystemBase& system) const {
    return makeMember(*this, doc, record, system, {StructType::Beam, StructuralInstanceUsage::TrussChord, true});
}

// Lays the chord out afresh, as createElement does, and compares the result with the curve that
// the driver holds. The driver is opened for writing only after that, so a chord already in place
// is left untouched.
Err TrussChordInfo::updateElementPosition(ADocument& doc, const HeldElement& record) {
    if (record.getElemType() != getElemType()) {
        dbgWarn("Trying to modify a truss chord element using HeldElement of wrong type");
        return Err::Failed;
    }
    auto* member = doc.get<FamilyInstance>(record.getElemId());
    const GCurve* current = member && member->getStructType() == StructType::Beam && member->getStructCurveDriverBase()
                                ? member->getStructCurveDriverBase()->getDriveCurve()
                                : nullptr;
    if (!current) {
        dbgWarn("Element is not a beam but its type info indicates it is. Is it marked to recreate?");
        return Err::Failed;
    }
    const XYZ old0 = current->getEnd(0);
    const XYZ old1 = current->getEnd(1);
    const Arr<XYZ> ends = getTrussMemberEndPoints(doc, record);
    if (ends.size() != 2) {
        return Err::Failed;
    }
    const TrussElement* truss = hostTruss(doc, *member);
    if (!truss || !truss->getBaseLine()) {
        dbgWarn("Truss is not driven by a line");
        return Err::Failed;
    }
    Owner<GCurve> curve = laidOutCurve(record, ends[0], ends[1], true);
    const double rotation = truss->getRotAngle(true);
    // The member's curve already lies in the turned truss, so the new one has to be turned before
    // the two are compared; otherwise every update of a turned truss would look like a move.
    if (const std::optional<Trf> turn = rotationAboutBaseLine(*truss, rotation)) {
        curve->transform(*turn);
    }
    XYZ new0 = curve->getEnd(0);
    XYZ new1 = curve->getEnd(1);
    const bool endsMoved = !vecAlmostEqual(old0, new0) || !vecAlmostEqual(old1, new1);
    if (!record.isLockedToSystem() && endsMoved) {
        // An unpinned chord keeps the shape that the user gave it, if it can be fitted onto its new ends.
        Owner<GCurve> fitted = current->copy();
        // The target ends are the turned ones. If the user's shape cannot be fitted, a failure is
        // posted and the laid-out curve is used, so the chord still follows the truss.
        if (succeeded(fitChordCurveToEnds(truss->getBaseLine()->getDirVec(), new1 - new0, new0, new1, fitted.get()))) {
            curve = std::move(fitted);
        } else {
            doc.postFailure(FailureMessage(TrussFailures::TrussChordUntransformable, member->getId()));
        }
    }
    const double target = computeChordRotation(&record, this, rotation, truss->getRotateChordsWithTruss());
    const double rotationNow = member->getStructCurveDriverBase()->getUserRotationValue();
    // For a locked chord a different angle is reason enough to go on: with the curve in place, a
    // rotation of 0 and a target of 0.3, the driver is still written.
    if (!endsMoved && curvesAreCoincident(*curve, *current) &&
        (!record.isLockedToSystem() || scalarAlmostEqual(rotationNow, target))) {
        return Err::AlreadyInPlace;
    }
    bool nonPlanar = false;
    chordPlaneNormal(*curve, truss->getBaseLine()->getDirVec(), nonPlanar);
    if (nonPlanar) {
        dbgWarn("Truss chord curve is non-planar");
        // Where makeMember deletes a new member, an update falls back to a straight line between
        // the new ends, and the existing member keeps its id.
        curve = std::make_unique<GLine>(new0, new1);
    }
    if (!vecUnit(new1 - new0)) {
        return Err::Failed;
    }
    StructCurveDriverBase* driver = member->getStructCurveDriverBaseForWrite();
    // The curve is given away here, and `current` may point to one that has been replaced, so
    // neither should be read after this call.
    if (failed(driver->setCurve(std::move(curve)))) {
        return Err::Failed;
    }
    driver->computeInsertionCurve();
    if (record.isLockedToSystem()) {
        setMemberRotation(member, target);
    }
    return Err::Ok;
}

Err TrussChordInfo::updateElementProperties(ADocument& doc, const HeldElement& record) {
    return updateMemberProperties(*this, doc, record, true);
}

// Webs

ElementId TrussWebInfo::createElement(ADocument& doc, HeldElement& record, const ElementSystemBase& system) const {
    return makeMember(*this, doc, record, system, {StructType::Brace, StructuralInstanceUsage::TrussWeb, false});
}

// A web is straight, so its two ends are enough to tell whether it is in place. They are compared
// in order: a line between the same points but running the other way counts as moved and is set
// again.
Err TrussWebInfo::updateElementPosition(ADocument& doc, const HeldElement& record) {
    if (record.getElemType() != getElemType()) {
        dbgWarn("Trying to modify a truss web element using HeldElement of wrong type");
        return Err::Failed;
    }
    auto* member = doc.get<FamilyInstance>(record.getElemId());
    if (!member || member->getStructType() != StructType::Brace || !member->getStructCurveDriverBase()) {
        dbgWarn("Element is not a brace but its type info indicates it is. Is it marked to recreate?");
        return Err::Failed;
    }
    const std::array<XYZ, 2> old = member->getEnds();
    const Arr<XYZ> ends = getTrussMemberEndPoints(doc, record);
    if (ends.size() != 2) {
        return Err::Failed;
    }
    auto line = std::make_unique<GLine>(ends[0], ends[1]);
    const TrussElement* truss = hostTruss(doc, *member);
    // Zero for a missing truss keeps the branch below from following a null pointer.
    const double rotation = truss ? truss->getRotAngle(true) : 0;
    if (std::abs(rotation) > kEpsilon) {
        const std::optional<Trf> turn = rotationAboutBaseLine(*truss, rotation);
        if (!turn) {
            return Err::Failed;
        }
        line->transform(*turn);
    }
    if (vecAlmostEqual(old[0], line->getEnd(0)) && vecAlmostEqual(old[1], line->getEnd(1))) {
        return Err::AlreadyInPlace;
    }
    return member->getStructCurveDriverBaseForWrite()->setCurve(std::move(line));
}

// The flag ends the shared work after the type and the values: a web gets neither a combined
// rotation nor a bearing offset.
Err TrussWebInfo::updateElementProperties(ADocument& doc, const HeldElement& record) {
    return updateMemberProperties(*this, doc, record, false);
}

}  // namespace trabeon
