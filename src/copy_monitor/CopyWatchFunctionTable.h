// The table of the per-category copy-and-monitor records, in a fixed order, and the batch copy that drives them: it
// copies elements of another model into this one, watches the originals and reports what it copied.
#pragma once

#include "essentials/copywatch/CopyWatchSettingsFncRegRec.h"
#include "shared/Trabeon.h"

namespace brelm {
class CopyWatchProperties;
}

namespace trabeon {

/// Null, with a debug warning, for an index outside the table. A record's index names its category in every map of
/// the batch copy.
const CopyWatchSettingsFncRegRec* getCopyWatchFncRegRec(int index);
int getNumOfCopyWatchFncRegRecs();

/// The record that takes the element: the first whose filter accepts it. False when none does, or the element cannot
/// be referred to through the link.
bool copyWatchCanCopyElement(ElementId id, const ADocument& host, const ADocument& source,
                             const CopyWatchProperties& settings, bool forCopy, int* recordIndex = nullptr);

/// Copies every element of `source` that a record takes. Only for the settings being edited; 1 for others.
Err doBatchCopyAndCreateWatches(ADocument& host, const ADocument& source, CopyWatchProperties& settings,
                                bool writeReport, AString* report = nullptr);
/// Copies the originals of each record's index, dropping those copied before and those that the records now refuse
/// from the map. The first failing step ends the batch with its error.
Err doBatchCopyAndCreateWatchesLow(ADocument& host, const ADocument& source, CopyWatchProperties& settings,
                                   Map<int, Arr<ElementId>>& originals, Arr<ElementId>* watchIds, bool writeReport,
                                   AString* report, bool copy, bool warn);

}  // namespace trabeon
