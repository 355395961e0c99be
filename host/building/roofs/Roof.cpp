/*
 * Builds a sloped or flat roof by extruding one vertical section along the ridge. `Roof` stores
 * only a shape, a frame and three sizes, while the thickness is read from its type whenever it is
 * needed. `create` turns two corners into that data and adds a `RoofGStep`. When the step runs, it
 * asks the roof for its section in model coordinates, sweeps it along the frame's y axis and hands
 * over the solid. Moving a roof therefore means changing only its frame.
 */
#include "building/roofs/Roof.h"

#include <cmath>

#include "building/BuildingFailures.h"
#include "building/HostObjSolids.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/GeomStepList.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "geometry/solids/Sweeps.h"

namespace brelm {

const PersistentClass<RoofType, LayeredType> RoofType::kClass{"RoofType"};

const PersistentClass<Roof, HostObj> Roof::kClass{"Roof",
                                                  Version{1},
                                                  {
                                                      field("m_shape", &Roof::m_shape),
                                                      field("m_frame", &Roof::m_frame),
                                                      field("m_length", &Roof::m_length),
                                                      field("m_width", &Roof::m_width),
                                                      field("m_rise", &Roof::m_rise),
                                                  }};

const PersistentClass<RoofGStep, GeomStep> RoofGStep::kClass{"RoofGStep"};

ElementId RoofType::getCategoryId() const {
    return CategoryId::roofs;
}

Roof& Roof::create(ADocument& doc, ElementId typeId, RoofShape shape, const XYZ& corner, const XYZ& opposite,
                   double rise) {
    doc.require<RoofType>(typeId);
    // The corners may come in any order, since the frame starts at the smaller x and y. Corners
    // (10, 2, 9) and (0, 22, 9) give an origin of (0, 2, 9), a length of 10 and a width of 20. The
    // height is that of `corner`, and the z of `opposite` is ignored.
    const XYZ low{std::min(corner.x, opposite.x), std::min(corner.y, opposite.y), corner.z};
    const double length = std::abs(opposite.x - corner.x);
    const double width = std::abs(opposite.y - corner.y);
    // An infinite or NaN x or y shows up in the length or width, but the height enters neither, so
    // `corner.z` is tested by itself. NaN would also slip past the `<=` comparisons, which are
    // false for it.
    if (!std::isfinite(length) || !std::isfinite(width) || !std::isfinite(rise) || !std::isfinite(corner.z) ||
        length <= kEpsilon || width <= kEpsilon) {
        throw ArgumentException("opposite", "A roof needs a rectangle of finite size.");
    }
    // The constructor is private, so `std::make_unique` can't reach it.
    auto made = std::unique_ptr<Roof>(new Roof(doc, typeId));
    made->m_shape = shape;
    made->m_frame = Trf::translation(low);
    made->m_length = length;
    made->m_width = width;
    // A flat roof drops the rise it was given, so `m_rise` is nonzero only for a shape that
    // slopes.
    made->m_rise = shape == RoofShape::Flat ? 0.0 : rise;
    Roof& roof = doc.addElement(std::move(made));
    roof.getGeomStepsForWrite().addGStep(std::make_unique<RoofGStep>());
    return roof;
}

// Zero stands for a type without layers, and `RoofGStep::regen` takes it as a reason to fail.
double Roof::getThickness() const {
    const CompoundStructure* layers = getCompoundStructure();
    return layers ? layers->getWidth() : 0.0;
}

CurveLoop Roof::getSectionProfile() const {
    const double t = getThickness();
    Arr<XYZ> points;
    switch (m_shape) {
        case RoofShape::Flat: points = {{0, 0, 0}, {m_length, 0, 0}, {m_length, 0, t}, {0, 0, t}}; break;
        case RoofShape::SingleSlope:
            points = {{0, 0, 0}, {m_length, 0, m_rise}, {m_length, 0, m_rise + t}, {0, 0, t}};
            break;
        case RoofShape::Gable:
            // The points run along the underside and come back along the top, each top point
            // straight above its partner. A length of 20, a rise of 5 and a thickness of 1 give
            // (0, 0), (10, 5), (20, 0), (20, 1), (10, 6) and (0, 1) in x and z. Measured square to
            // the slope, the roof is thus thinner than `t`.
            points = {{0, 0, 0},        {m_length / 2, 0, m_rise},     {m_length, 0, 0},
                      {m_length, 0, t}, {m_length / 2, 0, m_rise + t}, {0, 0, t}};
            break;
    }
    CurveLoop loop;
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last point back to the first, which closes the loop. The frame is
        // applied here, so the curves are already in model coordinates.
        loop.append(std::make_unique<GLine>(m_frame.transformPoint(points[i]),
                                            m_frame.transformPoint(points[(i + 1) % points.size()])));
    }
    return loop;
}

ElementId Roof::getCategoryId() const {
    return CategoryId::roofs;
}

Err Roof::transform(const Trf& trf, Arr<Atom>* atoms) {
    // The section relies on an upright z axis, so a transform that tilts it is refused, while
    // moves and turns about the vertical pass. The test comes before the branch on `atoms`, so a
    // dry run refuses the same transforms as a real one.
    if (!vecAlmostEqual(trf.basis[2], kZAxis)) {
        return Err::BadArguments;
    }
    // With `atoms` given, the call only reports what would change and leaves the roof as it is.
    if (atoms) {
        atoms->emplace_back(AtomKind::definition, getId());
        return Err::Ok;
    }
    // The new transform stands on the left, so it acts in model space on the roof as already
    // placed.
    setField(*this, m_frame, trf * m_frame, AtomKind::definition);
    return Err::Ok;
}

void RoofGStep::getParents(Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::definition, getElementId());
    if (const auto* roof = dynamic_cast<const Roof*>(getElement())) {
        parents.emplace_back(AtomKind::definition, roof->getTypeId());
    }
}

Err RoofGStep::regen(Element& element) {
    const auto& roof = dynamic_cast<const Roof&>(element);
    // Without thickness the top and bottom of the section coincide and enclose no area, so the
    // step fails before it tries a solid.
    if (roof.getThickness() <= 0) {
        return failToBuild(*this, BuildingFailures::CannotMakeSolid);
    }
    const CurveLoop profile = roof.getSectionProfile();
    // The section lies at y = 0 of the frame, so the solid reaches from there to the full width
    // along the ridge.
    Owner<Geometry> solid = createExtrusion(profile, roof.getFrame().basis[1] * roof.getWidth());
    if (!solid) {
        return failToBuild(*this, BuildingFailures::CannotMakeSolid);
    }
    return addHostObjSolid(*this, std::move(solid));
}

}  // namespace brelm
