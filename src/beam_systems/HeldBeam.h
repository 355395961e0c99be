// What a beam system keeps for each piece of its grid lines: the piece's ends on the sketch, the beam that stands on it
// and whether that beam is to be made, deleted, made again or left to the user. The records live inside their system,
// are never removed, and every change of one pre-touches the system and touches its held-beam atom.
#pragma once

#include <array>

#include "database/ElementPart.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace trabeon {

class JoistSystem;

/// The kind of beam that a record stands for. The layout only makes ordinary beams.
enum class BeamTypeKey : std::int32_t { Beam = 0 };

class HeldBeam : public ElementPart {
public:
    static const PersistentClass<HeldBeam, ElementPart> kClass;
    using Ends = std::array<XYZ, 2>;

    HeldBeam() = default;
    HeldBeam(Arr<int> key, const Ends& ends, BeamTypeKey kind);
    HeldBeam(const HeldBeam&) = default;
    HeldBeam& operator=(const HeldBeam&) = default;

    const Ends& getEndsOnSketch() const { return m_ends; }
    const Ends& getOffsets() const { return m_offsets; }
    double getBeamWidth() const { return m_beamWidth; }
    ElementId getBeamId() const { return m_existingBeamId; }
    BeamTypeKey getBeamType() const { return m_beamTypeKey; }
    bool isGridLineActive() const { return m_gridLineActive; }
    bool isBeamDeleted() const { return m_beamDeleted; }
    bool isBeamDriven() const { return m_beamDriven; }
    /// [grid line, piece along that line].
    const Arr<int>& getIdx() const { return m_idx; }
    /// The grid line; -1 for an empty key.
    int getIdx1() const { return m_idx.empty() ? -1 : m_idx.front(); }

    // Each of these changes the record only when the value differs.
    void setEndsOnSketch(const Ends& ends);
    void setOffsets(const Ends& offsets);
    void setBeamWidth(double width);
    void setBeamId(ElementId beamId);
    void setGridLineActive(bool active);
    void setBeamDeleted(bool deleted);
    /// Only for a record that has a key.
    void setIdx1(int line);
    /// A record that the system drives again starts without offsets.
    void setBeamDriven(bool driven);
    /// Stored without touching anything.
    void setBeamType(BeamTypeKey kind) { m_beamTypeKey = kind; }

    /// The beam is to be deleted and made again.
    bool isMarkedToRecreate() const { return m_existingBeamId.isValid() && m_beamDeleted; }
    /// Has the beam made again, or clears a deletion; either way the system drives the record again.
    void markToRecreate();

    /// The width of the beam that stands on the piece, from its type's box; 0 without beam, type or box.
    double measureBeamWidth(const ADocument& doc) const;

    /// Null until the record is bound to its system.
    JoistSystem* getJoistSystem() const;

private:
    friend class PersistentClass<HeldBeam, ElementPart>;

    void keysChanged() const;

    Ends m_ends{};
    Ends m_offsets{};
    double m_beamWidth = 0.0;
    BeamTypeKey m_beamTypeKey = BeamTypeKey::Beam;
    ElementId m_existingBeamId;
    bool m_gridLineActive = false;
    bool m_beamDeleted = false;
    bool m_beamDriven = true;
    Arr<int> m_idx;
};

/// How files of older releases kept a beam; read only to become a held beam.
struct CreateBeam {
    XYZ m_end1;
    XYZ m_end2;
    XYZ m_offset1;
    XYZ m_offset2;
    int m_gridIdx1 = 0;
    int m_gridIdx2 = 0;
    ElementId m_existingBeamId;
    bool m_gridLineActive = false;
    bool m_beamDeleted = false;
    bool m_beamDriven = true;
};

}  // namespace trabeon
