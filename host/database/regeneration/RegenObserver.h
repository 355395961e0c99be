// Watches a document's regeneration for as long as it lives: for tests, benchmarks and finding out why a step ran.
#pragma once

#include "database/regeneration/Atom.h"

namespace brelm {

class ADocument;
class RegenStep;

class RegenObserver {
public:
    /// Must not outlive the document.
    explicit RegenObserver(const ADocument& doc);
    RegenObserver(const RegenObserver&) = delete;
    RegenObserver& operator=(const RegenObserver&) = delete;
    virtual ~RegenObserver();

    virtual void onPassBegun() {}
    /// After the last step of a pass that ran to its end, while the transaction that regenerates is still open.
    virtual void onPassEnded() {}
    /// Not called for a step that is skipped.
    virtual void onStepExecuted(const RegenStep& /*step*/, bool /*changed*/) {}
    /// An atom was touched that its element does not declare, or that a member of a group does not allow to be touched.
    /// It propagates all the same. See `SuspendAtomVerification`.
    virtual void onUnexpectedTouch(const Atom& /*atom*/) {}

private:
    const ADocument& m_doc;
};

/// Notes the steps that run. Finishing an element counts as the step of its element atom.
class StepTrace : public RegenObserver {
public:
    using RegenObserver::RegenObserver;

    /// In the order of execution.
    const Arr<Atom>& getAtoms() const { return m_atoms; }
    int countRuns(const Atom& atom) const;
    bool ranStepOf(ElementId id) const;
    int getPassCount() const { return m_passCount; }
    void clear();

    void onPassBegun() override { ++m_passCount; }
    void onStepExecuted(const RegenStep& step, bool changed) override;

private:
    Arr<Atom> m_atoms;
    int m_passCount = 0;
};

}  // namespace brelm
