// One run of all match makers over a set of changed elements. The host makes one after each regeneration; a step can
// make one of its own, which the factories tell apart by that step.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/Err.h"

namespace brelm {

class ADocument;
class RegenStep;

class UpdateElementsRelationsContext {
public:
    UpdateElementsRelationsContext(ADocument& doc, IdSet changedIds)
        : m_doc(doc), m_changedIds(std::move(changedIds)) {}

    ADocument& getDocument() const { return m_doc; }
    const IdSet& getChangedIds() const { return m_changedIds; }
    /// The step that asked for the run; null for the host's own.
    const RegenStep* getRegenStep() const { return m_step; }
    void setRegenStep(const RegenStep* step) { m_step = step; }

    /// How far apart two points may lie and still be connected, in feet.
    double getTolerance() const { return kConnectionTolerance; }
    /// How far beyond that to look for elements that only bear on each other, in feet.
    double getSearchMargin() const { return kSearchMargin; }

private:
    static constexpr double kConnectionTolerance = 0.01;
    static constexpr double kSearchMargin = 1;

    ADocument& m_doc;
    IdSet m_changedIds;
    const RegenStep* m_step = nullptr;
};

namespace UpdateElementsRelations {

/// Answers the first error of a match maker.
Err execute(const UpdateElementsRelationsContext& context);

}  // namespace UpdateElementsRelations
}  // namespace brelm
