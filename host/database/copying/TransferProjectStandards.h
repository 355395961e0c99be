// Brings the project standards of one open project into another: the settings that a project has one of, and the
// kinds of type that go with them. An element takes part when its `getTransferProjectStandardsBehavior` sets the
// options' `transfer` flag; each class of such elements is one kind that the user may pick.
//
// For each element of a picked kind the target's counterpart is found: the element under the same unique key, or the
// one of the same name. None: the element is copied along with what it refers to, as a paste into another project
// copies it. One that is the same (`UniqueElementHelper::isExactMatch`, or else `isSameAsCopy`): it is left alone. One
// that differs: it takes the source's state in place, keeping its id, or stays as it is, as the caller chose. The
// basic edition offers only the kinds that allow it, and overwrites only where they allow that too.
#pragma once

#include "database/copying/Copying.h"

namespace brelm {

struct StandardKind {
    const ARuntimeClass* elementClass = nullptr;
    /// What the user is shown.
    AString name;
};

/// What becomes of a standard that the target has already, named alike and different.
enum class ExistingStandard { overwrite, keep };

struct TransferResult {
    /// From each element of the source that the target lacked to its copy. What the copies took along is not listed.
    IdMap added;
    /// The target's elements that took the state of their sources; by target id.
    IdSet overwritten;
    /// Those that differ and stayed as they were.
    IdSet kept;
    /// Those that were the same already.
    IdSet unchanged;
};

/// The kinds that the source holds standards of, by class name.
Arr<StandardKind> getTransferableStandardKinds(const ADocument& source);

/// Runs in the target's transaction and changes nothing of the source. Throws ArgumentException, having changed
/// nothing, for a source that is the target, a kind that is not offered, or an element that cannot be copied.
TransferResult transferProjectStandards(const ADocument& source, ADocument& target,
                                        const Arr<const ARuntimeClass*>& kinds, ExistingStandard existing);

}  // namespace brelm
