/*
 * Keeps a beam system's settings and its list of held beams, and answers lookups on that list by
 * grid key or by beam id. Both lookups go through two maps of list positions that are built on the
 * first query and then patched or dropped as records change. Code that alters the list must
 * therefore keep the maps in step or clear m_indexesValid. Setters and record changes touch atoms,
 * which is how regeneration learns of them. The deletion and copy methods work from the same
 * stored ids, so a new id member has to be considered in each of them.
 */
#include "beam_systems/JoistSystem.h"

#include <ostream>

#include "beam_systems/JoistSystemAttr.h"
#include "beam_systems/JoistSystemGridLinesGStep.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/AtomKind.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/DirectionCurveUtil.h"
#include "essentials/sketches/Sketch.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "shared/NearSetter.h"

namespace trabeon {

const PersistentClass<JoistSystemBase, Element> JoistSystemBase::kClass{"JoistSystemBase"};

// The lookup maps and their valid flag are left out of this table because they can be rebuilt from
// m_heldBeams. The two detached fields have no member of their own: their values are handed to a
// function that puts them where they belong now.
const PersistentClass<JoistSystem, JoistSystemBase> JoistSystem::kClass{
    "JoistSystem",
    Version{16},
    {
        field("m_spacing", &JoistSystem::m_spacing),
        field("m_maximumSpacing", &JoistSystem::m_maximumSpacing),
        field("m_clearSpacing", &JoistSystem::m_clearSpacing),
        field("m_elevation", &JoistSystem::m_elevation),
        field("m_layoutRule", &JoistSystem::m_layoutRule),
        field("m_numberOfLines", &JoistSystem::m_numberOfLines),
        field("m_justification", &JoistSystem::m_justification),
        field("m_version", &JoistSystem::m_version),
        field("m_flipShiftDir", &JoistSystem::m_flipShiftDir),
        field("m_newBeamType", &JoistSystem::m_newBeamType),
        field("m_sketchId", &JoistSystem::m_sketchId),
        field("m_symbolId", &JoistSystem::m_symbolId),
        field("m_viewId", &JoistSystem::m_viewId),
        field("m_b3D", &JoistSystem::m_b3D),
        field("m_oldBeamType", &JoistSystem::m_oldBeamType),
        field("m_heldBeams", &JoistSystem::m_heldBeams),
        detachedField<Arr<CreateBeam>>("m_createBeams", &JoistSystem::convertOldBeams),
        // The direction curve now lives in the line-system cell.
        detachedField<ElementId>(
            "m_directionCurveElemId",
            [](JoistSystem& system, ElementId id) { LineSystemCell::initDirectionCell(system, id); }),
        classUpgrade(1,
                     [](JoistSystem& system) {
                         // Elevation and rule get the same values as the member initialisers in
                         // the class. The beam type becomes invalid, so it names no type until one
                         // is set.
                         system.m_elevation = 0.0;
                         system.m_layoutRule = FixedDistance;
                         system.m_newBeamType = kInvalidId;
                     }),
        classUpgrade(2, [](JoistSystem& system) { system.invalidateAssocLevelId(); }),
    }};

// Base

bool JoistSystemBase::isJoistSystemHostedBeam(const FamilyInstance& beam, bool* enforcesPhases) {
    // The cheap tests come first, and the document is asked only for a framing member that has a
    // host and stands in a document. A beam hosted by something else passes them but fails the
    // typed lookup below.
    if (beam.getCategoryId() != CategoryId::structuralFraming || !beam.getHostId().isValid() || !beam.hasDocument()) {
        return false;
    }
    const auto* system = beam.getDocument().get<JoistSystemBase>(beam.getHostId());
    // Written only when a system is found. On a false result the variable keeps what the caller
    // put into it, so the caller has to initialise it.
    if (system && enforcesPhases) {
        *enforcesPhases = system->enforcesPhases();
    }
    return system != nullptr;
}

bool JoistSystemBase::isJoistSystemDrivenBeam(const FamilyInstance& beam) {
    if (!isJoistSystemHostedBeam(beam)) {
        return false;
    }
    // The hosted test has just found this same system, so the pointer needs no check of its own. A
    // hosted beam without a record counts as not driven.
    const HeldBeam* held = beam.getDocument().get<JoistSystemBase>(beam.getHostId())->getHeldBeamByBeamId(beam.getId());
    return held && held->isBeamDriven();
}

// Construction

JoistSystem::JoistSystem() = default;

// Only the ids are stored here; the layout comes from the member initialisers. A new system thus
// has fixed distance, spacing 6.0, centre justification, version 7 and no held beams.
JoistSystem::JoistSystem(ADocument& doc, ElementId sketchId, ElementId symbolId, ElementId viewId,
                         ElementId newBeamType)
    : JoistSystemBase(doc), m_newBeamType(newBeamType), m_sketchId(sketchId), m_symbolId(symbolId), m_viewId(viewId) {}

// Turns each old beam entry into a held beam. The two grid indexes become the key, so an entry
// with 3 and 0 gets the key {3, 0}; ends, offsets, beam id and the three flags carry over one to
// one.
void JoistSystem::convertOldBeams(Arr<CreateBeam>&& oldBeams) {
    // Records that are already there win, and the old list is then ignored as a whole. Appending
    // to them could give two records the same key.
    if (!m_heldBeams.empty()) {
        return;
    }
    for (const CreateBeam& old : oldBeams) {
        HeldBeam held({old.m_gridIdx1, old.m_gridIdx2}, {old.m_end1, old.m_end2}, BeamTypeKey::Beam);
        held.setOffsets({old.m_offset1, old.m_offset2});
        held.setBeamId(old.m_existingBeamId);
        held.setGridLineActive(old.m_gridLineActive);
        held.setBeamDeleted(old.m_beamDeleted);
        held.setBeamDriven(old.m_beamDriven);
        m_heldBeams.push_back(std::move(held));
    }
    // These records were appended without addHeldBeam, so the maps know nothing of them. Nor are
    // they bound to the system here; bindParts does that.
    m_indexesValid = false;
}

// The sketch

const Sketch* JoistSystem::getSketch() const {
    return hasDocument() ? getDocument().get<Sketch>(m_sketchId) : nullptr;
}

Sketch* JoistSystem::getSketchForWrite() const {
    return hasDocument() ? getDocument().get<Sketch>(m_sketchId) : nullptr;
}

// Curves without an association are passed over, and a system without a sketch is associated with
// nothing.
bool JoistSystem::isAssociatedWithElem(ElementId id) const {
    const Sketch* sketch = getSketch();
    if (!sketch) {
        return false;
    }
    for (const CurveElem* curve : sketch->getCurveElems()) {
        const CurveAssocProp* prop = curve->getCurveAssocProp();
        if (prop && prop->getElementId() == id) {
            return true;
        }
    }
    return false;
}

// Setters

void JoistSystem::setFixedSpacing(double spacing) {
    setNearParameterField(*this, m_spacing, spacing, ParamId::beamSystemFixedSpacing);
}

void JoistSystem::setMaximumSpacing(double spacing) {
    setNearParameterField(*this, m_maximumSpacing, spacing, ParamId::beamSystemMaximumSpacing);
}

void JoistSystem::setClearSpacing(double spacing) {
    setNearParameterField(*this, m_clearSpacing, spacing, ParamId::beamSystemClearSpacing);
}

void JoistSystem::setElevation(double elevation) {
    setNearParameterField(*this, m_elevation, elevation, ParamId::beamSystemElevation);
}

void JoistSystem::setLayoutRule(int rule) {
    setParameterField(*this, m_layoutRule, rule, ParamId::beamSystemLayoutRule);
}

void JoistSystem::setNumberOfLines(int count) {
    setParameterField(*this, m_numberOfLines, count, ParamId::beamSystemNumberOfLines);
}

void JoistSystem::setJustification(int justification) {
    setParameterField(*this, m_justification, justification, ParamId::beamSystemJustification);
}

void JoistSystem::set3D(bool is3D) {
    setParameterField(*this, m_b3D, is3D, ParamId::beamSystemIs3D);
}

void JoistSystem::setNewBeamType(ElementId typeId) {
    if (typeId == m_newBeamType) {
        return;
    }
    // Must run before the new type is stored, while m_newBeamType still holds the previous one.
    // With type A in place, setting B and then C leaves A here, because the second call finds a
    // valid old type and keeps it.
    if (!m_oldBeamType.isValid()) {
        setOldBeamType(m_newBeamType);
    }
    setParameterField(*this, m_newBeamType, typeId, ParamId::beamSystemBeamType);
}

void JoistSystem::setTaggingViewId(ElementId viewId) {
    setParameterField(*this, m_viewId, viewId, ParamId::beamSystemTaggingView);
}

// A plain field change: unlike the settings above, neither the old type nor the version is tied to
// a parameter, so no parameter id is passed.
void JoistSystem::setOldBeamType(ElementId typeId) {
    setField(*this, m_oldBeamType, typeId);
}

void JoistSystem::setVersion(int version) {
    setField(*this, m_version, version);
}

// Held beams

void JoistSystem::rebuildIndexes() const {
    // Positions are stored rather than pointers, so they survive a reallocation of the list.
    // try_emplace keeps the entry that is already there: if records 1 and 4 share a key, the
    // lookup gives 1. Records without a beam stay out of the id map, as they would all share the
    // invalid id.
    m_indexByKey.clear();
    m_indexByBeamId.clear();
    for (int i = 0; i < numHeldBeams(); ++i) {
        const HeldBeam& held = m_heldBeams[i];
        m_indexByKey.try_emplace(held.getIdx(), i);
        if (held.getBeamId().isValid()) {
            m_indexByBeamId.try_emplace(held.getBeamId(), i);
        }
    }
    m_indexesValid = true;
}

// Patches the id map for one record instead of rebuilding it. When the maps are already stale
// there is nothing to patch, since the next lookup reads the new id anyway.
void JoistSystem::heldBeamIdChanged(const HeldBeam& held, ElementId oldId) const {
    if (!m_indexesValid) {
        return;
    }
    // The position follows from the record's address in the list. For a result outside the list
    // there is no entry to patch, so the maps are dropped and built again on the next lookup.
    const int index = static_cast<int>(&held - m_heldBeams.data());
    if (index < 0 || index >= numHeldBeams()) {
        m_indexesValid = false;
        return;
    }
    // A beam stands on one piece, so the record that held the old id was the only one.
    if (const auto old = m_indexByBeamId.find(oldId); old != m_indexByBeamId.end() && old->second == index) {
        m_indexByBeamId.erase(old);
    }
    if (held.getBeamId().isValid()) {
        // Keeps the rule that the first record wins. If the map gives 5 for this beam and record 2
        // now takes it, the entry becomes 2; in the opposite order it stays 2.
        const auto [found, added] = m_indexByBeamId.try_emplace(held.getBeamId(), index);
        if (!added && found->second > index) {
            found->second = index;
        }
    }
}

// May rebuild the maps although it is const, which is why they are mutable. An invalid id is never
// in the map and gives null.
const HeldBeam* JoistSystem::getHeldBeamByBeamId(ElementId beamId) const {
    if (!m_indexesValid) {
        rebuildIndexes();
    }
    const auto found = m_indexByBeamId.find(beamId);
    return found == m_indexByBeamId.end() ? nullptr : &m_heldBeams[found->second];
}

HeldBeam* JoistSystem::getHeldBeamByBeamId(ElementId beamId) {
    return const_cast<HeldBeam*>(std::as_const(*this).getHeldBeamByBeamId(beamId));
}

// The whole key has to match: {2} does not find the record {2, 0}.
const HeldBeam* JoistSystem::getHeldBeamByIdx(const Arr<int>& key) const {
    if (!m_indexesValid) {
        rebuildIndexes();
    }
    const auto found = m_indexByKey.find(key);
    return found == m_indexByKey.end() ? nullptr : &m_heldBeams[found->second];
}

HeldBeam* JoistSystem::getHeldBeamByIdx(const Arr<int>& key) {
    return const_cast<HeldBeam*>(std::as_const(*this).getHeldBeamByIdx(key));
}

// The copy is bound after it is in the list, so it is the stored record that reports to the
// system. The returned reference holds only until the next append, which may move the list.
HeldBeam& JoistSystem::addHeldBeam(const HeldBeam& heldBeam) {
    preTouchElement();
    const bool indexesValid = m_indexesValid;
    m_heldBeams.push_back(heldBeam);
    const int index = numHeldBeams() - 1;
    HeldBeam& added = m_heldBeams.back();
    added.bindTo(*this);
    if (indexesValid) {
        m_indexByKey.try_emplace(added.getIdx(), index);
        if (added.getBeamId().isValid()) {
            m_indexByBeamId.try_emplace(added.getBeamId(), index);
        }
    }
    // The maps were either extended above or stale before the call, so the earlier state still
    // describes them.
    m_indexesValid = indexesValid;
    markAtomTouched(AtomKind::heldBeamRecords);
    return added;
}

// Writes to a found record only where something differs, so laying out the same pieces again
// leaves it alone. For an appended record `changed` stays false; a caller that must notice new
// records has to compare the count.
HeldBeam& JoistSystem::addOrUpdateHeldBeam(const Arr<int>& key, const HeldBeam::Ends& ends, bool* changed) {
    if (changed) {
        *changed = false;
    }
    HeldBeam* held = getHeldBeamByIdx(key);
    if (!held) {
        return addHeldBeam(HeldBeam(key, ends, BeamTypeKey::Beam));
    }
    const HeldBeam::Ends& stored = held->getEndsOnSketch();
    if (!vecAlmostEqual(stored[0], ends[0]) || !vecAlmostEqual(stored[1], ends[1])) {
        if (changed) {
            *changed = true;
        }
        held->setEndsOnSketch(ends);
    }
    // Measured even when the ends are the same, because a beam can change its width without its
    // piece moving.
    const double width = held->measureBeamWidth(getDocument());
    if (!scalarAlmostEqual(width, held->getBeamWidth())) {
        if (changed) {
            *changed = true;
        }
        held->setBeamWidth(width);
    }
    return *held;
}

// Records whose id leads to no family instance, such as those whose beam is gone, are not counted.
int JoistSystem::numHeldBeamsWithSameType() const {
    int count = 0;
    for (const HeldBeam& held : m_heldBeams) {
        const auto* beam = getDocument().get<FamilyInstance>(held.getBeamId());
        if (beam && beam->getComputedSymbol().getPrimarySymbolId() == m_newBeamType) {
            ++count;
        }
    }
    return count;
}

// Only marks the records and touches the list's atom; no beam is made or deleted in this call.
void JoistSystem::resetBeams() {
    preTouchElement();
    for (HeldBeam& held : m_heldBeams) {
        held.markToRecreate();
    }
    markAtomTouched(AtomKind::heldBeamList);
}

// Walks the keys {line, 0}, {line, 1} and so on, and stops at the first one missing. The pieces of
// a line must therefore be numbered from 0 without gaps, or the later ones are not measured.
std::optional<double> JoistSystem::widestBeamOfLine(int line) const {
    std::optional<double> widest;
    for (int piece = 0;; ++piece) {
        const HeldBeam* held = getHeldBeamByIdx({line, piece});
        if (!held) {
            break;
        }
        const double width = held->measureBeamWidth(getDocument());
        // A width of 1e-9 or less counts as no beam. Widths 0, 0.5 and 0.75 give 0.75, while a
        // line with only zero widths gives no value rather than 0.
        if (width > 1e-9 && (!widest || width > *widest + 1e-9)) {
            widest = width;
        }
    }
    return widest;
}

const JoistSystemGridLinesGStep* JoistSystem::getGridLinesGStep() const {
    return getGeomSteps() ? getGeomSteps()->find<JoistSystemGridLinesGStep>() : nullptr;
}

// Looks with read access first, so the steps are opened for writing only when there is a step to
// return.
JoistSystemGridLinesGStep* JoistSystem::getGridLinesGStepFW() {
    if (!getGridLinesGStep()) {
        return nullptr;
    }
    return getGeomStepsForWrite().findForWrite<JoistSystemGridLinesGStep>();
}

// Element

ElementId JoistSystem::getCategoryId() const {
    return CategoryId::beamSystems;
}

bool JoistSystem::isValidTypeImpl(const Element& type) const {
    return joistSystemAttrTest(type);
}

// The failure is returned before the element is touched, so a refused change leaves no trace.
// Choosing the current type again succeeds without touching anything.
Err JoistSystem::changeTypeIdImpl(ElementId typeId) {
    if (typeId == m_symbolId) {
        return Err::Ok;
    }
    if (!typeId.isValid()) {
        return Err::Failed;
    }
    preTouchElement();
    m_symbolId = typeId;
    return Err::Ok;
}

// Each record needs its link to this system to report changes of its key or beam, and those
// reports keep the lookup maps right.
void JoistSystem::bindParts() {
    JoistSystemBase::bindParts();
    for (HeldBeam& held : m_heldBeams) {
        held.bindTo(*this);
    }
    m_indexesValid = false;
}

void JoistSystem::rebind(Rebind cause) {
    JoistSystemBase::rebind(cause);
    m_indexesValid = false;
}

void JoistSystem::resetUnstoredMembers() {
    JoistSystemBase::resetUnstoredMembers();
    m_indexesValid = false;
}

// The list and the records have separate atoms: resetBeams touches heldBeamList, addHeldBeam
// touches heldBeamRecords. A step that depends on one is not told of the other.
void JoistSystem::getAllAtoms(Arr<Atom>& atoms) const {
    const ElementId id = getId();
    atoms.emplace_back(AtomKind::beamSystemBeams, id);
    atoms.emplace_back(AtomKind::heldBeamList, id);
    atoms.push_back(Atom::parameter(id, ParamId::beamSystemIs3D));
    atoms.emplace_back(AtomKind::beamSystemWidthCheck, id);
    atoms.push_back(Atom::parameter(id, ParamId::beamSystemTaggingView));
    atoms.emplace_back(AtomKind::beamSystemMirror, id);
    for (const ElementId paramId :
         {ParamId::beamSystemElevation, ParamId::beamSystemLayoutRule, ParamId::beamSystemNumberOfLines,
          ParamId::beamSystemMaximumSpacing, ParamId::beamSystemClearSpacing, ParamId::beamSystemFixedSpacing,
          ParamId::beamSystemJustification}) {
        atoms.push_back(Atom::parameter(id, paramId));
    }
    atoms.emplace_back(AtomKind::heldBeamRecords, id);
    JoistSystemBase::getAllAtoms(atoms);
}

// Held beams, the old beam type and the view are only watched; updateForDeletion clears their ids
// when they go. The sketch is essential and has no such handling there.
void JoistSystem::addDeletionParents(DeletionParents& parents) const {
    parents.addEssential(m_sketchId);
    for (const HeldBeam& held : m_heldBeams) {
        parents.addWatched(held.getBeamId());
    }
    parents.addWatched(m_oldBeamType);
    parents.addWatched(m_viewId);
    parents.addEssentialForCopy(m_newBeamType);
    JoistSystemBase::addDeletionParents(parents);
}

void JoistSystem::updateForDeletion(UpdateForDeletionArgs& args) {
    for (HeldBeam& held : m_heldBeams) {
        if (held.getBeamId().isValid() && args.isDeleted(held.getBeamId())) {
            held.setBeamId(kInvalidId);
            held.setBeamDeleted(true);
        }
    }
    for (ElementId* id : {&m_newBeamType, &m_oldBeamType, &m_viewId}) {
        if (id->isValid() && args.isDeleted(*id)) {
            setField(*this, *id, kInvalidId);
        }
    }
    JoistSystemBase::updateForDeletion(args);
}

// The sketch and the standing beams go along with a copy. Records without a beam have nothing to
// add.
void JoistSystem::addCopyChildren(IdSet& children) const {
    JoistSystemBase::addCopyChildren(children);
    children.insert(m_sketchId);
    for (const HeldBeam& held : m_heldBeams) {
        if (held.getBeamId().isValid()) {
            children.insert(held.getBeamId());
        }
    }
}

void JoistSystem::dumpElem(std::ostream& out) const {
    JoistSystemBase::dumpElem(out);
    out << "version " << m_version << '\n';
    if (!m_heldBeams.empty()) {
        // Pads a one-digit count to two places. The number is that of the held beams, so a grid
        // line cut into three pieces counts three times.
        out << (m_heldBeams.size() < 10 ? " " : "") << m_heldBeams.size() << " grid lines\n";
        out << "-#-      -active-   -valid id- -deleted-  -driven-\n";
    }
    const auto flag = [](bool value) { return value ? " true      " : " false     "; };
    for (int i = 0; i < numHeldBeams(); ++i) {
        const HeldBeam& held = m_heldBeams[i];
        out << ' ' << i << "       " << flag(held.isGridLineActive()) << flag(held.getBeamId().isValid())
            << flag(held.isBeamDeleted()) << flag(held.isBeamDriven()) << '{';
        for (std::size_t k = 0; k < held.getIdx().size(); ++k) {
            out << (k ? "," : "") << held.getIdx()[k];
        }
        out << "}\n";
    }
}

}  // namespace trabeon
