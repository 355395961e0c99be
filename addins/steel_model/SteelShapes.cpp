/*
 * Builds steel geometry as swept profiles: closed loops plus one extrusion vector that carries
 * both direction and length. Members are first reduced to two ends and a section size, and
 * connection parts are laid out from those numbers alone; only a member's own body looks for the
 * real section in its family's solid. Shapes own their loops, so copying or moving one makes new
 * loops. Graphics and bounding boxes are worked out from a finished shape and leave it unchanged.
 */
#include "SteelShapes.h"

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Sections.h"
#include "geometry/solids/Sweeps.h"
#include "geometry/surfaces/Plane.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"

namespace trabeon::steel_model {
namespace {

// Shared between the two sides of a clip plate: a beam 0.5 wide gets a plate 0.75 wide. The base
// plate's margin, in contrast, is added on each side.
constexpr double kPlateMargin = 0.25;
constexpr double kBoltSize = 0.06;
constexpr double kBoltInset = 0.1;
constexpr double kBoltProjection = 0.05;
constexpr double kWeldSize = 0.03;
constexpr double kCopeDepth = 0.15;
constexpr double kCopeLength = 0.3;
constexpr double kTrimLength = 0.05;
constexpr double kBasePlateMargin = 0.25;

// Keys under which the built-in connections keep their parts.
constexpr int kPlateKey = 3;
constexpr int kBoltsKey = 7;
constexpr int kWeldKey = 9;
constexpr int kModifierKey = 1;

/// A side direction across the given one that lies level where it can.
XYZ levelSide(const XYZ& along) {
    // For a beam along X this gives Y, and callers' `along.cross(u)` then gives Z, so their second
    // direction points up for every member that is not vertical. A vertical one has a null product
    // and takes X.
    const XYZ side = kZAxis.cross(along);
    return vecIsNull(side) ? kXAxis : side.unit();
}

/// The rectangle of the given half sizes about a point, in the plane of two unit directions.
Owner<CurveLoop> rectangle(const XYZ& center, const XYZ& u, double halfU, const XYZ& v, double lowV, double highV) {
    // The sides lie evenly about the center along u, but along v they run from lowV to highV
    // measured from it. That lets a caller ask for a strip at one edge, as the weld and the notch
    // do.
    return std::make_unique<CurveLoop>(
        CurveLoop::polygon({center - u * halfU + v * lowV, center + u * halfU + v * lowV,
                            center + u * halfU + v * highV, center - u * halfU + v * highV}));
}

SteelShape shapeOf(Owner<CurveLoop> loop, const XYZ& extrusion) {
    SteelShape shape;
    shape.profile.push_back(std::move(loop));
    shape.extrusion = extrusion;
    return shape;
}

/// The end of the beam that lies nearer the support's axis, and the beam's direction away from it.
std::pair<XYZ, XYZ> meetingEnd(const MemberFrame& support, const MemberFrame& beam) {
    // The support counts as an endless line here, so a beam that meets it beyond its ends is still
    // judged by its distance across the axis.
    const XYZ axis = support.direction();
    const auto distanceToAxis = [&](const XYZ& point) {
        const XYZ offset = point - support.start;
        // Taking away the part of the offset that runs along the axis leaves the perpendicular
        // distance.
        return (offset - axis * offset.dot(axis)).length();
    };
    // Equal distances, as with a beam parallel to the support, choose the start.
    const bool startMeets = distanceToAxis(beam.start) <= distanceToAxis(beam.end);
    const XYZ end = startMeets ? beam.start : beam.end;
    const XYZ other = startMeets ? beam.end : beam.start;
    // Needs two distinct ends, which `readMember` ensures for the members it returns.
    return {end, (other - end).unit()};
}

// Lays out an end plate, its bolts and a weld, one behind the other along the beam, starting from
// the end that meets the support.
Arr<PartRecipe> clipParts(const MemberFrame& support, const MemberFrame& beam, double thickness) {
    const auto [end, along] = meetingEnd(support, beam);
    const XYZ u = levelSide(along);
    const XYZ v = along.cross(u);
    // The beam's end is taken to lie on the support's axis, so half the support's width brings the
    // plate to its side: a support 1 wide puts the plate 0.5 along the beam.
    const XYZ face = end + along * (support.width / 2);
    const double halfWidth = beam.width / 2 + kPlateMargin / 2;
    const double halfHeight = beam.height / 2;

    Arr<PartRecipe> parts;
    parts.push_back({kPlateKey, GeomObjectType::plate, -1,
                     shapeOf(rectangle(face, u, halfWidth, v, -halfHeight, halfHeight), along * thickness)});

    SteelShape bolts;
    // The bolts start 0.05 before the plate and end 0.05 behind it: through a plate 0.05 thick
    // they are 0.15 long.
    const XYZ boltBase = face - along * kBoltProjection;
    for (const double side : {-1.0, 1.0}) {
        for (const double level : {-1.0, 1.0}) {
            const XYZ center =
                boltBase + u * (side * (halfWidth - kBoltInset)) + v * (level * (halfHeight - kBoltInset));
            // The four bolts are loops of one shape, and so become a single part with one key.
            bolts.profile.push_back(rectangle(center, u, kBoltSize / 2, v, -kBoltSize / 2, kBoltSize / 2));
        }
    }
    bolts.extrusion = along * (thickness + 2 * kBoltProjection);
    // Naming the plate's key as parent hangs the bolts on the plate, while plate and weld belong
    // to the connection itself.
    parts.push_back({kBoltsKey, GeomObjectType::bolts, kPlateKey, std::move(bolts)});

    // The weld sits on the plate's far side, as a strip along the bottom edge of the beam.
    const XYZ weldBase = face + along * thickness;
    parts.push_back(
        {kWeldKey, GeomObjectType::joiningPart, -1,
         shapeOf(rectangle(weldBase, u, beam.width / 2, v, -halfHeight, -halfHeight + kWeldSize), along * kWeldSize)});
    return parts;
}

// Describes the piece to be taken from the beam's end, not a piece of steel: both results are
// flagged as modifiers.
PartRecipe beamEndModifier(const MemberFrame& support, const MemberFrame& beam, ConnectionKind kind) {
    const auto [end, along] = meetingEnd(support, beam);
    const XYZ u = levelSide(along);
    const XYZ v = along.cross(u);
    // Slightly wider than the beam, so that the sides of the cut do not coincide with the beam's
    // own side faces.
    const double halfWidth = beam.width / 2 + kEpsilon * 100;
    const double halfHeight = beam.height / 2;
    // A notch takes only the top corner, 0.15 deep and 0.3 long; in a beam 1 high it spans 0.35 to
    // 0.5 above the axis. A trim takes the full height over 0.05 of length.
    if (kind == ConnectionKind::notch) {
        return {kModifierKey, GeomObjectType::cope, -1,
                shapeOf(rectangle(end, u, halfWidth, v, halfHeight - kCopeDepth, halfHeight), along * kCopeLength),
                true};
    }
    return {kModifierKey, GeomObjectType::shortening, -1,
            shapeOf(rectangle(end, u, halfWidth, v, -halfHeight, halfHeight), along * kTrimLength), true};
}

PartRecipe basePlate(const MemberFrame& column, double thickness) {
    const XYZ base = column.start.z <= column.end.z ? column.start : column.end;
    // The plate is square and follows the larger section side: a 1 by 0.5 column gets 2 * (0.5 +
    // 0.25) = 1.5 each way. It is set along the world axes, whatever the column's rotation.
    const double half = std::max(column.width, column.height) / 2 + kBasePlateMargin;
    // Extruding downwards keeps the plate's top face at the foot of the column.
    return {1, GeomObjectType::plate, -1,
            shapeOf(rectangle(base, kXAxis, half, kYAxis, -half, half), -kZAxis * thickness)};
}

PartRecipe stiffener(const MemberFrame& beam, const XYZ& point, double thickness) {
    const XYZ along = beam.direction();
    // The given point may lie off the beam; only its position along the axis counts.
    const XYZ foot = beam.start + along * (point - beam.start).dot(along);
    const XYZ u = levelSide(along);
    const XYZ v = along.cross(u);
    // Half the thickness back, so that the plate is centered on that position.
    const XYZ start = foot - along * (thickness / 2);
    return {1, GeomObjectType::plate, -1,
            shapeOf(rectangle(start, u, beam.width / 2, v, -beam.height / 2, beam.height / 2), along * thickness)};
}

/// A fabricated member keeps the section of the family that it was made from: the loops that the family's solid
/// shows across the middle of the member, moved back to its start. None when the family shows no solid there.
OwnerArr<CurveLoop> sectionAtStart(const FamilyInstance& instance, const MemberFrame& member) {
    const GRep* graphics = instance.getGRepFromSymbol();
    if (!graphics) {
        return {};
    }
    const XYZ middle = member.start * 0.5 + member.end * 0.5;
    // The plane cuts square to the member, so the loops can serve as a profile for a sweep along
    // it.
    const Plane across(member.direction(), middle);
    for (const PlacedNode<Geometry>& solid : parseForGeometry(*graphics, GFilterTestData::model(DetailLevel::Fine))) {
        if (solid.node->geomIsEmpty()) {
            continue;
        }
        // The copy takes the solid from its nested place into the family's coordinates, and the
        // instance's transform then takes it into the model. The family's shared graphics stay
        // untouched.
        const Owner<Geometry> placed = solid.copyInPlace();
        placed->transform(instance.getTrf());
        OwnerArr<CurveLoop> loops = computeSectionLoops(*placed, across);
        for (const Owner<CurveLoop>& loop : loops) {
            // Moves the loops back by half the member's length, since the caller extrudes from the
            // start: 5 for a member 10 long.
            loop->transformLoop(Trf::translation(member.start - middle));
        }
        // The first solid that is not empty settles the answer; later ones are not looked at.
        return loops;
    }
    return {};
}

Arr<PartRecipe> single(PartRecipe part) {
    // A recipe owns its loops and can only be moved, which rules out a braced list, as that would
    // copy it.
    Arr<PartRecipe> parts;
    parts.push_back(std::move(part));
    return parts;
}

}  // namespace

std::optional<MemberFrame> readMember(const ADocument& doc, ElementId elementId) {
    const auto* instance = doc.get<FamilyInstance>(elementId);
    if (!instance) {
        return std::nullopt;
    }
    const ElementId category = instance->getCategoryId();
    if (category != CategoryId::structuralFraming && category != CategoryId::structuralColumns) {
        return std::nullopt;
    }
    const std::optional<SectionSize> size = GeomPosUtil::getStructFramSectionSize(*instance);
    const std::array<XYZ, 2> ends = instance->getEnds();
    // Coinciding ends are refused because `direction()` would have no vector to normalize.
    if (!size || vecAlmostEqual(ends[0], ends[1])) {
        return std::nullopt;
    }
    return MemberFrame{ends[0], ends[1], size->width, size->height};
}

SteelShape memberShape(const ADocument& doc, ElementId elementId, const MemberFrame& member) {
    const XYZ extrusion = member.end - member.start;
    const auto* instance = doc.get<FamilyInstance>(elementId);
    SteelShape shape;
    // A missing instance and a family without a usable section both end in the rectangle.
    if (OwnerArr<CurveLoop> section = instance ? sectionAtStart(*instance, member) : OwnerArr<CurveLoop>{};
        !section.empty()) {
        shape.profile = std::move(section);
        shape.extrusion = extrusion;
    } else {
        const XYZ along = member.direction();
        const XYZ u = levelSide(along);
        const XYZ v = along.cross(u);
        shape =
            shapeOf(rectangle(member.start, u, member.width / 2, v, -member.height / 2, member.height / 2), extrusion);
    }
    if (instance) {
        // At coarse detail a column keeps its solid and a beam shows nothing.
        shape.coarse =
            instance->getCategoryId() == CategoryId::structuralColumns ? CoarseLook::solid : CoarseLook::none;
    }
    return shape;
}

SteelShape outlineShape(const OwnerArr<CurveLoop>& outline, const XYZ& normal, double thickness) {
    SteelShape shape;
    for (const Owner<CurveLoop>& loop : outline) {
        // Copied, because the caller keeps its outline and the shape must own its loops.
        shape.profile.push_back(std::make_unique<CurveLoop>(*loop));
    }
    // The normal may have any length: (0, 0, 2) with a thickness of 0.1 gives (0, 0, 0.1).
    shape.extrusion = normal.unit() * thickness;
    return shape;
}

SteelShape copyShape(const SteelShape& shape) {
    return transformShape(shape, Trf{});
}

SteelShape transformShape(const SteelShape& shape, const Trf& trf) {
    SteelShape moved;
    for (const Owner<CurveLoop>& loop : shape.profile) {
        auto copy = std::make_unique<CurveLoop>(*loop);
        copy->transformLoop(trf);
        moved.profile.push_back(std::move(copy));
    }
    // The extrusion is a vector, so a translation must not shift it as it does the loops.
    moved.extrusion = trf.transformVector(shape.extrusion);
    moved.coarse = shape.coarse;
    return moved;
}

Trf connectionFrame(const Arr<MemberFrame>& members) {
    if (members.empty()) {
        return {};
    }
    const auto [origin, along] =
        members.size() >= 2 ? meetingEnd(members[0], members[1]) : std::pair{members[0].start, members[0].direction()};
    const XYZ u = levelSide(along);
    // Templates are stored in this frame, so a change to the order or sense of its axes would
    // misplace the parts of those already saved.
    return Trf::frame(origin, along, u, along.cross(u));
}

Arr<PartRecipe> builtInParts(ConnectionKind kind, const Arr<MemberFrame>& members, const Arr<XYZ>& points,
                             double plateThickness) {
    // For the kinds that join two members the order matters: the first is the support and the
    // second the beam that is cut or plated. The others use the first member only, and a stiffener
    // also the first point.
    switch (kind) {
        case ConnectionKind::clip:
            return members.size() >= 2 ? clipParts(members[0], members[1], plateThickness) : Arr<PartRecipe>{};
        case ConnectionKind::notch:
        case ConnectionKind::trim:
            return members.size() >= 2 ? single(beamEndModifier(members[0], members[1], kind)) : Arr<PartRecipe>{};
        case ConnectionKind::basePlate:
            return members.empty() ? Arr<PartRecipe>{} : single(basePlate(members[0], plateThickness));
        case ConnectionKind::stiffener:
            return members.empty() || points.empty() ? Arr<PartRecipe>{}
                                                     : single(stiffener(members[0], points[0], plateThickness));
        case ConnectionKind::none:
        case ConnectionKind::custom: break;
    }
    return {};
}

SteelElementGeometryData graphicsOf(const SteelShape& shape) {
    SteelElementGeometryData data;
    if (shape.empty()) {
        return data;
    }
    Arr<OwnerArr<GNode>*> solidLevels{&data.fine, &data.medium};
    if (shape.coarse == CoarseLook::solid) {
        solidLevels.push_back(&data.coarse);
    }
    for (OwnerArr<GNode>* level : solidLevels) {
        // Each level owns its nodes, so the solid is built anew for each one. A failed extrusion
        // leaves the level without it.
        if (Owner<Geometry> solid = createExtrusion(shape.profile, shape.extrusion)) {
            level->push_back(std::move(solid));
        }
    }
    if (shape.coarse == CoarseLook::stick) {
        const Outline box = outlineOf(shape);
        // The box's middle is half the extrusion away from the middle of the profile's box, so the
        // stick runs from the profile's middle to the same point at the far end.
        const XYZ middle = midpoint(box.getMinimumPoint(), box.getMaximumPoint());
        data.coarse.push_back(std::make_unique<GLine>(middle - shape.extrusion / 2, middle + shape.extrusion / 2));
    }
    return data;
}

Outline outlineOf(const SteelShape& shape) {
    Outline box;
    for (const Owner<CurveLoop>& loop : shape.profile) {
        // The two end faces bound the whole sweep, so their corners are enough.
        for (const XYZ& corner : polyLineFromCurveLoop(*loop)) {
            box.addPoint(corner);
            box.addPoint(corner + shape.extrusion);
        }
    }
    return box;
}

}  // namespace trabeon::steel_model
