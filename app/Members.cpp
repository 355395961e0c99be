/*
 * Turns requests to place or edit structural members into document changes made inside a named
 * `project.edit`. A placing command checks the type and the coordinates, builds a `FamilyInstance`
 * from a point or a curve, gives it its levels or its view, and hands it to `addInstance`. That
 * moves the instance into the document first and attaches and tags it afterwards, because grids,
 * columns and tags refer to it by its id or its place in the document. Standing analytical nodes
 * take a shorter path that shares only the grid attachment. `volumeOf` and `pickFace` only read
 * the model.
 */
#include "app/Members.h"

#include "app/Annotations.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/datums/Grid.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "essentials/points/PointElement.h"
#include "essentials/views/DBView.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CutStructureWithPlaneGStep.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "settings/TagOnPlacementMap.h"

namespace trabeon {

namespace {

/// How far above or below a footing the base of its column may lie when the footing is placed.
constexpr double kFootingReach = 10;

// Every placing by type passes through here, directly or by way of `requireMemberType` or
// `createAtPoint`, so a secondary symbol is refused before an instance is built from it.
const Family& requireFamilyOfType(const Project& project, ElementId typeId) {
    const FamilySymbol& type = project.get<FamilySymbol>(typeId);
    if (type.isSecondary()) {
        throw ArgumentException("typeId", "A computed symbol cannot be placed.");
    }
    return type.getSymbolFamily();
}

// Compares the category of the family, not of the type. An in-place family passes only as a
// foundation: an in-place framing family is refused even though its category matches. `kind` is
// put into the message, as in "This is not a framing type."
void requireMemberType(const Project& project, ElementId typeId, ElementId categoryId, const AString& kind) {
    const Family& family = requireFamilyOfType(project, typeId);
    if (family.getFamilyCategoryId() != categoryId ||
        (family.isInPlace() && categoryId != CategoryId::structuralFoundations)) {
        throw ArgumentException("typeId", "This is not a " + kind + " type.");
    }
}

void requireFinitePoint(const XYZ& point) {
    if (!point.isFinite()) {
        throw ArgumentException("point", "A coordinate is not a finite number.");
    }
}

// Answers an invalid id when no level matches, as in a project without levels; callers pass that
// on as "no level" instead of failing.
ElementId nearestLevelId(const ADocument& doc, double height) {
    return findBestMatchingLevel(doc, height).value_or(LevelAndOffset{}).levelId;
}

// Looks for columns in the footing's bounding box, stretched up and down but not sideways: a
// footing from -1 to 0 searches from -11 to 10. The module measures the distance to each column
// found, and the smallest wins. Without a column in reach the footing stays unattached, which is
// no error.
void attachToNearestColumn(FamilyInstance& footing) {
    ADocument& doc = footing.getDocument();
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    Outline around = footing.getBoundingBox();
    around.min.z -= kFootingReach;
    around.max.z += kFootingReach;
    FamilyInstance* nearest = nullptr;
    double least = kHuge;
    for (const ElementId id : doc.getIdsIntersecting(around)) {
        auto* column = doc.get<FamilyInstance>(id);
        const bool isColumn = column && column->getStructType() == StructType::Column;
        // Anything but a column counts as `kHuge` away. As `least` starts there and the comparison
        // is strict, such an element can never be chosen, and of two equally near columns the
        // first one found is kept.
        if (const double distance = isColumn ? module.getAttachToInstanceDistance(footing, *column) : kHuge;
            distance < least) {
            least = distance;
            nearest = column;
        }
    }
    if (nearest) {
        module.attachInstanceToInstance(footing, *nearest);
    }
}

// Shared by new and existing instances. The footing step is skipped when the instance has no
// structural data, which `addInstance` creates before it calls this.
void attachStandingInstance(FamilyInstance& instance) {
    attachToGrids(instance);
    if (instance.getStructType() == StructType::Footing && instance.getFamInstUserData()) {
        attachToNearestColumn(instance);
    }
}

/// In the active view, where the user has asked for that and a tag for the member's category is loaded.
void tagOnPlacement(Project& project, const FamilyInstance& member) {
    if (!TagOnPlacementMap::instance().getTagOnPlacement(member.getStructType())) {
        return;
    }
    const ADocument& doc = project.document();
    const auto* view = doc.get<DBView>(doc.getActiveViewId());
    if (view && view->getViewType() != ViewType::ThreeD && getFamTagId(doc, member.getCategoryId()).isValid()) {
        // A column has no graphics yet, beside which its tag could stand.
        const bool isColumn = member.getStructType() == StructType::Column;
        // A column's tag is given the instance origin as its place; for other members the place is
        // left to `addTag`.
        addTag(project, view->getId(), member.getId(),
               isColumn ? std::optional(member.getInstanceOrigin()) : std::nullopt);
    }
}

/// What every placing ends with. The structural data comes first, so that whoever hears of the addition finds it.
ElementId addInstance(Project& project, Owner<FamilyInstance> created) {
    // Checked while `created` still owns the instance, so a column with its top at or below its
    // base is thrown away here and never enters the document.
    if (failed(created->makeConsistent())) {
        throw ArgumentException("span", "The top of a column must lie above its base.");
    }
    createFamInstUserData(*created);
    FamilyInstance& instance = project.document().addElement(std::move(created));
    // Run again now that the instance is in the document, and before the analytical model and the
    // attachments are derived from it.
    instance.makeConsistent();
    instance.createAnalyticalModelElement();
    attachStandingInstance(instance);
    tagOnPlacement(project, instance);
    return instance.getId();
}

// The common path of beams, braces and slanted columns. The curve is copied, so callers may pass a
// temporary. `columnType` is read only for a column; beams and braces leave it at its default.
ElementId placeAlongCurve(Project& project, const AString& command, ElementId typeId, const GCurve& curve,
                          StructType kind, SlantedOrVericalColumnType columnType = {}) {
    return project.edit(command, [&] {
        ADocument& doc = project.document();
        Owner<FamilyInstance> member = FamilyInstance::create(doc, curve.copy(), typeId, kind);
        // Creation answers null instead of throwing when the curve cannot carry a member, so this
        // must come before the first use of `member`.
        if (!member) {
            throw ArgumentException("curve", kind == StructType::Column
                                                 ? "The top of a column must lie above its base."
                                                 : "A member needs a line or an arc that has a length.");
        }
        // A beam has a single reference level, the one nearest its lower end: with ends at 10 and
        // 14 feet, the level is sought at 10. A brace or column has one for each end, so its base
        // and top can follow different levels.
        if (kind == StructType::Beam) {
            member->getStructCurveDriverBaseForWrite()->setRefLevelId(
                nearestLevelId(doc, std::min(curve.getEnd(0).z, curve.getEnd(1).z)));
        } else {
            member->setRefLevel(0, nearestLevelId(doc, curve.getEnd(0).z));
            member->setRefLevel(1, nearestLevelId(doc, curve.getEnd(1).z));
        }
        if (kind == StructType::Column) {
            // Must precede `addInstance`, whose consistency check should already see the column as
            // slanted.
            member->getStructColumnCurveDriverForWrite()->initColumnType(columnType);
        }
        return addInstance(project, std::move(member));
    });
}

// For types that a point alone places. A family with a length axis is refused, since a point gives
// it no length; `placeColumn` therefore creates its instance directly and supplies the two ends
// itself.
Owner<FamilyInstance> createAtPoint(Project& project, ElementId typeId, const XYZ& point) {
    requireFinitePoint(point);
    if (requireFamilyOfType(project, typeId).getLengthAxis()) {
        throw ArgumentException("typeId", "A framing or column type cannot be placed by a point alone.");
    }
    return FamilyInstance::create(project.document(), point, typeId);
}

// Call this inside an edit, as it answers a writable member. An upright column is refused along
// with footings and the like, because its ends are given by levels and offsets and not by a line.
// The kind is tested before the pin, so a pinned footing is reported as the wrong kind.
FamilyInstance& requireMovableMember(Project& project, ElementId memberId) {
    FamilyInstance& member = project.document().require<FamilyInstance>(memberId);
    if (!member.isCurveDrivenFramer() && !member.isSlantedColumn()) {
        throw ArgumentException("memberId", "This is no beam, brace or slanted column.");
    }
    if (member.isLocked()) {
        throw InvalidOperationException("A pinned element cannot be moved.");
    }
    return member;
}

}  // namespace

namespace {

/// Where an upright instance stands on the level plane through its origin. It attaches to a straight grid only where
/// that point lies on the grid's line between its ends; a slanted column, an instance that leans, or one that has no
/// such point is asked about every grid.
std::optional<XYZ> placeOnGrids(const Element& instance) {
    const auto* family = classCast<const FamilyInstance*>(&instance);
    const Owner<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::of(&instance);
    if ((family && family->isCurveDrivenColumnSlanted()) || !helper) {
        return std::nullopt;
    }
    const Trf trf = helper->getTrf();
    const XYZ up = trf.transformVector(kZAxis).unit();
    // The vector has unit length, so these two components measure the tilt whatever the scale of
    // the transform. An instance turned upside down still counts as upright.
    if (std::abs(up.x) > kEpsilon || std::abs(up.y) > kEpsilon) {
        return std::nullopt;
    }
    return helper->getOriginOnPlane(Plane(trf.transformVector(kZAxis), trf.origin));
}

/// Whether a grid may pass through the place in plan. Far looser than the test of the grid itself, which decides.
bool mayPassThrough(const Grid& grid, const std::optional<XYZ>& place) {
    constexpr double kMargin = 1e-3;
    if (!place || grid.isCurved()) {
        return true;
    }
    const Outline plan = grid.getCurve().getOutline();
    return Outline{plan.min.withZ(place->z), plan.max.withZ(place->z)}.contains(*place, kMargin);
}

}  // namespace

// Opens no edit of its own, so the caller must be inside one, and the element must already be in
// the document because the module is given its id. The cheap test in plan runs first and spares
// the module most distant grids.
void attachToGrids(Element& instance) {
    ADocument& doc = instance.getDocument();
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    if (!module.isGridAttachableCategory(instance)) {
        return;
    }
    const std::optional<XYZ> place = placeOnGrids(instance);
    IdSet gridIds;
    for (const Grid* grid : doc.getAll<Grid>()) {
        if (mayPassThrough(*grid, place) && module.canAttachInstanceToGrid(doc, *grid, instance.getId())) {
            gridIds.insert(grid->getId());
        }
    }
    // The grids are gathered first and attached in one call, so the module sees all those that
    // cross at the place together. With none, the element is left as it was.
    if (!gridIds.empty()) {
        module.attachInstanceToGrids(doc, instance.getId(), gridIds, nullptr);
    }
}

ElementId placeBeam(Project& project, ElementId typeId, const XYZ& start, const XYZ& end) {
    requireFinitePoint(start);
    requireFinitePoint(end);
    return placeBeam(project, typeId, GLine(start, end));
}

ElementId placeArcBeam(Project& project, ElementId typeId, const XYZ& start, const XYZ& between, const XYZ& end) {
    // Checked before the arc is computed, so a coordinate that is not finite is reported as such
    // and not as three points on one line.
    std::ranges::for_each(std::array{start, between, end}, requireFinitePoint);
    const std::optional<GArc> arc = GArc::throughPoints(start, between, end);
    if (!arc) {
        throw ArgumentException("between", "The three points of an arc must not lie on one line.");
    }
    return placeBeam(project, typeId, *arc);
}

ElementId placeBeam(Project& project, ElementId typeId, const GCurve& curve) {
    requireMemberType(project, typeId, CategoryId::structuralFraming, "framing");
    // Both other ways to place a beam end here. A curve without length is not caught before
    // `placeAlongCurve`, where creation fails.
    return placeAlongCurve(project, "Place beam", typeId, curve, StructType::Beam);
}

ElementId placeBrace(Project& project, ElementId typeId, const XYZ& start, const XYZ& end) {
    requireMemberType(project, typeId, CategoryId::structuralFraming, "framing");
    requireFinitePoint(start);
    requireFinitePoint(end);
    return placeAlongCurve(project, "Place brace", typeId, GLine(start, end), StructType::Brace);
}

bool tagsColumnsOnPlacement() {
    return DLLAccess_Trabeon::getInstance().getColumnTagOnPlacement();
}

bool setTagColumnsOnPlacement(bool on) {
    return DLLAccess_Trabeon::getInstance().setColumnTagOnPlacement(on);
}

ElementId placeColumn(Project& project, ElementId typeId, const XYZ& point, const ColumnSpan& span) {
    requireMemberType(project, typeId, CategoryId::structuralColumns, "column");
    requireFinitePoint(point);
    // The two offsets are packed into a point only to have both tested at once; the result is no
    // place.
    requireFinitePoint({span.baseOffset, span.topOffset, 0});
    // An invalid id is allowed and means that the end has no level. A valid one must name a level,
    // and the lookup is made only for that check, ahead of the edit.
    for (const ElementId levelId : {span.baseLevelId, span.topLevelId}) {
        if (levelId.isValid()) {
            project.get<Level>(levelId);
        }
    }
    return project.edit("Place column", [&] {
        Owner<FamilyInstance> column = FamilyInstance::create(project.document(), point, typeId);
        // Both ends are set before `addInstance` compares them; the height of `point` does not
        // decide where the column stands.
        column->setRefElevation(kBaseEnd, span.baseLevelId, span.baseOffset);
        column->setRefElevation(kTopEnd, span.topLevelId, span.topOffset);
        return addInstance(project, std::move(column));
    });
}

ElementId placeColumn(Project& project, ElementId typeId, const XYZ& base, double topElevation) {
    // The sum has no meaning as a height. It is finite only if both numbers are, so one call
    // checks the two.
    requireFinitePoint(base.withZ(base.z + topElevation));
    const auto levelNear = [&](double z) {
        // Without a matching level, the height itself becomes the offset from no level, so the
        // column still spans the heights asked for.
        return findBestMatchingLevel(project.document(), z).value_or(LevelAndOffset{{}, z});
    };
    const LevelAndOffset low = levelNear(base.z);
    const LevelAndOffset high = levelNear(topElevation);
    // With levels at 0 and 12, a base at 0.5 and a top elevation of 11 give offsets of 0.5 and -1.
    // `topElevation` is a height in the project, not a length above the base.
    return placeColumn(project, typeId, base, ColumnSpan{low.levelId, high.levelId, low.offset, high.offset});
}

ElementId placeSlantedColumn(Project& project, ElementId typeId, const XYZ& base, const XYZ& top,
                             SlantedOrVericalColumnType columnType) {
    requireMemberType(project, typeId, CategoryId::structuralColumns, "column");
    requireFinitePoint(base);
    requireFinitePoint(top);
    if (columnType == SlantedOrVericalColumnType::Vertical) {
        throw ArgumentException("columnType", "A slanted column needs a slanted column type.");
    }
    return placeAlongCurve(project, "Place column", typeId, GLine(base, top), StructType::Column, columnType);
}

ElementId placeFooting(Project& project, ElementId typeId, const XYZ& top) {
    requireMemberType(project, typeId, CategoryId::structuralFoundations, "foundation");
    // No sketch plane is passed, so the footing takes the level nearest its top, and `addInstance`
    // attaches it to grids and a column.
    return placeInstance(project, typeId, top);
}

ElementId placeInstance(Project& project, ElementId typeId, const XYZ& point, ElementId sketchPlaneId) {
    return project.edit("Place instance", [&] {
        Owner<FamilyInstance> instance = createAtPoint(project, typeId, point);
        if (sketchPlaneId.isValid()) {
            const SketchPlane& plane = project.get<SketchPlane>(sketchPlaneId);
            Trf frame = plane.getFrame();
            frame.origin = plane.getPlane().projectPntToPlane(point);
            // Read from right to left: the instance is first brought from `point` to the origin,
            // then set into the plane's frame at the foot of the perpendicular from `point`. On a
            // level plane at 5 feet, a point at (3, 4, 9) ends at (3, 4, 5). Leaving out the
            // translation would count the position twice.
            if (failed(instance->transform(frame * Trf::translation(-point)))) {
                throw ArgumentException("sketchPlaneId", "This type must stand upright.");
            }
            instance->setAssocSketchPlaneId(sketchPlaneId);
            // A plane that belongs to its level gives no host; one that refers to another element
            // makes that element the host.
            if (plane.getRefElemId() != plane.getAssocLevelId()) {
                instance->setHostId(plane.getRefElemId());
            }
        } else {
            instance->setRefLevel(0, nearestLevelId(project.document(), point.z));
        }
        return addInstance(project, std::move(instance));
    });
}

ElementId placeSymbol(Project& project, ElementId typeId, ElementId viewId, const XYZ& point) {
    return project.edit("Place symbol", [&] {
        Owner<FamilyInstance> symbol = createAtPoint(project, typeId, point);
        // The direction and the owning view are settled before `addInstance`, so the symbol enters
        // the document already belonging to its view.
        symbol->adjustRefDirForView(project.get<DBView>(viewId));
        symbol->setOwnerDBView(viewId);
        return addInstance(project, std::move(symbol));
    });
}

void moveEnd(Project& project, ElementId memberId, int end, const XYZ& point) {
    requireEndIndex(end);
    requireFinitePoint(point);
    project.edit("Move end", [&] {
        FamilyInstance& member = requireMovableMember(project, memberId);
        // The driver reports a bad end by its status, which is turned into an exception here so
        // that the command does not end as if it had worked.
        if (failed(CDUtil::setLineEnd(member, end, point))) {
            throw ArgumentException("point",
                                    "The member would have no length, or a column's top would not lie above its base.");
        }
    });
}

void setJoinAllowed(Project& project, ElementId memberId, int end, bool allowed) {
    requireEndIndex(end);
    if (!project.get(memberId).getCurveDriver()) {
        throw ArgumentException("memberId", "This element has no ends to join.");
    }
    // The driver stores the opposite of the argument: `allowed` false sets the no-join mark at
    // that end.
    project.edit(allowed ? "Allow join" : "Disallow join",
                 [&] { project.document().require(memberId).getCurveDriverForWrite()->setNoJoinAtEnd(end, !allowed); });
}

void attachColumn(Project& project, ElementId columnId, int end, ElementId targetId,
                  const ColumnAttachmentOptions& options) {
    project.edit("Attach column", [&] {
        ColumnAttachment::addColumnAttachment(project.document().require<FamilyInstance>(columnId),
                                              project.get(targetId), end, options);
    });
}

void detachColumn(Project& project, ElementId columnId, int end) {
    requireEndIndex(end);
    if (project.get<FamilyInstance>(columnId).getStructType() != StructType::Column) {
        throw ArgumentException("columnId", "This is no column.");
    }
    project.edit("Detach column", [&] {
        ColumnAttachment::removeColumnAttachment(project.document().require<FamilyInstance>(columnId), end);
    });
}

void cutWithPlane(Project& project, ElementId memberId, ElementId datumId) {
    // Both conditions are tested before the edit begins. A datum without a plane, such as a curved
    // grid, is refused, and so is an instance whose solid length is 0.
    if (!project.get<DatumPlane>(datumId).getPlane() || project.get<FamilyInstance>(memberId).getSolidLength() <= 0) {
        throw ArgumentException("datumId", "Only a beam, brace or column can be cut, and only with a flat datum.");
    }
    project.edit("Cut with plane", [&] {
        CutStructureWithPlaneGStep::addCutStructureWithPlaneGStep(project.document().require<FamilyInstance>(memberId),
                                                                  datumId);
    });
}

ElementId placeAnalyticalNode(Project& project, const XYZ& position) {
    requireFinitePoint(position);
    return project.edit("Place analytical node", [&] {
        ReferencePoint& node =
            project.document().addElement(ReferencePoint::createAnalyticalNode(project.document(), position));
        // The node is already in the document at this point, as `attachToGrids` needs its id.
        attachToGrids(node);
        return node.getId();
    });
}

void attachToGridsAndColumn(Project& project, ElementId instanceId) {
    project.edit("Attach", [&] { attachStandingInstance(project.document().require<FamilyInstance>(instanceId)); });
}

double volumeOf(const Project& project, ElementId id, DetailLevel level) {
    return computeVolume(project.get(id), level);
}

// Goes through the faces of all solids in the instance's fine model graphics and remembers the tag
// of the best one. An I-shape 1 foot deep with its top at 0 has two faces that look up, the top
// flange's at 0 and the bottom flange's near -1; the first is picked. An instance without graphics
// has no solids and ends in the exception.
Pick pickFace(const Project& project, ElementId instanceId, const XYZ& direction) {
    const FamilyInstance& instance = project.get<FamilyInstance>(instanceId);
    int tag = kNoTag;
    double outermost = -kHuge;
    const Arr<PlacedNode<Geometry>> solids =
        instance.getGRep() ? parseForGeometry(*instance.getGRep(), GFilterTestData::model(DetailLevel::Fine))
                           : Arr<PlacedNode<Geometry>>();
    for (const PlacedNode<Geometry>& placed : solids) {
        // Copied into its place, so that the reach of faces from differently placed solids can be
        // compared.
        const Owner<Geometry> solid = placed.copyInPlace();
        for (const Face* face : solid->getFaces()) {
            // Any point of a plane square to the direction gives the same dot product, so the
            // plane's origin will do. A face that is not flat gets `-kHuge`, which never exceeds
            // `outermost`, and is skipped before its normal is evaluated.
            const double reach = face->isPlanar() ? face->getPlane()->getOrigin().dot(direction) : -kHuge;
            if (reach > outermost && vecsAreParallelApprox(face->evaluateNormal(), direction) == 1) {
                outermost = reach;
                tag = face->getTag();
            }
        }
    }
    if (tag == kNoTag) {
        throw ArgumentException("direction", "No flat face of the instance looks that way.");
    }
    return instance.makeFacePick(tag);
}

}  // namespace trabeon
