/*
 * Creates upright walls, keeps their heights and width in step with levels, floors and type, and
 * carries them through moves and deletions. The path and the extent are the input, and
 * `makeConsistent` derives the elevations and the width from them and from the type. Regeneration
 * reaches it through a step that names the type, levels and floors as parents, while `create`,
 * `attachTo` and `transform` call it directly so that the wall is right when they return. The
 * driver has to be bound to its wall both after construction and after loading.
 */
#include "building/walls/VWall.h"

#include "building/floors/Floor.h"
#include "building/types/HostObjTypes.h"
#include "building/walls/WallGStep.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/MoveHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/GeomStepList.h"
#include "database/regeneration/GeomTable.h"
#include "essentials/datums/Level.h"
#include "essentials/drivers/CDUtil.h"
#include "foundation/Exceptions.h"
#include "foundation/persistence/Archive.h"
#include "graphics/GRep.h"
#include "graphics/Pick.h"

namespace brelm {

// The heights and the width are stored although `makeConsistent` derives them, so a wall read back
// has them before it is next made consistent.
const PersistentClass<VWall, HostObj> VWall::kClass{
    "VWall",
    Version{1},
    {
        field("m_driver", &VWall::m_driver),
        field("m_extent", &VWall::m_extent),
        field("m_attachedIds", &VWall::m_attachedIds),
        field("m_heights", &VWall::m_heights),
        field("m_width", &VWall::m_width),
        field("m_profile", &VWall::m_profile),
        field("m_flipped", &VWall::m_flipped),
        field("m_usage", &VWall::m_usage),
        field("m_analyticalTopPlane", &VWall::m_analyticalTopPlane),
        field("m_analyticalBottomPlane", &VWall::m_analyticalBottomPlane),
        field("m_analyticalSurface", &VWall::m_analyticalSurface),
    }};

const PersistentClass<CurvedWall, VWall> CurvedWall::kClass{"CurvedWall"};

namespace {

// The stored names carry a prefix that the members lack, so each pair is matched by hand here, and
// a new member needs an entry of its own to be kept.
const PersistentClass<WallExtent> kWallExtentClass{"WallExtent",
                                                   Version{1},
                                                   {
                                                       field("m_baseLevelId", &WallExtent::baseLevelId),
                                                       field("m_baseOffset", &WallExtent::baseOffset),
                                                       field("m_topLevelId", &WallExtent::topLevelId),
                                                       field("m_topOffset", &WallExtent::topOffset),
                                                       field("m_height", &WallExtent::height),
                                                   }};

class WallExtentStep : public RegenStep {
public:
    explicit WallExtentStep(ElementId wallId) : RegenStep(AtomKind::curve, wallId) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        // With an array to fill, the step only reports what it depends on and leaves the wall as
        // it is; the work is done by the call with null.
        if (parents) {
            doc.require<VWall>(getElementId()).getExtentParents(*parents);
            return Err::Ok;
        }
        return doc.require(getElementId()).makeConsistent();
    }
};

class WallMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    bool allowMirrorOrRotateZ() const override { return false; }

    bool shouldSuppressGenTrf(TrfInfo& info) const override {
        // When the base level moves too, the wall already follows it through `makeConsistent`. If
        // both rise by 3, keeping the z part would also add 3 to the base offset and lift the wall
        // by 6. Returning false lets the rest of the motion go ahead.
        if (info.movesToo(getElement().getAssocLevelId())) {
            info.trf.origin.z = 0;
        }
        return false;
    }
};

const HelperFactory<MoveHelper, VWall, WallMoveHelper> kWallMoveHelper;

}  // namespace

// The ids, path and numbers are checked before anything is built and the height before the wall
// enters the document, so a refused wall is never added.
VWall& VWall::create(ADocument& doc, ElementId typeId, const GCurve& path, const WallExtent& extent, bool structural) {
    doc.require<WallType>(typeId);
    doc.require<Level>(extent.baseLevelId);
    if (extent.topLevelId.isValid()) {
        doc.require<Level>(extent.topLevelId);
    }
    if (!WallCurveDriver::isWallPath(path)) {
        throw ArgumentException("path", "A wall follows a level line or arc with two distinct ends.");
    }
    if (!XYZ{extent.baseOffset, extent.topOffset, extent.height}.isFinite()) {
        throw ArgumentException("extent", "The offsets and the height must be finite.");
    }
    // The class is settled here by the kind of path: an arc makes a `CurvedWall`, a line a plain
    // `VWall`.
    Owner<VWall> made = path.curveType() == CurveType::Arc
                            ? std::make_unique<CurvedWall>(doc, typeId, path, extent, structural)
                            : std::make_unique<VWall>(doc, typeId, path, extent, structural);
    // Heights are derived here, so the test below can only follow. A top level at 20 with offset
    // -20 over a base level at 0 gives height 0 and is refused.
    made->makeConsistent();
    if (made->getHeight() < kShortCurveTolerance) {
        throw ArgumentException("extent", "The top of a wall must lie above its base.");
    }
    createHostObjStructUserData(*made);
    VWall& wall = doc.addElement(std::move(made));
    // `made` has been moved from, so `wall` is used from here on. The tag reserved for the path is
    // what `movePick` compares a picked end with.
    wall.m_driver.setCurveTag(wall.getGeomTableForWrite().reserveId());
    wall.getGeomStepsForWrite().addGStep(std::make_unique<WallGStep>());
    wall.markAtomTouched(AtomKind::curve);
    return wall;
}

VWall::VWall(ADocument& doc, ElementId typeId, const GCurve& path, const WallExtent& extent, bool structural)
    : HostObj(doc, typeId),
      m_driver(path.copy()),
      m_extent(extent),
      m_usage(structural ? StructuralWallUsage::Bearing : StructuralWallUsage::NonBearing) {
    m_driver.bindTo(*this);
}

Owner<HostObjStructUserData> VWall::makeStructUserData() const {
    return DLLAccess_Trabeon::getInstance().createStructVWallUserData();
}

ElementId VWall::getCategoryId() const {
    return CategoryId::walls;
}

CurveDriver* VWall::getCurveDriverForWrite() {
    // The caller can change the path through the pointer, so the wall is announced as changing
    // before the pointer is handed out.
    preTouchElement();
    return &m_driver;
}

void VWall::bindParts() {
    HostObj::bindParts();
    // `getPathCurve` dereferences the drive curve unchecked, so a wall read without one is
    // rejected before it can be used.
    if (!m_driver.getDriveCurve()) {
        ArchiveReader::raiseCorruptDataException("a wall has no path");
    }
    m_driver.bindTo(*this);
}

void VWall::flip() {
    // Only the sides trade places; path, heights and width stay, so `definition` is touched and
    // not `curve`.
    setField(*this, m_flipped, !m_flipped, AtomKind::definition);
}

void VWall::attachTo(WallEdge edge, ElementId floorId) {
    if (floorId.isValid()) {
        getDocument().require<Floor>(floorId);
    }
    // The enum value is the index: 0 for the base, 1 for the top. An invalid id passes the check
    // above and clears the slot, after which the edge follows the extent again.
    setField(*this, m_attachedIds[static_cast<int>(edge)], floorId, AtomKind::curve);
    makeConsistent();
}

void VWall::setStructural(bool structural) {
    // A wall already structural keeps its usage: asking for true on a shear wall does not turn it
    // into a bearing one.
    if (structural != isStructural()) {
        setWallStructuralUsage(structural ? StructuralWallUsage::Bearing : StructuralWallUsage::NonBearing);
    }
}

void VWall::setWallStructuralUsage(StructuralWallUsage usage) {
    const bool wasStructural = isStructural();
    setParameterField(*this, m_usage, usage, ParamId::wallStructuralUsage);
    // Whether the wall is structural is derived from the usage, so that parameter changes only
    // when the usage crosses to or from `NonBearing`. Bearing to Shear touches the usage alone.
    if (isStructural() != wasStructural) {
        markParameterTouched(ParamId::wallIsStructural);
    }
}

Atom VWall::getFoundationAtom(ElementId wallId) {
    return {AtomKind::attachment, wallId};
}

void VWall::setAnalyticalTopPlane(ElementId id) {
    setField(*this, m_analyticalTopPlane, id);
}

void VWall::setAnalyticalBottomPlane(ElementId id) {
    setField(*this, m_analyticalBottomPlane, id);
}

void VWall::setAnalyticalProjectionSurfaceId(ElementId id, bool swapSides) {
    // Only the top and bottom ids are exchanged; a datum or another special id is stored as given.
    if (swapSides && (id == AnalyticalPlaneId::top || id == AnalyticalPlaneId::bottom)) {
        id = id == AnalyticalPlaneId::top ? AnalyticalPlaneId::bottom : AnalyticalPlaneId::top;
    }
    setField(*this, m_analyticalSurface, id);
}

void VWall::setAnalyticalProjectionsMigrated() {
    setField(*this, m_analyticalTopPlane, AnalyticalPlaneId::keptInCell);
    setField(*this, m_analyticalBottomPlane, AnalyticalPlaneId::keptInCell);
    setAnalyticalProjectionSurfaceId(kSurfaceKeptInCell);
}

void VWall::resetMigratedAnalyticalProjections() {
    for (ElementId* plane : {&m_analyticalTopPlane, &m_analyticalBottomPlane}) {
        // Only settings that were marked as handed over are reset; a plane set to something else
        // since then keeps its value.
        if (*plane == AnalyticalPlaneId::keptInCell) {
            setField(*this, *plane, AnalyticalPlaneId::autodetect);
        }
    }
    if (m_analyticalSurface == kSurfaceKeptInCell) {
        setAnalyticalProjectionSurfaceId(AnalyticalPlaneId::autodetect);
    }
}

const GeomStep* VWall::getAnalyticalGStep() const {
    const Arr<const GeomStep*> steps =
        getGeomSteps() ? getGeomSteps()->getGList(GStepType::curves) : Arr<const GeomStep*>();
    return steps.empty() ? nullptr : steps.front();
}

GeomStep* VWall::getAnalyticalGStepForWrite() {
    const GeomStep* step = getAnalyticalGStep();
    // The step is found through the read-only list first, so the list is opened for writing only
    // when there is something to change.
    return step ? getGeomStepsForWrite().findGStepForWrite(step->getId()) : nullptr;
}

double VWall::computeEdgeElevation(WallEdge edge, double baseElevation) const {
    const ADocument& doc = getDocument();
    const bool isBase = edge == WallEdge::Base;
    // An attached floor takes precedence over level, offset and height. The base uses the floor's
    // top and the top its underside, both measured at the middle of the path.
    if (const auto* floor = doc.get<Floor>(getAttachedElemId(edge))) {
        return floor->getElevationAt(isBase ? FloorSide::Top : FloorSide::Bottom, getPathCurve().getMidpoint());
    }
    if (isBase) {
        // The path lies at the height of the base level, so its z stands in for the level's
        // elevation. This holds only once `makeConsistent` has placed the curve.
        return getPathCurve().getEnd(0).z + m_extent.baseOffset;
    }
    const auto* topLevel = doc.get<Level>(m_extent.topLevelId);
    // With the base at 9, a top level at 20 and offset -0.5 give 19.5; without a top level, a
    // height of 10 gives 19. The height counts from the actual base, even one set by a floor.
    return topLevel ? topLevel->getElevation() + m_extent.topOffset : baseElevation + m_extent.height;
}

Err VWall::makeConsistent() {
    const auto* level = getDocument().get<Level>(m_extent.baseLevelId);
    const CompoundStructure* layers = getCompoundStructure();
    // Failing here, before the first change, leaves path, heights and width as they were.
    if (!level || !layers) {
        return Err::Failed;
    }
    // The order matters: the base is read from the path's z, and the top may be built on the base.
    // The 0 passed for the base is not read.
    m_driver.setCurve(getPathCurveAt(level->getElevation()));
    const double base = computeEdgeElevation(WallEdge::Base, 0);
    setField(*this, m_heights, {base, computeEdgeElevation(WallEdge::Top, base)}, AtomKind::curve);
    setField(*this, m_width, layers->getWidth(), AtomKind::curve);
    return Err::Ok;
}

// These must match what `makeConsistent` reads; a source left out here would change without the
// wall being regenerated.
void VWall::getExtentParents(Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::content, getTypeId());
    for (const ElementId levelId : {m_extent.baseLevelId, m_extent.topLevelId}) {
        if (levelId.isValid()) {
            parents.emplace_back(AtomKind::datumPlane, levelId);
        }
    }
    for (const ElementId floorId : m_attachedIds) {
        if (floorId.isValid()) {
            parents.emplace_back(AtomKind::definition, floorId);
        }
    }
}

void VWall::getDetermRegenSteps(RegenSteps& steps) const {
    steps.push_back(std::make_unique<WallExtentStep>(getId()));
    // `definition` has nothing to compute, but this step makes it follow `curve` and the type's
    // content, so whatever depends on it is updated after them.
    steps.push_back(std::make_unique<DoNothingStep>(
        Atom{AtomKind::definition, getId()}, Arr<Atom>{{AtomKind::curve, getId()}, {AtomKind::content, getTypeId()}}));
    HostObj::getDetermRegenSteps(steps);
}

void VWall::getAllAtoms(Arr<Atom>& atoms) const {
    HostObj::getAllAtoms(atoms);
    m_driver.getAllAtoms(atoms);
    atoms.push_back(getFoundationAtom(getId()));
}

void VWall::addReferenceGraphics(GRep& graphics) const {
    graphics.attachSubNode(getPathCurve().copy())->setVisibleType(VisibleType::Reference);
}

Outline VWall::getBoundingBox() const {
    // A wall must be found by those that join it before it has graphics.
    Outline box = m_driver.getJoinBox();
    box.add(HostObj::getBoundingBox());
    return box;
}

Err VWall::transform(const Trf& trf, Arr<Atom>* atoms) {
    // The wall has to stay upright, so a motion that tilts it or turns it upside down is refused;
    // turns about the vertical and mirroring in an upright plane pass.
    if (!vecAlmostEqual(trf.basis[2], kZAxis)) {
        return Err::BadArguments;
    }
    if (atoms) {
        atoms->emplace_back(AtomKind::curve, getId());
        return Err::Ok;
    }
    // The path stays at its level's height and the vertical part goes into the offsets below. A
    // failure here returns before the side or the offsets change.
    Trf inPlan = trf;
    inPlan.origin.z = 0;
    if (const Err result = CDUtil::transformCurve(*this, inPlan); failed(result)) {
        return result;
    }
    // Mirroring swaps left and right of the path, so the flag turns over to keep the exterior on
    // the mirrored side.
    if (trf.hasReflection()) {
        flip();
    }
    setParameterField(*this, m_extent.baseOffset, m_extent.baseOffset + trf.origin.z, ParamId::baseOffset);
    // Raised by 2, offsets 0 and -0.5 become 2 and 1.5, and the height is kept. Without a top
    // level the top follows the base through the height.
    if (m_extent.topLevelId.isValid()) {
        setParameterField(*this, m_extent.topOffset, m_extent.topOffset + trf.origin.z, ParamId::topOffset);
    }
    return makeConsistent();
}

Err VWall::movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms) {
    const int end = pick.first().getEnd();
    // A query for atoms, a pick that is no end, or an end of some other curve is left to the
    // general move.
    if (atoms || !isEndIndex(end) || pick.first().getTagFromEnd() != getPathCurve().getTag()) {
        return HostObj::movePick(delta, pick, atoms);
    }
    return CDUtil::setLineEnd(*this, end, getPathCurve().getEnd(end) + delta.withZ(0));
}

void VWall::addDeletionParents(DeletionParents& parents) const {
    HostObj::addDeletionParents(parents);
    m_driver.addDeletionParents(parents);
    parents.addEssential(m_extent.baseLevelId);
    parents.addEssentialForCopy(m_extent.topLevelId);
    for (const ElementId id :
         {m_attachedIds[0], m_attachedIds[1], m_analyticalTopPlane, m_analyticalBottomPlane, m_analyticalSurface}) {
        parents.addWatched(id);
    }
}

void VWall::updateForDeletion(UpdateForDeletionArgs& args) {
    m_driver.updateForDeletion(args);
    // The wall outlives its top level by taking its current height as its own: base 9 and top 19.5
    // store 10.5, so an unattached top stays where it was.
    if (args.isDeleted(m_extent.topLevelId)) {
        setField(*this, m_extent.height, getHeight());
        setParameterField(*this, m_extent.topLevelId, kInvalidId, ParamId::topLevel);
    }
    for (ElementId& floorId : m_attachedIds) {
        if (args.isDeleted(floorId)) {
            // Touching `curve` has the heights worked out again from the extent, now that the
            // floor is gone.
            setField(*this, floorId, kInvalidId, AtomKind::curve);
        }
    }
    for (ElementId* datumId : {&m_analyticalTopPlane, &m_analyticalBottomPlane, &m_analyticalSurface}) {
        if (args.isDeleted(*datumId)) {
            setField(*this, *datumId, AnalyticalPlaneId::autodetect);
        }
    }
    HostObj::updateForDeletion(args);
}

}  // namespace brelm
