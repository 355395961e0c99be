// What is reported when elements that are joined at an end cannot be kept meeting, and the ways to unjoin them.
#pragma once

#include "database/failures/FailureDefinition.h"
#include "database/failures/FailureResolution.h"
#include "essentials/drivers/EndInfo.h"

namespace brelm {

class ADocument;

namespace JoinElementsFailures {
/// An end cannot be brought to where it meets the element that it is joined to.
extern const FailureDefinition CannotKeepJoinedEnd;
/// The elements that meet at an end no longer all meet there.
extern const FailureDefinition JoinedEndsApart;
}  // namespace JoinElementsFailures

/// Takes the ends out of their joins and keeps them out: each end's no-join flag is set.
class UnjoinWalls : public FailureResolution {
public:
    explicit UnjoinWalls(Arr<EndInfo> ends) : m_ends(std::move(ends)) {}
    Err execute(ADocument& doc) override;

private:
    Arr<EndInfo> m_ends;
};

/// Takes one end out of its join, which the next regeneration makes again from what it still meets.
class SilentUnjoin : public FailureResolution {
public:
    explicit SilentUnjoin(const EndInfo& end) : m_end(end) {}
    Err execute(ADocument& doc) override;

private:
    EndInfo m_end;
};

/// Posts `CannotKeepJoinedEnd` on the elements, offering to unjoin them.
void reportJoinError(const ADocument& doc, IdSet failing, Owner<UnjoinWalls> unjoin);
/// After the pass: the end is unjoined without asking when its own element was moved in the pass that posts this, and
/// otherwise `JoinedEndsApart` on all that meet there offers to unjoin them. Call it from within the pass.
void postUnjoinCallback(const ADocument& doc, const EndInfo& end, const IdSet& joined, Owner<SilentUnjoin> silent,
                        Owner<UnjoinWalls> unjoin);

}  // namespace brelm
