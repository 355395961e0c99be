/*
 * Changes the record of one piece of a beam system's grid lines and keeps the owning system
 * informed. A setter first compares the new value with the stored one, so that setting the same
 * value again touches nothing and causes no further regeneration. When the value differs, the
 * element is pre-touched, the field is written and the record atom is marked, in that order. A new
 * beam id or grid line is also reported to the system, while a record without a system just keeps
 * the value.
 */
#include "beam_systems/HeldBeam.h"

#include <cmath>

#include "beam_systems/JoistSystem.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/regeneration/AtomKind.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "shared/NearSetter.h"

namespace trabeon {

const PersistentClass<HeldBeam, ElementPart> HeldBeam::kClass{
    "HeldBeam",
    Version{1},
    {
        field("m_ends", &HeldBeam::m_ends),
        field("m_offsets", &HeldBeam::m_offsets),
        field("m_beamWidth", &HeldBeam::m_beamWidth),
        field("m_beamTypeKey", &HeldBeam::m_beamTypeKey),
        field("m_existingBeamId", &HeldBeam::m_existingBeamId),
        field("m_gridLineActive", &HeldBeam::m_gridLineActive),
        field("m_beamDeleted", &HeldBeam::m_beamDeleted),
        field("m_beamDriven", &HeldBeam::m_beamDriven),
        field("m_idx", &HeldBeam::m_idx),
    }};

namespace {

// The flat form of a record: ends, offsets and grid indices are separate fields here, where
// HeldBeam keeps pairs and one key array.
const PersistentClass<CreateBeam> kCreateBeamClass{"CreateBeam",
                                                   Version{1},
                                                   {
                                                       field("m_end1", &CreateBeam::m_end1),
                                                       field("m_end2", &CreateBeam::m_end2),
                                                       field("m_offset1", &CreateBeam::m_offset1),
                                                       field("m_offset2", &CreateBeam::m_offset2),
                                                       field("m_gridIdx1", &CreateBeam::m_gridIdx1),
                                                       field("m_gridIdx2", &CreateBeam::m_gridIdx2),
                                                       field("m_existingBeamId", &CreateBeam::m_existingBeamId),
                                                       field("m_gridLineActive", &CreateBeam::m_gridLineActive),
                                                       field("m_beamDeleted", &CreateBeam::m_beamDeleted),
                                                       field("m_beamDriven", &CreateBeam::m_beamDriven),
                                                   }};

constexpr AtomKind kRecords = AtomKind::heldBeamRecords;

bool endsAlmostEqual(const HeldBeam::Ends& a, const HeldBeam::Ends& b) {
    return vecAlmostEqual(a[0], b[0]) && vecAlmostEqual(a[1], b[1]);
}

}  // namespace

HeldBeam::HeldBeam(Arr<int> key, const Ends& ends, BeamTypeKey kind)
    : m_ends(ends), m_beamTypeKey(kind), m_idx(std::move(key)) {}

// The cast also gives null when the owner is another kind of element, so callers must test the
// result.
JoistSystem* HeldBeam::getJoistSystem() const {
    return dynamic_cast<JoistSystem*>(getElement());
}

void HeldBeam::keysChanged() const {
    if (const JoistSystem* system = getJoistSystem()) {
        system->heldBeamKeysChanged();
    }
}

// Ends within the vector tolerance of the stored ones are dropped, so the record keeps its old
// values exactly and tiny differences from a new layout do not touch the system.
void HeldBeam::setEndsOnSketch(const Ends& ends) {
    if (!endsAlmostEqual(m_ends, ends)) {
        preTouchElement();
        m_ends = ends;
        markAtomTouched(kRecords);
    }
}

void HeldBeam::setOffsets(const Ends& offsets) {
    if (!endsAlmostEqual(m_offsets, offsets)) {
        preTouchElement();
        m_offsets = offsets;
        markAtomTouched(kRecords);
    }
}

void HeldBeam::setBeamWidth(double width) {
    setNearField(*this, m_beamWidth, width, kRecords);
}

// The old id is read before the field is overwritten, because the system is told both the record,
// which by then holds the new id, and the id it held before.
void HeldBeam::setBeamId(ElementId beamId) {
    const ElementId oldId = m_existingBeamId;
    if (setField(*this, m_existingBeamId, beamId, kRecords)) {
        if (const JoistSystem* system = getJoistSystem()) {
            system->heldBeamIdChanged(*this, oldId);
        }
    }
}

void HeldBeam::setGridLineActive(bool active) {
    setField(*this, m_gridLineActive, active, kRecords);
}

void HeldBeam::setBeamDeleted(bool deleted) {
    setField(*this, m_beamDeleted, deleted, kRecords);
}

void HeldBeam::setIdx1(int line) {
    if (!m_idx.empty() && setField(*this, m_idx.front(), line, kRecords)) {
        keysChanged();
    }
}

void HeldBeam::setBeamDriven(bool driven) {
    // Offsets are cleared only on the change from user to system. A record that is already driven
    // keeps its offsets when the flag is set again.
    if (driven && !m_beamDriven) {
        setOffsets({});
    }
    setField(*this, m_beamDriven, driven, kRecords);
}

// Deletion is set only for an active piece that has a beam, which is what isMarkedToRecreate then
// reports. An active piece whose beam id is invalid gets the flag cleared instead, so a beam
// deleted earlier may stand there again.
void HeldBeam::markToRecreate() {
    // Marking twice before the beams are made again must still have them made again, so this sets and never toggles.
    setBeamDeleted(m_gridLineActive && m_existingBeamId.isValid());
    setBeamDriven(true);
}

double HeldBeam::measureBeamWidth(const ADocument& doc) const {
    const auto* beam = doc.get<FamilyInstance>(m_existingBeamId);
    if (!beam) {
        return 0.0;
    }
    // The width is the extent of the type's box along y: from -0.25 to 0.25 gives 0.5. An empty
    // box is tested first, since its corners describe no real extent.
    const Outline& box = beam->getComputedSymbol().getBBox();
    return box.isEmpty() ? 0.0 : std::abs(box.max.y - box.min.y);
}

}  // namespace trabeon
