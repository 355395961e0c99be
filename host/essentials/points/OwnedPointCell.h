// The cell of a point that belongs to another element, such as the point of an analytical node: the owner decides
// how the point looks and whether it may move.
#pragma once

#include "database/Cell.h"

namespace brelm {

class OwnedPointCell : public Cell {
public:
    static const PersistentClass<OwnedPointCell, Cell> kClass;

    OwnedPointCell() = default;
    explicit OwnedPointCell(ElementId ownerId) : m_ownerId(ownerId) {}

    const ARuntimeClass* getUniqueCellClassVirtual() const override { return &ARuntimeClass::of<OwnedPointCell>(); }

    ElementId getOwnerId() const { return m_ownerId; }
    void setOwnerId(ElementId ownerId);

    /// -1 leaves the point's own.
    virtual ElementId getPointCategoryId_() const { return kInvalidId; }
    /// True keeps the point where it is when it is asked to move.
    virtual bool shouldSuppressMove_() const { return false; }
    /// Before the point moves, so that what moves with it is ready to change.
    virtual void preMoveUpdateForPoint_(ADocument& /*doc*/) {}

private:
    ElementId m_ownerId;
};

}  // namespace brelm
