// The truss's own regeneration steps.

#include "trusses/TrussElementRegenSteps.h"

#include <optional>
#include <unordered_map>

#include "database/ADocument.h"
#include "database/DocumentState.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/records/ElementTracking.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "module/TrabeonFailures.h"
#include "trusses/ElementSystemRegenSteps.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussUtil.h"
#include "trusses/layout/TrussElemTypeInfos.h"

namespace trabeon {

// While member regeneration is suppressed, only the steps of the curve driver and the base class
// are given, so the base line stays up to date but types, chords and offsets are left alone. Each
// step holds the truss's id, not a pointer to it.
void TrussElement::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    const ElementId id = getId();
    if (!isMemberRegenSuppressed()) {
        steps.push_back(std::make_unique<TrussUnjoinEndsStep>(id));
        steps.push_back(std::make_unique<TrussElemTypeInfosRegenStep>(id));
        for (const ElementTypeKey chord : kChordKeys) {
            steps.push_back(std::make_unique<TrussCreateRemoveChordRegenStep>(id, chord));
        }
        steps.push_back(std::make_unique<TrussBearingVertJustAdjustStep>(id));
        steps.push_back(std::make_unique<TrussBearingOffsetAdjustStep>(id));
        steps.push_back(std::make_unique<TrussUnpinnedMemberTrackingStep>(id));
        steps.push_back(std::make_unique<TrussCheckEngineeringTypeStep>(id));
    }
    if (m_pCurveDriver) {
        m_pCurveDriver->getDetermRegenSteps(steps);
    }
    ElementSystemBase::getDetermRegenSteps(steps);
}

namespace {

// Gives null when the id no longer leads to a truss, so every step tests the result before use.
// The const twin below serves isAboutToDoNothing and the collecting of parents.
TrussElement* trussOf(ADocument& doc, const RegenStep& step) {
    return doc.get<TrussElement>(step.getElementId());
}

const TrussElement* trussOf(const ADocument& doc, const RegenStep& step) {
    return doc.get<TrussElement>(step.getElementId());
}

// Meant for the two chord kinds only: TopChord gives BottomChord, and every other kind gives
// TopChord.
ElementTypeKey otherChord(ElementTypeKey chord) {
    return chord == ElementTypeKey::TopChord ? ElementTypeKey::BottomChord : ElementTypeKey::TopChord;
}

}  // namespace

// Unjoining ends

TrussUnjoinEndsStep::TrussUnjoinEndsStep(ElementId trussId) : RegenStep(AtomKind::trussUnjoinEnds, trussId) {}

// All the steps here share this convention: given a list, the call only names the atoms that the
// step depends on and changes nothing; given null, it does the work. This step adds no parents.
Err TrussUnjoinEndsStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        return Err::Ok;
    }
    TrussElement* truss = trussOf(doc, *this);
    if (!dbgAssert(truss != nullptr)) {
        return Err::Ok;
    }
    bool posted = false;
    for (const int end : {0, 1}) {
        if (truss->isEndMarkedToUnjoin(end)) {
            // Detaching is put off until the execution is over. The callback gets the id and the
            // end number rather than a pointer, because the truss may be gone by then.
            doc.postAfterExecutionCallback(std::make_unique<UnjoinTrussEndCB>(getElementId(), end));
            posted = true;
        }
    }
    if (posted) {
        // The flags go as soon as the callbacks are posted, or the next run would post the same
        // ends again.
        truss->clearUnjoinFlags();
    } else {
        setStepDidNothing();
    }
    return Err::Ok;
}

// Looks the truss up anew. If it or its curve driver no longer exists there is nothing to detach,
// and that counts as success.
Err UnjoinTrussEndCB::operator()(ADocument& doc) {
    auto* truss = doc.get<TrussElement>(m_trussId);
    if (truss && truss->getTrussCurveDriver()) {
        truss->getTrussCurveDriverFW()->detachFromJoinedElems(*truss, m_end);
    }
    return Err::Ok;
}

// Member types

TrussElemTypeInfosRegenStep::TrussElemTypeInfosRegenStep(ElementId trussId)
    : RegenStep(AtomKind::trussTypeInfos, trussId) {}

Err TrussElemTypeInfosRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        // Which atoms the member types depend on is known to the layout provider, so without one
        // the step has no parents.
        const auto* system = doc.get<ElementSystemBase>(getElementId());
        if (system && system->getLayoutProvider()) {
            system->getLayoutProvider()->getUpdateTypeInfoAtoms(*system, *parents);
        }
        return Err::Ok;
    }
    TrussElement* truss = trussOf(doc, *this);
    bool posted = false;
    if (truss && truss->getLayoutProvider()) {
        // Old values must go before the update. hasChanged is asked afterwards, and leftovers from
        // an earlier update would be mistaken for changes of this one.
        for (const Owner<ElemTypeInfo>& info : truss->getTypeInfos()) {
            info->clearOldValues();
        }
        // An update that fails posts nothing, even if it had altered some infos before it failed.
        if (truss->updateTypeInfosFromLayout() == Err::Ok) {
            for (const Owner<ElemTypeInfo>& info : truss->getTypeInfos()) {
                if (info->hasChanged()) {
                    // One callback is posted for each changed member type, so with a new top chord
                    // type and unchanged webs only the top chord's members are dealt with.
                    doc.postAfterExecutionCallback(
                        std::make_unique<ChangeTrussElemPropsCallback>(getElementId(), info->getElemType()));
                    posted = true;
                }
            }
        }
    }
    if (!posted) {
        setStepDidNothing();
    }
    return Err::Ok;
}

// Creating and removing chords

TrussCreateRemoveChordRegenStep::TrussCreateRemoveChordRegenStep(ElementId trussId, ElementTypeKey chord)
    : RegenStep(AtomKind::trussChord, trussId, static_cast<int>(chord)) {}

// A chord that is wanted and has no member, or has one and is not wanted, is made again: the member framework then
// creates or deletes it.
Err TrussCreateRemoveChordRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        // The constructor stored the chord kind in the atom. Each chord thus depends on its own
        // creation parameter alone, and switching the top chord off does not run the step of the
        // bottom one.
        switch (static_cast<ElementTypeKey>(getAtom().getOtherData())) {
            case ElementTypeKey::TopChord:
                parents->push_back(Atom::parameter(getElementId(), ParamId::trussCreateTopChord));
                break;
            case ElementTypeKey::BottomChord:
                parents->push_back(Atom::parameter(getElementId(), ParamId::trussCreateBottomChord));
                break;
            default: dbgWarn("Truss add/remove chord step has invalid ElementTypeKey");
        }
        return Err::Ok;
    }
    TrussElement* truss = trussOf(doc, *this);
    if (!dbgAssert(truss != nullptr)) {
        return Err::Ok;
    }
    const auto kind = static_cast<ElementTypeKey>(getAtom().getOtherData());
    const bool wanted = kind == ElementTypeKey::TopChord ? truss->getCreateTop() : truss->getCreateBottom();
    Arr<HeldElement*> chords;
    truss->getHeldElemsOfTypeFW(chords, kind);
    for (HeldElement* chord : chords) {
        // The comparison catches both mismatches. Wanted with an invalid id is true == true, and
        // unwanted with a valid id is false == false, so both are marked. Wanted with a member is
        // true == false and is left alone, as is unwanted without one. Inactive records are
        // skipped whatever their state.
        if (chord->isActive() && wanted == (chord->getElemId() == kInvalidId)) {
            truss->preTouchElement();
            chord->markToRecreate();
        }
    }
    return Err::Ok;
}

// Justification of the chords

TrussBearingVertJustAdjustStep::TrussBearingVertJustAdjustStep(ElementId trussId)
    : RegenStep(AtomKind::trussBearingJustification, trussId) {}

// Foretells only the case of a missing truss. Whether the values already fit is found out during
// the run itself.
bool TrussBearingVertJustAdjustStep::isAboutToDoNothing(const ADocument& doc) const {
    return trussOf(doc, *this) == nullptr;
}

namespace {

/// The justification that a chord's members are to have: 0 at the top of the section, 1 at its centre, 2 (or 3 with
/// geometric justification) at its bottom.
int wantedChordJustification(const TrussElement& truss, ElementTypeKey chord, int bottom) {
    const ElementTypeKey bearing = truss.getBearingChordKind();
    const bool top = truss.isTopAttached();
    const bool bottomAttached = truss.isBottomAttached();
    if (chord == bearing) {
        // An attachment on the bearing chord's own side overrides the user's setting. With a top
        // bearing chord, an attached top and a setting of Bottom, the result is still 0.
        if (top && bearing == ElementTypeKey::TopChord) {
            return 0;
        }
        if (bottomAttached && bearing == ElementTypeKey::BottomChord) {
            return bottom;
        }
        // Reached when the bearing chord is not itself attached; every setting other than Top and
        // Bottom means centred.
        switch (truss.getBVJ()) {
            case BearingVerticalJust::Top: return 0;
            case BearingVerticalJust::Bottom: return bottom;
            default: return 1;
        }
    }
    // From here the chord is the one that does not bear. If it is attached, it is aligned at its
    // outer face: with a bottom bearing chord and an attached top, the top chord gets 0. In the
    // mirrored case the bottom chord gets the value of bottom, 3 with geometric justification.
    // Unattached, it stays centred, whatever the user's setting for the bearing chord.
    if (top && bearing == ElementTypeKey::BottomChord) {
        return 0;
    }
    if (bottomAttached && bearing == ElementTypeKey::TopChord) {
        return bottom;
    }
    return 1;
}

}  // namespace

Err TrussBearingVertJustAdjustStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        parents->push_back(Atom::parameter(getElementId(), ParamId::trussBearingVerticalJustification));
        parents->push_back(Atom::parameter(getElementId(), ParamId::trussBearingChord));
        return Err::Ok;
    }
    TrussElement* truss = trussOf(doc, *this);
    if (!truss) {
        return Err::Ok;
    }
    // The mode selects the parameter and the number that stands for the bottom, and the two must
    // be chosen together: the bottom is 3 for zJustification but 2 for beamZJustification.
    const bool geometric = GeomPos::isGeomJustificationEnabled();
    const ElementId param = geometric ? ParamId::zJustification : ParamId::beamZJustification;
    const ElementId otherParam = geometric ? ParamId::beamZJustification : ParamId::zJustification;
    const int bottom = geometric ? 3 : 2;
    const ElementTypeKey bearing = truss->getBearingChordKind();
    for (const ElementTypeKey chord : {bearing, otherChord(bearing)}) {
        ElemTypeInfo* info = truss->getTypeInfoFW(chord);
        if (!info) {
            continue;
        }
        const int wanted = wantedChordJustification(*truss, chord, bottom);
        const ParameterValue current = info->getParamSet()->getParameterValue(param);
        // A value that is missing or no integer counts as different and is written. One that
        // already fits causes neither a touch nor a callback, so a repeated run leaves the truss
        // alone.
        if (current.isInteger() && current.asInteger() == wanted) {
            continue;
        }
        truss->preTouchElement();
        info->setParamValue(param, wanted);
        // The bearing chord keeps the parameter of the current mode only, so that no value from
        // the other mode stays beside it.
        if (chord == bearing) {
            info->removeParamInt(otherParam);
        }
        // The info now holds the new value; the callback carries it to the members of this chord
        // once the execution is over.
        doc.postAfterExecutionCallback(std::make_unique<ChangeTrussElemPropsCallback>(getElementId(), chord));
    }
    return Err::Ok;
}

// Bearing offset

TrussBearingOffsetAdjustStep::TrussBearingOffsetAdjustStep(ElementId trussId)
    : RegenStep(AtomKind::trussBearingOffset, trussId) {}

bool TrussBearingOffsetAdjustStep::isAboutToDoNothing(const ADocument& doc) const {
    return trussOf(doc, *this) == nullptr;
}

// A new bearing offset moves the member curves that the layout stored; the base line stays where it is.
Err TrussBearingOffsetAdjustStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const ElementId id = getElementId();
        // The offset is worked out after the justification and the member types have been settled,
        // so both are parents.
        parents->emplace_back(AtomKind::trussBearingJustification, id);
        parents->push_back(Atom::parameter(id, ParamId::trussBearingChord));
        parents->emplace_back(AtomKind::trussTypeInfos, id);
        if (const TrussElement* truss = trussOf(doc, *this)) {
            // The geometry of the bearing chord's type is a parent too, so a change to that symbol
            // runs this step again. If the info or the symbol is missing, this one parent is left
            // out and the others still hold.
            if (const ElemTypeInfo* info = truss->getTypeInfo(truss->getBearingChordKind())) {
                if (const auto* symbol = doc.get<FamilySymbol>(info->getDefaultSymbolId())) {
                    parents->push_back(symbol->getFirstGStepAtom());
                }
            }
        }
        return Err::Ok;
    }
    TrussElement* truss = trussOf(doc, *this);
    if (!truss) {
        return Err::Ok;
    }
    const double offset = truss->calculateBearingOffset();
    // The stored curves already include the previous offset, so they move by the difference alone.
    // If the offset goes from 0.5 to 0.75, they move by 0.25.
    const double delta = offset - truss->getBearingOffset();
    if (std::abs(delta) > kEpsilon) {
        truss->applyTransform(Trf::translation({0, 0, delta}));
    }
    for (int i = 0; i < truss->numHeldElems(); ++i) {
        HeldElement& record = *truss->getHeldElemFW(i);
        // In contrast to the curves, each layout record is given the full offset, 0.75 in that
        // example, and not the difference. The test for an empty index comes first, so that
        // getIdx1 is asked only of a record that has one.
        if (!record.getIdx().empty() && record.getIdx1() != -1) {
            record.offsetWhole({0, 0, offset});
        }
    }
    // Stored last, because the difference above needs the old value. addOrUpdateHeldElement reads
    // the new one when it makes further records.
    truss->setBearingOffset(offset);
    return Err::Ok;
}

// Unpinned members

TrussUnpinnedMemberTrackingStep::TrussUnpinnedMemberTrackingStep(ElementId trussId)
    : RegenStep(AtomKind::trussUnpinnedMembers, trussId) {}

namespace {

// The parents and the run below use this same test, so that each member whose ends are measured is
// also one whose movement starts the step. Loosening it in one place only would leave offsets that
// are not refreshed when the member moves.
bool isTrackedUnpinnedMember(const HeldElement& record) {
    return !record.isLockedToSystem() && record.isActive() && !record.isExplicitlyDeleted() &&
           !record.getIdx().empty() && record.getIdx1() != -1;
}

}  // namespace

// The offsets are kept in the truss's horizontal frame before its rotation, since that is where the layout adds them;
// so what is measured on the rotated member is turned back first.
Err TrussUnpinnedMemberTrackingStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const TrussElement* truss = trussOf(doc, *this);
        if (!truss) {
            return Err::Ok;
        }
        for (const HeldElement& record : truss->getHeldElems()) {
            if (isTrackedUnpinnedMember(record)) {
                const ElementId memberId = record.getElemId();
                // The curve and both its ends are named, so that the step follows an unpinned
                // member when it is moved as a whole or dragged at one end.
                parents->emplace_back(AtomKind::curve, memberId);
                parents->emplace_back(AtomKind::curveEnd, memberId, 0);
                parents->emplace_back(AtomKind::curveEnd, memberId, 1);
            }
        }
        return Err::Ok;
    }
    TrussElement* truss = trussOf(doc, *this);
    if (!dbgAssert(truss != nullptr)) {
        return Err::Ok;
    }
    // The layout turns the points by the angle that members are turned by.
    const std::optional<Trf> rotation = rotationAboutBaseLine(*truss, truss->getRotAngle(true));
    // Empty when there is no rotation or when it cannot be inverted; the measured offset is then
    // not turned back.
    const std::optional<Trf> unrotation = rotation ? rotation->invert() : std::nullopt;
    bool changed = false;
    for (int i = 0; i < truss->numHeldElems(); ++i) {
        const HeldElement& record = *truss->getHeldElem(i);
        // Exactly two reference points are needed, as they are read by the number of the end
        // below.
        if (!isTrackedUnpinnedMember(record) || record.getNumRefPoints() != 2) {
            continue;
        }
        const auto* member = doc.get<FamilyInstance>(record.getElemId());
        // Without a drive curve the member has no ends that could be compared with the layout, so
        // its stored offsets stay as they are.
        if (!member || !member->getCurveDriver() || !member->getCurveDriver()->getDriveCurve()) {
            continue;
        }
        const std::array<XYZ, 2> memberEnds = member->getEnds();
        for (int end = 0; end < 2; ++end) {
            // Repeats the order of the layout, first the shift, then the rotation. For an
            // unrotated truss with a reference point at (0, 0, 0) and a whole offset of (0, 0,
            // 0.5), the layout point is (0, 0, 0.5). A member end at (0, 0, 0.75) then measures
            // (0, 0, 0.25).
            XYZ layoutPoint = record.getRefPoints()[end] + record.getWholeOffset();
            if (rotation) {
                layoutPoint = rotation->transformPoint(layoutPoint);
            }
            XYZ measured = memberEnds[end] - layoutPoint;
            XYZ stored;
            // The stored offset may be read only when this succeeds; each use of it below tests
            // hasOffset first.
            const bool hasOffset = succeeded(record.getRefOffset(stored, end));
            if (vecIsNull(measured)) {
                // An end put back onto its layout point loses its offset, or the next layout would move it away.
                if (!hasOffset || vecIsNull(stored)) {
                    continue;
                }
                measured = kOrigin;
            } else {
                // The difference of two points is a direction with a length and has no position,
                // so it is transformed as a vector. As a point it would also pick up the shift
                // that a rotation about a distant line contains.
                if (unrotation) {
                    measured = unrotation->transformVector(measured);
                }
                // If the truss offers no local frame, the vector is kept as it stands.
                measured = toTrussLocalVector(*truss, measured).value_or(measured);
            }
            // An offset that already agrees within tolerance is not written again, so an
            // undisturbed truss ends in setStepDidNothing.
            if (hasOffset && vecAlmostEqual(stored, measured)) {
                continue;
            }
            if (failed(truss->getHeldElemFW(i)->setRefOffset(measured, end))) {
                // Leaves only the loop over the two ends; the next record is still processed.
                break;
            }
            changed = true;
        }
    }
    if (!changed) {
        setStepDidNothing();
    }
    return Err::Ok;
}

// Engineering types

namespace {

/// The elements that the document's element tracking lists in the truss category, with the trusses among them by their
/// engineering type and whether trusses of two types share each text, so that a check costs what shares the text.
/// Read afresh for what changed. The warnings of shared texts name no element and are asked at every commit whether
/// they still hold, so the answer for a text is kept until one of its trusses changes, and a text is found by one look
/// in a table of hashes.
class TrussEngineeringTypeIndex : public DocumentState {
public:
    explicit TrussEngineeringTypeIndex(ADocument& doc) : DocumentState(doc) {}

    // Merely notes the id. The work waits for the next question, and an element that changes
    // several times before then is filed once, since the ids form a set.
    void onElementChanged(ElementId id) override { m_stale.insert(id); }

    /// The elements of the category that are no trusses.
    const IdSet& strays() {
        refresh();
        return m_strays;
    }

    /// The trusses of the text when trusses of at least two types share it, else null.
    const IdSet* sharedTrusses(const AString& engType) {
        // Three trusses with the text T1 and one common type give null. As soon as one of them has
        // another type, the result is the set of all three, not just the odd one.
        Text* text = find(engType);
        if (!text) {
            return nullptr;
        }
        if (!text->isShared) {
            // Two different types settle the question, so the search stops at the second. Ids that
            // no longer lead to a truss are passed over.
            IdSet types;
            for (const ElementId id : text->trusses) {
                if (const auto* truss = getDocument().get<TrussElement>(id)) {
                    types.insert(truss->getTypeId());
                    if (types.size() > 1) {
                        break;
                    }
                }
            }
            text->isShared = types.size() > 1;
        }
        // The pointer leads into the table, and a later question may refresh the table and erase
        // the entry. A caller that needs the ids for longer has to copy them.
        return *text->isShared ? &text->trusses : nullptr;
    }

private:
    // The set and the answer belong together: whoever changes the set has to reset isShared, or an
    // outdated answer would be returned.
    struct Text {
        IdSet trusses;
        /// Unknown until asked after the trusses last changed.
        std::optional<bool> isShared;
    };

    // Every lookup refreshes first, so changes noted since the last question are taken in before a
    // kept answer is used.
    Text* find(const AString& engType) {
        refresh();
        const auto found = m_texts.find(engType);
        return found == m_texts.end() ? nullptr : &found->second;
    }

    void refresh() {
        // The first question reads the whole category. That covers all changes noted until then,
        // so they are discarded instead of being filed a second time.
        if (!m_built) {
            m_built = true;
            m_stale.clear();
            for (const ElementId id : getDocument().getIdsOfCategory(CategoryId::trusses)) {
                file(id);
            }
            return;
        }
        if (m_stale.empty()) {
            return;
        }
        // The set is emptied before the loop starts, so the loop runs over its own copy and an id
        // that is noted meanwhile is kept for the next refresh.
        for (const ElementId id : std::exchange(m_stale, {})) {
            // The element can no longer tell its former text, so m_textOf supplies it. When truss
            // 7 goes from T1 to T2, it is found under T1 and taken out there, and file then enters
            // it under T2.
            if (const auto old = m_textOf.find(id); old != m_textOf.end()) {
                // A text that no truss has any longer goes, so that the table holds only texts in use.
                if (const auto text = m_texts.find(old->second); text != m_texts.end()) {
                    text->second.trusses.erase(id);
                    // The truss that leaves may have been the only one of a second type, so the
                    // answer has to be worked out again.
                    text->second.isShared.reset();
                    if (text->second.trusses.empty()) {
                        m_texts.erase(text);
                    }
                }
                m_textOf.erase(old);
            }
            // Taken out without asking whether it was in there; file puts it back if it still
            // belongs.
            m_strays.erase(id);
            file(id);
        }
    }

    /// Files the element as the tracking lists it.
    void file(ElementId id) {
        // An element that is gone, outside the document, of another category or not tracked is
        // entered nowhere. As refresh has removed its old entries already, this is how a deleted
        // truss leaves the index.
        const Element* element = getDocument().getElement(id);
        if (!element || !element->isInDocument() || element->getCategoryId() != CategoryId::trusses ||
            !ElementTracking::isOpenedElemOfKind(*element, ElemOrSymbol::element)) {
            return;
        }
        if (const auto* truss = dynamic_cast<const TrussElement*>(element)) {
            enter(*truss);
        } else {
            m_strays.insert(id);
        }
    }

    // A truss without a text is left out, so blank texts never count as shared. The newcomer may
    // bring a second type, hence the reset of the kept answer.
    void enter(const TrussElement& truss) {
        if (!truss.getEngType().empty()) {
            Text& text = m_texts[truss.getEngType()];
            text.trusses.insert(truss.getId());
            text.isShared.reset();
            m_textOf[truss.getId()] = truss.getEngType();
        }
    }

    bool m_built = false;
    // Ids noted since the last refresh, whose entries below may be out of date.
    IdSet m_stale;
    std::unordered_map<AString, Text> m_texts;
    // The text under which each truss was last filed. It has to mirror m_texts: a truss listed
    // here stands in the set of that text, or refresh could not find and remove it later.
    Map<ElementId, AString> m_textOf;
    IdSet m_strays;
};

}  // namespace

// Fills ids only when the answer is true; otherwise the caller's set is left as it was. A null ids
// asks for the answer alone.
bool findTrussesWithEngineeringType(const ADocument& doc, const AString& engType, IdSet* ids) {
    const auto* tracking = doc.getAppInfo<ElementTracking>();
    if (!tracking) {
        dbgWarn("No truss tracking");
        return false;
    }
    // The trusses are those that the tracking lists, none while it does not track their category.
    if (!tracking->isTracked(CategoryId::trusses, ElemOrSymbol::element)) {
        return false;
    }
    // The index is held by the document and so survives between calls; without that, its kept
    // answers would be of no use.
    auto& index = doc.getState<TrussEngineeringTypeIndex>();
    // Comes before the test for an empty text, so elements that are no trusses are reported even
    // when there is nothing to look up, with one message for each of them on every call.
    for ([[maybe_unused]] const ElementId id : index.strays()) {
        dbgWarn("Not a truss");
    }
    if (engType.empty()) {
        return false;
    }
    const IdSet* trusses = index.sharedTrusses(engType);
    if (trusses && ids) {
        *ids = *trusses;
    }
    return trusses != nullptr;
}

// Listens under the engineering type parameter itself instead of an atom kind of its own, unlike
// the other steps here.
TrussCheckEngineeringTypeStep::TrussCheckEngineeringTypeStep(ElementId trussId)
    : RegenStep(Atom::parameter(trussId, ParamId::trussEngineeringType)) {}

Err TrussCheckEngineeringTypeStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        parents->emplace_back(AtomKind::definition, getElementId());
        return Err::Ok;
    }
    const TrussElement* truss = trussOf(doc, *this);
    if (!dbgAssert(truss != nullptr)) {
        return Err::Ok;
    }
    // Without a text there is nothing to compare. A warning about the text that the truss had
    // before is dealt with by isStillValid, which asks about that text.
    if (truss->getEngType().empty()) {
        setStepDidNothing();
        return Err::Ok;
    }
    const AString engType = truss->getEngType();
    // The warning is handed the current answer in both cases, shared or not, and is identified by
    // the text rather than by this truss.
    TrussDuplicateEngineeringTypeWarning(engType).updateWarning(doc, findTrussesWithEngineeringType(doc, engType));
    return Err::Ok;
}

// Only the text is saved with the warning. The trusses concerned are looked up again when they are
// needed, so no list of ids can go stale.
const PersistentClass<TrussDuplicateEngineeringTypeWarning, PostedWarning> TrussDuplicateEngineeringTypeWarning::kClass{
    "TrussDuplicateEngineeringTypeWarning",
    Version{1},
    {field("m_engType", &TrussDuplicateEngineeringTypeWarning::m_engType)}};

// Two warnings are equal when their texts are, whichever truss raised them, so several trusses
// that share a text do not count as different warnings. The cast requires that other is of this
// same class.
int TrussDuplicateEngineeringTypeWarning::internalCompare(const PostedWarning& other) const {
    return m_engType.compare(static_cast<const TrussDuplicateEngineeringTypeWarning&>(other).m_engType);
}

std::optional<FailureMessage> TrussDuplicateEngineeringTypeWarning::createBasicFailureMessage(ADocument& doc) const {
    // The set is filled at the moment the message is made, so it names the trusses that share the
    // text now. It stays empty if they no longer do.
    IdSet trusses;
    findTrussesWithEngineeringType(doc, m_engType, &trusses);
    return FailureMessage(TrussFailures::TrussDuplicateEngineeringType, trusses);
}

// The warning goes as soon as its text is no longer shared across types: changed, cleared, or its truss deleted.
bool TrussDuplicateEngineeringTypeWarning::isStillValid(const ADocument& doc) const {
    // No set is passed, since only the yes or no matters here. The index usually has the answer at
    // hand, which keeps this question cheap.
    return findTrussesWithEngineeringType(doc, m_engType);
}

}  // namespace trabeon
