// One piece of work that waits for the next regeneration pass.
#pragma once

#include "database/regeneration/Atom.h"

namespace brelm {

struct RegenRequest {
    enum class Kind {
        touch,   ///< The atom changed; its step runs too.
        wake,    ///< The atom's step runs.
        recall,  ///< The atom changed too late for some step of the pass before. It is listed, and wakes nothing.
        /// The atom changed where another version of the document worked its element out: the steps of other elements
        /// that depend on it run, those of its own element do not.
        changedElsewhere,

        // These concern the atom's element.
        survey,    ///< Its steps are collected again; those that are new or name other parents run.
        orphaned,  ///< The same, and those run that still name an atom of a deleted element.
        runAll,    ///< All its steps run.
        added,     ///< The same, and those that watch its class.
    };

    Kind kind;
    Atom atom;
};

}  // namespace brelm
