/*
 * Answers which elements a command acts on: those named by the innermost `CommandModScope` of the
 * document or, where there is none, the selection. `scopeIds` makes that choice, and the
 * projection wraps its result as picks. The scopes sit on one stack shared by all documents, so
 * each lookup and removal matches on the document's address.
 */
#include "essentials/controls/ModScope.h"

#include "database/ADocument.h"
#include "essentials/controls/Selection.h"

namespace brelm {

namespace {

/// The scopes that commands have named, innermost last. Commands run on one thread.
Arr<std::pair<const ADocument*, IdSet>>& commandScopes() {
    static Arr<std::pair<const ADocument*, IdSet>> scopes;
    return scopes;
}

// Searching from the back finds the innermost scope first. Once one matches, it decides alone: the
// selection is not consulted, even if the set comes out empty.
IdSet scopeIds(const ADocument& doc) {
    const auto& scopes = commandScopes();
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
        if (scope->first == &doc) {
            IdSet ids;
            for (const ElementId id : scope->second) {
                // Elements may be deleted while a scope is alive, so ids that no longer resolve
                // are left out at each reading.
                if (doc.getElement(id)) {
                    ids.insert(id);
                }
            }
            return ids;
        }
    }
    return doc.getState<Selection>().getIds();
}

class SelectionModScope final : public ModScopeProjection {
public:
    // An empty set of ids stands for the whole document, not for nothing to act on.
    bool isWholeDocument(const ADocument& doc) const override { return scopeIds(doc).empty(); }

    Arr<ModScopeEntry> getScopeEntries(const ADocument& doc) const override {
        const IdSet ids = scopeIds(doc);
        if (ids.empty()) {
            return {};
        }
        ModScopeEntry entry;
        for (const ElementId id : ids) {
            entry.references.emplace_back(id);
        }
        return {entry};
    }
};

}  // namespace

namespace ModScopeAccessUtil {

// The projection holds no state, so one static object serves every document. The caller does not
// own it.
const ModScopeProjection* getModScopeProjectionDB() {
    static const SelectionModScope projection;
    return &projection;
}

bool isElementSelected(const ADocument& doc, ElementId id) {
    const ModScopeProjection* projection = getModScopeProjectionDB();
    if (!projection || projection->isWholeDocument(doc)) {
        return false;
    }
    for (const ModScopeEntry& entry : projection->getScopeEntries(doc)) {
        for (const Pick& reference : entry.references) {
            // A reference to a piece of geometry, or through an instance or link, does not count
            // as selecting the element.
            if (reference.isWholeElement() && reference.getElementId() == id) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace ModScopeAccessUtil

// The stack keeps the document's address, so the document must outlive the scope.
CommandModScope::CommandModScope(const ADocument& doc, IdSet ids) : m_doc(doc) {
    commandScopes().emplace_back(&doc, std::move(ids));
}

// Removes the document's innermost entry, which is this scope's own as long as scopes of one
// document end in the reverse order of their making. Scopes of different documents may end in any
// order.
CommandModScope::~CommandModScope() {
    auto& scopes = commandScopes();
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
        if (scope->first == &m_doc) {
            // The `base()` of a reverse iterator points one past its element, hence the step. With
            // entries for A and B, ending A's scope finds index 0 and erases that, leaving B's.
            scopes.erase(std::next(scope).base());
            return;
        }
    }
}

}  // namespace brelm
