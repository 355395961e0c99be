// The keys under which a document finds the elements that it has only one of. They are stored in files.
#pragma once

namespace brelm {

enum class UniqueKey {
    geoLocation = 1,
    projectCopySettings = 2,
    reactionsUpToDate = 4,
    analyticalSupportTracker = 6,
    analyticalSetTracker = 12,
    analyticalAutofixTracker = 13,
    analyticalOctreeTracker = 14,
    gcsTracker = 15,
    structuralSettings = 33,
    hubsTracker = 42,
    structuralConnectionSettings = 70,
};

}  // namespace brelm
