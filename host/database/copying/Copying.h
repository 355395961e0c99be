// Copies elements within a document or into another.
//
// The chosen elements take their copy children along, and references among all these are remapped. Of the other
// references:
// - one that the caller replaces goes to its replacement;
// - one to an element that answers `retainAsParentInCutting` stays within a document; in another the element is
//   matched (`PasteHelper::findMatch`) or copied, and so is one that the referring element's paste helper names in
//   `addDesiredRefs`;
// - one that the element names in `addDummyParents` goes to a dummy, which is pasted along, offered for replacement
//   and deleted;
// - the rest are dropped, through `updateForDeletion` on the copy.
// A copy in another document whose paste helper asks for it (`needsUniqueNameOnPaste`) is renamed when its name is
// taken there. An element of the target that is overwritten takes the state of its source, references remapped alike,
// and keeps its id.
#pragma once

#include "database/helpers/PasteHelper.h"
#include "geometry/Trf.h"

namespace brelm {

struct CopyOptions {
    /// A rigid motion or mirroring of the copies. What is only brought along for reference stays where it is.
    Trf trf;
    /// Elements of the target to which the copies refer in place of these of the source.
    IdMap replacements;
    /// Within one document: drop nothing, so that the copies go on referring to what their sources refer to.
    bool keepReferences = false;
    /// Whether a copy that finds no new host may make a real element of its dummy parent.
    bool canKeepDummyHost = false;
    /// Elements of the target that take over the state of these chosen ones in place of new copies. Each keeps its id,
    /// and what depends on it regenerates.
    IdMap overwrites;
    /// A chosen element that a document has only one of may be copied into a target that has none under its key.
    bool allowUniqueElements = false;
    /// Elements of the source that stay behind whatever refers to them: in another document they are neither matched
    /// nor copied along, and the copies let go of them.
    IdSet leftBehind;
};

/// Raised when the copies and dummies are in the target, before they are transformed. Whoever keeps a counterpart of an
/// element outside the document copies it now.
struct ElementsPasted {
    const ADocument& sourceDoc;
    ADocument& doc;
    /// From each source to its copy or dummy.
    const IdMap& copies;
};

/// The document is in paste mode while it lasts; copying holds one while it puts the copies into the target.
class PasteModeScope {
public:
    explicit PasteModeScope(ADocument& doc);
    ~PasteModeScope();
    PasteModeScope(const PasteModeScope&) = delete;
    PasteModeScope& operator=(const PasteModeScope&) = delete;

private:
    ADocument& m_doc;
    int m_previous;
};

/// Answers, for the chosen elements and all that was copied with them, the id of the copy. Throws ArgumentException,
/// and changes nothing, when a chosen element is unknown, cannot be copied, cannot live without what it leaves behind
/// or finds no new host; InvalidOperationException when the pasted elements cannot be regenerated.
IdMap copyElements(const ADocument& source, const IdSet& ids, ADocument& target, const CopyOptions& options = {});

/// Whether the target's element already is what copying the source over it would make of it, as far as it is saved:
/// the same fields, with each reference going to the target's match of what the source refers to. What regeneration
/// draws does not count.
bool isSameAsCopy(const Element& target, const Element& source);

/// Copies on the spot, keeping every reference. The copies are hosted by the replacements wherever their sources refer
/// to the replaced. Throws as `copyElements` does.
IdMap copyElementsInPlace(ADocument& doc, const IdSet& ids, const IdMap& hostReplacements);

}  // namespace brelm
