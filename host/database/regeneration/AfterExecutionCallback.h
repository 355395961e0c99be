// Work that waits until the running pass is over, such as creating or deleting elements. Callbacks run in the order of
// their posting (`ADocument::postAfterExecutionCallback`), and what they touch starts another pass.
#pragma once

#include <functional>

#include "database/regeneration/Atom.h"
#include "foundation/Err.h"

namespace brelm {

class ADocument;

class AfterExecutionCallback {
public:
    virtual ~AfterExecutionCallback() = default;

    /// An error shows the failure message that was posted with the callback, if there is one, and has no other effect.
    virtual Err operator()(ADocument& doc) = 0;
};

/// Touches one atom once the pass is over.
class TouchAtomCallback : public AfterExecutionCallback {
public:
    explicit TouchAtomCallback(const Atom& atom) : m_atom(atom) {}
    Err operator()(ADocument& doc) override;

private:
    Atom m_atom;
};

/// For work too small to deserve a class. The function should hold ids, not elements.
class FunctionCallback : public AfterExecutionCallback {
public:
    explicit FunctionCallback(std::function<Err(ADocument&)> function) : m_function(std::move(function)) {}
    Err operator()(ADocument& doc) override { return m_function(doc); }

private:
    std::function<Err(ADocument&)> m_function;
};

}  // namespace brelm
