// The record of one member of an element system.

#include "trusses/HeldElement.h"

#include "database/Element.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

// Keeps what a system knows of one member, and decides from its flags and id whether the member
// has to be made or deleted. The regeneration step and its callback read `shouldDeleteElement` and
// `shouldCreateElement`; `setElemId` and `updateForDeletion` then write back what became of the
// member, which changes those answers for the next pass. The layout setters pre-touch the owning
// system before they write, and those that compare first leave an unchanged system alone.
const PersistentClass<HeldInstanceInfo, AObject> HeldInstanceInfo::kClass{"HeldInstanceInfo", Version{0}};

Owner<HeldInstanceInfo> HeldInstanceInfo::copy() const {
    return std::make_unique<HeldInstanceInfo>();
}

// `m_owner` is not among the stored fields, so a record that was read back pre-touches nothing
// until `bindTo` is called again.
const PersistentClass<HeldElement> HeldElement::kClass{"HeldElement",
                                                       Version{6},
                                                       {
                                                           field("m_instanceInfo", &HeldElement::m_instanceInfo),
                                                           field("m_wholeOffset", &HeldElement::m_wholeOffset),
                                                           field("m_elemTypeKey", &HeldElement::m_elemTypeKey),
                                                           field("m_elemId", &HeldElement::m_elemId),
                                                           field("m_elemSpaceActive", &HeldElement::m_elemSpaceActive),
                                                           field("m_elemDeleted", &HeldElement::m_elemDeleted),
                                                           field("m_recreate", &HeldElement::m_recreate),
                                                           field("m_lockedToSystem", &HeldElement::m_lockedToSystem),
                                                           field("m_curve", &HeldElement::m_curve),
                                                           field("m_idx", &HeldElement::m_idx),
                                                           field("m_refPoints", &HeldElement::m_refPoints),
                                                           field("m_refOffsets", &HeldElement::m_refOffsets),
                                                       }};

HeldElement::HeldElement(const Arr<int>& idx, const Arr<XYZ>& refPoints, ElementTypeKey kind)
    : m_elemTypeKey(kind), m_idx(idx), m_refPoints(refPoints) {}

// A field added to the class must be added here too, or copies lose it. The info and the curve are
// cloned because each record owns its own, while `m_owner` is shared, so writing to a copy still
// pre-touches the same system.
HeldElement::HeldElement(const HeldElement& other)
    : m_instanceInfo(other.m_instanceInfo ? other.m_instanceInfo->copy() : nullptr),
      m_wholeOffset(other.m_wholeOffset),
      m_elemTypeKey(other.m_elemTypeKey),
      m_elemId(other.m_elemId),
      m_elemSpaceActive(other.m_elemSpaceActive),
      m_elemDeleted(other.m_elemDeleted),
      m_recreate(other.m_recreate),
      m_lockedToSystem(other.m_lockedToSystem),
      m_curve(other.m_curve ? other.m_curve->copy() : nullptr),
      m_idx(other.m_idx),
      m_refPoints(other.m_refPoints),
      m_refOffsets(other.m_refOffsets),
      m_owner(other.m_owner) {}

HeldElement& HeldElement::operator=(const HeldElement& other) {
    if (this != &other) {
        HeldElement copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void HeldElement::preTouchElement() {
    if (m_owner) {
        m_owner->preTouchElement();
    }
}

Err HeldElement::getRefPoint(XYZ& point, int i) const {
    if (!isRefPointIndex(i)) {
        return Err::NotMine;
    }
    point = m_refPoints[i];
    return Err::Ok;
}

Err HeldElement::getRefOffset(XYZ& offset, int i) const {
    if (i < 0 || i >= static_cast<int>(m_refOffsets.size())) {
        return Err::NotMine;
    }
    offset = m_refOffsets[i];
    return Err::Ok;
}

Err HeldElement::getRefPointWithOffset(XYZ& point, int i) const {
    if (!isRefPointIndex(i)) {
        return Err::NotMine;
    }
    point = m_refPoints[i] + m_wholeOffset;
    // A point past the end of the offsets moves by the whole offset alone. Point (1, 0, 0) with
    // whole offset (0, 0, 2) gives (1, 0, 2), and an own offset of (0, 1, 0) makes it (1, 1, 2).
    if (i < static_cast<int>(m_refOffsets.size())) {
        point += m_refOffsets[i];
    }
    return Err::Ok;
}

Arr<XYZ> HeldElement::getRefPointsWithOffsets() const {
    Arr<XYZ> points(m_refPoints.size());
    for (int i = 0; i < getNumRefPoints(); ++i) {
        getRefPointWithOffset(points[i], i);
    }
    return points;
}

bool HeldElement::shouldCreateElement() const {
    return m_elemSpaceActive && !m_elemDeleted && m_elemId.value() < 0;
}

bool HeldElement::shouldDeleteElement() const {
    // This needs an id of zero or more and creation a negative one, so a record never asks for
    // both at once.
    return m_elemId.value() >= 0 && (m_recreate || !m_elemSpaceActive || m_elemDeleted);
}

void HeldElement::setActive(bool active) {
    if (m_elemSpaceActive != active) {
        preTouchElement();
        m_elemSpaceActive = active;
    }
}

void HeldElement::setExplicitlyDeleted(bool deleted) {
    if (m_elemDeleted != deleted) {
        preTouchElement();
        m_elemDeleted = deleted;
    }
}

void HeldElement::setCurve(Owner<GCurve> curve) {
    // There is no comparison here, so setting an equal curve also pre-touches.
    preTouchElement();
    m_curve = std::move(curve);
}

void HeldElement::setLockedToSystem(bool locked) {
    if (m_lockedToSystem == locked) {
        return;
    }
    preTouchElement();
    if (locked) {
        m_refOffsets.clear();
    }
    m_lockedToSystem = locked;
}

void HeldElement::markToRecreate() {
    // The flags are checked one by one, since a record may already be marked and yet be unlocked
    // or deleted. If `m_elemDeleted` stayed set, `shouldCreateElement` would remain false once the
    // old member is gone.
    if (!m_recreate) {
        preTouchElement();
        m_recreate = true;
    }
    if (!m_lockedToSystem) {
        preTouchElement();
        m_refOffsets.clear();
        m_lockedToSystem = true;
    }
    if (m_elemDeleted) {
        preTouchElement();
        m_elemDeleted = false;
    }
}

void HeldElement::offsetWhole(const XYZ& offset) {
    // The offset given is the new total and not an increment: (0, 0, 1) set twice stays (0, 0, 1).
    if (!vecAlmostEqual(offset, m_wholeOffset)) {
        preTouchElement();
        m_wholeOffset = offset;
    }
}

Err HeldElement::setRefPoint(const XYZ& point, int i) {
    if (!isRefPointIndex(i)) {
        return Err::NotMine;
    }
    if (!vecAlmostEqual(m_refPoints[i], point)) {
        preTouchElement();
        m_refPoints[i] = point;
    }
    return Err::Ok;
}

namespace {

bool sameHeldPoints(const Arr<XYZ>& a, const Arr<XYZ>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!vecAlmostEqual(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

void HeldElement::setRefPoints(const Arr<XYZ>& points) {
    if (!sameHeldPoints(m_refPoints, points)) {
        preTouchElement();
        m_refPoints = points;
    }
}

Err HeldElement::setRefOffset(const XYZ& offset, int i) {
    if (!isRefPointIndex(i)) {
        return Err::NotMine;
    }
    if (i >= static_cast<int>(m_refOffsets.size())) {
        // Even a zero offset is a change here, as the list grows. From an empty list, index 2
        // gives three entries, of which the first two are zero.
        preTouchElement();
        m_refOffsets.resize(i + 1);
        m_refOffsets[i] = offset;
    } else if (!vecAlmostEqual(m_refOffsets[i], offset)) {
        preTouchElement();
        m_refOffsets[i] = offset;
    }
    return Err::Ok;
}

void HeldElement::setRefOffsets(const Arr<XYZ>& offsets) {
    if (!sameHeldPoints(m_refOffsets, offsets)) {
        preTouchElement();
        m_refOffsets = offsets;
    }
}

void HeldElement::setElemId(ElementId id) {
    m_elemId = id;
    // A mark left standing would have the next pass delete the member just stored.
    m_recreate = false;
}

void HeldElement::setElemType(ElementTypeKey kind) {
    m_elemTypeKey = kind;
}

void HeldElement::setIdx1(int value) {
    if (!m_idx.empty()) {
        m_idx.front() = value;
    }
}

void HeldElement::updateForDeletion() {
    m_elemId = kInvalidId;
    // Member 12, marked to recreate, ends here without an id and with the mark gone, so a record
    // that is active and not deleted asks for a new member. Without the mark the record becomes
    // deleted and asks for none.
    if (m_recreate) {
        m_recreate = false;
    } else {
        m_elemDeleted = true;
    }
}

void HeldElement::acquireInstanceInfo(Owner<HeldInstanceInfo> info) {
    if (!info) {
        dbgWarn("NULL HeldInstanceInfo.");
        return;
    }
    m_instanceInfo = std::move(info);
}

}  // namespace trabeon
