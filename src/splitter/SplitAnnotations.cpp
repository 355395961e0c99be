// What stands at a point along the split member: tags and spot elevations, and steel connections. Each goes to the
// part that holds its point; a spot elevation that measures a fraction of the length is measured over its new part.

#include "connections/StructuralConnectionHandler.h"
#include "database/regeneration/ElementEvaluator.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/SpotElevation.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "splitter/ElementSplitter.h"

namespace trabeon {
namespace {

/// A connection equally near both parts goes to the piece.
constexpr double kHandlerTieTolerance = 1e-9;

struct Segment {
    XYZ start;
    XYZ end;
};

/// The ends of a part; of a column, its axis between the heights of that part.
Segment framingEndSegment(const ElementSplitter& splitter, const FamilyInstance& instance, bool forPiece) {
    const auto [start, end] = instance.getEnds();
    Segment segment{start, end};
    if (splitter.verticalColumnMode) {
        segment.start.z = forPiece ? splitter.pieceBase : splitter.originalBase;
        segment.end.z = forPiece ? splitter.pieceTop : splitter.originalTop;
    }
    return segment;
}

/// How far along the segment's line, from its start, the foot of the point lies; negative before the start.
double positionAlong(const XYZ& point, const Segment& segment) {
    const XYZ direction = segment.end - segment.start;
    const double length = direction.length();
    return length > 0 ? (point - segment.start).dot(direction / length) : 0;
}

XYZ footOnLine(const XYZ& point, const XYZ& start, const XYZ& end) {
    const XYZ direction = end - start;
    const double lengthSquared = direction.dot(direction);
    return lengthSquared > 0 ? start + direction * ((point - start).dot(direction) / lengthSquared) : start;
}

/// Whether the point lies beyond the end of the segment. The position is signed, so a point before the start is not.
bool isBeyondSegmentEnd(const XYZ& point, const Segment& segment) {
    return positionAlong(point, segment) > vecDist(segment.start, segment.end);
}

bool projectsOnto(const XYZ& point, const XYZ& start, const XYZ& end, const XYZ& target) {
    return vecAlmostEqual(footOnLine(point, start, end), target);
}

/// A fraction of the former length, measured from the former start or from the former end, over the new part.
double reexpressFraction(double fraction, const XYZ& foot, const Segment& original, const Segment& piece,
                         bool onPiece) {
    const double formerLength = vecDist(original.start, piece.end);
    const XYZ named = original.start + (piece.end - original.start) * (formerLength > 0 ? fraction : 0);
    // A fraction names the foot when it is measured from the start; otherwise it is measured from the far end.
    const bool fromFarEnd = vecDist(foot, named) > 0.0005233832795;
    const double along = (fromFarEnd ? 1 - fraction : fraction) * formerLength;
    const double partFraction = onPiece
                                    ? (along - vecDist(original.start, original.end)) / vecDist(piece.start, piece.end)
                                    : along / vecDist(original.start, original.end);
    return fromFarEnd ? 1 - partFraction : partFraction;
}

}  // namespace

void transferConnectionHandlers(ElementSplitter& splitter) {
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
    }
    for (const ElementId id : splitter.dependants.connectionHandlers) {
        auto* handler = splitter.document ? splitter.document->get<StructuralConnectionHandler>(id) : nullptr;
        if (!handler) {
            dbgWarn("Can't cast to Connection element");
            continue;
        }
        const XYZ origin = handler->getOrigin();
        if (splitter.verticalColumnMode) {
            splitter.originalCurve = std::make_unique<GLine>(XYZ{origin.x, origin.y, splitter.originalBase},
                                                             XYZ{origin.x, origin.y, splitter.originalTop});
            splitter.pieceCurve = std::make_unique<GLine>(XYZ{origin.x, origin.y, splitter.pieceBase},
                                                          XYZ{origin.x, origin.y, splitter.pieceTop});
        }
        if (!splitter.originalCurve || !splitter.pieceCurve) {
            continue;
        }
        // To the parts themselves, not to the lines that they lie on.
        const double toOriginal = splitter.originalCurve->distanceTo(origin);
        const double toPiece = splitter.pieceCurve->distanceTo(origin);
        if (toOriginal + kHandlerTieTolerance > toPiece) {
            handler->replaceElementId(splitter.originalId, splitter.pieceId);
        }
    }
}

void transferTags(ElementSplitter& splitter) {
    const FamilyInstance* original = splitter.getOriginalInstance();
    const FamilyInstance* piece = splitter.getPieceInstance();
    if (!original || !piece) {
        dbgWarn("Could not get FamilyInstance.");
        return;
    }
    const Segment originalPart = framingEndSegment(splitter, *original, false);
    const Segment piecePart = framingEndSegment(splitter, *piece, true);
    const TaggedRef originalRef(splitter.originalId);
    for (const ElementId id : splitter.dependants.tags) {
        auto* tag = splitter.document->get<IndependentTag>(id);
        if (!tag) {
            dbgWarn("Cannot cast to IndependentTag element.");
            continue;
        }
        const bool freeEnd = tag->getLeaderEndCondition() == LeaderEndCondition::Free;
        XYZ point = tag->getHeadPos();
        if (freeEnd && tag->isLeaderVisible(originalRef)) {
            const std::optional<XYZ> leaderEnd = tag->getLeaderEnd(originalRef);
            if (!leaderEnd) {
                continue;
            }
            point = *leaderEnd;
        }
        point = footOnLine(point, originalPart.start, piecePart.end);
        if (isBeyondSegmentEnd(point, originalPart)) {
            tag->setNewHost(TaggedRef(splitter.pieceId), originalRef);
        }
        if (freeEnd) {
            tag->setRelPosValid(false);
        }
    }
}

void recordSpotElevations(ElementSplitter& splitter) {
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
        return;
    }
    for (const ElementId id : splitter.dependants.spotElevations) {
        const auto* spot = splitter.document->get<SpotElevation>(id);
        if (!spot) {
            dbgWarn("Cannot cast to SpotElevation element.");
            continue;
        }
        splitter.spotElevationPoints.try_emplace(id, spot->getMeasurePt());
    }
}

void placeSpotElevations(ElementSplitter& splitter, ElementEvaluator& evaluator) {
    if (splitter.spotElevationPoints.empty()) {
        return;
    }
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
        return;
    }
    const FamilyInstance* original = splitter.getOriginalInstance();
    const FamilyInstance* piece = splitter.getPieceInstance();
    if (!original || !piece) {
        dbgWarn("Could not get FamilyInstance.");
        return;
    }
    const Owner<GCurve> originalCurve = GeomPosUtil::computeExtendedInsertionCurve(*original);
    const Owner<GCurve> pieceCurve = GeomPosUtil::computeExtendedInsertionCurve(*piece);
    if (!originalCurve || !pieceCurve) {
        return;
    }
    const Segment originalPart{originalCurve->getEnd(0), originalCurve->getEnd(1)};
    const Segment piecePart{pieceCurve->getEnd(0), pieceCurve->getEnd(1)};
    const XYZ& e0 = originalPart.start;
    const XYZ& f1 = piecePart.end;
    for (const auto& [id, recorded] : splitter.spotElevationPoints) {
        if (!splitter.document->get<SpotElevation>(id)) {
            dbgWarn("Cannot cast to SpotElevation element.");
            continue;
        }
        // What it measures may now be the piece, so the operation's end brings it up to date whatever changes here.
        evaluator.addElementToTrack(id);
        auto* spot = evaluator.get<SpotElevation>(id);
        const SpotElevRef* witness = spot->getSpotElevRef();
        if (!witness) {
            throw InvalidOperationException("WitnessRefOp::getWitnessRef failed");
        }
        const double fraction = witness->getParam();
        const SpotElevRef::Type type = witness->getType();
        GeomRef ref = witness->getGeomRef();
        XYZ point = recorded;
        const XYZ foot = footOnLine(point, e0, f1);
        const bool offTheMember = vecDist(foot, e0) + vecDist(foot, f1) > vecDist(e0, f1) + 1e-9;
        if (offTheMember && type != SpotElevRef::Type::OnFace) {
            continue;
        }
        const bool onPiece = isBeyondSegmentEnd(point, originalPart);
        double param = fraction;
        switch (type) {
            case SpotElevRef::Type::OnFace:
                if (onPiece) {
                    ref.setElementId(splitter.pieceId);
                }
                point = spot->regenMeasurePtOnFaceOrSiteSurface(point).value_or(point);
                break;
            case SpotElevRef::Type::OnCurve:
                // At the member's outer ends the fraction is 0 or 1 on the part as well.
                if (!projectsOnto(point, e0, f1, e0) && !projectsOnto(point, e0, f1, f1)) {
                    param = reexpressFraction(fraction, foot, originalPart, piecePart, onPiece);
                }
                if (onPiece) {
                    ref.setElementId(splitter.pieceId);
                }
                break;
            case SpotElevRef::Type::AtPoint:
                if (!onPiece) {
                    continue;
                }
                ref.setElementId(splitter.pieceId);
                break;
            default: continue;
        }
        spot->setMeasurePt(point);
        spot->setWitnessRef(0, std::make_unique<SpotElevRef>(ref, param, type));
    }
}

}  // namespace trabeon
