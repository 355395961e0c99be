/*
 * Ties the members of an input point and of its description to the field names under which they
 * persist, both classes at version 1; a member missing from these tables would take no part in
 * that.
 */
#include "connections/ConnectionInputPoint.h"

namespace trabeon {

const PersistentClass<ConnectionInputPoint> ConnectionInputPoint::kClass{
    "ConnectionInputPoint",
    Version{1},
    {
        field("m_point", &ConnectionInputPoint::m_point),
        field("m_id", &ConnectionInputPoint::m_id),
    }};

const PersistentClass<ConnectionInputPointInfo> ConnectionInputPointInfo::kClass{
    "ConnectionInputPointInfo",
    Version{1},
    {
        field("m_pointSelectionText", &ConnectionInputPointInfo::m_pointSelectionText),
        field("m_restrictionType", &ConnectionInputPointInfo::m_restrictionType),
        field("m_inputMemberIndex", &ConnectionInputPointInfo::m_inputMemberIndex),
    }};

}  // namespace trabeon
