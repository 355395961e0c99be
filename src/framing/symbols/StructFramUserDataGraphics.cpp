// What a beam or brace draws in each kind of view besides its family's geometry, and the lines that are there to be
// referenced more than seen: the location line, the curve offered for 3D snapping and the reference curve of a curved
// beam.

#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "essentials/steel/StructuralConnectionBaseUtil.h"
#include "essentials/views/DBView3d.h"
#include "essentials/views/DBViewPlan.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/solids/CutStructureWithPlaneGStep.h"
#include "foundation/Diagnostics.h"
#include "framing/FramingSwitches.h"
#include "framing/StructFramUserData.h"
#include "framing/symbols/SymbolicCutback.h"
#include "framing/symbols/SymbolicNodes.h"
#include "graphics/GGroup.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

namespace {

using enum StructuralInstanceUsage;

// The table is built on the first call and kept. A usage that is not in it gives kInvalidId, which
// setGStyleIdForStructUsage has to test for before it looks up a style.
ElementId subCategoryOfUsage(StructuralInstanceUsage usage) {
    static const Map<StructuralInstanceUsage, ElementId> kSubCategories{
        {Undefined, CategoryId::framingOther},
        {Girder, CategoryId::girders},
        {Joist, CategoryId::joists},
        {Purlin, CategoryId::purlins},
        {Other, CategoryId::framingOther},
        {Brace, CategoryId::verticalBracing},
        {HorizontalBracing, CategoryId::horizontalBracing},
        {KickerBracing, CategoryId::kickerBracing},
        {Automatic, CategoryId::framingAutomaticUsage},
        {TrussChord, CategoryId::trussChordMembers},
        {TrussWeb, CategoryId::trussWebMembers},
    };
    const auto found = kSubCategories.find(usage);
    return found == kSubCategories.end() ? kInvalidId : found->second;
}

// The detail level is asked for the instance's own category, so one view can be coarse for framing
// and finer for other categories.
bool isCoarseFor(const DBView& view, const FamilyInstance& instance) {
    return view.getViewDetailLevel(instance.getCategoryId()) == DetailLevel::Coarse;
}

bool isBeamOrBraceType(StructType type) {
    return type == StructType::Beam || type == StructType::Brace;
}

}  // namespace

ElementId StructFramUserData::getSubCategoryId() const {
    return subCategoryOfUsage(getInstance().getStructUsage());
}

// Leaves the node's style as it was for anything but a beam or brace with a curve driver, and also
// when the usage has no subcategory.
void StructFramUserData::setGStyleIdForStructUsage(GNode& node) const {
    const FamilyInstance& instance = getInstance();
    if (!instance.getCurveDriver() || !isBeamOrBraceType(instance.getStructType())) {
        return;
    }
    const ElementId subCategoryId = getSubCategoryId();
    if (!subCategoryId.isValid()) {
        dbgWarn("No subcat for StructUsage");
        return;
    }
    node.setGStyleId(getDocument().getCategoryTable().getGStyleId(subCategoryId));
}

// The steel switch picks the route. When it is on, the instance must have steel element properties
// and the debug mode is not consulted; when it is off, the debug mode has to be on. The view
// itself plays no part, only its scale.
bool StructFramUserData::canGRepBeDrawnAsBox(const DBView& /*view*/, double viewScale, double& threshold) const {
    const FamilyInstance& instance = getInstance();
    if (StructuralConnectionBaseUtil::enableCabaggeForSteelElements()) {
        return SteelElementCell::getSteelElementProperties(instance) &&
               StructuralConnectionUtil::canGRepOfConnectedElementBeDrawnAsBox(instance, viewScale, threshold);
    }
    return DebugModes::EnableCabaggeForBeamsAndColumns &&
           StructuralConnectionUtil::canElementGRepBeDrawnAsBox(instance, viewScale, threshold);
}

void StructFramUserData::generateSpecialGraphics(GGroup& group) const {
    if (const FamInstCurveDriver* driver = getInstance().getFamInstCurveDriver()) {
        group.attachSubNode(driver->generateGraphicsForControlData());
    }
}

// Adds nothing in a view that is coarse for the instance, or when the line has no tag. A null view
// skips the detail test and is treated like a 3D view.
void StructFramUserData::addLocationLine(GGroup& group, const DBView* view) const {
    const FamilyInstance& instance = getInstance();
    const CurveDriver* driver = instance.getCurveDriver();
    if (DisallowDisplayStructuralLocationLine || !driver || (view && isCoarseFor(*view, instance)) ||
        m_tagLocationLine == kNoTag) {
        return;
    }
    if (const GCurve* location = GeomPosUtil::getLocationCurve(*driver)) {
        const ElementId style = getDocument().getCategoryTable().getGStyleId(CategoryId::framingLocationLines);
        const bool in3d = !view || view->getViewType() == ViewType::ThreeD;
        group.attachSubNode(
            makeSymbolicCurve(*location, m_tagLocationLine, VisibleType::WhenSelected, style, !in3d, true));
    }
}

// Offers the driver's whole curve, without the plane cuts and the cutback that addReferenceCurve
// applies.
void StructFramUserData::add3DSnapCurve(GGroup& group) const {
    const CurveDriver* driver = getInstance().getCurveDriver();
    if (!driver || !driver->getGeomCurve()) {
        return;
    }
    if (m_tag3DSnapLine == kNoTag) {
        dbgWarn("m_tag3DSnapLine != NO_TAG");
    }
    group.attachSubNode(makeSymbolicCurve(*driver->getGeomCurve(), m_tag3DSnapLine, VisibleType::SnapOnly,
                                          getMemberGStyleId(), false, true));
}

void StructFramUserData::addReferenceCurve(GGroup& group, const DBView* view) const {
    const FamilyInstance& instance = getInstance();
    const CurveDriver* driver = instance.getCurveDriver();
    if (instance.getStructType() != StructType::Beam || !driver) {
        return;
    }
    const GCurve* curve = driver->getGeomCurve();
    if (!curve) {
        dbgWarn("Can't get geom curve for dimension reference");
        return;
    }
    // A straight beam is dimensioned to its location line.
    if (curve->curveType() == CurveType::Line) {
        return;
    }
    if (m_tagRefCurve == kNoTag) {
        dbgWarn("m_tagRefCurve != NO_TAG");
    }
    // Works on a copy, so that the driver's own curve stays whole. The plane cuts come before the
    // cutback because the cutback is measured from the ends of the curve it is given; in the other
    // order it would start from ends that may yet be cut off.
    Owner<GCurve> reference = curve->copy();
    CutStructureWithPlaneGStep::cutCurveWithAllPlanes(instance, *reference);
    if (view) {
        // The cutback leaves at least a twentieth of the curve. If the parameters run from 0 to 20
        // and each end asks for 12, the total of 24 exceeds the limit of 19, so each is scaled to
        // 9.5 and a piece of length 1 remains.
        applySymbolicCutback(*view, *reference);
    }
    group.attachSubNode(
        makeSymbolicCurve(*reference, m_tagRefCurve, VisibleType::SnapOnly, getMemberGStyleId(), true, true));
}

// Returns a group at every detail level, where the cut and 3D versions return null unless the view
// is coarse. Only the symbol at the end depends on the view's detail and direction.
Owner<GGroup> StructFramUserData::generatePlanGRep(const DBViewPlan& view) const {
    const FamilyInstance& instance = getInstance();
    auto group = std::make_unique<GGroup>(m_tagGroup);
    if (instance.getStructType() == StructType::Beam) {
        add3DSnapCurve(*group);
    }
    addReferenceCurve(*group, &view);
    generateSpecialGraphics(*group);
    // This adds nothing in a coarse view, while the symbols below are added in a coarse view only,
    // so the location line and a symbol never appear together.
    addLocationLine(*group, &view);
    // A member seen end-on has no length to show in the plan, so it gets no symbol. A member whose
    // ends coincide counts as end-on too; one with a curved driver does not.
    if (!fromProjectSettings() || isAlignedWithViewDirection(view, instance) || !isCoarseFor(view, instance)) {
        return group;
    }
    const bool isKicker = instance.getStructUsage() == KickerBracing;
    // A kicker has the stick drawn as a beam does, even when its structural type is Brace.
    if (instance.getStructType() == StructType::Brace && !isKicker) {
        // Without adjusted ends the brace is left with no symbol at all, since the stick below is
        // not a fallback for it.
        if (const std::optional<std::array<XYZ, 2>> ends = getAdjustedBraceEnds()) {
            addBracePlanSymbol(*group, view, *ends, view.getLevelElevation());
        }
    } else if (isBeamOrBraceType(instance.getStructType())) {
        addStickSymbol(*group, &view, false);
    }
    return group;
}

// A section view gets no group from this method, whatever its detail level.
Owner<GGroup> StructFramUserData::generateSectionGRep(const DBViewSection&) const {
    return nullptr;
}

// Shared by the cut and 3D versions, which have tested for coarse detail before they call it. The
// snap curve is added here for any structural type, but in plan for beams only.
Owner<GGroup> StructFramUserData::makeCoarseGroup(const DBView& view) const {
    auto group = std::make_unique<GGroup>(m_tagGroup);
    if (isBeamOrBraceType(getInstance().getStructType())) {
        addStickSymbol(*group, &view, false);
    }
    add3DSnapCurve(*group);
    addReferenceCurve(*group, &view);
    generateSpecialGraphics(*group);
    return group;
}

// Null for finer detail and for members seen end-on, the same cases in which the plan version
// leaves out its symbol.
Owner<GGroup> StructFramUserData::generateCutGRep(const DBView& view) const {
    const FamilyInstance& instance = getInstance();
    if (!fromProjectSettings() || isAlignedWithViewDirection(view, instance) || !isCoarseFor(view, instance)) {
        return nullptr;
    }
    Owner<GGroup> group = makeCoarseGroup(view);
    addLocationLine(*group, &view);
    return group;
}

// The view direction is not tested here, unlike in the plan and cut versions, so the stick is
// requested even for a member that points at the viewer.
Owner<GGroup> StructFramUserData::generate3dGRep(const DBView3d& view) const {
    if (!fromProjectSettings() || !isCoarseFor(view, getInstance())) {
        return nullptr;
    }
    return makeCoarseGroup(view);
}

}  // namespace trabeon
