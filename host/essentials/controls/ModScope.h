// The modification scope: the references that the next command acts on. Commands that work on one chosen element, such
// as copy and monitor on a link, read it from here rather than from the selection itself.
#pragma once

#include "foundation/Containers.h"
#include "graphics/Pick.h"

namespace brelm {

class ADocument;

/// One set of references of the scope. A reference that names a whole element of the document has a path of one
/// element and no tags; others pass through instances and links or name a piece of geometry.
struct ModScopeEntry {
    Arr<Pick> references;
};

class ModScopeProjection {
public:
    virtual ~ModScopeProjection() = default;

    /// True when nothing narrows the command: it acts on the document as a whole.
    virtual bool isWholeDocument(const ADocument& doc) const = 0;
    virtual Arr<ModScopeEntry> getScopeEntries(const ADocument& doc) const = 0;
};

namespace ModScopeAccessUtil {
/// The projection of what the current command acts on: one entry holding a reference to each of its elements. A
/// command that is handed its elements names them with a `CommandModScope`; any other acts on the selection.
const ModScopeProjection* getModScopeProjectionDB();
/// True when a reference of the scope names the element as a whole. Nothing is selected in a scope that is the whole
/// document.
bool isElementSelected(const ADocument& doc, ElementId id);
}  // namespace ModScopeAccessUtil

/// While it lives, the scope of the document is the elements given rather than the selection. Scopes nest; the
/// innermost one of the document holds.
class CommandModScope {
public:
    CommandModScope(const ADocument& doc, IdSet ids);
    CommandModScope(const CommandModScope&) = delete;
    CommandModScope& operator=(const CommandModScope&) = delete;
    ~CommandModScope();

private:
    const ADocument& m_doc;
};

}  // namespace brelm
