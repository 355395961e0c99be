// The controls that the structural data of a selected beam or brace makes.

#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "foundation/Diagnostics.h"
#include "framing/FramingSwitches.h"
#include "framing/StructFramUserData.h"
#include "framing/connectivity/LocationCurveControls.h"
#include "framing/connectivity/StructConnectivityEditModeMgr.h"
#include "framing/controls/FramingEndControls.h"
#include "graphics/GPoint.h"
#include "graphics/GRep.h"
#include "graphics/GeomRef.h"

namespace trabeon {

// Supplies the hidden end points that a member's drag controls hang on, and the controls
// themselves. addShapeHandles puts a point into the graphics under each tag in m_tagShapeHandle,
// createShapeHandleControls turns the same tag into a pick for a drag control, and
// isShapeHandlePick leads from a pick back to the end; kNoTag leaves an end without a handle. Join
// controls appear just at ends where joining is switched off, and a locked member gets neither
// these nor the offsetting or drag controls.
void StructFramUserData::createJoinControls(const GView&, OwnerArr<Element>& controls) const {
    const FamilyInstance& instance = getInstance();
    const FamInstCurveDriver* driver = instance.getFamInstCurveDriver();
    if (!driver || instance.isLocked()) {
        return;
    }
    for (const int end : {0, 1}) {
        if (driver->noJoinAtEnd(end)) {
            controls.push_back(std::make_unique<StructFramJoinControl>(instance.getDocument(), instance.getId(), end));
        }
    }
}

// The lock is not consulted here, so a locked member gets its location line too.
void StructFramUserData::createLocationLineControl(const GView&, OwnerArr<Element>& controls) const {
    const ElementId style = getDocument().getCategoryTable().getGStyleId(CategoryId::locationLineControls);
    controls.push_back(std::make_unique<StructLocationLineControl>(getDocument(), getElementId(), style));
}

// Looks at the document's mode alone; the lock and the member's own eligibility are tested in
// createLocationCurveOffsettingControls.
bool StructFramUserData::shouldCreateLocationCurveOffsettingControls() const {
    return StructConnectivityEditModeMgr::isInConnectivityEditMode(getDocument());
}

void StructFramUserData::createLocationCurveOffsettingControls(const GView&, OwnerArr<Element>& controls) const {
    const FamilyInstance& instance = getInstance();
    if (!instance.isLocked() && GeomPosUtil::isLocationCurveOffsettingEnabledForElement(instance)) {
        StructLocationCurveMultiDirControl::createControls(instance.getDocument(), instance.getId(), controls);
    }
}

}  // namespace trabeon

namespace trabeon {

bool StructFramUserData::addShapeHandles(GRep& graphics) const {
    const FamilyInstance& instance = getInstance();
    const FamInstCurveDriver* driver = instance.getFamInstCurveDriver();
    if (!driver) {
        dbgWarn("Bad arguments");
        return false;
    }
    // These tests and the one for the extended curve stand before the first point is added, so a
    // false result means that the graphics are unchanged.
    if (!GeomPosUtil::isParameterizedJoinCutbackEnabledForElement(instance) ||
        (m_tagShapeHandle[0] == kNoTag && m_tagShapeHandle[1] == kNoTag) ||
        driver->getInsertionCurve().length() <= kEpsilon) {
        return false;
    }
    const Owner<GCurve> extended = GeomPosUtil::computeExtendedInsertionCurve(instance);
    if (!extended) {
        return false;
    }
    for (const int end : {0, 1}) {
        if (m_tagShapeHandle[end] == kNoTag) {
            continue;
        }
        // The end index doubles as the normalized parameter: 0 is the start of the extended curve
        // and 1 its finish.
        GPoint& handle = graphics.add<GPoint>(extended->evaluateNormalized(end), m_tagShapeHandle[end]);
        // The point is not drawn, but a pick can still land on it.
        handle.setVisibleType(VisibleType::Hidden);
        handle.setFlag(NodeFlag::Pickable);
        handle.setFlag(NodeFlag::Referenceable, false);
        handle.setFlag(NodeFlag::Highlighted, false);
    }
    return true;
}

std::optional<int> StructFramUserData::isShapeHandlePick(const Pick& pick) const {
    if (pick.size() != 1 || pick.first().getTags().size() != 1) {
        return std::nullopt;
    }
    const int tag = pick.first().getTags().front();
    for (const int end : {0, 1}) {
        // Without the test for kNoTag, a pick that carries kNoTag would match an end that has no
        // handle. The result can be 0, so a caller has to ask whether there is a value, not
        // whether it is nonzero.
        if (tag != kNoTag && tag == m_tagShapeHandle[end]) {
            return end;
        }
    }
    return std::nullopt;
}

void StructFramUserData::createShapeHandleControls(const GView&, OwnerArr<Element>& controls) const {
    const FamilyInstance& instance = getInstance();
    if (DisableStructuralElementsShapeHandles.isEnabled() || instance.isLocked() ||
        (m_tagShapeHandle[0] == kNoTag && m_tagShapeHandle[1] == kNoTag) ||
        GeomPosUtil::findExtensionParamFormulasInFamily(instance.getFamily())) {
        return;
    }
    for (const int end : {0, 1}) {
        // A detailed connection adjusts the end itself.
        if (m_tagShapeHandle[end] == kNoTag ||
            StructuralConnectionUtil::isElementEndAdjustedByDetailedConnection(instance, end)) {
            continue;
        }
        const Pick handle = instance.convertGeomRefToPick(GeomRef(instance.getId(), m_tagShapeHandle[end]));
        // An end whose reference leads to no pick gets no control, and the other end is still
        // tried.
        if (!handle.isEmpty()) {
            controls.push_back(
                std::make_unique<ShapeHandleDragControl>(instance.getDocument(), instance.getId(), handle));
        }
    }
}

}  // namespace trabeon
