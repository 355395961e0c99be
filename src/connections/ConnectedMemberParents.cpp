// Which atoms of a member a connection listens to, so that it regenerates whenever the member's curve, ends, type
// or steel graphics change, and only then.

#include "building/HostObjGRepUtil.h"
#include "building/floors/Floor.h"
#include "building/foundations/WallFoundation.h"
#include "connections/ConnectedMemberGeometry.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "database/steel/SteelElementCellBase.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/types/FamilySymbol.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

namespace {

/// Of a member that runs through the origin both ends count; of one that starts there only that end.
constexpr double kNearEndRatio = 0.2;
constexpr double kEndTolerance = 1e-9;

// Selects the helper that lists a member's atoms. With none, a detailed query adds nothing, while
// a generic one still follows the element as a whole.
enum class ParentsKind { curveDriven, instanceWithoutDriver, tail, none };

// Class and driver matter beside the category: framing or a column that is no family instance
// gives none, as does a wall without a driver. Steel profiles also end at none, although they
// share a rank with framing in getPriority.
ParentsKind parentsKindOf(const Element& element) {
    const ElementId category = element.getCategoryId();
    const auto* instance = dynamic_cast<const FamilyInstance*>(&element);
    if (category == CategoryId::structuralFraming || category == CategoryId::structuralColumns) {
        if (!instance) {
            return ParentsKind::none;
        }
        return instance->getCurveDriver() ? ParentsKind::curveDriven : ParentsKind::instanceWithoutDriver;
    }
    if (category == CategoryId::walls) {
        return element.getCurveDriver() ? ParentsKind::curveDriven : ParentsKind::none;
    }
    if (category == CategoryId::floors || category == CategoryId::steelPlates) {
        return ParentsKind::tail;
    }
    if (category == CategoryId::structuralFoundations) {
        if (instance) {
            return ParentsKind::instanceWithoutDriver;
        }
        const bool slabOrWall = dynamic_cast<const WallFoundation*>(&element) || dynamic_cast<const Floor*>(&element);
        return slabOrWall ? ParentsKind::tail : ParentsKind::none;
    }
    return ParentsKind::none;
}

// Invalid for anything but a family instance, so callers must test the id before making a
// parameter atom from it. A wall, for instance, adds no atom for its type.
ElementId primaryTypeOf(const Element& element) {
    const auto* instance = dynamic_cast<const FamilyInstance*>(&element);
    return instance ? instance->getComputedSymbol().getPrimarySymbolId() : kInvalidId;
}

}  // namespace

// Atoms are appended and those already in the list are kept. A member that is part of another
// element is followed through that element alone, by way of addTail; an unexpected category is
// reported but still followed.
bool ConnectedMemberGeometry::getParents(Arr<Atom>& atoms, bool detailed, const std::optional<XYZ>& origin) const {
    if (m_subelementKey != InputMemberId::kWholeElement) {
        if (m_element->getCategoryId() != CategoryId::structuralConnections) {
            dbgWarn("Structural Connection expected.");
        }
        addTail(atoms, detailed);
        return true;
    }
    switch (parentsKindOf(*m_element)) {
        case ParentsKind::curveDriven: addCurveDrivenParents(atoms, detailed, origin); break;
        case ParentsKind::instanceWithoutDriver: addInstanceParents(atoms); break;
        case ParentsKind::tail: addTail(atoms, detailed); break;
        case ParentsKind::none:
            if (!detailed) {
                addTail(atoms, detailed);
            }
            break;
    }
    return true;
}

void ConnectedMemberGeometry::addCurveDrivenParents(Arr<Atom>& atoms, bool detailed,
                                                    const std::optional<XYZ>& origin) const {
    const ElementId id = m_element->getId();
    atoms.emplace_back(AtomKind::placement, id);
    atoms.push_back(Atom::parameter(id, ParamId::structuralMaterial));
    if (GeomPosUtil::hasInsertionCurve(*m_element)) {
        atoms.emplace_back(AtomKind::insertionCurve, id);
    } else {
        atoms.emplace_back(AtomKind::placement, id);
        atoms.emplace_back(AtomKind::curve, id);
    }

    // Both ends count unless the origin is clearly near one of them. Without an origin, or when
    // the member's curve is not a straight line, both stay.
    bool ends[2] = {true, true};
    const auto* line = origin ? dynamic_cast<const GLine*>(getCurve()) : nullptr;
    if (line) {
        const double d0 = (*origin - line->getEnd(0)).length();
        const double d1 = (*origin - line->getEnd(1)).length();
        if (d1 - kEndTolerance > d0 && d0 / d1 < kNearEndRatio) {
            ends[1] = false;
        } else if (d0 - kEndTolerance > d1 && d1 / d0 < kNearEndRatio) {
            ends[0] = false;
        }
    }
    for (const int end : {0, 1}) {
        if (ends[end]) {
            atoms.emplace_back(AtomKind::curveEnd, id, end);
        }
    }

    // The extension parameters follow the same choice of ends, so a change at a dropped end does
    // not come in through its extension.
    if (!detailed) {
        ComputeInsertionCurveRegenStep::getExtensionParamsAtoms(id, atoms, ends[0], ends[1]);
        atoms.emplace_back(AtomKind::origin, id);
    }
    const ElementId primaryType = primaryTypeOf(*m_element);
    if (primaryType.isValid()) {
        atoms.push_back(Atom::parameter(primaryType, ParamId::sectionPerimeter));
    }
}

// Without a driver there are no ends to choose between, so neither the origin nor the level of
// detail plays a part here.
void ConnectedMemberGeometry::addInstanceParents(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::placement, m_element->getId());
    const ElementId primaryType = primaryTypeOf(*m_element);
    if (primaryType.isValid()) {
        atoms.push_back(Atom::parameter(primaryType, ParamId::sectionBoltSpacing));
    }
}

// Adds exactly one atom. The steel atom replaces the element's own atom and does not join it, and
// is used just for a detailed query on an element whose steel cell has graphics. In a generic
// query the cell is not even looked up.
void ConnectedMemberGeometry::addTail(Arr<Atom>& atoms, bool detailed) const {
    const SteelElementCell* steel = detailed ? SteelElementCell::getSteelElementProperties(*m_element) : nullptr;
    const bool steelGraphics = steel && steel->hasGraphics();
    atoms.emplace_back(steelGraphics ? AtomKind::steelHardChange : AtomKind::element, m_element->getId());
}

namespace StructuralConnectionUtil {

// No origin is passed, so a curve-driven member is followed at both ends. The record lives for
// this one call.
void getStructuralElementParents(const Element& element, Arr<Atom>& atoms) {
    ConnectedMemberGeometry(element, InputMemberId::kWholeElement).getParents(atoms, true);
}

// Works from the member towards its connections, the reverse of getParents: the member's
// appearance follows the symbol parameter and the appearance of each connection that lists it as
// input. A member in no connection adds nothing.
void addAppearanceParents(const FamilyInstance& instance, Arr<Atom>& atoms) {
    const StructType type = instance.getStructType();
    const bool member = type == StructType::Beam || type == StructType::Brace || type == StructType::Column;
    if (!member || !DebugModes::EnableStructuralConnectionHandlerSymbol) {
        return;
    }
    Arr<ElementId> connectionIds;
    StructuralConnectionHandler::isElementAnInputElementOfConnection(instance, &connectionIds);
    for (const ElementId id : connectionIds) {
        atoms.push_back(Atom::parameter(id, ParamId::connectionSymbol));
        atoms.emplace_back(AtomKind::appearance, id);
    }
}

// Applies to steel plates and connections that have a steel cell; other elements leave the cut
// face as it is.
void finishCutGeometry(const DBView& /*dbView*/, const Element& element, Geometry& geom, Face& cutFace) {
    if (!element.hasDocument()) {
        dbgWarn("Invalid document!");
        return;
    }
    const ElementId category = element.getCategoryId();
    if (!SteelElementCellBase::find(element) ||
        (category != CategoryId::steelPlates && category != CategoryId::structuralConnections)) {
        return;
    }
    // The material of the part: that of its first own face, which no cut made.
    for (const Face* face : geom.getFaces()) {
        // Faces made by a cut are passed over because their style need not be that of the part,
        // and so are faces without a valid style. The first face left decides; if there is none,
        // the cut face is not changed.
        if (!face->isCutFace() && face->getRenderStyleId().isValid()) {
            HostObjGRepUtil::finishCutGeometry(cutFace, face->getRenderStyleId());
            return;
        }
    }
}

}  // namespace StructuralConnectionUtil

}  // namespace trabeon
