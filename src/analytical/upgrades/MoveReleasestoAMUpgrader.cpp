/*
 * Carries end releases from the reading of a member to the creation of its analytical model,
 * through one map that the whole program shares. detachStickElementReleases fills the map, and the
 * getters look into it. When a stick model is created in a loading document, handOverReleases asks
 * the getters and writes both ends. Detaching must therefore come before the model is created.
 * Handing over leaves the entry in place, and the map is emptied when the next document opens.
 */
#include "analytical/upgrades/MoveReleasestoAMUpgrader.h"

#include "analysis/AnalyticalMembers.h"
#include "analysis/AnalyticalModelStick.h"
#include "database/ADocument.h"
#include "database/files/DocumentFile.h"
#include "foundation/Events.h"
#include "framing/StructRelease.h"

namespace trabeon {

namespace {

struct StoredReleases {
    StructRelease startOrBottom;
    StructRelease endOrTop;
};

// The key is the member's id alone and says nothing of the document, so ids of two documents would
// share entries if the map were not emptied between them.
Map<ElementId, StoredReleases> s_storedReleases;

const StoredReleases* findStoredReleases(ElementId id) {
    const auto found = s_storedReleases.find(id);
    return found != s_storedReleases.end() ? &found->second : nullptr;
}

// The type is converted by its number, so both enumerations must number the release types alike.
// The flags keep their order, the three f values before the three m values.
EndRelease toEndRelease(const StructRelease& old) {
    return {static_cast<ReleaseType>(old.release()), {old.fx(), old.fy(), old.fz(), old.mx(), old.my(), old.mz()}};
}

void handOverReleases(const AnalyticalModelCreated& event) {
    auto* stick = dynamic_cast<AnalyticalModelStick*>(&event.model);
    // What a file that failed to open has left here is nothing to the members of the other open documents.
    if (!stick || !stick->getDocument().isLoading()) {
        return;
    }
    const ElementId memberId = stick->getElementId();
    const StructRelease* startOrBottom = MoveReleasestoAMUpgrader::getStickElementReleasesStartBottom(memberId);
    const StructRelease* endOrTop = MoveReleasestoAMUpgrader::getStickElementReleasesEndTop(memberId);
    // Both ends come from one entry, so either both are found or neither is. A member without an
    // entry keeps the releases that its model was created with.
    if (startOrBottom && endOrTop) {
        stick->setRelease(0, toEndRelease(*startOrBottom));
        stick->setRelease(1, toEndRelease(*endOrTop));
    }
}

const EventObserver<DocumentOpening> kForgetReleasesBeforeReading{"ForgetOldReleases",
                                                                  [](const auto&) { s_storedReleases.clear(); }};
const EventObserver<AnalyticalModelCreated> kHandOverReleases{"HandOverOldReleases", handOverReleases};

}  // namespace

void MoveReleasestoAMUpgrader::detachStickElementReleases(ElementId id, const StructRelease* startOrBottom,
                                                          const StructRelease* endOrTop) {
    // The test comes before the lookup, because the lookup creates a missing entry. With two nulls
    // that would leave a member with default releases, which would then be written to its model.
    if (startOrBottom || endOrTop) {
        StoredReleases& stored = s_storedReleases[id];
        setReleaseData(startOrBottom, stored.startOrBottom);
        setReleaseData(endOrTop, stored.endOrTop);
    }
}

// The pointer leads into the map, so it must not be kept beyond the next opening of a document.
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
