#include "analytical/upgrades/MoveReleasestoAMUpgrader.h"

#include "database/files/DocumentFile.h"
#include "foundation/Events.h"
#include "framing/StructRelease.h"

namespace trabeon {

namespace {

struct StoredReleases {
    StructRelease startOrBottom;
    StructRelease endOrTop;
};

Map<ElementId, StoredReleases> s_storedReleases;

const StoredReleases* findStoredReleases(ElementId id) {
    const auto found = s_storedReleases.find(id);
    return found != s_storedReleases.end() ? &found->second : nullptr;
}

const EventObserver<DocumentOpening> kForgetReleasesBeforeReading{"ForgetOldReleases",
                                                                  [](const auto&) { s_storedReleases.clear(); }};

}  // namespace

void MoveReleasestoAMUpgrader::detachStickElementReleases(ElementId id, const StructRelease* startOrBottom,
                                                          const StructRelease* endOrTop) {
    if (startOrBottom || endOrTop) {
        StoredReleases& stored = s_storedReleases[id];
        setReleaseData(startOrBottom, stored.startOrBottom);
        setReleaseData(endOrTop, stored.endOrTop);
    }
}

const StructRelease* MoveReleasestoAMUpgrader::getStickElementReleasesStartBottom(ElementId id) {
    const StoredReleases* stored = findStoredReleases(id);
    return stored ? &stored->startOrBottom : nullptr;
}

const StructRelease* MoveReleasestoAMUpgrader::getStickElementReleasesEndTop(ElementId id) {
    const StoredReleases* stored = findStoredReleases(id);
    return stored ? &stored->endOrTop : nullptr;
}

void MoveReleasestoAMUpgrader::setReleaseData(const StructRelease* source, StructRelease& target) {
    if (!source) {
        return;
    }
    // The type brings flags of its own, which need not be the stored ones.
    target.setRelease(nullptr, source->release());
    target.setFx(nullptr, source->fx());
    target.setFy(nullptr, source->fy());
    target.setFz(nullptr, source->fz());
    target.setMx(nullptr, source->mx());
    target.setMy(nullptr, source->my());
    target.setMz(nullptr, source->mz());
}

}  // namespace trabeon
