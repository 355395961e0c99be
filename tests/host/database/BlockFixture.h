// A document with one block type. When a test ends, undoing all its steps must give back the first state, and redoing
// them the last.
#pragma once

#include <gtest/gtest.h>

#include "Blocks.h"
#include "database/DocumentState.h"
#include "database/Transaction.h"
#include "database/transactions/UndoMgr.h"
#include "foundation/Exceptions.h"
#include "foundation/persistence/Archive.h"

namespace brelm::blocks {

/// All that a file would hold of the document.
inline AString stateOf(const ADocument& doc) {
    AString state = std::to_string(doc.getNextElementId().value());
    for (const Element* element : doc.getAll<Element>()) {
        state += element->isSaved() ? saveObject(*element) : "";
    }
    for (const AppInfo* record : doc.getAppInfos()) {
        state += saveObject(*record);
    }
    return state;
}

/// Runs the action as one transaction, which must commit, and answers what the action does.
inline auto editIn(ADocument& doc, const auto& action) {
    Transaction transaction(doc, "Edit");
    if constexpr (std::is_void_v<decltype(action())>) {
        action();
        EXPECT_EQ(transaction.commit(), TransactionStatus::committed);
    } else {
        auto result = action();
        EXPECT_EQ(transaction.commit(), TransactionStatus::committed);
        return result;
    }
}

/// Fails when it hears of the element for the nth time, as a full memory would.
struct RefusingState : DocumentState {
    using DocumentState::DocumentState;
    void onElementChanged(ElementId id) override {
        if (id == refused && --notices == 0) {
            refused = kInvalidId;
            throw std::bad_alloc();
        }
    }
    ElementId refused;
    int notices = 1;
};

class BlockFixture : public testing::Test {
protected:
    void SetUp() override {
        typeId = edit([&] { return doc.addElement(std::make_unique<BlockType>("Small")).getId(); });
        undoMgr().clear();
        m_firstState = stateOf(doc);
    }

    void TearDown() override {
        const AString lastState = stateOf(doc);
        int steps = 0;
        for (; undoMgr().canUndo(); ++steps) {
            undoMgr().undo();
        }
        EXPECT_TRUE(stateOf(doc) == m_firstState) << "Undo does not give back the first state.";
        for (; steps > 0; --steps) {
            undoMgr().redo();
        }
        EXPECT_TRUE(stateOf(doc) == lastState) << "Redo does not give back the last state.";
    }

    template <class Action>
    std::invoke_result_t<Action> edit(const Action& action) {
        return editIn(doc, action);
    }

    /// Adds a block of the fixture's type, in a transaction of its own unless one is open.
    template <class T = Block>
    T& add(const XYZ& at = {}, const std::function<void(T&)>& setUp = {}) {
        auto block = std::make_unique<T>(at);
        block->typeId = typeId;
        if (setUp) {
            setUp(*block);
        }
        const auto insert = [&] { return &doc.addElement(std::move(block)); };
        return *(doc.isModifiable() ? insert() : edit(insert));
    }

    Block& addHostedBy(const Element& host, const XYZ& at = {}) {
        return add<Block>(at, [&](Block& block) { block.hostId = host.getId(); });
    }

    Block& addNextTo(const IdSet& neighbourIds, const XYZ& at = {}) {
        return add<Block>(at, [&](Block& block) { block.neighbourIds = neighbourIds; });
    }

    UndoMgr& undoMgr() { return doc.getUndoMgr(); }

    ADocument doc;
    ElementId typeId;

private:
    AString m_firstState;
};

}  // namespace brelm::blocks
