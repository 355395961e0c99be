/*
 * Creates and serves the footing under a wall, tied to it by one stored id, `m_wallId`. Category
 * aside, what it says of itself comes from three sources: the wall gives its level and structural
 * flag, the type its width, and the geometry steps its segments and so its length. `create` checks
 * the ids, adds the element and then its two steps, so segments exist only once the footing step
 * has produced them. The two end extensions are the only sizes stored here, and parameter edits
 * write them through `setField`.
 */
#include "building/foundations/WallFoundation.h"

#include "building/BuildingParams.h"
#include "building/types/HostObjTypes.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/MoveHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/GeomStepList.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<WallFoundation, HostObj> WallFoundation::kClass{
    "WallFoundation",
    Version{1},
    {
        field("m_wallId", &WallFoundation::m_wallId),
        field("m_extensions", &WallFoundation::m_extensions),
    }};

namespace {

class WallFoundationMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    // True when the host wall is part of the same move. The foundation takes its place from the
    // wall, so a transform of its own on top of the wall's would count the move twice.
    bool shouldSuppressGenTrf(TrfInfo& info) const override { return info.movesToo(getElement().getHostId()); }
};

const HelperFactory<MoveHelper, WallFoundation, WallFoundationMoveHelper> kWallFoundationMoveHelper;

}  // namespace

WallFoundation& WallFoundation::create(ADocument& doc, ElementId typeId, ElementId wallId) {
    doc.require<WallFoundationType>(typeId);
    const auto& wall = doc.require<VWall>(wallId);
    // Keeps the rule of one foundation per wall, which `findUnder` relies on when it returns the
    // first match.
    if (findUnder(doc, wallId)) {
        throw ArgumentException("wallId", "The wall has a foundation.");
    }
    auto made = std::make_unique<WallFoundation>(doc, typeId, wallId);
    // The foundation joins the wall's design option, so that the two belong to the same
    // alternative.
    made->setDesignOptionId(wall.getDesignOptionId());
    createHostObjStructUserData(*made);
    WallFoundation& foundation = doc.addElement(std::move(made));
    // The steps go in through the reference that `addElement` returns, because `made` is empty
    // after the move.
    foundation.getGeomStepsForWrite().addGStep(std::make_unique<ContFootingGStep>());
    foundation.getGeomStepsForWrite().addGStep(std::make_unique<ContFootingJoinGStep>());
    // Tells whatever depends on this wall's foundation atom that a foundation now exists.
    // `updateAfterPasteInto` touches the same atom for one that arrives by pasting.
    doc.markAtomTouched(VWall::getFoundationAtom(wallId));
    return foundation;
}

const WallFoundation* WallFoundation::findUnder(const ADocument& doc, ElementId wallId) {
    for (const ElementId id : doc.viewChildren(wallId)) {
        // A wall can have children of other kinds, for which the typed lookup gives null. The id
        // is compared as well, so that only a foundation hosted by this very wall counts.
        if (const auto* foundation = doc.get<WallFoundation>(id); foundation && foundation->m_wallId == wallId) {
            return foundation;
        }
    }
    return nullptr;
}

Owner<HostObjStructUserData> WallFoundation::makeStructUserData() const {
    return DLLAccess_Trabeon::getInstance().createStructContFootingUserData();
}

const WallFoundationType* WallFoundation::getType() const {
    return dynamic_cast<const WallFoundationType*>(HostObj::getType());
}

const VWall* WallFoundation::getMainHostingWall() const {
    return getDocument().get<VWall>(m_wallId);
}

// Read from the wall on each call and not stored, so it can't drift from the wall's own flag.
// Without a wall the answer is false.
bool WallFoundation::isStructural() const {
    const VWall* wall = getMainHostingWall();
    return wall && wall->isStructural();
}

const ContFootingGStep* WallFoundation::getContFootingGStep() const {
    return getGeomSteps() ? getGeomSteps()->find<ContFootingGStep>() : nullptr;
}

const ContFootingJoinGStep* WallFoundation::getContFootingJoinGStep() const {
    return getGeomSteps() ? getGeomSteps()->find<ContFootingJoinGStep>() : nullptr;
}

const Arr<ContFootingSegment>& WallFoundation::getSegments() const {
    // The result is a reference, so the empty case needs an array that outlives the call. Before
    // the geometry steps exist, callers get this shared empty one and can loop over it without a
    // test.
    static const Arr<ContFootingSegment> kNone;
    const ContFootingGStep* step = getContFootingGStep();
    return step ? step->getSegments() : kNone;
}

Err WallFoundation::getAnalyticalModelCurves(OwnerArr<GCurve>& curves) const {
    return DLLAccess_Trabeon::getInstance().getWallFoundationAnalyticalCurves(*this, curves);
}

ElementId WallFoundation::getCategoryId() const {
    return CategoryId::structuralFoundations;
}

ElementId WallFoundation::getAssocLevelId() const {
    const VWall* wall = getMainHostingWall();
    return wall ? wall->getAssocLevelId() : kInvalidId;
}

void WallFoundation::listParams(Arr<ElementId>& ids) const {
    using namespace ParamId;
    ids.insert(ids.end(), {footingStartExtension, footingEndExtension, foundationWidth, foundationLength,
                           elevationAtTop, elevationAtBottom, sharedElevationAtTop, sharedElevationAtBottom});
    HostObj::listParams(ids);
}

ParameterValue WallFoundation::getParameterValueImpl(ElementId paramId) const {
    switch (paramId.value()) {
        // Index 0 is the start of the wall and index 1 its end, the same order that
        // `setParameterValueImpl` and `getExtension` use.
        case ParamId::footingStartExtension.value(): return m_extensions[0];
        case ParamId::footingEndExtension.value(): return m_extensions[1];
        // A foundation whose type can't be resolved shows an empty value here, not a width of
        // zero.
        case ParamId::foundationWidth.value(): return getType() ? getType()->getWidth() : ParameterValue();
        case ParamId::foundationLength.value(): return getLength();
        default: return HostObj::getParameterValueImpl(paramId);
    }
}

double WallFoundation::getLength() const {
    double length = 0;
    for (const ContFootingSegment& segment : getSegments()) {
        // A segment without a driver curve adds nothing. Curves of 12 and 8 with one missing
        // between them give 20, and no segments at all give 0.
        length += segment.getDriverCurve() ? segment.getDriverCurve()->length() : 0;
    }
    return length;
}

Err WallFoundation::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId != ParamId::footingStartExtension && paramId != ParamId::footingEndExtension) {
        return HostObj::setParameterValueImpl(paramId, value);
    }
    // Anything but the two extensions has gone to the base by now, so whatever isn't the start
    // must be the end. The change is recorded on the `definition` atom.
    setField(*this, m_extensions[paramId == ParamId::footingStartExtension ? 0 : 1], value.asDouble(),
             AtomKind::definition);
    return Err::Ok;
}

void WallFoundation::addDeletionParents(DeletionParents& parents) const {
    HostObj::addDeletionParents(parents);
    // An essential parent is one the foundation can't exist without, so deleting the wall takes
    // the foundation with it.
    parents.addEssential(m_wallId);
}

Err WallFoundation::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    getDocument().markAtomTouched(VWall::getFoundationAtom(m_wallId));
    return HostObj::updateAfterPasteInto(args);
}

}  // namespace brelm
