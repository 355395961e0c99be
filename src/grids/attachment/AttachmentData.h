// The attachments of a column, a footing or a node, in order, and the steps and atoms through which it follows them.
#pragma once

#include "essentials/gridnet/AttachmentDataInterface.h"
#include "foundation/FunctionRef.h"
#include "grids/attachment/StructAttachInfo.h"

namespace trabeon {

class AttachmentData : public AttachmentDataInterface {
public:
    static const PersistentClass<AttachmentData, AttachmentDataInterface> kClass;

    /// Whether the element takes part in grid attachment: a column or foundation instance, or a tracked analytical node
    /// while the old analytical model is off.
    static bool isCategoryAttachable(const ADocument& doc, ElementId id);

    int getNumAtt() const override { return static_cast<int>(m_oInfo.size()); }
    /// Null for an index out of range, so `getAtt(getAttOfType(type))` needs no test between.
    const StructAttachInfo* getAtt(int index) const;
    /// The index of the first attachment of the type, or -1.
    int getAttOfType(JoinType type) const;
    const StructAttachInfo* findAtt(JoinType type) const { return getAtt(getAttOfType(type)); }

    // These pre-touch the element when they change it, or hand out a part of it.
    StructAttachInfo* getAttForWrite(int index);
    /// Answers its index.
    int addAtt(Owner<StructAttachInfo> info);
    /// Passes over an index out of range.
    void removeAtt(int index);
    /// Drops the attachment's references to the elements for which the test holds, and answers those elements. The
    /// attachment stays, also when it is left empty.
    IdSet dropRefs(int index, FunctionRef<bool(ElementId)> isDropped);
    /// The same, but removes an attachment that is left empty.
    IdSet detach(int index, FunctionRef<bool(ElementId)> isDropped);

    /// The atoms of the step that follows the attachment. That of a curve-driven vertical column has one of its own.
    void addAttachmentAtoms(int index, Arr<Atom>& atoms) const;
    void touchAttachment(int index) const;

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void getComputeTrfParents(Arr<Atom>& parents) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void preMoveUpdateIfNeeded(const IdSet& movedIds) override;
    void removeRefsToElement(ElementId id) override;
    void rebind(Rebind cause) override;

private:
    OwnerArr<StructAttachInfo> m_oInfo;
};

/// The data of a foundation, which can also follow a column.
class StructAttData : public AttachmentData {
public:
    static const PersistentClass<StructAttData, AttachmentData> kClass;

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void preMoveUpdateIfNeeded(const IdSet& movedIds) override;
};

/// Null for an element without attachment data. Neither pre-touches.
const AttachmentData* getStructAttData(const Element& element);
AttachmentData* getStructAttData(Element& element);

}  // namespace trabeon
