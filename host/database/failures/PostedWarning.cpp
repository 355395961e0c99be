/*
 * Carries a finding from the code that detects it into the document's record, and builds the
 * message of a `BasicWarning`. A caller makes a temporary warning and tells `updateWarning`
 * whether the condition holds; the record finds an equal one through `internalCompare`. Whether a
 * kept warning still stands is asked later, through `isStillValid`.
 */
#include "database/failures/PostedWarning.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/failures/HostFailures.h"
#include "database/failures/PostedWarnings.h"

namespace brelm {
namespace {

// Null for a type without a fixed message here, such as `none`; such a warning can still be kept,
// but shows nothing.
const FailureDefinition* basicDefinitionOf(WarningType type) {
    switch (type) {
        case WarningType::scheduleHasNoGridIntersection: return &BasicWarnings::ScheduleHasNoGridIntersection;
        case WarningType::reactionsOutOfDate: return &BasicWarnings::ReactionsOutOfDate;
        case WarningType::endNotAdjusted: return &BasicWarnings::EndNotAdjusted;
        case WarningType::trussMembersOverlap: return &BasicWarnings::TrussMembersOverlap;
        case WarningType::trussTopChordNotSimple: return &BasicWarnings::TrussTopChordNotSimple;
        case WarningType::columnNotLocated: return &BasicWarnings::ColumnNotLocated;
        default: return nullptr;
    }
}

}  // namespace

const PersistentClass<PostedWarning, AObject> PostedWarning::kClass{"PostedWarning"};

// Posting adds the record if the document has none. Withdrawing does not, since without a record
// there is nothing to withdraw.
void PostedWarning::updateWarning(ADocument& doc, bool present) const {
    if (present) {
        doc.getOrAddAppInfo<PostedWarnings>()->post(*this);
    } else if (auto* warnings = doc.getAppInfo<PostedWarnings>()) {
        warnings->withdraw(*this);
    }
}

// Ids that name no element are passed over, so a warning without deletion parents passes this
// test.
bool PostedWarning::isStillValid(const ADocument& doc) const {
    IdSet parents;
    addDeletionParents(parents);
    return std::ranges::all_of(parents, [&](ElementId id) { return !id.isElement() || doc.isElementValid(id); });
}

const PersistentClass<BasicWarning, PostedWarning> BasicWarning::kClass{
    "BasicWarning",
    {field("m_elemId", &BasicWarning::m_elemId), field("m_type", &BasicWarning::m_type),
     field("m_failureDefinitionId", &BasicWarning::m_failureDefinitionId)}};

int BasicWarning::internalCompare(const PostedWarning& other) const {
    // The cast relies on the caller having matched the class, as `PostedWarnings::find` does. It
    // matches the type too, so the type is not compared here.
    const auto& that = static_cast<const BasicWarning&>(other);
    return compareValues(std::tie(m_elemId, m_failureDefinitionId),
                         std::tie(that.m_elemId, that.m_failureDefinitionId));
}

std::optional<FailureMessage> BasicWarning::createBasicFailureMessage(ADocument& /*doc*/) const {
    const FailureDefinition* definition = m_type == WarningType::ofFailureDefinition
                                              ? FailureDefinition::find(m_failureDefinitionId)
                                              : basicDefinitionOf(m_type);
    return definition ? std::optional{FailureMessage{*definition, m_elemId}} : std::nullopt;
}

}  // namespace brelm
