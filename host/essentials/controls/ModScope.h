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
/// The projection of what the user has selected: one entry holding a reference to each selected element.
const ModScopeProjection* getModScopeProjectionDB();
}  // namespace ModScopeAccessUtil

}  // namespace brelm
