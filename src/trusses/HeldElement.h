// The record of one member of an element system: which slot of the layout it fills, where its ends are, the member
// element once it exists, and whether it follows the layout. Records are held by value, so keep no pointer to one
// across an append or a call into the host.
#pragma once

#include "foundation/Err.h"
#include "foundation/PersistentClass.h"
#include "geometry/XYZ.h"
#include "geometry/curves/GCurve.h"
#include "shared/Trabeon.h"
#include "trusses/ElementTypeKey.h"

namespace brelm {
class Element;
}

namespace trabeon {

/// What a system keeps beside a record of its own. The base holds nothing.
class HeldInstanceInfo : public AObject {
public:
    static const PersistentClass<HeldInstanceInfo, AObject> kClass;

    HeldInstanceInfo() = default;
    virtual Owner<HeldInstanceInfo> copy() const;
};

class HeldElement {
public:
    static const PersistentClass<HeldElement> kClass;

    HeldElement() = default;
    HeldElement(const Arr<int>& idx, const Arr<XYZ>& refPoints, ElementTypeKey kind);
    HeldElement(const HeldElement& other);
    HeldElement& operator=(const HeldElement& other);
    HeldElement(HeldElement&&) = default;
    HeldElement& operator=(HeldElement&&) = default;
    ~HeldElement() = default;

    // Reading

    ElementId getElemId() const { return m_elemId; }
    ElementTypeKey getElemType() const { return m_elemTypeKey; }
    const Arr<int>& getIdx() const { return m_idx; }
    /// -1 for an empty index.
    int getIdx1() const { return m_idx.empty() ? -1 : m_idx.front(); }
    /// An empty index, or one whose first value is -1, belongs to a member the user drew and no layout made.
    bool isUserDefined() const { return getIdx1() == -1; }
    const HeldInstanceInfo* getInstanceInfo() const { return m_instanceInfo.get(); }
    const GCurve* getCurve() const { return m_curve.get(); }
    bool isActive() const { return m_elemSpaceActive; }
    bool isExplicitlyDeleted() const { return m_elemDeleted; }
    bool isLockedToSystem() const { return m_lockedToSystem; }
    bool isMarkedToRecreate() const { return m_recreate; }
    int getNumRefPoints() const { return static_cast<int>(m_refPoints.size()); }
    const XYZ& getWholeOffset() const { return m_wholeOffset; }
    const Arr<XYZ>& getRefPoints() const { return m_refPoints; }
    const Arr<XYZ>& getRefOffsets() const { return m_refOffsets; }
    /// `Err::NotMine` for an index out of range.
    Err getRefPoint(XYZ& point, int i) const;
    Err getRefOffset(XYZ& offset, int i) const;
    /// The reference point moved by the whole offset and by its own offset, if it has one.
    Err getRefPointWithOffset(XYZ& point, int i) const;
    Arr<XYZ> getRefPointsWithOffsets() const;

    /// Active, not deleted by the user, and without a member.
    bool shouldCreateElement() const;
    /// Has a member that is to be made again, or that the layout or the user no longer wants.
    bool shouldDeleteElement() const;

    // Writing. These pre-touch the system when the value changes.

    void setActive(bool active);
    void setExplicitlyDeleted(bool deleted);
    /// Null clears the curve.
    void setCurve(Owner<GCurve> curve);
    /// Locking drops the user's offsets.
    void setLockedToSystem(bool locked);
    /// Has the next pass delete the member and make it again, in the layout's place.
    void markToRecreate();
    void offsetWhole(const XYZ& offset);
    Err setRefPoint(const XYZ& point, int i);
    void setRefPoints(const Arr<XYZ>& points);
    /// Grows the offsets with zeros up to `i`.
    Err setRefOffset(const XYZ& offset, int i);
    void setRefOffsets(const Arr<XYZ>& offsets);

    // Writing that leaves the pre-touch to the caller.

    /// Also clears the mark to recreate.
    void setElemId(ElementId id);
    void setElemType(ElementTypeKey kind);
    void setIdx1(int value);
    void clearPointOffsets() { m_refOffsets.clear(); }
    /// The member has been deleted: a record marked to recreate waits for its new member, any other stays deleted.
    void updateForDeletion();
    /// Takes the info over; null is refused with a warning.
    void acquireInstanceInfo(Owner<HeldInstanceInfo> info);

    /// The system element whose record this is. The system sets it whenever its fields were filled.
    void bindTo(Element* owner) { m_owner = owner; }

private:
    friend class PersistentClass<HeldElement>;

    bool isRefPointIndex(int i) const { return i >= 0 && i < getNumRefPoints(); }
    void preTouchElement();

    Owner<HeldInstanceInfo> m_instanceInfo;
    XYZ m_wholeOffset;
    ElementTypeKey m_elemTypeKey = ElementTypeKey::None;
    ElementId m_elemId;
    bool m_elemSpaceActive = false;
    bool m_elemDeleted = false;
    bool m_recreate = false;
    bool m_lockedToSystem = true;
    Owner<GCurve> m_curve;
    Arr<int> m_idx;
    Arr<XYZ> m_refPoints;
    Arr<XYZ> m_refOffsets;
    Element* m_owner = nullptr;
};

}  // namespace trabeon
