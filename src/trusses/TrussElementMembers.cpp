// How a truss keeps its member records in step with its layout, how its type changes, what goes with it when it is
// copied or deleted, and which atoms it publishes and depends on.

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/records/ElementTracking.h"
#include "database/regeneration/GeomStep.h"
#include "essentials/sketches/Sketch.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "graphics/GRep.h"
#include "settings/StructuralSettings.h"
#include "trusses/TrussAttachment.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussParts.h"
#include "trusses/graphics/TrussGraphics.h"
#include "trusses/layout/TrussLayoutProvider.h"

namespace trabeon {

// Records

HeldElement* TrussElement::addOrUpdateHeldElement(const Arr<int>& idx, const ElemSystemCurve& entry, bool* changed) {
    // Looks the record up by its index, makes it if there is none, and otherwise brings its type,
    // end points and curve into line with the entry. The entry must carry a curve.
    const GCurve& curve = *entry.getCurve();
    const Arr<XYZ> ends{curve.getEnd(0), curve.getEnd(1)};
    const bool straight = curve.curveType() == CurveType::Line;
    // The flag is reset first and becomes true in two cases only: an existing record gets another
    // member type, or its Hermite spline turns straight. A new record or a moved end point leaves
    // it false.
    if (changed) {
        *changed = false;
    }
    HeldElement* record = getHeldElemByIdx(idx);
    if (!record) {
        record = addHeldElem(HeldElement(idx, ends, entry.getElemType()));
        // Bearing-chord records get no whole offset here; the bearing-offset step gives it to every layout record.
        if (std::abs(m_bearingOffset) > kEpsilon && !idx.empty() && idx.front() != -1 &&
            entry.getElemType() != getBearingChordKind()) {
            // With a bearing offset of 0.5, a web record whose first index is 2 is shifted by 0.5
            // in z, while one whose first index is -1 is not.
            record->offsetWhole({0, 0, m_bearingOffset});
        }
        // A straight member is described by its two end points alone, so a record without a curve
        // is a straight one. The update below keeps to the same rule.
        if (!straight) {
            record->setCurve(curve.copy());
        }
        return record;
    }
    // The touch comes before the record is altered, and the new type is reported to the caller
    // through the flag.
    if (record->getElemType() != entry.getElemType()) {
        if (changed) {
            *changed = true;
        }
        preTouchElement();
        record->setElemType(entry.getElemType());
    }
    const Arr<XYZ>& stored = record->getRefPoints();
    // The size is tested first because the two points are then read by index. The comparison has a
    // tolerance, so ends that differ only by rounding do not rewrite the record.
    if (stored.size() != 2 || !vecAlmostEqual(stored[0], ends[0]) || !vecAlmostEqual(stored[1], ends[1])) {
        record->setRefPoints(ends);
    }
    if (straight) {
        // Taking the curve away is what makes the record straight. A curve of another kind, such
        // as an arc, is dropped as well but does not set the flag.
        if (const GCurve* held = record->getCurve()) {
            // A spline member that becomes straight is made again as a straight one.
            if (changed && held->curveType() == CurveType::HermiteSpline) {
                *changed = true;
            }
            record->setCurve(nullptr);
        }
    } else {
        record->setCurve(curve.copy());
    }
    return record;
}

// Only clears the point offsets and marks every record; no member is made again within this call.
void TrussElement::resetMembers() {
    preTouchElement();
    for (int i = 0; i < numHeldElems(); ++i) {
        HeldElement& record = *getHeldElemFW(i);
        record.clearPointOffsets();
        record.markToRecreate();
    }
}

// The host id decides: an instance hosted by a truss counts as its member even when the truss
// holds no record for it. The answer is then true, with not locked and kind None. When the answer
// is false, trussId keeps its old value, while the other two outputs are still written.
bool TrussElement::isTrussMember(const Element* element, ElementId* trussId, bool* lockedToSystem,
                                 ElementTypeKey* kind) {
    const auto* instance = classCast<const FamilyInstance*>(element);
    const TrussElement* truss = nullptr;
    if (instance && instance->hasDocument()) {
        truss = instance->getDocument().get<TrussElement>(instance->getHostId());
    }
    if (!truss) {
        if (lockedToSystem) {
            *lockedToSystem = false;
        }
        if (kind) {
            *kind = ElementTypeKey::None;
        }
        return false;
    }
    if (trussId) {
        *trussId = truss->getId();
    }
    // This may find nothing, hence the null tests on the record in both assignments below.
    const HeldElement* record = truss->getHeldElemByElemId(instance->getId());
    if (lockedToSystem) {
        *lockedToSystem = record && record->isLockedToSystem();
    }
    if (kind) {
        *kind = record ? record->getElemType() : ElementTypeKey::None;
    }
    return true;
}

void TrussElement::initElementTracking(ElementTracking& tracking) {
    // Symbols and elements are tracked separately. findTrussesWithEngineeringType answers false as
    // long as the element kind is not tracked, so the warning about shared engineering types
    // depends on this loop.
    for (const ElemOrSymbol kind : {ElemOrSymbol::symbol, ElemOrSymbol::element}) {
        tracking.trackElementType(CategoryId::trusses, kind);
        tracking.setInitUniqueValues(CategoryId::trusses, kind, false);
    }
}

// Type: the symbol that the truss's layout provider keeps

ElementId TrussElement::getTypeId() const {
    // The truss stores no type id of its own here but asks its provider. Without one the answer is
    // kInvalidId, which callers have to expect.
    const auto* provider = classCast<const TrussLayoutProvider*>(getLayoutProvider());
    if (!provider) {
        dbgWarn("Truss does not have a Truss Layout Provider");
        return kInvalidId;
    }
    return provider->getSymbolId();
}

// The provider judges the type. A truss outside a document accepts none, and testing hasDocument
// first keeps getDocument from being asked in that case.
bool TrussElement::isValidTypeImpl(const Element& type) const {
    const auto* provider = classCast<const TrussLayoutProvider*>(getLayoutProvider());
    return provider && hasDocument() && provider->isValidType(type.getId(), getDocument());
}

Err TrussElement::changeTypeIdImpl(ElementId typeId) {
    preTouchElement();
    auto* provider = classCast<TrussLayoutProvider*>(getLayoutProviderFW());
    if (!provider) {
        dbgWarn("Truss does not have a Truss Layout Provider");
        return Err::Failed;
    }
    // Setting the type that the truss already has succeeds without touching the type atom, so
    // nothing that depends on the type is made to run again.
    if (getTypeId() == typeId) {
        return Err::Ok;
    }
    if (const Err err = provider->changeSymbolId(typeId); failed(err)) {
        return err;
    }
    // Touched only after the provider has taken the new symbol; a refused change returns above and
    // leaves the atom alone.
    markAtomTouched(AtomKind::trussType);
    return Err::Ok;
}

// Copying and deletion

// The hidden instance that the truss owns goes with it, so that a copy lays itself out from an instance of its own.
void TrussElement::addCopyChildren(IdSet& children) const {
    ElementSystemBase::addCopyChildren(children);
    if (getLayoutFamilyInstanceId().isElement()) {
        children.insert(getLayoutFamilyInstanceId());
    }
    // A record need not have a member at the moment, for instance that of a chord that is not
    // wanted, so only ids of real elements are added.
    for (const HeldElement& record : getHeldElems()) {
        if (record.getElemId().isElement()) {
            children.insert(record.getElemId());
        }
    }
}

// The counterpart of updateForDeletion: members, tagging view, profile sketch, sketch plane, type
// infos, provider and curve driver are named in both. A new reference to another element belongs
// in both methods, so that its deletion is watched for and then dealt with.
void TrussElement::addDeletionParents(DeletionParents& parents) const {
    for (const HeldElement& record : getHeldElems()) {
        parents.addWatched(record.getElemId());
    }
    parents.addWatched(m_viewId);
    parents.addWatched(m_elevSketchId);
    parents.addWatched(m_assocSketchPlaneId);
    for (const Owner<ElemTypeInfo>& info : getTypeInfos()) {
        info->addDeletionParents(parents);
    }
    if (const LayoutProviderBase* provider = getLayoutProvider()) {
        provider->addDeletionParents(parents);
    }
    if (m_pCurveDriver) {
        m_pCurveDriver->addDeletionParents(parents);
    }
    ElementSystemBase::addDeletionParents(parents);
}

// Each reference to a deleted element is dropped in its own branch, and preTouchElement is called
// only inside those branches. A deletion that concerns none of the truss's own references
// therefore does not touch the truss here. The type infos, provider, driver and base class then
// handle what they hold.
void TrussElement::updateForDeletion(UpdateForDeletionArgs& args) {
    for (int i = 0; i < numHeldElems(); ++i) {
        HeldElement& record = *getHeldElemFW(i);
        // Passes over records without a member and those whose member survives.
        if (!record.getElemId().isValid() || !args.isDeleted(record.getElemId())) {
            continue;
        }
        preTouchElement();
        record.updateForDeletion();
        // A record that came from the layout stays active. A user-defined one is switched off, and
        // the step for such members is touched so that it takes note.
        if (record.isUserDefined()) {
            record.setActive(false);
            if (const GeomStep* step = getUserDefinedMembersGStep()) {
                markAtomTouched(AtomKind::geomStep, step->getId());
            }
        }
    }
    if (m_viewId.isElement() && args.isDeleted(m_viewId)) {
        markParameterTouched(ParamId::trussTaggingView);
        preTouchElement();
        m_viewId = kInvalidId;
    }
    if (m_elevSketchId.isElement() && args.isDeleted(m_elevSketchId)) {
        preTouchElement();
        m_elevSketchId = kInvalidId;
        // getLayoutParentAtoms lists this atom, so the layout is worked out again without the lost
        // sketch.
        markAtomTouched(AtomKind::trussProfile);
    }
    if (m_assocSketchPlaneId.isElement() && args.isDeleted(m_assocSketchPlaneId)) {
        preTouchElement();
        // The driver is given the truss so that it can undo the association itself; only a truss
        // without a driver clears the id directly.
        if (TrussCurveDriver* driver = getTrussCurveDriverFW()) {
            driver->dissociateFromSketchPlane(*this);
        } else {
            m_assocSketchPlaneId = kInvalidId;
        }
    }
    if (LayoutProviderBase* provider = getLayoutProviderFW()) {
        provider->updateForDeletion(args);
    }
    for (int i = 0; i < static_cast<int>(getTypeInfos().size()); ++i) {
        getTypeInfosFW()[i]->updateForDeletion(args);
    }
    if (m_pCurveDriver) {
        m_pCurveDriver->updateForDeletion(args);
    }
    ElementSystemBase::updateForDeletion(args);
}

// Atoms

void TrussElement::getAllAtoms(Arr<Atom>& atoms) const {
    const ElementId id = getId();
    atoms.emplace_back(AtomKind::trussTypeInfos, id);
    // The kind travels as the atom's extra data, which gives each chord an atom of its own.
    // TrussCreateRemoveChordRegenStep reads it back to learn which chord it is for.
    for (const ElementTypeKey chord : kChordKeys) {
        atoms.emplace_back(AtomKind::trussChord, id, static_cast<int>(chord));
    }
    for (const ElementId paramId :
         {ParamId::trussCreateTopChord, ParamId::trussCreateBottomChord, ParamId::trussHeight,
          ParamId::trussBearingChord, ParamId::trussBearingVerticalJustification, ParamId::trussStickJustification,
          ParamId::trussHorizontalOffset, ParamId::trussRotationAngle, ParamId::trussRotateChords,
          ParamId::startReference, ParamId::trussTaggingView}) {
        atoms.push_back(Atom::parameter(id, paramId));
    }
    // The first and fourth kinds are touched by changeTypeIdImpl and updateForDeletion; the other
    // four are the atoms under which regeneration steps of the truss are constructed.
    for (const AtomKind kind : {AtomKind::trussType, AtomKind::trussBearingJustification, AtomKind::trussBearingOffset,
                                AtomKind::trussProfile, AtomKind::trussUnpinnedMembers, AtomKind::trussUnjoinEnds}) {
        atoms.emplace_back(kind, id);
    }
    if (m_pCurveDriver) {
        m_pCurveDriver->getAllAtoms(atoms);
    }
    ElementSystemBase::getAllAtoms(atoms);
}

void TrussElement::getLayoutParentAtoms(Arr<Atom>& parents) const {
    const ElementId id = getId();
    parents.emplace_back(AtomKind::curve, id);
    parents.emplace_back(AtomKind::curveEnd, id, 0);
    parents.emplace_back(AtomKind::curveEnd, id, 1);
    // The height parameter counts as a parent of the layout only while the truss has no profile
    // sketch and is not attached. In the other cases a change of height does not make the layout
    // run.
    if (!hasProfileSketch() && !isAttached()) {
        parents.push_back(Atom::parameter(id, ParamId::trussHeight));
    }
    parents.push_back(Atom::parameter(id, ParamId::trussBearingChord));
    parents.emplace_back(AtomKind::trussProfile, id);
    // The profile atom is listed in either case, so that gaining or losing a sketch is noticed;
    // the curves of the sketch can be listed only while there is one.
    if (hasProfileSketch()) {
        parents.push_back(Sketch::getAbsorbedCurvesAtom(m_elevSketchId));
    }
    for (const TrussAttachToGStep* step : getAllAttachToGSteps()) {
        parents.push_back(step->getAtom());
    }
}

// Members are added and deleted after the truss's geometry step and both chord steps, since the
// chord steps mark the records that are to be made again.
void TrussElement::getAddDeleteMembersParentAtoms(Arr<Atom>& parents) const {
    const ElementId id = getId();
    if (const GeomStep* step = getTrussGStep()) {
        parents.push_back(step->getAtom());
    }
    for (const ElementTypeKey chord : kChordKeys) {
        parents.emplace_back(AtomKind::trussChord, id, static_cast<int>(chord));
    }
}

// Serves two purposes: with a null list it does the work, otherwise it only adds the atoms that
// the work depends on.
Err TrussElement::finishOrGetParents(Arr<Atom>* parents) {
    if (!parents) {
        // The finished representation is built from scratch on each run: a new base one, the
        // truss's curves copied in, then ownership handed over.
        Owner<GRep> gRep = createBaseGRep();
        copyCurvesToGRep(*this, *gRep);
        addGRep(std::move(gRep));
        return Err::Ok;
    }
    const ElementId id = getId();
    if (const GeomStep* step = getTrussGStep()) {
        parents->push_back(step->getAtom());
    }
    if (const GeomStep* step = getUserDefinedMembersGStep()) {
        parents->push_back(step->getAtom());
    }
    parents->push_back(Atom::parameter(id, ParamId::trussStickJustification));
    parents->push_back(Atom::parameter(id, ParamId::startReference));
    // The structural settings belong to the document, so a truss outside one has no such parent.
    if (hasDocument()) {
        parents->push_back(StructuralSettings::getAtomToDependOn(getDocument()));
    }
    if (const LayoutProviderBase* provider = getLayoutProvider()) {
        provider->getFamilyParamsAtoms(*this, *parents);
    }
    return ElementSystemBase::finishOrGetParents(parents);
}

}  // namespace trabeon
