/*
 * Collects named functions in one map for the whole process and runs them in turn.
 */
#include "database/regeneration/RegenPreparation.h"

namespace brelm {
namespace {

Map<AString, RegenPreparation::Function>& regenPreparations() {
    // Constructed on first use, so that a static registration works whatever the order of static
    // initialization.
    static Map<AString, RegenPreparation::Function> preparations;
    return preparations;
}

}  // namespace

RegenPreparation::RegenPreparation(AString name, Function function) {
    regenPreparations().emplace(std::move(name), std::move(function));
}

void RegenPreparation::runAll(ADocument& doc, const Arr<Atom>& atoms) {
    for (const auto& [name, function] : regenPreparations()) {
        function(doc, atoms);
    }
}

}  // namespace brelm
