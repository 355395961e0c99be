// The two checks of the whole analytical model that a user can ask for, whether or not the automatic ones are on. They
// post and withdraw the warnings that they find, and end with a message that says so.
//
// Each throws ArgumentNullException for a null document, and answers false outside a transaction or without the
// analytical trackers. They see the model as it was last committed.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}

namespace trabeon {

/// The key under which the journal records how many warnings a check found.
inline constexpr char kJournalWarningTypeCount[] = "On Demand Warning Type Count";

class AnalyticalSupportChecking {
public:
    /// The closing message comes only when all members are supported. A cancelled check also answers true.
    static bool checkMemberSupports(ADocument* document, const AString& progressTitle);
    /// Records the counts of the last check, and reports if a journal that is being played back has others.
    static void JrnDataWarningTypeCountFromSupportsCheck(ADocument* document);
};

class AnalyticalConsistencyChecking {
public:
    static bool checkAnalyticalConsistency(ADocument* document);
    static void JrnDataWarningTypeCountFromConsistencyCheck(ADocument* document);
};

}  // namespace trabeon
