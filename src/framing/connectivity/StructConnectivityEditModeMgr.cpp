/*
 * Runs the edit mode in which the ends of beams and braces are adjusted where they join others,
 * from start to finish or cancel. Starting opens a persistent transaction group that stays open
 * for the whole session; finishing commits it and cancelling rolls it back. In between, the record
 * holds the active member and end, the elements joined there and an index that says whose axes
 * serve as reference. That index also steers the cardinal lines, which show while it points at a
 * joined element and are hidden otherwise. The views' settings for location lines are changed on
 * entry, and the changes are remembered so that leaving can reverse them.
 */
#include "framing/connectivity/StructConnectivityEditModeMgr.h"

#include "database/ADocument.h"
#include "database/FilteredElementCollector.h"
#include "database/Setter.h"
#include "database/Transaction.h"
#include "database/events/FrameworkEvents.h"
#include "database/ids/CategoryId.h"
#include "database/records/Worksharing.h"
#include "essentials/views/DBView.h"
#include "essentials/views/GView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/Resources.h"
#include "foundation/ScopeGuard.h"
#include "framing/connectivity/StructCardinalLine.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

const PersistentClass<StructConnectivityEditModeMgr, EditModeMgr> StructConnectivityEditModeMgr::kClass{
    "StructConnectivityEditModeMgr",
    {
        unsavedField(&StructConnectivityEditModeMgr::m_viewsNotHavingVisibleLines),
        unsavedField(&StructConnectivityEditModeMgr::m_viewsHavingInvisibleLines),
        unsavedField(&StructConnectivityEditModeMgr::m_activeElementId),
        unsavedField(&StructConnectivityEditModeMgr::m_activeEnd),
        unsavedField(&StructConnectivityEditModeMgr::m_activeStateIndex),
        unsavedField(&StructConnectivityEditModeMgr::m_joinedElements),
        unsavedField(&StructConnectivityEditModeMgr::m_singleEndEditMode),
    }};

namespace {

const AString kStartTransaction = registerTransaction("StructuralConnectivityEditModeMgr_1");
const AString kFinishTransaction = registerTransaction("StructuralConnectivityEditModeMgr_2");
const AString kCancelTransaction = registerTransaction("StructuralConnectivityEditModeMgr_3");

const ResourceTable kConnectivityTexts{
    {"String_Structural_ConnectivityEdit", "Edit structural connectivity"},
    {"String_Structural_ConnectivityFinish", "Finish structural connectivity"},
    {"String_Structural_ConnectivityCancel", "Cancel structural connectivity"},
};

// With this debug mode off, get and getForWrite answer null, so the mode can't be started and
// counts as not running.
bool isSwitchedOn() {
    return DebugModes::EnableLocationLineOffsetting.isEnabled();
}

bool isFraming(const FamilyInstance& instance) {
    return instance.getStructType() == StructType::Beam || instance.getStructType() == StructType::Brace;
}

/// Schedules and sheets draw no location lines.
bool isEligibleView(const DBView& view) {
    return view.getViewType() != ViewType::Schedule && view.getViewType() != ViewType::Sheet;
}

Arr<DBView*> allViews(ADocument& doc) {
    Arr<DBView*> views;
    for (const ElementId id : FilteredElementCollector(doc).ofClass<DBView>().toElementIds()) {
        // Views of the kinds ruled out above are dropped here, so callers need not test again.
        if (auto* view = doc.get<DBView>(id); view && isEligibleView(*view)) {
            views.push_back(view);
        }
    }
    return views;
}

const CategoryVisibilityMode kShowsFraming{StructConnectivityEditModeMgr::kInfoType};

// The lines go in the transaction that finishes or cancels the mode, with all else that it undoes or keeps.
const EditModeCleanup kDeleteCardinalLines{
    StructConnectivityEditModeMgr::kInfoType, [](EditModeMgr& mode) {
        // The cast relies on the cleanup being registered under this class's own info type.
        static_cast<StructConnectivityEditModeMgr&>(mode).deleteCardinalLines(mode.getDocument());
    }};

}  // namespace

const StructConnectivityEditModeMgr* StructConnectivityEditModeMgr::get(const ADocument& doc) {
    return isSwitchedOn() ? doc.getAppInfo<StructConnectivityEditModeMgr>() : nullptr;
}

StructConnectivityEditModeMgr* StructConnectivityEditModeMgr::getForWrite(ADocument& doc) {
    return isSwitchedOn() ? doc.getAppInfo<StructConnectivityEditModeMgr>() : nullptr;
}

bool StructConnectivityEditModeMgr::isInConnectivityEditMode(const ADocument& doc) {
    const StructConnectivityEditModeMgr* record = get(doc);
    return record && record->inEditMode();
}

// Opens the group first and a transaction inside it, so a failure has to undo them in the reverse
// order: the transaction, then the group. An invalid elemId starts the mode for the whole
// document; a valid one starts it for that member's end alone.
Err StructConnectivityEditModeMgr::startEditing(ADocument& doc, ElementId elemId, int end) {
    StructConnectivityEditModeMgr* record = getForWrite(doc);
    if (!record) {
        return Err::Failed;
    }
    record->startPersistentTransactionGroup(loadString("String_Structural_ConnectivityEdit"));
    doc.clearRegenSteps();
    // Looks the record up again rather than use the pointer above, and is called once the
    // transaction is no longer open.
    const auto fail = [&] {
        if (StructConnectivityEditModeMgr* found = getForWrite(doc)) {
            found->rollbackPersistentTransactionGroup();
        }
        return Err::Failed;
    };
    Transaction transaction(doc, kStartTransaction, loadString("String_Structural_ConnectivityEdit"));
    // setActiveElement does nothing when member and end are unchanged. Clearing them first makes a
    // second start on the same end read the joined elements again and go back to the first state.
    record->setActiveElement(doc, kInvalidId, 0);
    if (elemId.isValid()) {
        const auto* instance = doc.get<FamilyInstance>(elemId);
        // This chain only chooses the warning; the test after it repeats the conditions and does
        // the undoing.
        if (!isEndIndex(end)) {
            dbgWarn("Invalid end index.");
        } else if (!instance) {
            dbgWarn("Could not get FamilyInstance.");
        } else if (!isFraming(*instance)) {
            dbgWarn("Beam or brace expected.");
        }
        if (!isEndIndex(end) || !instance || !isFraming(*instance)) {
            transaction.rollBack();
            return fail();
        }
        record->setActiveElement(doc, elemId, end);
    }
    // Set afresh, so that a whole-document start after a single-end one leaves members out again.
    setField(*record, record->m_singleEndEditMode, elemId.isValid());
    const StructuralSettings* settings = StructuralSettings::getStructuralSettings(doc);
    if (!settings) {
        dbgWarn("Could not get element.");
        transaction.rollBack();
        return fail();
    }
    // The edited element of the mode is the structural settings element, not the member, which is
    // kept apart as the active element. It is set before the event goes out, so that listeners
    // find the mode already on.
    record->setEditedElemId(settings->getId());
    raiseEvent(OnStartEditingEvent{*record, doc, settings->getId(), static_cast<int>(CoreId::EditConnectivity)});
    // Remembers which views it changes, as endEditingLow needs these sets to put them back.
    record->forceLineVisibility(true, doc, true);
    return transaction.commit() == TransactionStatus::committed ? Err::Ok : fail();
}

Err StructConnectivityEditModeMgr::endEditing(ADocument& doc, bool /*skipRegen*/) {
    return endEditingLow(doc);
}

// Opens no transaction of its own, so the caller must have one open, as
// onFinishConnectivityEditMode does.
Err StructConnectivityEditModeMgr::endEditingLow(ADocument& doc) {
    StructConnectivityEditModeMgr* record = getForWrite(doc);
    doc.clearRegenSteps();
    if (!record || !record->inEditMode()) {
        dbgWarn("Not in Structural Connectivity edit mode!", DebugSeverity::High);
        return Err::Failed;
    }
    // Kept for the closing event, since the record's own id is cleared before that is raised.
    const ElementId editedId = record->getEditedElemId();
    // Must come before the edited id is cleared: deleteCardinalLines does nothing once inEditMode
    // is false, and the lines would stay behind.
    record->endOrCancelEditingCleanup();
    record->setEditedElemId(kInvalidId);
    Err result = Err::Ok;
    if (StructuralSettings::getStructuralSettings(doc)) {
        record->forceLineVisibility(false, doc, true);
    } else {
        result = Err::Failed;
    }
    raiseEvent(OnEndOrCancelEditingEvent{*record, doc, editedId, EndEditMode::end});
    return result;
}

// The inner transaction has to be committed before the group that holds it. If endEditing fails,
// the transaction is rolled back and the group stays open, so the user is still in the mode and no
// ending is announced.
Err StructConnectivityEditModeMgr::onFinishConnectivityEditMode(ADocument& doc) {
    Transaction transaction(doc, kFinishTransaction, loadString("String_Structural_ConnectivityFinish"));
    if (failed(endEditing(doc, false))) {
        transaction.rollBack();
        return Err::Failed;
    }
    Err result = Err::Ok;
    if (transaction.commit() == TransactionStatus::committed) {
        doc.getAppInfo<StructConnectivityEditModeMgr>()->commitPersistentTransactionGroup();
    } else {
        result = Err::Failed;
    }
    raiseEvent(FrameworkNotification{FrameworkNotification::kEditModeEnded, 0});
    return result;
}

// Unlike finishing, this leaves the edited id set and lets the rollback of the group take back
// what was done since the start. The cleanup runs in a transaction of its own, which must be
// closed before the group can be rolled back.
Err StructConnectivityEditModeMgr::cancelEditing(ADocument& doc) {
    Transaction transaction(doc, kCancelTransaction, loadString("String_Structural_ConnectivityCancel"));
    StructConnectivityEditModeMgr* record = getForWrite(doc);
    if (record) {
        record->endOrCancelEditingCleanup();
        raiseEvent(OnEndOrCancelEditingEvent{*record, doc, record->getEditedElemId(), EndEditMode::cancel});
        // Puts the views back but does not empty the remembered sets, since the rollback of the
        // group follows.
        record->forceLineVisibility(false, doc, false);
    }
    if (transaction.commit() != TransactionStatus::committed) {
        dbgWarn("Failed to cancel Structural Connectivity edit", DebugSeverity::High);
        return Err::Failed;
    }
    if (record) {
        // While this is set, rebuildAppInfoAfterUndo skips refreshing the cardinal lines, which
        // would be wasted work in a mode that is being left. The old value returns at the end of
        // the block.
        const ScopedValue cancelling(record->m_cancelling, true);
        record->rollbackPersistentTransactionGroup();
    }
    raiseEvent(FrameworkNotification{FrameworkNotification::kEditModeEnded, 0});
    return Err::Ok;
}

// An end can be adjusted when the index is valid, offsetting is enabled for the member, it has a
// curve driver and something is joined at that end. A member that fails one of these gives false
// without a warning.
bool StructConnectivityEditModeMgr::isElementAdjustableAtEnd(const ADocument& doc, ElementId elemId, int end) {
    const auto* instance = doc.get<FamilyInstance>(elemId);
    if (!isEndIndex(end) || !instance || !GeomPosUtil::isLocationCurveOffsettingEnabledForElement(*instance) ||
        !instance->getFamInstCurveDriver()) {
        return false;
    }
    return instance->getFamInstCurveDriver()->isStructJoinedAtEnd(end);
}

// Answers whether anything changed. An id that is no family instance is refused and leaves the
// former active element in place. The end index is not checked here; startEditing does so
// beforehand.
bool StructConnectivityEditModeMgr::setActiveElement(const ADocument& doc, ElementId elemId, int end) {
    if (elemId == m_activeElementId && end == m_activeEnd) {
        return false;
    }
    // Clearing the active element keeps the old joined list. Code that uses the list must
    // therefore test that the active id is valid first, as getActiveState and the cardinal line
    // methods do.
    Arr<ElementId> joined = m_joinedElements;
    if (elemId.isValid()) {
        const auto* instance = doc.get<FamilyInstance>(elemId);
        if (!instance) {
            return false;
        }
        joined = GeomPosUtil::getJoinedElemsAtEnd(*instance, end);
    }
    setField(*this, m_joinedElements, joined);
    setField(*this, m_activeElementId, elemId);
    setField(*this, m_activeEnd, end);
    // The index belongs to the list just stored, so it goes back to the first state whenever the
    // list may have changed.
    setField(*this, m_activeStateIndex, 0);
    return true;
}

// The index runs through the joined elements, then the member's own axes, then the world's. With
// two joined elements, 0 and 1 are theirs, 2 is the member's own and 3 the world's; 4 gives no
// state.
std::optional<ActiveState> StructConnectivityEditModeMgr::getActiveState() const {
    const int joined = static_cast<int>(m_joinedElements.size());
    if (!m_activeElementId.isValid() || m_activeStateIndex < 0 || m_activeStateIndex > joined + 1) {
        return std::nullopt;
    }
    if (m_activeStateIndex < joined) {
        return ActiveState{LocationLineOffsetType::JoinedElementAxes, m_joinedElements[m_activeStateIndex]};
    }
    return m_activeStateIndex == joined ? ActiveState{LocationLineOffsetType::OwnAxes, m_activeElementId}
                                        : ActiveState{LocationLineOffsetType::WorldAxes, kInvalidId};
}

bool StructConnectivityEditModeMgr::toggleActiveState() {
    if (!m_activeElementId.isValid()) {
        return false;
    }
    // The two extra states are the member's own axes and the world's. With two joined elements
    // there are four, and 3 wraps to 0; with none joined the index alternates between 0 and 1.
    // This count must agree with the range in getActiveState.
    const int states = static_cast<int>(m_joinedElements.size()) + 2;
    setField(*this, m_activeStateIndex, (m_activeStateIndex + 1) % states);
    return true;
}

// Tells which elements the mode leaves out. In single-end mode nothing is, and transient elements
// stay in either way. Otherwise a beam or brace stays in when at least one of its ends is joined.
bool StructConnectivityEditModeMgr::isOutOfModeElement(const Element& element) const {
    if (m_singleEndEditMode || element.isTransient()) {
        return false;
    }
    const auto* instance = dynamic_cast<const FamilyInstance*>(&element);
    if (!instance || !isFraming(*instance)) {
        return true;
    }
    const FamInstCurveDriver* driver = instance->getFamInstCurveDriver();
    if (!driver) {
        dbgWarn("Could not get curve driver for beam or brace");
        return true;
    }
    return !driver->isStructJoinedAtEnd(0) && !driver->isStructJoinedAtEnd(1);
}

VisibilityByEditMode StructConnectivityEditModeMgr::categoryVisibilityByActiveEditMode(ElementId categoryId) const {
    return categoryId == CategoryId::structuralFraming ? VisibilityByEditMode::shown : VisibilityByEditMode::unchanged;
}

void StructConnectivityEditModeMgr::forceLineVisibility(bool show, ADocument& doc, bool remember) {
    const ElementId category = CategoryId::framingLocationLines;
    if (show) {
        IdSet hadInvisible;
        IdSet lackedVisible;
        const bool shared = doc.isWorksharingEnabled();
        for (DBView* view : allViews(doc)) {
            // Works on a copy, which takes effect in the view through setExclusionMgr.
            ExclusionMgr exclusions = view->getExclusionMgr();
            if (shared) {
                const CheckoutStatus status = WorksharingUtils::getCheckoutStatus(doc, view->getId());
                // In a shared document a view is passed over if its exclusions are locked, another
                // user owns it, or the current user owns it without having it open. A view passed
                // over enters neither set, so leaving the mode doesn't touch it either.
                if (exclusions.locked || status == CheckoutStatus::ownedByOtherUser ||
                    (status == CheckoutStatus::ownedByCurrentUser && !GView::isOpen(*view))) {
                    continue;
                }
            }
            // Records a view only where something really changed. If the category was already in
            // tempVisible, insert reports false, the view is not noted, and the entry is still
            // there after the mode ends.
            if (exclusions.tempInvisible.erase(category) > 0) {
                hadInvisible.insert(view->getId());
            }
            if (exclusions.tempVisible.insert(category).second) {
                lackedVisible.insert(view->getId());
            }
            // Spares a write to views that already show the lines.
            if (!(exclusions == view->getExclusionMgr())) {
                view->setExclusionMgr(exclusions);
            }
        }
        if (remember) {
            setField(*this, m_viewsHavingInvisibleLines, hadInvisible);
            setField(*this, m_viewsNotHavingVisibleLines, lackedVisible);
        }
        return;
    }
    // Takes back only what was recorded on entry. A view deleted since then is skipped.
    for (const ElementId id : m_viewsNotHavingVisibleLines) {
        if (auto* view = doc.get<DBView>(id); view && isEligibleView(*view)) {
            ExclusionMgr exclusions = view->getExclusionMgr();
            exclusions.tempVisible.erase(category);
            view->setExclusionMgr(exclusions);
        }
    }
    for (const ElementId id : m_viewsHavingInvisibleLines) {
        if (auto* view = doc.get<DBView>(id); view && isEligibleView(*view)) {
            ExclusionMgr exclusions = view->getExclusionMgr();
            exclusions.tempInvisible.insert(category);
            view->setExclusionMgr(exclusions);
        }
    }
    // Emptied so that a later call to hide the lines doesn't undo the same changes twice.
    if (remember) {
        setField(*this, m_viewsHavingInvisibleLines, IdSet{});
        setField(*this, m_viewsNotHavingVisibleLines, IdSet{});
    }
}

// Cardinal lines

int StructConnectivityEditModeMgr::getTag(OffsetYReferenceType y, OffsetZReferenceType z) {
    const int column = static_cast<int>(y);
    const int row = static_cast<int>(z);
    if (column < 1 || column > 3 || row < 1 || row > 3) {
        return 0;
    }
    // Of a grid of four by four whose third row and column are the origin's.
    constexpr std::array<int, 3> kGridIndex{0, 1, 3};
    // Row 2 and column 2 give 4 * 1 + 1 + 1 = 6, the centre; row 3 and column 3 give 4 * 3 + 3 + 1
    // = 16, bottom right. The nine results are 1, 2, 4, 5, 6, 8, 13, 14 and 16, and each must
    // match its place in the name table of StructCardinalLine. The 0 for other values lies outside
    // that table.
    return 4 * kGridIndex[row - 1] + kGridIndex[column - 1] + 1;
}

// Lines can be deleted along with their member, so the stored ids are filtered against the
// document. The stored set itself is left as it is.
IdSet StructConnectivityEditModeMgr::getCardinalLineIds(const ADocument& doc) const {
    IdSet alive;
    for (const ElementId id : m_cardinalLineIds) {
        if (doc.get<StructCardinalLine>(id)) {
            alive.insert(id);
        }
    }
    return alive;
}

bool StructConnectivityEditModeMgr::createCardinalLines(ADocument& doc) {
    const int joined = static_cast<int>(m_joinedElements.size());
    // Past the joined elements the index means the member's own axes or the world's, and there is
    // no joined member to draw lines along.
    if (!inEditMode() || !m_activeElementId.isValid() || m_activeStateIndex < 0 || m_activeStateIndex >= joined) {
        return false;
    }
    return createOrUpdateCardinalLinesImpl(doc, m_joinedElements[m_activeStateIndex], true);
}

bool StructConnectivityEditModeMgr::updateCardinalLines(ADocument& doc) {
    return updateCardinalLines(doc, LineUpdate::all);
}

bool StructConnectivityEditModeMgr::updateCardinalLines(ADocument& doc, LineUpdate update) {
    if (!inEditMode()) {
        return false;
    }
    const int joined = static_cast<int>(m_joinedElements.size());
    if (m_activeElementId.isValid() && m_activeStateIndex >= 0 && m_activeStateIndex < joined) {
        return createOrUpdateCardinalLinesImpl(doc, m_joinedElements[m_activeStateIndex], true, update);
    }
    // In the other states the lines are hidden, not deleted, so toggling back to a joined element
    // can reuse them.
    return createOrUpdateCardinalLinesImpl(doc, kInvalidId, false, update);
}

bool StructConnectivityEditModeMgr::deleteCardinalLines(ADocument& doc) {
    // The test for the mode makes this a step to take before the mode is closed.
    if (!inEditMode() || m_cardinalLineIds.empty()) {
        return false;
    }
    doc.deleteElements(getCardinalLineIds(doc));
    m_cardinalLineIds.clear();
    return true;
}

// Brings the set of line ids back in step with the document after an undo or rollback. Outside the
// mode the remaining lines are deleted; inside it, the lines found are adopted and then refreshed.
void StructConnectivityEditModeMgr::rebuildAppInfoAfterUndo(const IdSet& /*restoredIds*/, const IdSet& /*removedIds*/) {
    ADocument& doc = getDocument();
    if (!inEditMode()) {
        doc.deleteElements(getCardinalLineIds(doc));
        m_cardinalLineIds.clear();
        return;
    }
    // A rollback brings back the lines that its transaction deleted, as a finish that fails does: they are the
    // mode's again. Only this record makes cardinal lines.
    for (const ElementId id : doc.getTemporaryElementIds()) {
        if (doc.get<StructCardinalLine>(id)) {
            m_cardinalLineIds.insert(id);
        }
    }
    if (!m_cancelling) {
        // Writes only to lines that don't already show the right thing, so that an undo which
        // changed nothing here leaves them untouched.
        updateCardinalLines(doc, LineUpdate::onlyWhatDiffers);
    }
}

// Goes through the nine positions, top to bottom and left to right, and pairs each with the next
// existing line in id order. A line isn't tied to a position: its curve and tag are rewritten to
// suit the one it meets. With visible false, refId isn't needed and the existing lines are just
// hidden.
bool StructConnectivityEditModeMgr::createOrUpdateCardinalLinesImpl(ADocument& doc, ElementId refId, bool visible,
                                                                    LineUpdate update) {
    // Ids of lines that died with their member are dropped first.
    const IdSet lines = getCardinalLineIds(doc);
    m_cardinalLineIds = lines;
    const auto* member = doc.get<FamilyInstance>(refId);
    if (!member && visible) {
        dbgWarn("No joined element.");
        return false;
    }
    // Computed once for the member; each of the nine lines is this curve shifted to its place.
    const Owner<GCurve> curve = visible ? GeomPosUtil::computeExtendedInsertionCurve(*member) : nullptr;
    if (visible && !curve) {
        return false;
    }
    auto next = lines.begin();
    bool changed = false;
    IdSet made = lines;
    for (const OffsetZReferenceType z :
         {OffsetZReferenceType::Top, OffsetZReferenceType::Center, OffsetZReferenceType::Bottom}) {
        for (const OffsetYReferenceType y :
             {OffsetYReferenceType::Left, OffsetYReferenceType::Center, OffsetYReferenceType::Right}) {
            // Steps through the local copy, which new ids never enter, so the iterator stays valid
            // while lines are added. When the existing lines run out, new ones are made: with none
            // at the start, up to nine.
            const ElementId lineId = next == lines.end() ? kInvalidId : *next++;
            auto* line = doc.get<StructCardinalLine>(lineId);
            if (!visible) {
                if (line) {
                    // When only differences are to be written, a line that is already hidden is
                    // not touched again.
                    if (update == LineUpdate::all || line->isVisible()) {
                        line->setVisible(false);
                    }
                    changed = true;
                }
                continue;
            }
            const Owner<GCurve> shifted = GeomPosUtil::getCurveShifted(*member, *curve, y, z);
            if (!shifted) {
                continue;
            }
            if (line) {
                // The line is left alone only if it is visible, belongs to this member, has this
                // position's tag and has almost the same curve. Changing any one of these inputs
                // must lead to a rewrite, so a new property shown by the line needs a test here
                // too.
                const bool showsIt = line->isVisible() && line->getElemId() == member->getId() &&
                                     line->getTag() == getTag(y, z) && line->getCurve() &&
                                     curvesAreAlmostEqual(*line->getCurve(), *shifted);
                if (update == LineUpdate::all || !showsIt) {
                    // A reused line is set to Auto, so from then on each view decides between line
                    // and point.
                    line->set(member->getId(), *shifted, getTag(y, z), false, CardinalLineDisplayType::Auto);
                    line->setVisible(true);
                }
            } else {
                const DBView* active = doc.get<DBView>(doc.getActiveViewId());
                const auto [start, end] = member->getEnds();
                // A new line gets a fixed form, judged by the direction between the member's ends
                // in the active view. Without an active view it is a line.
                const bool seenAlong = active && vecsAreParallel(end - start, active->getViewDirection());
                StructCardinalLine& added = doc.addTemporaryElement(std::make_unique<StructCardinalLine>(
                    doc, member->getId(), *shifted, getTag(y, z), false,
                    seenAlong ? CardinalLineDisplayType::Point : CardinalLineDisplayType::Line));
                // Without its id in the set, the line would escape later updates and
                // deleteCardinalLines.
                made.insert(added.getId());
            }
            changed = true;
        }
    }
    // Replaced at the very end; the early returns above leave just the ids of the lines still
    // alive.
    m_cardinalLineIds = std::move(made);
    return changed;
}

}  // namespace trabeon
