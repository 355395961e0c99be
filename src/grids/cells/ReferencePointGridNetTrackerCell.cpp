/*
 * Keeps a point's chosen grid intersection as an index together with the two grids that meet
 * there, and answers for two parameters: the location mark and moving with grids. A new mark text
 * is turned into an index by GridNetTrackerProxy and stored with its grids; the touched parameter
 * atom then makes propagateStep queue the attachment check. As the index can shift when the
 * tracker's list changes, checkUserSelectedGridsAndUpdateIfNeeded finds it again from the grids.
 * Regeneration and deletion calls are passed on to the attachment data as well as to the base
 * class. The cell has to be bound to its element before the point can be asked for.
 */
#include "grids/cells/ReferencePointGridNetTrackerCell.h"

#include "database/deletion/DeletionArgs.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/RegenStepRepository.h"
#include "essentials/controls/ModScope.h"
#include "essentials/points/PointElement.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/StructAttRegen.h"
#include "grids/tracker/GridNetTrackerProxy.h"

namespace trabeon {

const PersistentClass<ReferencePointGridNetTrackerCell, GridNetTrackerCell> ReferencePointGridNetTrackerCell::kClass{
    "ReferencePointGridNetTrackerCell",
    {
        field("m_oAttData", &ReferencePointGridNetTrackerCell::m_oAttData),
        field("m_firstUserSelectedGrid", &ReferencePointGridNetTrackerCell::m_firstUserSelectedGrid),
        field("m_secondUserSelectedGrid", &ReferencePointGridNetTrackerCell::m_secondUserSelectedGrid),
        field("m_userSelectedGridIntersectionIndex",
              &ReferencePointGridNetTrackerCell::m_userSelectedGridIntersectionIndex),
        field("m_moveWithGrids", &ReferencePointGridNetTrackerCell::m_moveWithGrids),
    }};

ReferencePointGridNetTrackerCell::ReferencePointGridNetTrackerCell() : m_oAttData(std::make_unique<AttachmentData>()) {}

ReferencePointGridNetTrackerCell::~ReferencePointGridNetTrackerCell() = default;

// Gives a writable element even from const methods, so that readers and setters share one null
// check.
Element& ReferencePointGridNetTrackerCell::getPoint() const {
    return requireNonNull(getElement(), "pElement");
}

// Stricter than getPoint: an element that is not a ReferencePoint turns into null in the cast and
// is refused.
bool ReferencePointGridNetTrackerCell::isHostDriven() const {
    const auto* point = dynamic_cast<const ReferencePoint*>(getElement());
    return requireNonNull(point, "pReferencePoint").isHostDriven();
}

// The attachment data is a separate object that has to be bound to the same element, which the
// base class does not do for it.
void ReferencePointGridNetTrackerCell::bindTo(Element& element) {
    GridNetTrackerCell::bindTo(element);
    if (m_oAttData) {
        m_oAttData->bindTo(element);
    }
}

// The grid net

bool ReferencePointGridNetTrackerCell::getMoveWithGrids() const {
    // The host takes precedence over the stored flag without changing it. A point stored with true
    // answers false while its host drives it, and true again afterwards.
    if (isHostDriven() && !DebugModes::EnableGridAttachmentForHostedNodes) {
        return false;
    }
    return m_moveWithGrids;
}

ElementId ReferencePointGridNetTrackerCell::getUserSelectedGrid(int which) const {
    return which == 0 ? m_firstUserSelectedGrid : which == 1 ? m_secondUserSelectedGrid : kInvalidId;
}

void ReferencePointGridNetTrackerCell::setUserSelectedGridIntersectionData(int index) {
    if (index == m_userSelectedGridIntersectionIndex) {
        return;
    }
    const Element& point = getPoint();
    // Looked up before anything is written, so an index without an intersection leaves the old
    // choice whole.
    const auto info = GridNetTrackerProxy::getGridIntersectionInfo(point.getDocument(), point.getId(), index);
    if (!info) {
        return;
    }
    // Has to precede the first write, and stands after the early returns so that a call that
    // changes nothing does not touch the element.
    preTouchElement();
    m_userSelectedGridIntersectionIndex = index;
    m_firstUserSelectedGrid = info->grids[0];
    m_secondUserSelectedGrid = info->grids[1];
    // This touched atom is the one that propagateStep waits for; without it the new choice would
    // not queue the attachment check.
    markParameterTouched(ParamId::pointLocationMark);
}

// Goes back to the state of a new cell: index 0 and no grids. The element is pre-touched only if
// something differs from that.
void ReferencePointGridNetTrackerCell::clearUserSelectedGridIntersectionData() {
    if (m_userSelectedGridIntersectionIndex != 0 || m_firstUserSelectedGrid.isValid() ||
        m_secondUserSelectedGrid.isValid()) {
        preTouchElement();
        m_userSelectedGridIntersectionIndex = 0;
        m_firstUserSelectedGrid = kInvalidId;
        m_secondUserSelectedGrid = kInvalidId;
    }
}

// The grids identify the choice and the index follows them. If the chosen pair was at index 2 and
// is now found at 3, then 3 is stored and the result is Ok. Ok also comes back when the pair is
// gone and the choice is cleared, while NothingToDo means that the index still fits. An error from
// the tracker is passed on with the choice unchanged.
Err ReferencePointGridNetTrackerCell::checkUserSelectedGridsAndUpdateIfNeeded() {
    const Element& point = getPoint();
    bool found = false;
    int index = 0;
    if (const Err err = GridNetTrackerProxy::findGridIntersectionIndex(
            point.getDocument(), point.getId(), m_firstUserSelectedGrid, m_secondUserSelectedGrid, found, index);
        err != Err::Ok) {
        return err;
    }
    if (!found) {
        clearUserSelectedGridIntersectionData();
    } else if (index == m_userSelectedGridIntersectionIndex) {
        return Err::NothingToDo;
    } else {
        setUserSelectedGridIntersectionData(index);
    }
    return Err::Ok;
}

// A text that matches none of the point's intersections fails before anything is recorded or
// changed.
Err ReferencePointGridNetTrackerCell::setLocationMark(const AString& text) {
    const Element& point = getPoint();
    const std::optional<int> index =
        GridNetTrackerProxy::findGridIntersectionText(point.getDocument(), point.getId(), text);
    if (!index) {
        return Err::Failed;
    }
    JournalData::record("ContextualAnalyticalWorkflow", "ChangeGridCombination", text);
    setUserSelectedGridIntersectionData(*index);
    return Err::Ok;
}

void ReferencePointGridNetTrackerCell::setMoveWithGrids(bool move) {
    // Compares with the stored flag and not with getMoveWithGrids, whose answer may come from the
    // host.
    if (move == m_moveWithGrids) {
        return;
    }
    Element& point = getPoint();
    preTouchElement();
    m_moveWithGrids = move;
    markParameterTouched(ParamId::pointMovesWithGrids);
    // Switching off also removes the attachment, which would otherwise go on tying the point to
    // its grids. Switching on creates none here; it only stores the flag and touches the
    // parameter.
    if (!move) {
        DLLAccess_Trabeon::getInstance().removeStructAttachment(point, -1);
    }
}

void ReferencePointGridNetTrackerCell::dropAttachmentData() {
    const ADocument& doc = getPoint().getDocument();
    auto* data = dynamic_cast<AttachmentData*>(m_oAttData.get());
    // Only the attachment of type Grids is trimmed; without one, or without attachment data,
    // nothing happens.
    const int index = data ? data->getAttOfType(JoinType::Grids) : -1;
    if (index >= 0) {
        const bool hostDriven = isHostDriven();
        // The predicate answers true for a grid to drop. With grids 10 and 11 attached and only 10
        // selected, 11 goes; if the host drives the point, both go.
        data->dropRefs(index,
                       [&](ElementId grid) { return hostDriven || !ModScopeAccessUtil::isElementSelected(doc, grid); });
    }
}

// Regeneration and deletion

void ReferencePointGridNetTrackerCell::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    if (m_oAttData) {
        m_oAttData->getDetermRegenSteps(steps);
    }
}

// The location mark's atom has to be built from the same element and parameter ids as in
// propagateStep, or the comparison there would not match.
void ReferencePointGridNetTrackerCell::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.push_back(Atom::parameter(getElementId(), ParamId::pointLocationMark));
    atoms.push_back(Atom::parameter(getElementId(), ParamId::pointMovesWithGrids));
    if (m_oAttData) {
        m_oAttData->getAllAtoms(atoms);
    }
    GridNetTrackerCell::getAllAtoms(atoms);
}

bool ReferencePointGridNetTrackerCell::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    if (atom == Atom::parameter(getElementId(), ParamId::pointLocationMark)) {
        repository.addStep(createElementGridAttCheckStep(getElementId()));
    }
    return true;
}

void ReferencePointGridNetTrackerCell::addDeletionParents(DeletionParents& parents) const {
    if (m_oAttData) {
        m_oAttData->addDeletionParents(parents);
    }
    // The chosen grids are registered apart from those of the attachment, since the user's choice
    // is stored separately from it. updateForDeletion reacts when one of them goes.
    parents.addWatched(m_firstUserSelectedGrid);
    parents.addWatched(m_secondUserSelectedGrid);
    GridNetTrackerCell::addDeletionParents(parents);
}

void ReferencePointGridNetTrackerCell::updateForDeletion(UpdateForDeletionArgs& args) {
    if (m_oAttData) {
        m_oAttData->updateForDeletion(args);
    }
    // An intersection needs both grids, so losing one voids the whole choice, including the index.
    if (args.isDeleted(m_firstUserSelectedGrid) || args.isDeleted(m_secondUserSelectedGrid)) {
        clearUserSelectedGridIntersectionData();
    }
    GridNetTrackerCell::updateForDeletion(args);
}

// Parameters

ParameterValue ReferencePointGridNetTrackerCell::getParameterValue(ElementId paramId) const {
    if (paramId == ParamId::pointLocationMark) {
        const Element& point = getPoint();
        const auto info = GridNetTrackerProxy::getGridIntersectionInfo(point.getDocument(), point.getId(),
                                                                       m_userSelectedGridIntersectionIndex);
        return info ? info->text : AString();
    }
    if (paramId == ParamId::pointMovesWithGrids) {
        // Shows the effective value, so a point driven by its host can read 0 while the stored
        // flag is true.
        return getMoveWithGrids() ? 1 : 0;
    }
    return Err::NotMine;
}

Err ReferencePointGridNetTrackerCell::setParameterValue(ElementId paramId, const ParameterValue& value) {
    if (paramId == ParamId::pointLocationMark) {
        return setLocationMark(value.asString());
    }
    if (paramId == ParamId::pointMovesWithGrids) {
        setMoveWithGrids(value.asBool());
        return Err::Ok;
    }
    return Err::NotMine;
}

bool ReferencePointGridNetTrackerCell::isParameterModifiable(ElementId paramId) const {
    if (paramId == ParamId::pointLocationMark) {
        const Element& point = getPoint();
        const std::optional<int> count =
            GridNetTrackerProxy::getNumberOfGridIntersections(point.getDocument(), point.getId());
        // There is something to choose only from two intersections up: a count of 1 or 0, or no
        // count at all, locks the parameter.
        return count && *count > 1;
    }
    if (paramId == ParamId::pointMovesWithGrids) {
        // The exact opposite of the condition under which getMoveWithGrids ignores the stored
        // flag, so a value that would have no effect cannot be edited. The two have to change
        // together.
        return DebugModes::EnableGridAttachmentForHostedNodes || !isHostDriven();
    }
    // For other parameters this means only that the cell does not object; reading or setting them
    // here gives NotMine.
    return true;
}

}  // namespace trabeon
