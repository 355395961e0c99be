// A regeneration step that only calls one operation of its own element.
#pragma once

#include "database/ADocument.h"
#include "database/regeneration/RegenStep.h"

namespace brelm {

// Holds a pointer to a member function that takes and returns nothing, so the step has no failure
// to report and always answers Ok.
template <class ElementClass>
class MemberStep final : public RegenStep {
public:
    using Operation = void (ElementClass::*)();

    MemberStep(const Atom& atom, Arr<Atom> parents, Operation operation)
        : RegenStep(atom), m_parents(std::move(parents)), m_operation(operation) {}

    // Does one of two jobs: given a list it only appends the parents, keeping what the list
    // already holds, and given null it runs the operation.
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            parents->insert(parents->end(), m_parents.begin(), m_parents.end());
            return Err::Ok;
        }
        (doc.require<ElementClass>(getElementId()).*m_operation)();
        return Err::Ok;
    }

private:
    Arr<Atom> m_parents;
    Operation m_operation;
};

// The element class is deduced from the member pointer, so callers need not name it.
template <class ElementClass>
Owner<RegenStep> makeMemberStep(const Atom& atom, Arr<Atom> parents, void (ElementClass::*operation)()) {
    return std::make_unique<MemberStep<ElementClass>>(atom, std::move(parents), operation);
}

}  // namespace brelm
