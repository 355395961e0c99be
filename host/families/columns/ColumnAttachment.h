// Holds the top or the base of a column against another element: the underside or the top of a beam, a floor, a roof
// or a footing, or a level or reference plane. The end then follows that element and not its own level.
#pragma once

#include "database/Cell.h"
#include "families/drivers/StructAttachments.h"
#include "geometry/XYZ.h"

namespace brelm {

class FamilyInstance;

enum class ColumnAttachmentCutStyle { None = 0, CutColumn = 1, CutTarget = 2 };

struct ColumnAttachmentOptions {
    ColumnAttachmentCutStyle cutStyle = ColumnAttachmentCutStyle::None;
    ColumnJustification justification = ColumnJustification::Minimum;
    /// The gap that the column leaves to the target, in feet.
    double offset = 0;
};

/// Where a column's axis meets a face, whose normal is of unit length.
struct CenterHit {
    XYZ point;
    XYZ normal;
};

class ColumnAttachment : public Cell {
public:
    static const PersistentClass<ColumnAttachment, Cell> kClass;

    // Null when there is none.
    static const ColumnAttachment* getColumnAttachment(const Element& column, int end);
    static const ColumnAttachment* getColumnAttachment(const Element& column, ElementId targetId);
    static ColumnAttachment* getColumnAttachmentForWrite(Element& column, int end);

    /// Replaces the end's attachment. Throws ArgumentException, changing nothing, for an instance that is no column, a
    /// target that the other end is attached to, and one that the column's axis does not meet. Not inside a pass.
    static void addColumnAttachment(FamilyInstance& column, const Element& target, int end,
                                    const ColumnAttachmentOptions& options = {});
    static void removeColumnAttachment(FamilyInstance& column, int end);

    int getEnd() const { return m_end; }
    ElementId getTargetId() const { return m_targetId; }
    /// Null once the target is gone.
    const Element* getOtherElement() const;
    ColumnAttachmentOptions getOptions() const { return {m_cutStyle, m_justification, m_offset}; }
    ColumnAttachmentCutStyle getCutStyle() const { return m_cutStyle; }
    ColumnJustification getJustification() const { return m_justification; }
    void setJustification(ColumnJustification justification);
    double getOffset() const { return m_offset; }

    /// Nothing when the axis misses the target.
    std::optional<CenterHit> calculateCenterHitInfo() const;
    /// Where the end belongs on the column's axis.
    std::optional<XYZ> findAttachedPoint() const;
    /// The atoms that say where the target is.
    void getTargetParents(Arr<Atom>& parents) const;

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    const FamilyInstance& getColumn() const;
    /// Along the axis, out of the column at this end.
    XYZ getOutward() const;

    int m_end = 0;
    ElementId m_targetId;
    ColumnAttachmentCutStyle m_cutStyle = ColumnAttachmentCutStyle::None;
    ColumnJustification m_justification = ColumnJustification::Minimum;
    double m_offset = 0;
};

/// Warns of each attachment whose target the column no longer meets, and after the pass removes it.
void dropMissedColumnAttachments(const FamilyInstance& column);
/// Opening does the same at once, and leaves such an end where the file has it: the level that the end follows then
/// holds it there.
void letGoOfMissedColumnAttachmentsOnOpening(FamilyInstance& column);

}  // namespace brelm
