// The structural connectivity edit mode: the user works on where the ends of beams and braces sit on the members that
// they are joined to. The location lines of all framing show meanwhile; one member end is active, and a toggle cycles
// its frame of reference through the members joined there, the member's own axes and the world's.
//
// The whole mode is one undo step: a start, the moves, and a finish or a cancel.
#pragma once

#include "database/records/EditModeMgr.h"
#include "families/positioning/GeomPosUtil.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

/// Along what the active end moves.
enum class LocationLineOffsetType { OwnAxes = 1, JoinedElementAxes = 2, WorldAxes = 3 };

struct ActiveState {
    LocationLineOffsetType type;
    /// The joined element, the member itself, or none for the world.
    ElementId refId;
};

class StructConnectivityEditModeMgr : public EditModeMgr {
public:
    static const PersistentClass<StructConnectivityEditModeMgr, EditModeMgr> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::structConnectivityEditModeMgr;

    // Null while the switch that allows offsetting location lines is off.
    static const StructConnectivityEditModeMgr* get(const ADocument& doc);
    static StructConnectivityEditModeMgr* getForWrite(ADocument& doc);
    static bool isInConnectivityEditMode(const ADocument& doc);

    // Each is its own transaction and answers Err::Failed, changing nothing, when it cannot be done. A valid element
    // starts on one end of that beam or brace; the invalid id on the whole document.
    static Err startEditing(ADocument& doc, ElementId elemId, int end);
    /// Keeps what was done.
    static Err onFinishConnectivityEditMode(ADocument& doc);
    /// Ends the mode inside the caller's transaction; the flag changes nothing.
    static Err endEditing(ADocument& doc, bool skipRegen);
    /// Undoes all that was done since the start.
    static Err cancelEditing(ADocument& doc);
    static bool isElementAdjustableAtEnd(const ADocument& doc, ElementId elemId, int end);

    AppInfoType getInfoType() const override { return kInfoType; }
    bool inConnectivityEditMode() const { return inEditMode(); }
    bool isSingleEndEditMode() const { return m_singleEndEditMode; }
    ElementId getActiveElementId() const { return m_activeElementId; }
    int getActiveEnd() const { return m_activeEnd; }
    /// False for a member or end that is already active, or a member that is none.
    bool setActiveElement(const ADocument& doc, ElementId elemId, int end);
    /// Nothing while no member is active.
    std::optional<ActiveState> getActiveState() const;
    /// The next frame of reference: the joined members in turn, then the member's own axes, then the world's.
    bool toggleActiveState();

    // The nine cardinal lines of the joined member that is the frame of reference. Updating hides them in the other
    // frames.
    bool createCardinalLines(ADocument& doc);
    bool updateCardinalLines(ADocument& doc);
    bool deleteCardinalLines(ADocument& doc);
    /// Without those that died with their member or were undone.
    IdSet getCardinalLineIds(const ADocument& doc) const;
    /// Of a horizontal and a vertical reference of the section, each 1 to 3; 0 for others.
    static int getTag(OffsetYReferenceType y, OffsetZReferenceType z);

    /// In the whole-document mode, all that is not a beam or brace joined at an end.
    bool isOutOfModeElement(const Element& element) const override;
    VisibilityByEditMode categoryVisibilityByActiveEditMode(ElementId categoryId) const override;

    // Undo and redo inside the mode take its state back and forth, but not its cardinal lines, which are temporary:
    // they are brought in line with the state afterwards, and go once undo has taken the start back.
    bool forceRebuildAppInfoAfterUndo() const override { return inEditMode() || !m_cardinalLineIds.empty(); }
    void rebuildAppInfoAfterUndo(const IdSet& restoredIds, const IdSet& removedIds) override;

private:
    static Err endEditingLow(ADocument& doc);
    /// Shows the location lines in every view that can show them, or puts the views back as they were. A shared
    /// project leaves out the views that are locked, that another user has, or that the user has but not open.
    void forceLineVisibility(bool show, ADocument& doc, bool remember);
    /// A line that shows already what it should is left alone only after undo, which keeps the display type that the
    /// line has; the mode's own updates set every line to "Auto".
    enum class LineUpdate { all, onlyWhatDiffers };
    bool updateCardinalLines(ADocument& doc, LineUpdate update);
    bool createOrUpdateCardinalLinesImpl(ADocument& doc, ElementId refId, bool visible,
                                         LineUpdate update = LineUpdate::all);

    /// Like the lines that it names, this list is neither saved nor kept by undo, so that it names the lines that
    /// there are whichever way undo and redo go.
    IdSet m_cardinalLineIds;
    /// Set only while a cancel takes the edit's steps back one by one, after its own transaction has deleted the
    /// lines: the frames that those steps restore on the way show none, and the start, taken back last, ends the mode.
    /// A cancel that fails part way leaves the mode on, and undo or the mode's own updates then show the lines of its
    /// frame again.
    bool m_cancelling = false;
    IdSet m_viewsNotHavingVisibleLines;
    IdSet m_viewsHavingInvisibleLines;
    ElementId m_activeElementId;
    int m_activeEnd = 0;
    int m_activeStateIndex = 0;
    Arr<ElementId> m_joinedElements;
    bool m_singleEndEditMode = false;
};

}  // namespace trabeon
