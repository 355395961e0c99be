/*
 * Identifies one uncut end of a slanted column by column id and end number, so that warnings can
 * be compared, worded and dropped through that pair.
 */
#include "columns/slanted/CantCutSCEndWarning.h"

#include <tuple>

#include "database/ADocument.h"
#include "families/instances/FamilyInstance.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

const PersistentClass<CantCutSCEndWarning, PostedWarning> CantCutSCEndWarning::kClass{
    "CantCutSCEndWarning", {field("m_id", &CantCutSCEndWarning::m_id), field("m_end", &CantCutSCEndWarning::m_end)}};

int CantCutSCEndWarning::internalCompare(const PostedWarning& other) const {
    // The cast is unchecked, so `other` must be of this same class.
    const auto& that = static_cast<const CantCutSCEndWarning&>(other);
    return compareValues(std::tie(m_id, m_end), std::tie(that.m_id, that.m_end));
}

std::optional<FailureMessage> CantCutSCEndWarning::createBasicFailureMessage(ADocument&) const {
    return FailureMessage{SlantedColumnFailures::SlantedColumnCannotCutEndWarn, m_id};
}

bool CantCutSCEndWarning::isStillValid(const ADocument& doc) const {
    const auto* column = doc.get<FamilyInstance>(m_id);
    // A deleted column, or one made upright, ends the warning before the base class is asked.
    return column && column->isCurveDrivenColumnSlanted() && PostedWarning::isStillValid(doc);
}

}  // namespace trabeon
