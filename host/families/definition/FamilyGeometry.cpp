/*
 * Turns a family's definition, whose dimensions are formulas, into solids and curves for one set
 * of values. Each solid is drawn from its profile, bent along an arc if one is given, trimmed by
 * its cuts and given tags from a range of its own, while curves are built without a bend and
 * tagged from a higher range. Further functions fit the results into graphics by detail level and
 * material, and the formulas behind a definition can be collected without building it.
 */
#include "families/definition/FamilyGeometry.h"

#include "database/regeneration/GeomTable.h"
#include "geometry/curves/GArc.h"
#include "geometry/solids/Sweeps.h"
#include "graphics/GFilter.h"

namespace brelm {

// The quoted names are separate from the members they are bound to, so renaming a member leaves
// them unchanged.
const PersistentClass<FamilyCut> FamilyCut::kClass{"FamilyCut",
                                                   Version{1},
                                                   {
                                                       field("m_origin", &FamilyCut::origin),
                                                       field("m_normal", &FamilyCut::normal),
                                                   }};

const PersistentClass<FamilySolid> FamilySolid::kClass{"FamilySolid",
                                                       Version{1},
                                                       {
                                                           field("m_profile", &FamilySolid::profile),
                                                           field("m_axis", &FamilySolid::axis),
                                                           field("m_start", &FamilySolid::start),
                                                           field("m_end", &FamilySolid::end),
                                                           field("m_levels", &FamilySolid::levels),
                                                           field("m_cuts", &FamilySolid::cuts),
                                                       }};

const PersistentClass<FamilyCurve> FamilyCurve::kClass{"FamilyCurve",
                                                       Version{1},
                                                       {
                                                           field("m_start", &FamilyCurve::start),
                                                           field("m_end", &FamilyCurve::end),
                                                           field("m_turn", &FamilyCurve::turn),
                                                           field("m_categoryId", &FamilyCurve::categoryId),
                                                           field("m_levels", &FamilyCurve::levels),
                                                       }};

const PersistentClass<NestedInstance> NestedInstance::kClass{"NestedInstance",
                                                             Version{1},
                                                             {
                                                                 field("m_typeId", &NestedInstance::typeId),
                                                                 field("m_position", &NestedInstance::position),
                                                             }};

const PersistentClass<FamilyGeometry> FamilyGeometry::kClass{"FamilyGeometry",
                                                             Version{1},
                                                             {
                                                                 field("m_solids", &FamilyGeometry::solids),
                                                                 field("m_curves", &FamilyGeometry::curves),
                                                                 field("m_nested", &FamilyGeometry::nested),
                                                                 field("m_origin", &FamilyGeometry::origin),
                                                                 field("m_refFaces", &FamilyGeometry::refFaces),
                                                             }};

namespace {

/// Well above the tags that an instance reserves for its own graphics. Those of the solids lie below them.
constexpr int kFirstCurveTag = 100'000;

// The two profile directions follow the axis in cyclic order, which keeps the frame right-handed:
// for axis index 1 they are z and x, and the third direction is y. The remainder folds larger axis
// values onto the same three directions.
Trf profileFrame(Axis axis, double position) {
    const std::array<XYZ, 3> axes{kXAxis, kYAxis, kZAxis};
    const auto along = static_cast<unsigned>(axis) % 3;
    return Trf::frame(axes[along] * position, axes[(along + 1) % 3], axes[(along + 2) % 3], axes[along]);
}

/// Carries the cross-section at x of the straight family to its place along the arc.
Trf bendAt(const GArc* bend, double x) {
    if (!bend) {
        return {};
    }
    // The section is first moved back to x = 0 and then turned about the arc's center by the angle
    // that an arc length of x spans. With a radius of 10 and x = 5 that is half a radian, and a
    // section at x = 0 stays where it is.
    return Trf::rotation(bend->getPlaneNormal(), x / bend->getRadius(), bend->getCenter()) *
           Trf::translation({-x, 0, 0});
}

// A solid that runs along x is swept along the arc and so becomes curved itself. One that runs
// along another axis is extruded straight and afterwards moved to the arc as a rigid body. Null
// means that a profile loop could not be evaluated or the arc could not be bounded to the solid's
// length.
Owner<Geometry> drawOut(const FamilySolid& definition, const FormulaValues& values, const GArc* bend) {
    const double start = definition.start.evaluate(values);
    const double length = definition.end.evaluate(values) - start;
    const bool swept = bend && definition.axis == Axis::X;
    // Only a swept solid has its profile placed on the arc here. For the others bendAt gets null
    // and gives the identity, because they are turned after extrusion and would otherwise be bent
    // twice.
    const Trf frame = bendAt(swept ? bend : nullptr, start) * profileFrame(definition.axis, start);
    OwnerArr<CurveLoop> loops;
    for (const ProfileLoop& loop : definition.profile) {
        std::optional<CurveLoop> curves = evaluateLoop(loop, values, frame);
        if (!curves) {
            return nullptr;
        }
        loops.push_back(std::make_unique<CurveLoop>(std::move(*curves)));
    }
    if (swept) {
        GArc path = *bend;
        // Distances are measured along the arc from its start: a solid from 2 to 7 takes the
        // stretch that begins 2 along the arc and is 5 long.
        const double from = path.findNextParamGivenDist(path.getEndParam(0), start);
        return path.boundCurve(from, path.findNextParamGivenDist(from, length)) ? createSweep(loops, path) : nullptr;
    }
    Owner<Geometry> solid = createExtrusion(loops, frame.basis[2] * length);
    if (solid && bend) {
        // The middle of the bounding box decides the turn, so a solid between x = 4 and x = 6 is
        // placed as the section at 5 would be.
        solid->transform(bendAt(bend, solid->computeBBoxes().center().x));
    }
    return solid;
}

void retag(Geometry& solid, int firstTag) {
    // Faces and edges need tags of their own before the shift, since firstTag is added to the tag
    // each one already has.
    solid.tagUntagged();
    for (Face* face : solid.getFaces()) {
        face->setTag(firstTag + face->getTag());
    }
    for (Edge* edge : solid.getEdges()) {
        edge->setTag(firstTag + edge->getTag());
    }
}

void addFormulas(const FormulaPoint& point, Arr<const Formula*>& formulas) {
    formulas.insert(formulas.end(), {&point.x, &point.y, &point.z});
}

}  // namespace

bool showsAt(DetailLevels levels, DetailLevel level) {
    // The levels are bits, and a level with value n is tested at bit n - 1: a mask of 4 shows at
    // value 3 and not at 2. An undefined level shows everything.
    return level == DetailLevel::Undefined || (static_cast<int>(levels) >> (static_cast<int>(level) - 1) & 1) != 0;
}

void attachAtDetailLevels(GGroup& group, Owner<GNode> node, DetailLevels levels) {
    if (levels == DetailLevels::All) {
        group.attachSubNode(std::move(node));
        return;
    }
    GFilter& filter = group.add<GFilter>();
    for (const DetailLevel level : {DetailLevel::Coarse, DetailLevel::Medium, DetailLevel::Fine}) {
        if (!showsAt(levels, level)) {
            // Each level at which the node is hidden adds a condition, so a node shown only at
            // Fine gets two, one against Coarse and one against Medium.
            filter.addCondition({level, GConditionInt::Comparison::NotEqual});
        }
    }
    filter.attachSubNode(std::move(node));
}

void finishSolid(Geometry& solid, ElementId materialId) {
    if (materialId.isValid()) {
        for (Face* face : solid.getFaces()) {
            face->setRenderStyleId(materialId);
        }
    }
    // Compacting takes place with or without a valid material. Without one the faces keep the
    // style they have.
    solid.compact();
}

// The result is all or nothing: one solid that cannot be drawn, or that a cut removes wholly,
// discards those already built. A family without solids gives an empty array instead, which
// callers must tell apart from nullopt.
std::optional<Arr<DetailedSolid>> FamilyGeometry::buildSolids(const FormulaValues& values, const GArc* bend) const {
    Arr<DetailedSolid> built;
    for (const FamilySolid& definition : solids) {
        Owner<Geometry> solid = drawOut(definition, values, bend);
        if (!solid) {
            return std::nullopt;
        }
        for (const FamilyCut& cut : definition.cuts) {
            const XYZ point = cut.origin.evaluate(values);
            Plane plane(-cut.normal, point);
            // Cuts are stated for the straight family, so the plane is carried to the arc by the x
            // of its own point.
            plane.transform(bendAt(bend, point.x));
            if (solid->trimWithPlane(plane) == CutOutcome::WhollyRemoved) {
                return std::nullopt;
            }
        }
        // The tags below kFirstId are shared out evenly. If it were 1000, three solids would start
        // at 0, 333 and 666. The size of built serves as the solid's index because every earlier
        // definition has added exactly one entry. The step depends on the number of solids, so
        // adding one can shift the tags of the others.
        retag(*solid, static_cast<int>(built.size() * (GeomTable::kFirstId / solids.size())));
        built.push_back({std::move(solid), definition.levels});
    }
    return built;
}

Arr<CategorizedCurve> FamilyGeometry::buildCurves(const FormulaValues& values) const {
    Arr<CategorizedCurve> built;
    int tag = kFirstCurveTag;
    for (const FamilyCurve& definition : curves) {
        Owner<GCurve> curve =
            makeLineOrArc(definition.start.evaluate(values), definition.end.evaluate(values), definition.turn);
        // The tag is used up even when the curve proves too short and is dropped, so the other
        // curves keep their tags as values change. If the second of three is dropped, the others
        // still have 100000 and 100002.
        curve->setTag(tag++);
        if (!curve->isTooShort(kEpsilon)) {
            built.push_back({std::move(curve), definition.categoryId, definition.levels});
        }
    }
    return built;
}

// The pointers lead into this object's own arrays, so they hold only while it lives and those
// arrays are not changed. A formula added to any of the definitions has to be listed here as well.
// Cut normals and curve turns are absent because they are used as they stand, without being
// evaluated.
Arr<const Formula*> FamilyGeometry::getFormulas() const {
    Arr<const Formula*> formulas;
    for (const FamilySolid& solid : solids) {
        formulas.insert(formulas.end(), {&solid.start, &solid.end});
        for (const ProfileLoop& loop : solid.profile) {
            for (const ProfileCorner& corner : loop) {
                formulas.insert(formulas.end(), {&corner.u, &corner.v, &corner.fillet});
            }
        }
        for (const FamilyCut& cut : solid.cuts) {
            addFormulas(cut.origin, formulas);
        }
    }
    for (const FamilyCurve& curve : curves) {
        addFormulas(curve.start, formulas);
        addFormulas(curve.end, formulas);
    }
    for (const NestedInstance& instance : nested) {
        addFormulas(instance.position, formulas);
    }
    addFormulas(origin, formulas);
    for (const auto& face : refFaces) {
        formulas.push_back(&face.second);
    }
    return formulas;
}

}  // namespace brelm
