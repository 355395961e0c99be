// Taking another version of a document into this one: the elements that the other version changed or added come over,
// those that it deleted go, and every application record takes over its share of the other version's record.
#pragma once

#include "database/AppInfo.h"
#include "foundation/ElementId.h"

namespace brelm {

class ADocument;

/// What a merge is to do with each element. An element that no set names stays as it is.
struct MergePlan {
    /// Elements that this version added under ids that the other version also gave to elements of its own. They get
    /// new ids first.
    IdSet collided;
    /// To be deleted here, with all that cannot live without them.
    IdSet toDelete;
    /// To be as the other version has them, and added where they are missing here.
    IdSet toTakeOver;
    /// Whose state here stays, also those that this version has deleted.
    IdSet kept;
    /// Of those that stay, the ones to be computed again among what comes over: what this version changed.
    IdSet toRecompute;
    /// The other version holds all of this one, worked out together with its own changes: what comes over is the
    /// result as it stands, and nothing here is computed again, since a step run a second time on what it has already
    /// worked out need not leave it as it was.
    bool workedOut = false;
};

/// What the application records were told.
struct MergeOutcome {
    MergeIdMaps newIds;
    IdSet gone;
    IdSet kept;
    IdSet takenOver;
    /// The records that this version lacked and that came over whole, as the other version has them. What such a
    /// record holds of the elements that stay here was never this version's.
    Set<AppInfoType> recordsCopied;
};

/// Raised inside the merge's transaction once the elements have come over and gone, before the application records
/// hear of it, which then take over their share of what came. Whoever keeps data of its own that the records name, and
/// that the other version names alike, makes way for it now. The records that came over whole are not known yet.
struct DocumentMerging {
    ADocument& doc;
    const ADocument& sourceDoc;
    const MergeOutcome& outcome;
};

/// Raised inside the merge's transaction once the application records have heard of it. Whoever keeps data of the
/// document's elements in a form of its own takes its share of the other version now, as the records did.
struct DocumentMerged {
    ADocument& doc;
    const ADocument& sourceDoc;
    const MergeOutcome& outcome;
};

/// Merges `source` into `target` inside a transaction of the target. An element of `source` that names an element that
/// the target has deleted and does not get back comes over and then lets go of it, as in a deletion; if it cannot live
/// without it, it is deleted here with all that cannot live without it.
class VersionMerge {
public:
    static MergeOutcome run(ADocument& target, const ADocument& source, MergePlan plan);

private:
    class Refiling;
    class Renumbering;

    /// The element index reads every element again when next asked.
    static void refileAll(const ADocument& doc);
    /// The elements here whose ids the other version gave to others take new ones, and what names them follows.
    static void renumberCollided(ADocument& target, MergePlan& plan, MergeOutcome& outcome);
    /// Takes over a merge that the other version worked out: its elements come over, then the deletions run. What
    /// the deletions removed.
    static IdSet takeOverWorkedOut(ADocument& target, const ADocument& source, MergePlan& plan);
    /// Takes over the elements that the other version changed, after the deletions that this one asks, noting in
    /// `naming` what names the deleted. What the deletions removed and did not get back.
    static IdSet takeOverChanged(ADocument& target, const ADocument& source, MergePlan& plan,
                                 Map<ElementId, IdSet>& naming);
};

}  // namespace brelm
