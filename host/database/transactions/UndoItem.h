// A change outside the document's elements and records, such as one of an external model, that must follow undo,
// redo and rollback. Hand it to `UndoMgr::addUndoItem`.
#pragma once

namespace brelm {

class ADocument;

class UndoItem {
public:
    virtual ~UndoItem() = default;

    // Called once the elements and records are restored. They must not change those. One that fails must leave what it
    // keeps in line as it was, and the items replayed before it are then replayed back.
    virtual void undo(ADocument& doc) = 0;
    virtual void redo(ADocument& doc) = 0;
};

}  // namespace brelm
