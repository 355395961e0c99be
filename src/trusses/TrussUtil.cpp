// Small geometric helpers of trusses.

#include "trusses/TrussUtil.h"

#include "trusses/TrussElement.h"

namespace trabeon {

std::optional<TrussFrame> getTrussFrame(const TrussElement& truss) {
    const GLine* line = truss.getBaseLine();
    if (!line) {
        return std::nullopt;
    }
    const XYZ direction = line->getEnd(1) - line->getEnd(0);
    // Dropping z before the length test means that a base line that is vertical, or shorter in
    // plan than the tolerance, leaves here with no frame, so unit() is not given a vector of
    // almost no length.
    const XYZ horizontal = direction.withZ(0);
    if (horizontal.length() <= kEpsilon) {
        return std::nullopt;
    }
    const XYZ along = horizontal.unit();
    // For a base line along +X, (1, 0, 0) cross (0, 0, 1) gives (0, -1, 0), so across points to
    // -Y.
    return TrussFrame{along, along.cross(kZAxis).unit()};
}

std::optional<XYZ> toTrussLocalVector(const TrussElement& truss, const XYZ& world) {
    const std::optional<TrussFrame> frame = getTrussFrame(truss);
    if (!frame) {
        return std::nullopt;
    }
    // Both axes lie in plan, so z passes through even when the base line slopes. With a base line
    // along +Y, across is +X and the world vector (2, 3, 1) becomes (3, 2, 1).
    return XYZ{world.dot(frame->along), world.dot(frame->across), world.z};
}

XYZ fromTrussLocalVector(const TrussElement& truss, const XYZ& local) {
    const std::optional<TrussFrame> frame = getTrussFrame(truss);
    if (!frame) {
        return local;
    }
    return (frame->along * local.x + frame->across * local.y).withZ(local.z);
}

Err getHeldElemEndPoint(const TrussElement& truss, const HeldElement& record, XYZ& point, int end) {
    if (const Err err = record.getRefPoint(point, end); failed(err)) {
        return err;
    }
    XYZ offset;
    // A record that yields no offset for this end is no failure: the reference point then moves by
    // the whole offset alone, which is added without being turned.
    if (succeeded(record.getRefOffset(offset, end))) {
        point += fromTrussLocalVector(truss, offset);
    }
    point += record.getWholeOffset();
    return Err::Ok;
}

Arr<XYZ> getHeldElemEndPoints(const TrussElement& truss, const HeldElement& record) {
    Arr<XYZ> points(record.getNumRefPoints());
    for (int end = 0; end < record.getNumRefPoints(); ++end) {
        getHeldElemEndPoint(truss, record, points[end], end);
    }
    return points;
}

}  // namespace trabeon
