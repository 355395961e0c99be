/*
 * Reports joined ends that can no longer be kept meeting, and carries out the unjoining. An end
 * that cannot be brought to its join is reported at once as an error. Ends that have come apart
 * wait in a callback until the pass is over, and are then either unjoined without a message or
 * reported as a warning that offers to unjoin them. Both ways of unjoining go through
 * `detachEntEnd`, and only the offered one sets the no-join flag first.
 */
#include "essentials/joins/JoinErrors.h"

#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "foundation/Resources.h"

namespace brelm {

namespace {

const ResourceTable kJoinErrorTexts{
    {"IDS_CANNOT_KEEP_JOINED_END", "The end cannot be kept where it meets the element that it is joined to."},
    {"IDS_JOINED_ENDS_APART", "The elements joined at this end no longer meet there."},
    {"IDS_UNJOIN_ELEMENTS", "Unjoin Elements"},
};

// Both failure definitions below are built from this object, so it has to stay above them: objects
// of one source file are initialised in the order of their definitions.
const OfferedResolution kUnjoinWalls{FailureResolutionType::detachElements, "IDS_UNJOIN_ELEMENTS", typeid(UnjoinWalls)};

// Null for an id that no longer resolves as well as for an element without a curve driver, so
// callers need a single test.
CurveDriver* driverOf(ADocument& doc, ElementId id) {
    Element* element = doc.getElement(id);
    return element ? element->getCurveDriverForWrite() : nullptr;
}

class UnjoinCallback : public AfterExecutionCallback {
public:
    /// `silently` is decided when the callback is posted, while the pass still knows what the user touched.
    UnjoinCallback(const EndInfo& end, IdSet joined, bool silently, Owner<SilentUnjoin> silent,
                   Owner<UnjoinWalls> unjoin)
        : m_end(end),
          m_joined(std::move(joined)),
          m_silently(silently),
          m_silent(std::move(silent)),
          m_unjoin(std::move(unjoin)) {}

    Err operator()(ADocument& doc) override {
        const Element* element = doc.getElement(m_end.id);
        // The element may have gone between posting and running. There is then nothing to unjoin,
        // which is no failure.
        if (!element || !element->getCurveDriver()) {
            return Err::Ok;
        }
        if (m_silently) {
            return m_silent->execute(doc);
        }
        FailureMessage message(JoinElementsFailures::JoinedEndsApart, m_joined);
        // Hands the resolution over to the message, so the callback is good for one run.
        message.addResolution(FailureResolutionType::detachElements, std::move(m_unjoin));
        doc.postFailure(std::move(message));
        return Err::Ok;
    }

private:
    EndInfo m_end;
    IdSet m_joined;
    bool m_silently;
    Owner<SilentUnjoin> m_silent;
    Owner<UnjoinWalls> m_unjoin;
};

}  // namespace

const FailureDefinition JoinElementsFailures::CannotKeepJoinedEnd{
    "CFED8C62-DAF3-4451-A052-4A21D75F81EC", FailureSeverity::error, "IDS_CANNOT_KEEP_JOINED_END", kUnjoinWalls};
const FailureDefinition JoinElementsFailures::JoinedEndsApart{
    "324E212C-428A-42B7-94E6-4C9E310CF56F", FailureSeverity::warning, "IDS_JOINED_ENDS_APART", kUnjoinWalls};

Err UnjoinWalls::execute(ADocument& doc) {
    for (const EndInfo& end : m_ends) {
        CurveDriver* driver = driverOf(doc, end.id);
        if (driver && isEndIndex(end.end)) {
            // The flag comes before the detaching, since without it the next regeneration would
            // join the end again to what it still meets.
            driver->setNoJoinAtEnd(end.end, true);
            detachEntEnd(doc.require(end.id), end.end);
        }
    }
    return Err::Ok;
}

Err SilentUnjoin::execute(ADocument& doc) {
    // The driver is fetched only as a test and no flag is set on it, which leaves the end free to
    // join again.
    if (driverOf(doc, m_end.id) && isEndIndex(m_end.end)) {
        detachEntEnd(doc.require(m_end.id), m_end.end);
    }
    return Err::Ok;
}

void reportJoinError(const ADocument& doc, IdSet failing, Owner<UnjoinWalls> unjoin) {
    FailureMessage message(JoinElementsFailures::CannotKeepJoinedEnd, std::move(failing));
    message.addResolution(FailureResolutionType::detachElements, std::move(unjoin));
    doc.postFailure(std::move(message));
}

void postUnjoinCallback(const ADocument& doc, const EndInfo& end, const IdSet& joined, Owner<SilentUnjoin> silent,
                        Owner<UnjoinWalls> unjoin) {
    const Element* element = doc.getElement(end.id);
    const CurveDriver* driver = element ? element->getCurveDriver() : nullptr;
    // A missing element or driver counts as not silent. That does no harm, as the callback looks
    // the element up again and ends early if it is still missing.
    const bool silently = driver && driver->shouldPreferSilentUnjoin();
    doc.postAfterExecutionCallback(
        std::make_unique<UnjoinCallback>(end, joined, silently, std::move(silent), std::move(unjoin)));
}

}  // namespace brelm
