/*
 * Keeps columns, footings and analytical nodes on their grids during regeneration. The make
 * functions create steps whose atoms carry the element and an index or end. executeOrGetParents
 * collects the atoms a step depends on when it is given a list, and does the work when it is not.
 * The extents steps come before the attach steps, which compute the move, and a column's attach
 * step also waits for the check of the user's chosen intersection. Arc parameters, node moves and
 * the removals found by the extents and check steps wait in callbacks until regeneration is over.
 */
#include "grids/attachment/StructAttRegen.h"

#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/Grid.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "essentials/gridnet/GridNetTrackerCell.h"
#include "essentials/points/PointElement.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GArc.h"
#include "graphics/Pick.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/FamilyInstanceGridAttachmentUtils.h"
#include "grids/attachment/GridAttUtils.h"
#include "grids/tracker/GCSTracker.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

/// Stores the parameter at which the element stands on an arc grid, once regeneration is over.
class updateArcAttachmentParamCB final : public AfterExecutionCallback {
public:
    updateArcAttachmentParamCB(ElementId instanceId, JoinType type, ElementId gridId, double param)
        : m_instanceId(instanceId), m_type(type), m_gridId(gridId), m_param(param) {}

    // The attachment is looked up again by type and the reference by grid, because indices taken
    // during regeneration may have shifted by now. If either is gone there is nothing to store,
    // which is no failure.
    Err operator()(ADocument& doc) override {
        Element* element = doc.getElement(m_instanceId);
        AttachmentData* data = element ? getStructAttData(*element) : nullptr;
        const int index = data ? data->getAttOfType(m_type) : -1;
        const int ref = index >= 0 ? data->getAtt(index)->findRef(m_gridId) : -1;
        if (ref < 0) {
            return Err::Ok;
        }
        StructAttachRef* full = data->getAttForWrite(index)->getFullRefForWrite(ref);
        // The orientation is copied, changed in one value and written back, so its other values
        // stay as they are.
        RefOrientation orientation = full->getOrientation();
        orientation.interXparam = m_param;
        full->setOrientation(orientation);
        return Err::Ok;
    }

private:
    ElementId m_instanceId;
    JoinType m_type;
    ElementId m_gridId;
    double m_param;
};

// The pointers are borrowed from the document. A non-null attachment implies that the instance and
// the data are there too, so callers need to test only that one.
struct Attached {
    const FamilyInstance* instance = nullptr;
    const AttachmentData* data = nullptr;
    const StructAttachInfo* att = nullptr;
};

Attached findAttached(const ADocument& doc, ElementId id, int attIndex, const char* stepName) {
    Attached found;
    found.instance = doc.get<FamilyInstance>(id);
    if (!found.instance) {
        dbgWarn(AString("Cannot find element assoc with atom in ") + stepName);
        return found;
    }
    found.data = getStructAttData(*found.instance);
    if (!found.data) {
        dbgWarn("No AttData in FamInst.");
        return found;
    }
    found.att = found.data->getAtt(attIndex);
    return found;
}

// Makes a step wait until the geometry of the instance's symbol is complete.
void addLastGeomStepAtom(const FamilyInstance& instance, Arr<Atom>& parents) {
    parents.push_back(instance.getComputedSymbol().getLastGStepAtom());
}

// References without a valid owner add nothing. An owner that is not found as a datum plane still
// gets an atom built from its id, so the dependency is not lost.
void addOwnerPlaneAtoms(const ADocument& doc, const StructAttachInfo& att, Arr<Atom>& parents) {
    for (int ref = 0; ref < att.getNumRefs(); ++ref) {
        if (const ElementId owner = att.getRefOwnerId(ref); owner.isValid()) {
            const auto* datum = doc.get<DatumPlane>(owner);
            parents.push_back(datum ? datum->getPlaneAtom() : Atom{AtomKind::datumPlane, owner});
        }
    }
}

// The atoms of the extents steps and the parent lists of the slanted column steps both take their
// kind from here. If the two differed, an attach step would no longer wait for the extents of its
// grids.
AtomKind refAtomKindOfEnd(int end) {
    return end == 1 ? AtomKind::topGridReference : end == 0 ? AtomKind::baseGridReference : AtomKind::gridReference;
}

/// Where the element stands on the plane of its attachment: a slanted column at its end, anything else at the
/// crossing of its centre planes.
struct PlaceOnPlane {
    Plane plane;
    XYZ origin;
};

/// The plane is that of the transform that the element is about to get. The origin on it is where the element stands
/// now, or with `asComputed` where it will stand.
std::optional<PlaceOnPlane> findPlaceOnPlane(const Element& element, const GridAttachmentElementHelper& helper, int end,
                                             bool asComputed) {
    PlaceOnPlane place;
    // A slanted column is read from its drive curve in both cases, so asComputed makes no
    // difference here.
    if (helper.isSlanted()) {
        const std::optional<XYZ> origin = GridAttUtils::getSlantedColumnOriginAndPlane(element, end, &place.plane);
        if (!origin) {
            return std::nullopt;
        }
        place.origin = *origin;
        return place;
    }
    const Trf trf = helper.computeTrf();
    place.plane = Plane(trf.transformVector(kZAxis), trf.origin);
    // A null transform asks for the crossing where the element stands now. Passing the computed
    // one asks for the crossing where it is about to stand.
    const std::optional<XYZ> origin = helper.getOriginOnPlane(place.plane, asComputed ? &trf : nullptr);
    if (!origin) {
        return std::nullopt;
    }
    place.origin = *origin;
    return place;
}

// The end matters only for a slanted column; any other element is measured over its whole height.
bool overlapsGridInHeight(const Element& element, const GridAttachmentElementHelper& helper, const Grid& grid,
                          int end) {
    return helper.isSlanted() ? GridAttUtils::slantedColumnEndHasVerticalOverlapWithGrid(element, grid, end, kEpsilon)
                              : GridAttUtils::instHasVerticalOverlapWithGrid(helper, grid, kEpsilon);
}

}  // namespace

// Making the steps

Owner<RegenStep> makeGridAttachStep(const Element& element, int attIndex) {
    // The helper decides which kind of step suits the element, so a family instance and a
    // reference point can get different ones. The result is null if there is no helper or the
    // helper refuses.
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(&element);
    if (!helper) {
        dbgWarn("No gridNetTrackable helper!");
        return nullptr;
    }
    return helper->createGridAttachStep(attIndex);
}

// The atom carries the end and not an attachment index. findSlantedEnd turns it back into the
// attachment when the step runs, so nothing is checked here.
Owner<RegenStep> makeSlantedColumnGridAttachStep(const Element& element, int end) {
    return std::make_unique<SlantedColumnGridAttachStep>(Atom{AtomKind::endGridAttachment, element.getId(), end});
}

Owner<RegenStep> makeUpdateForGridExtentsStep(const Element& element, int attIndex, int refIndex) {
    const AttachmentData* data = getStructAttData(element);
    if (!data) {
        dbgWarn("No family instance attachment AttData");
        return nullptr;
    }
    const StructAttachInfo* att = data->getAtt(attIndex);
    if (!att || refIndex >= att->getNumRefs()) {
        dbgWarn("Invalid structural attachment reference index");
        return nullptr;
    }
    // The atom holds only the reference index; its kind tells the attachments at the base, at the
    // top and of the whole element apart. Reference 1 of the base and reference 1 of the top
    // therefore do not collide.
    return std::make_unique<UpdateForGridExtentsStep>(Atom{refAtomKindOfEnd(att->getEnd()), element.getId(), refIndex},
                                                      attIndex, refIndex);
}

Owner<RegenStep> makeColumnAttachStep(const Element& footing, int attIndex) {
    return std::make_unique<ColumnAttachStep>(Atom{AtomKind::attachment, footing.getId(), attIndex}, attIndex);
}

// There is one check for an element, so the atom needs no index. GridAttachStep names the same
// atom as a parent for columns.
Owner<RegenStep> createElementGridAttCheckStep(ElementId elementId) {
    return std::make_unique<ElementGridAttCheckRegenStep>(Atom{AtomKind::gridAttachmentCheck, elementId});
}

// A column or footing on its grids

void GridAttachStep::getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const {
    const Attached found = findAttached(doc, getElementId(), m_attIndex, "GridAttachStep");
    // Attachments of the two ends belong to SlantedColumnGridAttachStep, which lists their
    // references under other atom kinds.
    if (!found.att || found.att->getType() != JoinType::Grids) {
        return;
    }
    addLastGeomStepAtom(*found.instance, parents);
    for (int ref = 0; ref < found.att->getNumRefs(); ++ref) {
        parents.emplace_back(AtomKind::gridReference, getElementId(), ref);
    }
    found.att->addParentAtoms(doc, parents);
}

// Slanted columns are left to SlantedColumnGridAttachStep, whose own test is the reverse of this
// one. The two must stay opposite, or a column would be moved by both steps or by neither.
bool GridAttachStep::isAboutToDoNothing(const ADocument& doc) const {
    const auto* instance = doc.get<FamilyInstance>(getElementId());
    return instance && instance->isCurveDrivenColumnSlanted();
}

Err GridAttachStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const Attached found = findAttached(doc, getElementId(), m_attIndex, "GridAttachStep");
        if (!found.att || found.att->getNumRefs() == 0) {
            return Err::Ok;
        }
        addOwnerPlaneAtoms(doc, *found.att, *parents);
        // Only a column waits for the check of the user's chosen intersection; a footing goes by
        // its grids alone.
        if (found.instance->getStructType() == StructType::Column) {
            parents->emplace_back(AtomKind::gridAttachmentCheck, getElementId());
        }
        return Err::Ok;
    }
    auto* instance = doc.get<FamilyInstance>(getElementId());
    const Attached found = findAttached(doc, getElementId(), m_attIndex, "GridAttachStep");
    if (!instance || !found.att || found.att->getNumRefs() == 0) {
        return Err::Ok;
    }
    if (instance->isCurveDrivenColumnSlanted()) {
        setStepDidNothing();
        return Err::Ok;
    }
    // This call also drops grids out of reach and updates the orientation, so it is needed even
    // when the move turns out to be zero. It may change the attachment, which is why the one found
    // above is not read afterwards.
    const std::optional<XYZ> move = GridAttUtils::computeMoveVectorAndUpdateData(doc, *instance, m_attIndex, false);
    if (!move) {
        return Err::Ok;
    }
    if (move->length() <= kEpsilon) {
        setStepDidNothing();
        return Err::Ok;
    }
    // A column along a curve takes its place from that curve, so the curve is moved and not the
    // instance. If that fails, the step reports that it did nothing but still returns Ok, and
    // regeneration goes on.
    if (!instance->isCurveDrivenColumn()) {
        instance->movePick(*move, Pick(instance->getId()));
    } else if (CDUtil::moveCurve(*instance, *move) != Err::Ok) {
        setStepDidNothing();
    }
    return Err::Ok;
}

// An analytical node on its grids

namespace {

/// Moves the node after regeneration, where a step may not.
class RegenAnalyticalNodeAfterGridMovement final : public AfterExecutionCallback {
public:
    RegenAnalyticalNodeAfterGridMovement(ElementId nodeId, ElementId gridId, const XYZ& move)
        : m_nodeId(nodeId), m_gridId(gridId), m_move(move) {}

    // Unlike the arc callback, this one fails when its element is gone. A null move leaves the
    // node alone and succeeds.
    Err operator()(ADocument& doc) override {
        Element* node = doc.getElement(m_nodeId);
        if (!node) {
            return Err::Failed;
        }
        if (!vecIsNull(m_move)) {
            node->move(m_move);
        }
        return Err::Ok;
    }

private:
    ElementId m_nodeId;
    ElementId m_gridId;
    XYZ m_move;
};

// The counterpart of findAttached for a node, which is not a family instance and so is looked up
// as a plain element.
const StructAttachInfo* nodeAttachment(const ADocument& doc, ElementId id, int attIndex) {
    const Element* node = doc.getElement(id);
    if (!node) {
        dbgWarn("Cannot find element assoc with atom in AnalyticalNodeGridAttachStep");
        return nullptr;
    }
    const AttachmentData* data = getStructAttData(*node);
    if (!data) {
        dbgWarn("No AttData in Analytical Node.");
        return nullptr;
    }
    return data->getAtt(attIndex);
}

}  // namespace

// A node has no symbol, so unlike a column it waits for no symbol geometry, only for the extents
// of its grids and the attachment's own parents.
void AnalyticalNodeGridAttachStep::getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const {
    const StructAttachInfo* att = nodeAttachment(doc, getElementId(), m_attIndex);
    if (!att || att->getType() != JoinType::Grids) {
        return;
    }
    for (int ref = 0; ref < att->getNumRefs(); ++ref) {
        parents.emplace_back(AtomKind::gridReference, getElementId(), ref);
    }
    att->addParentAtoms(doc, parents);
}

Err AnalyticalNodeGridAttachStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const StructAttachInfo* att = nodeAttachment(doc, getElementId(), m_attIndex);
        if (!att || att->getNumRefs() == 0) {
            return Err::Ok;
        }
        addOwnerPlaneAtoms(doc, *att, *parents);
        // A node that is placed by a reference to other geometry must get that place first, or the
        // move would be measured from an outdated position.
        if (DebugModes::EnableGridAttachmentForHostedNodes &&
            doc.require(getElementId()).getCell<PointElementReference>()) {
            parents->emplace_back(AtomKind::referencePointPlace, getElementId());
        }
        return Err::Ok;
    }
    const StructAttachInfo* att = nodeAttachment(doc, getElementId(), m_attIndex);
    if (!att || att->getNumRefs() == 0) {
        return Err::Ok;
    }
    // The grid is read before the next call, which may drop references from this attachment.
    const ElementId gridId = att->getRefOwnerId(0);
    const std::optional<XYZ> move =
        GridAttUtils::computeMoveVectorAndUpdateData(doc, doc.require(getElementId()), m_attIndex, false);
    if (!move) {
        return Err::Ok;
    }
    if (move->length() <= kEpsilon) {
        setStepDidNothing();
        return Err::Ok;
    }
    // The move is measured now and applied later as a plain offset, so it is right only if the
    // node stays where it is until then.
    doc.postAfterExecutionCallback(
        std::make_unique<RegenAnalyticalNodeAfterGridMovement>(getElementId(), gridId, *move));
    return Err::Ok;
}

// One end of a slanted column

namespace {

struct SlantedEnd {
    FamilyInstance* column = nullptr;
    int attIndex = -1;
    const StructAttachInfo* att = nullptr;
};

// The atom's other data is the end, which gives the join type and through it the attachment. A
// missing column or missing data yields an empty result without a warning.
SlantedEnd findSlantedEnd(ADocument& doc, const Atom& atom) {
    SlantedEnd found;
    found.column = doc.get<FamilyInstance>(atom.getElementId());
    const AttachmentData* data = found.column ? getStructAttData(*found.column) : nullptr;
    if (!data) {
        return found;
    }
    found.attIndex = data->getAttOfType(StructAttachInfo::joinTypeOfEnd(atom.getOtherData()));
    found.att = data->getAtt(found.attIndex);
    return found;
}

}  // namespace

void SlantedColumnGridAttachStep::getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const {
    // The lookup is shared with the executing path, which needs a column it can change. Nothing is
    // written through it here, so casting away const has no effect on the document.
    const SlantedEnd found = findSlantedEnd(const_cast<ADocument&>(doc), getAtom());
    if (!found.att) {
        return;
    }
    addLastGeomStepAtom(*found.column, parents);
    for (int ref = 0; ref < found.att->getNumRefs(); ++ref) {
        parents.emplace_back(refAtomKindOfEnd(getAtom().getOtherData()), getElementId(), ref);
    }
    found.att->addParentAtoms(doc, parents);
}

// A column that cannot be found gives false. The step then runs, finds no attachment and ends
// quietly.
bool SlantedColumnGridAttachStep::isAboutToDoNothing(const ADocument& doc) const {
    const auto* column = doc.get<FamilyInstance>(getElementId());
    return column && !column->isCurveDrivenColumnSlanted();
}

Err SlantedColumnGridAttachStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const SlantedEnd found = findSlantedEnd(const_cast<ADocument&>(doc), getAtom());
        if (found.att) {
            addOwnerPlaneAtoms(doc, *found.att, *parents);
        }
        return Err::Ok;
    }
    const SlantedEnd found = findSlantedEnd(doc, getAtom());
    if (!found.att || found.att->getNumRefs() == 0) {
        return Err::Ok;
    }
    FamilyInstance& column = *found.column;
    const int end = getAtom().getOtherData();
    const std::optional<XYZ> move =
        column.isCurveDrivenColumnSlanted()
            ? GridAttUtils::computeSlantedColumnMoveVectorAndUpdateData(doc, column, end, found.attIndex, false)
            : std::nullopt;
    const StructColumnCurveDriver* driver = column.getStructColumnCurveDriver();
    // The attachment may already have been updated by the call above, even where the step now
    // reports that it did nothing. That report concerns the move of the curve.
    if (!move || move->length() <= kEpsilon || !driver || !driver->getDriveCurve()) {
        setStepDidNothing();
        return Err::Ok;
    }
    // A column slanted by angle moves as a whole, which keeps its slant. Otherwise only this end
    // moves and the other stays: an end at (10, 0, 0) with a move of (0, 2, 0) goes to (10, 2, 0).
    if (driver->getColumnType() == SlantedOrVericalColumnType::SlantedByAngle) {
        CDUtil::moveCurve(column, *move);
    } else {
        CDUtil::setLineEnd(column, end, driver->getDriveCurve()->getEnd(end) + *move);
    }
    return Err::Ok;
}

// The extents of the grids

void UpdateForGridExtentsStep::getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const {
    if (const auto* instance = doc.get<FamilyInstance>(getElementId())) {
        addLastGeomStepAtom(*instance, parents);
    }
}

// Repeats the tests of the execution without changing anything. It answers true if the attachment
// or the place is missing, and false as soon as a reference might have to go, so that the step
// itself decides.
bool UpdateForGridExtentsStep::isAboutToDoNothing(const ADocument& doc) const {
    const auto* instance = doc.get<FamilyInstance>(getElementId());
    const AttachmentData* data = instance ? getStructAttData(*instance) : nullptr;
    const StructAttachInfo* att = data ? data->getAtt(m_attIndex) : nullptr;
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(instance);
    if (!att || !helper || m_refIndex < 0 || m_refIndex >= att->getNumRefs()) {
        return true;
    }
    // This looks at where the element will stand after its computed transform, whereas the
    // execution looks at where it stands by then.
    const std::optional<PlaceOnPlane> place = findPlaceOnPlane(*instance, *helper, att->getEnd(), true);
    if (!place) {
        return true;
    }
    const Owner<GCurve> curve = att->getCurveFromRef(m_refIndex, doc, place->plane);
    if (!curve) {
        return false;
    }
    const CurveProjection foot = curve->projectPoint(place->origin);
    const Grid* grid = doc.get<Grid>(att->getRefOwnerId(m_refIndex));
    if (!foot.within || !grid || !overlapsGridInHeight(*instance, *helper, *grid, att->getEnd())) {
        return false;
    }
    // Straight grids store no parameter, so being within reach settles the matter for them.
    if (curve->curveType() != CurveType::Arc) {
        return true;
    }
    // On an arc the stored parameter must also be current. If 0.5 is stored and the foot lies at
    // 0.75, the step has to run to post the new value.
    return vecAlmostEqual(place->origin, foot.point) &&
           scalarAlmostEqual(foot.param, att->getFullRef(m_refIndex)->getOrientation().interXparam);
}

Err UpdateForGridExtentsStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const Element* element = doc.getElement(getElementId());
        const AttachmentData* data = element ? getStructAttData(*element) : nullptr;
        const StructAttachInfo* att = data ? data->getAtt(m_attIndex) : nullptr;
        if (!element) {
            dbgWarn("Cannot find element assoc with atom in UpdateForGridExtentsStep");
        } else if (!data) {
            dbgWarn("No AttData in FamInst.");
        }
        if (att && m_refIndex < att->getNumRefs()) {
            const ElementId owner = att->getRefOwnerId(m_refIndex);
            // A change to the grid's length or to its heights can each put the element out of
            // reach, so either must run this step again.
            parents->insert(parents->end(), {{AtomKind::gridExtents, owner}, {AtomKind::gridHeights, owner}});
        }
        return Err::Ok;
    }
    const auto* instance = doc.get<FamilyInstance>(getElementId());
    const AttachmentData* data = instance ? getStructAttData(*instance) : nullptr;
    const StructAttachInfo* att = data ? data->getAtt(m_attIndex) : nullptr;
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(instance);
    if (!att || !helper || m_refIndex >= att->getNumRefs()) {
        return Err::Ok;
    }
    const std::optional<PlaceOnPlane> place = findPlaceOnPlane(*instance, *helper, att->getEnd(), false);
    if (!place) {
        dbgWarn("UpdateForGridExtents: Can't get instance origin.");
        return Err::Ok;
    }
    const Owner<GCurve> curve = att->getCurveFromRef(m_refIndex, doc, place->plane);
    if (!curve) {
        return Err::Ok;
    }
    const CurveProjection foot = curve->projectPoint(place->origin);
    const ElementId owner = att->getRefOwnerId(m_refIndex);
    // The parameter is stored only when the element really stands on the arc. For an element
    // beside it, the foot would describe a place that it does not occupy.
    if (foot.within && curve->curveType() == CurveType::Arc && vecAlmostEqual(place->origin, foot.point)) {
        doc.postAfterExecutionCallback(
            std::make_unique<updateArcAttachmentParamCB>(instance->getId(), att->getType(), owner, foot.param));
    }
    const Grid* grid = doc.get<Grid>(owner);
    // Without a grid to ask for heights, the foot on the curve alone decides. If an arc parameter
    // was posted as well, the two callbacks may run in either order, since storing it ends quietly
    // once the reference is gone.
    const bool stays = foot.within && (!grid || overlapsGridInHeight(*instance, *helper, *grid, att->getEnd()));
    if (!stays) {
        removeAttachmentCB::post(*instance, *att, m_refIndex);
    }
    return Err::Ok;
}

// The user's choice of intersection

namespace {

struct CheckedAttachment {
    const GridNetTrackerCell* cell = nullptr;
    const StructAttachInfo* att = nullptr;
    GridPair chosen;
};

// An empty result means that there is no choice to enforce: no tracker or cell, no attachment of
// the whole element, or no chosen intersection. Attachments of single ends are not looked at.
std::optional<CheckedAttachment> findCheckedAttachment(const ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    const GCSTracker* tracker = GCSTracker::getGCSTracker(doc);
    CheckedAttachment found;
    found.cell = element ? GridNetUtils::getTrackerCell(*element) : nullptr;
    if (!found.cell || !tracker) {
        return std::nullopt;
    }
    const auto* data = dynamic_cast<const AttachmentData*>(found.cell->getStructAttData());
    found.att = data ? data->findAtt(JoinType::Grids) : nullptr;
    const GridIntRef* ref = tracker->getGridIntRef(id, found.cell->getUserSelectedGridIntersectionIndex());
    if (!found.att || !ref) {
        return std::nullopt;
    }
    found.chosen = ref->getGrids();
    return found;
}

// Lists the references whose grid is neither of the two chosen, in rising order. With references
// to grids 4, 7 and 9 and a choice of 4 and 9, the result is index 1.
Arr<int> refsOutsideChoice(const CheckedAttachment& found) {
    Arr<int> outside;
    for (int ref = 0; ref < found.att->getNumRefs(); ++ref) {
        const ElementId owner = found.att->getRefOwnerId(ref);
        if (owner != found.chosen[0] && owner != found.chosen[1]) {
            outside.push_back(ref);
        }
    }
    return outside;
}

}  // namespace

bool ElementGridAttCheckRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    const std::optional<CheckedAttachment> found = findCheckedAttachment(doc, getElementId());
    return !found || found->att->getNumRefs() == 0 || refsOutsideChoice(*found).empty();
}

Err ElementGridAttCheckRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const Element* element = doc.getElement(getElementId());
        const GCSTracker* tracker = GCSTracker::getGCSTracker(doc);
        if (!element || !tracker || !GridNetUtils::getTrackerCell(*element)) {
            return Err::Ok;
        }
        // The tracker must have begun its update of the elements before the chosen intersection is
        // read. The two location marks are parents too, so a change to either runs the check
        // again.
        parents->insert(parents->end(), {tracker->getTrackableElementUpdateStartAtom(),
                                         Atom::parameter(getElementId(), ParamId::columnLocationMark),
                                         Atom::parameter(getElementId(), ParamId::pointLocationMark)});
        return Err::Ok;
    }
    const std::optional<CheckedAttachment> found = findCheckedAttachment(doc, getElementId());
    if (!found) {
        setStepDidNothing();
        return Err::Ok;
    }
    const Element& element = doc.require(getElementId());
    const Arr<int> outside = refsOutsideChoice(*found);
    if (static_cast<int>(outside.size()) == found->att->getNumRefs()) {
        // None of the references fits the choice, so the attachment goes as a whole; -1 names no
        // single reference.
        removeAttachmentCB::post(element, *found->att, -1);
    } else if (outside.empty()) {
        setStepDidNothing();
    } else {
        // Posting removes nothing yet, so the attachment and the collected indices stay valid
        // throughout the loop.
        for (auto ref = outside.rbegin(); ref != outside.rend(); ++ref) {
            removeAttachmentCB::post(element, *found->att, *ref);
        }
    }
    return Err::Ok;
}

}  // namespace trabeon
