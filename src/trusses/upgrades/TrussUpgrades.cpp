// What opening an older file changes in its trusses and their members.

#include <cmath>

#include "analysis/AnalyticalModel.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/records/ElementTracking.h"
#include "database/regeneration/AtomKind.h"
#include "database/upgrades/Upgrades.h"
#include "families/instances/FamilyInstance.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

// Rotation angles are in radians, so this is two pi.
constexpr double kUpgradeFullTurn = 6.28318530717958;

// The chords take their justification by the present rules.
void recalculateChordJustification(TrussElement& truss) {
    // The loop goes by index and copies the record before the type info is asked to act on it. The
    // copy stays valid whatever the update does to the truss's own list, and the count is read
    // afresh on each pass.
    ADocument& doc = truss.getDocument();
    for (int i = 0; i < truss.numHeldElems(); ++i) {
        const HeldElement record = *truss.getHeldElem(i);
        if (record.getElemType() != ElementTypeKey::TopChord && record.getElemType() != ElementTypeKey::BottomChord) {
            continue;
        }
        // A chord kind without type info is passed over, and its members keep the justification
        // they have.
        if (ElemTypeInfo* info = truss.getTypeInfoFW(record.getElemType())) {
            info->updateElementProperties(doc, record);
        }
    }
}

// The analytical members of trusses and beam systems follow their system and may not be edited apart from it.
void lockAnalyticalMembersOfSystems(FamilyInstance& instance) {
    // A member whose host no longer exists is left as it is, just like one hosted by something
    // other than a truss or beam system.
    const Element* host = instance.getDocument().getElement(instance.getHostId());
    if (!host || (host->getCategoryId() != CategoryId::trusses && host->getCategoryId() != CategoryId::beamSystems)) {
        return;
    }
    if (instance.getStructType() != StructType::Beam && instance.getStructType() != StructType::Brace) {
        return;
    }
    AnalyticalModel* model = instance.getAnalyticalModelForWrite();
    if (model && !model->isLocked()) {
        model->setLocked(true);
    }
}

// Angles of a full turn or more were once kept as they were entered.
void bringRotationWithinATurn(TrussElement& truss) {
    const double angle = truss.getRotAngle(false);
    // Truncation goes towards zero, so the sign of the angle survives. An angle of 7.0 gives one
    // turn and becomes about 0.717, and -7.0 gives minus one turn and becomes about -0.717.
    // Rounding down instead would turn small negative angles into large positive ones.
    const double turns = std::trunc(angle / kUpgradeFullTurn);
    // Angles already within a turn are not written back, so those trusses stay untouched by this
    // upgrade.
    if (turns != 0) {
        truss.setRotAngle(angle - turns * kUpgradeFullTurn);
    }
}

// Nothing is computed here. Touching the definition atom of each member leaves the work to
// regeneration, which reruns whatever depends on it. Records whose element is not a family
// instance are skipped.
void recalculateMemberSetBacks(TrussElement& truss) {
    ADocument& doc = truss.getDocument();
    for (const HeldElement& record : truss.getHeldElems()) {
        if (const auto* member = doc.get<FamilyInstance>(record.getElemId())) {
            member->markAtomTouched(AtomKind::definition);
        }
    }
}

void turnOffRotateChords(TrussElement& truss) {
    if (truss.getRotateChordsWithTruss()) {
        truss.markParameterTouched(ParamId::trussRotateChords);
        // The pre-touch has to come before the flag changes, since it announces a write that is
        // about to happen.
        truss.preTouchElement();
        truss.setRotateChordsWithTruss(false);
    }
}

// This runs once for the document, not once for each truss. A document without tracking data is
// left alone.
void trackTrussesAndTypes(ADocument& doc) {
    if (auto* tracking = doc.getAppInfo<ElementTracking>()) {
        TrussElement::initElementTracking(*tracking);
    }
}

// The named upgrades are not listed in order of release: this one carries 9, the next 6 and the
// rest 8. The place of a definition here therefore says nothing about when its change applies.
const NamedUpgrade kCalcNewTrussChordJustification{
    {"CalcNewTrussChordJustification", ReleaseVersion{9}, "FAEABFA8-AF6C-4A94-A6C0-4D398D7535B1"},
    forEachElement<TrussElement>(recalculateChordJustification)};
const NamedUpgrade kElementLockProperties{
    {"ElementLockProperties", ReleaseVersion{6}, "6A6FADC3-8C69-4B32-99DD-82B529D0F7A1"},
    forEachElement<FamilyInstance>(lockAnalyticalMembersOfSystems)};
const NamedUpgrade kFormatRotationAngle{
    {"FormatRotationAngle", ReleaseVersion{8}, "7FDDAC19-34EE-4B63-A9C8-2F0E64DE2575"},
    forEachElement<TrussElement>(bringRotationWithinATurn)};
const NamedUpgrade kRecalculateStructuralSetBackForTrusses{
    {"RecalculateStructuralSetBackForTrusses", ReleaseVersion{8}, "33644757-77E1-4317-B853-548A3CDDA974"},
    forEachElement<TrussElement>(recalculateMemberSetBacks)};
const NamedUpgrade kTurnOffRotateChordsWithTruss{
    {"TurnOffRotateChordsWithTruss", ReleaseVersion{8}, "AF4313D5-D019-4B50-8645-744C2B54229D"},
    forEachElement<TrussElement>(turnOffRotateChords)};
const NumberedUpgrade kTrackTrussElementsAndTypes{1810, onDocument(trackTrussesAndTypes)};

}  // namespace

}  // namespace trabeon
