// Work that must be done between passes, because it reshapes what the steps depend on: settling joins, for one.
// A static `RegenPreparation` registers it.
#pragma once

#include <functional>

#include "database/regeneration/Atom.h"

namespace brelm {

class ADocument;

class RegenPreparation {
public:
    /// Gets the atoms that were touched or have changed since it last ran, in ascending order; a new element is there
    /// with its element atom. It may touch atoms and add elements. A touched atom is reported again after the
    /// pass that it starts, so the function must touch nothing when it finds nothing to change.
    using Function = std::function<void(ADocument& doc, const Arr<Atom>& atoms)>;

    /// Preparations run in the order of their names, before the first pass and after each pass and its callbacks.
    RegenPreparation(AString name, Function function);

    static void runAll(ADocument& doc, const Arr<Atom>& atoms);
};

}  // namespace brelm
