// What an instance draws. Its stored graphics are the family's geometry, then the groups of its structural data.

#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/GeomStepList.h"
#include "database/steel/SteelElementCellBase.h"
#include "essentials/views/DBView3d.h"
#include "essentials/views/DBViewPlan.h"
#include "essentials/views/DBViewSection.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "families/types/FamilySymbol.h"
#include "geometry/solids/Sweeps.h"
#include "graphics/GInstance.h"
#include "graphics/GRep.h"

namespace brelm {

namespace {

// Marks the node that holds the family's geometry, whichever way that node is built.
// convertGeomRefToPick pushes the same number, so a pick and the drawn node agree as long as both
// use this constant.
constexpr int kFamilyGeometryTag = 98'000;

// A plan or 3D view gets exactly what its own generator returns, null included. A section whose
// generator returns null falls through to the cut graphics, as does a view of another kind. A null
// group tells generateGRep that the structural data has nothing special for this view.
Owner<GGroup> generateViewGroup(const FamInstUserData& data, const DBView& view) {
    if (const auto* plan = dynamic_cast<const DBViewPlan*>(&view)) {
        return data.generatePlanGRep(*plan);
    }
    if (const auto* view3d = dynamic_cast<const DBView3d*>(&view)) {
        return data.generate3dGRep(*view3d);
    }
    const auto* section = dynamic_cast<const DBViewSection*>(&view);
    Owner<GGroup> group = section ? data.generateSectionGRep(*section) : nullptr;
    return group ? std::move(group) : data.generateCutGRep(view);
}

/// What the steel fabrication model draws for a member that it has taken over; null while it draws nothing, and the
/// member then shows its type.
const SteelElementCellBase* drawnBySteelModel(const Element& member) {
    // The tests run from left to right, so the graphics are asked for once a cell is known to
    // exist and to have them. Callers may then use getViewIndependentGraphics() without testing it
    // again.
    const SteelElementCellBase* steel = SteelElementCellBase::find(member);
    return steel && steel->getHasGraphics() && steel->getViewIndependentGraphics() ? steel : nullptr;
}

}  // namespace

int FamilyInstance::getGInstanceId() {
    return kFamilyGeometryTag;
}

const GRep* FamilyInstance::getGRepFromSymbol() const {
    return getComputedSymbol().getGRep();
}

// Tries the sources in order: the steel model's graphics, then a reference to the symbol's shared
// graphics placed by m_trf, then copies of the instance's own solids. The result is a single
// tagged node in each case, because generateGRep later takes it back as sub-node 0.
Owner<GNode> FamilyInstance::makeFamilyGeometryNode() const {
    if (const SteelElementCellBase* steel = drawnBySteelModel(*this)) {
        auto group = std::make_unique<GGroup>(kFamilyGeometryTag);
        group->attachSubNode(steel->getViewIndependentGraphics()->copyNode());
        return group;
    }
    if (!instanceHasOwnGeometry(*this)) {
        return std::make_unique<GInstance>(getComputedSymbol().getSharedGRep(), m_trf, kFamilyGeometryTag);
    }
    auto group = std::make_unique<GGroup>(kFamilyGeometryTag);
    for (const StepSolid& solid : getGeomSteps()->getSolids()) {
        Owner<Geometry> copy = solid.geometry->copy();
        copy->compact();
        // The shift binds before the mask, so bits 1 to 3 of the step's levels become bits 0 to 2
        // and the rest is dropped. For example, 22 (binary 10110) is shifted to 11, and masking
        // with 7 leaves 3.
        attachAtDetailLevels(*group, std::move(copy), static_cast<DetailLevels>(solid.detailLevels >> 1 & 7));
    }
    // The symbol's curves are in family coordinates and need m_trf here, while the solids above
    // are attached as the steps hold them. A curved beam gets none of these curves.
    if (!m_curveDriver || !m_curveDriver->isCurvedBeam()) {
        for (CategorizedCurve& line : getComputedSymbol().getCurves()) {
            line.curve->transform(m_trf);
            attachAtDetailLevels(*group, std::move(line.curve), line.levels);
        }
        getGeomSteps()->adjustGRepCurves(*group);
    }
    return group;
}

// Works in two modes. With a list it adds parents to it, those of the structural data even when
// the base call reports an error, and returns that call's result. With null it rebuilds the stored
// graphics and hands them to addGRep.
Err FamilyInstance::finishOrGetParents(Arr<Atom>* parents) {
    if (parents) {
        const Err result = Element::finishOrGetParents(parents);
        if (m_userData) {
            m_userData->getParents(*parents);
        }
        return result;
    }
    preTouchElement();
    // While its computed symbol is yet to be made, the instance shows one of another length.
    m_graphicsArePlaced = m_solidLength == 0 || almostEqual(m_solidLength, getComputedSymbol().getMemberLength());
    if (m_invisible) {
        addGRep(nullptr);
        return Element::finishOrGetParents(nullptr);
    }
    Owner<GRep> graphics = createBaseGRep();
    // Attached first so that it is sub-node 0, with the structural groups from 1 on. generateGRep
    // relies on this split when it copies nodes out of the stored graphics.
    GNode& geometry = *graphics->attachSubNode(makeFamilyGeometryNode());
    if (m_userData) {
        // The structural module styles a beam's or a brace's geometry by the member's usage.
        if (DLLAccess_Trabeon::isLoaded()) {
            DLLAccess_Trabeon::getInstance().setGStyleIdForStructUsage(*this, geometry);
        }
        for (Owner<GGroup>& group : m_userData->onFinish()) {
            graphics->attachSubNode(std::move(group));
        }
        m_userData->addShapeHandles(*graphics);
    }
    graphics->setBBox();
    addGRep(std::move(graphics));
    return Element::finishOrGetParents(nullptr);
}

// A null result is explained by useModelGRep. True means that the stored graphics serve this view
// as they are, which is the case for a model instance without structural data; false means that
// nothing is offered for the view.
Owner<GRep> FamilyInstance::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    if (!getGRep()) {
        return nullptr;
    }
    if (isViewSpecific()) {
        // An annotation is drawn at its size on paper.
        Owner<GRep> symbol = copyOf(*getGRep());
        symbol->transform(Trf::scaling(1 / view.getViewScale(), m_origin));
        return symbol;
    }
    if (!m_userData) {
        useModelGRep = true;
        return nullptr;
    }
    Owner<GRep> graphics = createBaseGRep();
    double threshold = 0;
    Owner<Geometry> box =
        m_userData->canGRepBeDrawnAsBox(view, view.getViewScale(), threshold) ? createBox(m_localBox) : nullptr;
    // m_localBox is in family coordinates, so the box is placed by m_trf just as the symbol's
    // graphics are. An instance with geometry of its own keeps its stored node even where a box
    // would do.
    if (box && !instanceHasOwnGeometry(*this)) {
        graphics->add<GInstance>(std::move(box), m_trf, kFamilyGeometryTag);
    } else {
        graphics->attachSubNode(getGRep()->getSubNode(0)->copyNode());
    }
    Owner<GGroup> group = generateViewGroup(*m_userData, view);
    const auto* plan = dynamic_cast<const DBViewPlan*>(&view);
    if (!plan) {
        // The stored groups stand in when the structural data made none for this view. The loop
        // starts at 1 because the family's geometry, or the box in its place, is attached already.
        for (int i = 1; !group && i < getGRep()->numSubNodes(); ++i) {
            graphics->attachSubNode(getGRep()->getSubNode(i)->copyNode());
        }
        graphics->attachSubNode(std::move(group));
        return view.cutGRep(*this, *graphics);
    }
    // A plan shows the symbols of what lies above its cut too.
    Owner<GRep> cut = view.cutGRep(*this, *graphics);
    // Just the family's geometry has gone through the cut; the group is added afterwards so that
    // the cut cannot remove it. When the cut returns nothing, a fresh base takes its place and
    // still carries the symbols.
    graphics = cut ? std::move(cut) : createBaseGRep();
    graphics->attachSubNode(std::move(group));
    m_userData->modifyPlanGRep(*graphics, *plan);
    graphics->setBBox();
    return graphics;
}

RejectedViewRules FamilyInstance::getRejectedViewRules() const {
    return m_invisible ? RejectedViewRules::rejectAllViewTypes() : Element::getRejectedViewRules();
}

Outline FamilyInstance::getBoundingBox() const {
    if (m_invisible) {
        return {};
    }
    // Joins are sought before the graphics are made.
    const SteelElementCellBase* steel = drawnBySteelModel(*this);
    // After updatePlacement the stored graphics may still show the old place or length, so the box
    // comes from m_localBox and m_trf until finishOrGetParents finds the lengths in agreement.
    // With a length of 12 and a symbol still made for 10, the local box is used.
    Outline box = steel                 ? steel->getBoundingBox()
                  : m_graphicsArePlaced ? Element::getBoundingBox()
                                        : m_localBox.transformed(m_trf);
    if (m_curveDriver) {
        box.add(m_curveDriver->getDriveCurve()->getOutline());
    }
    return box;
}

std::optional<Plane> FamilyInstance::getReferencedPlane(const GeomRef& ref) const {
    const std::optional<RefFace> face = FamilySymbol::findRefFace(ref.getTag());
    return face ? getRefPlane(*face) : std::nullopt;
}

Owner<GCurve> FamilyInstance::getLeaderCurve(const DBView& view, const XYZ& head) const {
    return m_userData ? m_userData->getCurveForLeaderHelper(view, head, true) : nullptr;
}

std::optional<XYZ> FamilyInstance::getSpotElevationPoint(int location, double fraction) const {
    return m_userData ? m_userData->getSpotElevation(SpotElevationLocation{location}, true, fraction) : std::nullopt;
}

Pick FamilyInstance::makeFacePick(int faceTag) const {
    Pick pick = convertGeomRefToPick(GeomRef::inSymbol(getId(), faceTag));
    pick.setSurface();
    return pick;
}

// Builds the path from the outside in: the instance, its geometry node, the symbol, then the tag
// inside the symbol. The order of the pushes is the path itself, so it must not change. A
// reference that does not point into a symbol is converted directly.
Pick FamilyInstance::convertGeomRefToPick(const GeomRef& ref) const {
    if (!ref.isInSymbol()) {
        return ref.toPick();
    }
    Pick pick(getId());
    pick.pushTag(kFamilyGeometryTag);
    pick.setInstance();
    pick.pushElementId(getComputedSymbol().getId());
    pick.pushTag(ref.getTag());
    return pick;
}

}  // namespace brelm
