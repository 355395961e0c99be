// A small model made for testing the database: blocks that stand somewhere and lean on each other, their type, a
// tracker of all blocks, and a record that keeps a log of what it hears.
#pragma once

#include "database/ADocument.h"
#include "database/AppInfo.h"
#include "database/Cell.h"
#include "database/ElementType.h"
#include "database/ids/CategoryId.h"
#include "database/records/UniqueKey.h"
#include "foundation/SharedMap.h"
#include "foundation/SharedSet.h"
#include "geometry/XYZ.h"

namespace brelm::blocks {

class BlockType : public ElementType {
public:
    static const PersistentClass<BlockType, ElementType> kClass;

    explicit BlockType(const AString& name = {}) { setName(name); }
    AString getFamilyName() const override { return "Block"; }
};

/// A unit cube. Its fields are public, so whoever writes one of a block that is in a document pre-touches it first.
class Block : public Element {
public:
    static const PersistentClass<Block, Element> kClass;

    explicit Block(const XYZ& at = {}) : position(at) {}

    void setPosition(const XYZ& point);

    ElementId getTypeId() const override { return typeId; }
    ElementId getCategoryId() const override { return categoryId; }
    Outline getBoundingBox() const override;
    Err transform(const Trf& trf, Arr<Atom>* atoms) override;
    /// Lets go of the neighbours that stay behind.
    void preMoveUpdateIfNeeded(const IdSet& movedIds) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void addCopyChildren(IdSet& children) const override;

    XYZ position;
    ElementId typeId;
    ElementId categoryId = CategoryId::structuralFraming;
    /// The block goes with its host.
    ElementId hostId;
    /// Essential too, but the block lets go of each until only one is left.
    IdSet supportIds;
    /// Only watched.
    IdSet neighbourIds;
    /// Watched too, as a set that the blocks of a row share.
    SharedIdSet rowIds;
    /// Copied along.
    IdSet ownedIds;

    /// The deleted ids of each `updateForDeletion`, unless the block goes with its host or type.
    Arr<IdSet> updates;
    mutable int timesAskedForParents = 0;

protected:
    Err changeTypeIdImpl(ElementId newTypeId) override;
};

class NoteCell : public Cell {
public:
    static const PersistentClass<NoteCell, Cell> kClass;

    explicit NoteCell(AString text = {}, ElementId aboutId = {}) : m_text(std::move(text)), m_aboutId(aboutId) {}

    const AString& getText() const { return m_text; }
    void setText(const AString& text);
    ElementId getAboutId() const { return m_aboutId; }

    const ARuntimeClass* getUniqueCellClassVirtual() const override { return &ARuntimeClass::of<NoteCell>(); }
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    AString m_text;
    ElementId m_aboutId;
};

/// The document's one table of the weights of blocks.
class WeightTracker : public Element {
public:
    static const PersistentClass<WeightTracker, Element> kClass;
    static constexpr UniqueKey kKey{900};

    void setWeight(ElementId id, double weight);
    const SharedMap<ElementId, double>& getWeights() const { return m_weights; }

    bool isToldOfEveryDeletion() const override { return true; }
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void resetUnstoredMembers() override { deletionCount = 0; }

    int deletionCount = 0;
    mutable int timesAskedForParents = 0;

private:
    SharedMap<ElementId, double> m_weights;
};

class LogRecord : public AppInfo {
public:
    static const PersistentClass<LogRecord, AppInfo> kClass;
    static constexpr AppInfoType kInfoType{900};

    AppInfoType getInfoType() const override { return kInfoType; }

    void onElementAddition(ElementId id) override { note("added", id); }
    void onElementDeletion(const Arr<ElementId>& ids) override;
    void onElementTurningTransient(ElementId id) override { note("turning", id); }
    void onElementSetTransient(ElementId id) override { note("turned", id); }

    /// Stored, and so undone.
    int counter = 0;
    /// Not undone. A line says what was heard, of which element, and "?" if that could not be read.
    Arr<AString> log;

private:
    void note(const AString& what, ElementId id);
};

}  // namespace brelm::blocks
