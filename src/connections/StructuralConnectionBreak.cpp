/*
 * Breaks steel connections and moves what referred to their parts onto the elements that show
 * those parts afterwards. The work has two halves around one call into the fabrication model.
 * Before it, child tags get placeholder hosts, dimension references lose their element, and other
 * connections give up their members, while GUIDs of the parts are noted. After it, those GUIDs
 * lead to the new elements and the references are rebuilt. A record taken before the first change
 * lets a refused or throwing model call be undone, so recording, preparing, breaking and
 * transferring must stay in that order.
 */
#include "connections/StructuralConnectionBreak.h"

#include <algorithm>
#include <new>

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/CategoryId.h"
#include "database/steel/SteelElementCellBase.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "essentials/annotation/Dimension.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/SpotElevation.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SubelementItems.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "graphics/Pick.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "module/TrabeonFailures.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelElementsLinksTracker.h"
#include "steel/SteelModelAccess.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"

namespace trabeon {

namespace {

/// The tag that starts the path into the parts of a steel element, and the key of the element's own root.
constexpr int kSubelementPathTag = 65534;
// Like the path tag, this value can turn up among the tags of a reference without naming a part,
// so partOf answers null for both before asking the factory.
constexpr int kRootKey = 65535;
// Placeholder ids count down from here, one for each tagged part and across all tags of a break: a
// tag with two parts takes -1000 and -1001, and the next tag starts at -1002.
constexpr ElementId kFirstPlaceholder{-1000};

/// What a break changed before the model was asked, so that a refused break can put it back.
struct BeforeBreak {
    // Keyed by the other connection that held a part. breakConnection_ fills this just before it
    // empties each member list; recordBefore leaves it empty.
    Map<ElementId, Arr<InputMemberId>> members;
    Map<ElementId, Arr<TaggedRef>> tags;
    Map<ElementId, bool> tagRelPosValid;
    // Each array runs parallel to the witness indices of its dimension, with null where the
    // dimension had no reference.
    Map<ElementId, OwnerArr<CurveSegInPlaneRef>> dimensions;
    // The arc reference of an arc length dimension is read and written through its own methods, so
    // it is kept apart from the regular ones.
    Map<ElementId, ArcRef> arcs;
};

// Must run before the two prepare functions, which overwrite the very hosts, flags and references
// that are copied here.
BeforeBreak recordBefore(ADocument& doc, const Arr<ElementId>& children) {
    BeforeBreak before;
    for (const ElementId id : children) {
        if (const auto* tag = doc.get<IndependentTag>(id)) {
            before.tags[id] = tag->getReferenceIdKeys();
            before.tagRelPosValid[id] = tag->getRelPosValid();
        } else if (const auto* dimension = doc.get<Dimension>(id)) {
            OwnerArr<CurveSegInPlaneRef>& refs = before.dimensions[id];
            for (int i = 0; i < dimension->countWitnessRefs(); ++i) {
                const CurveSegInPlaneRef* ref = dimension->getWitnessRef(i);
                // A missing reference is stored as null rather than skipped, so that position i
                // still means witness i when putBack writes the array back.
                refs.push_back(ref ? ref->copyRef() : nullptr);
            }
            if (const auto* arc = dynamic_cast<const ArcLengthDim*>(dimension)) {
                before.arcs.emplace(id, arc->getArcWitnessRef());
            }
        }
    }
    return before;
}

/// Gives the members, tags and dimensions back what they had before the break.
void putBack(ADocument& doc, BeforeBreak& before) {
    // Undoes the preparation only, for a break that the model refused or that threw. It moves the
    // dimension references out of the record, so it can serve once. Dummy states are not its
    // concern: the TrackerTagStatus gives those back.
    for (const auto& [id, members] : before.members) {
        if (auto* connection = doc.get<StructuralConnectionHandler>(id)) {
            connection->setInputMemberIds(members);
        }
    }
    for (const auto& [id, refs] : before.tags) {
        auto* tag = doc.get<IndependentTag>(id);
        // The keys are compared by position and read afresh in each round, because setNewHost
        // changes them. With A and B recorded and A and -1000 present, position 0 is left alone
        // and position 1 changes from -1000 back to B.
        for (std::size_t i = 0; tag && i < refs.size() && i < tag->getReferenceIdKeys().size(); ++i) {
            const TaggedRef current = tag->getReferenceIdKeys()[i];
            if (!(current == refs[i])) {
                tag->setNewHost(refs[i], current);
            }
        }
        if (tag && tag->getRelPosValid() != before.tagRelPosValid.at(id)) {
            tag->setRelPosValid(before.tagRelPosValid.at(id));
        }
    }
    for (auto& [id, refs] : before.dimensions) {
        auto* dimension = doc.get<Dimension>(id);
        for (int i = 0; dimension && i < static_cast<int>(refs.size()) && i < dimension->countWitnessRefs(); ++i) {
            // A null entry means there was nothing at this index before the break, so nothing is
            // written.
            if (refs[i]) {
                dimension->setWitnessRef(i, std::move(refs[i]));
            }
        }
        if (auto* arc = dynamic_cast<ArcLengthDim*>(dimension); arc && before.arcs.contains(id)) {
            arc->setArcWitnessRef(before.arcs.at(id));
        }
    }
}

// Zero for any dimension that is not an arc length one, so callers can add the result to the
// regular count without a test of their own.
int countArcWitnessRefs(const Dimension& dimension) {
    const auto* arc = dynamic_cast<const ArcLengthDim*>(&dimension);
    return arc ? arc->countArcWitnessRefs() : 0;
}

/// The part of the connection under the key, or null.
const SubelementItem* partOf(SteelSubelementFactory& factory, const SteelElementCellBase& cell, int key) {
    if (key == kSubelementPathTag || key == kRootKey) {
        return nullptr;
    }
    return factory.getSubelementItem(&cell, key);
}

/// The element that now shows the object of the GUID, and the key of the part of it; invalid when none does.
std::pair<ElementId, int> elementShowing(ADocument& doc, ISteelModelCallback& callback, const GUIDvalue& guid) {
    // The links tracker is asked first, and its hit means a whole element, given as key -1. Only
    // without such a link is the model asked which element contains the object as a part, and
    // under which key.
    const ElementId linked = SteelElementsLinksTracker::getBrelmId(&doc, guid);
    if (linked.isValid()) {
        return {linked, -1};
    }
    ElementId elementId;
    int key = -1;
    if (!callback.getSubelementInfo(doc, guid, elementId, key)) {
        return {kInvalidId, -1};
    }
    return {elementId, key};
}

/// Maps one witness reference of a dimension for the break: it lets go of the connection, and keeps what it needs to
/// find its new element.
void mapGeomRefForTransfer(const Dimension* dimension, const CurveSegInPlaneRef* reference, const Element* connection,
                           SteelSubelementFactory* factory, const SteelElementCellBase* cell, int witnessIndex,
                           int witnessCount, DimensionTransferData& dimensionData,
                           Arr<std::pair<int, Owner<CurveSegInPlaneRef>>>& replacements) {
    // The reference gets neither an entry nor a replacement here, which the caller notices when it
    // compares the number of replacements with the expected count.
    if (!dimension || !connection || !factory || !cell) {
        dbgWarn("Unexpected null input in mapGeomRefForTransfer.");
        return;
    }
    if (!reference) {
        // Left as it is: the others are still transferred, each at its own index.
        return;
    }
    Owner<CurveSegInPlaneRef> mapped = reference->copyRef();
    GeomRef geomRef = mapped->getGeomRef();
    const Arr<int> tags = geomRef.getIntermediateTags();
    GUIDvalue guid;
    int lastPart = -1;
    // Only a path that starts inside this connection is searched for parts. A reference to another
    // element keeps its tags and a null GUID, and later returns to that same element.
    if (geomRef.getElementId() == connection->getId() && !tags.empty() && tags.front() == kSubelementPathTag) {
        Arr<int> kept;
        // The last part on the path wins, as it is the innermost one. For tags 65534, 7, 3 where
        // only 7 is a part, the GUID is that of 7, lastPart is 1 and the kept tags are 65534, 3.
        for (int i = 0; i < static_cast<int>(tags.size()); ++i) {
            if (const SubelementItem* part = partOf(*factory, *cell, tags[i])) {
                guid = part->getUniqueId();
                lastPart = i;
            } else {
                kept.push_back(tags[i]);
            }
        }
        geomRef.setIntermediateTags(kept);
    }
    Arr<DimWitnessTransferData>& entries = dimensionData[dimension->getId()];
    entries.reserve(static_cast<std::size_t>(witnessCount));
    // The entry has to be made before the element id is cleared below, or it would record an
    // invalid id. The remaining tags start after the last part: 65534, 7, 3 with the part at index
    // 1 leaves 3, and with no part lastPart is -1, so the whole path is stored.
    entries.push_back(
        {witnessIndex, geomRef.getElementId(), guid, Arr<int>(tags.begin() + (lastPart + 1), tags.end())});
    geomRef.setElementId(kInvalidId);
    mapped->setGeomRef(geomRef);
    // The replacement is only collected here; the caller writes it into the dimension once every
    // reference has been read.
    replacements.emplace_back(witnessIndex, std::move(mapped));
}

/// The witness reference pointed at the entry's new element, under the tags of the part's path there.
Owner<CurveSegInPlaneRef> rebuilt(ADocument& doc, const CurveSegInPlaneRef& reference, ElementId target, int key,
                                  const DimWitnessTransferData& entry) {
    Owner<CurveSegInPlaneRef> result = reference.copyRef();
    GeomRef geomRef = result->getGeomRef();
    geomRef.setElementId(target);
    // Key -1 means that the target as a whole shows the object, so the tags that the mapping kept
    // stay valid as they are. They also stay when no pick can be had for the part.
    if (key != -1) {
        const Element* element = doc.getElement(target);
        const SteelElementCellBase* cell = element ? SteelElementCellBase::find(*element) : nullptr;
        SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
        if (const Owner<Pick> pick = cell && factory ? factory->getSubelementPick(cell, key) : nullptr) {
            Arr<int> tags;
            // The new path is the tags of all pick levels in order, followed by what lay below the
            // part before. Levels with tags 65534 and 4 and a remaining tag 3 give 65534, 4, 3.
            for (const ElemPick& level : pick->getEntries()) {
                tags.insert(tags.end(), level.getTags().begin(), level.getTags().end());
            }
            tags.insert(tags.end(), entry.remainingTags.begin(), entry.remainingTags.end());
            geomRef.setIntermediateTags(tags);
        }
    }
    result->setGeomRef(geomRef);
    return result;
}

bool isBreakableCategory(ElementId categoryId) {
    return categoryId == CategoryId::structuralConnections || categoryId == CategoryId::modifierConnections;
}

// Declared ahead because the public breakConnection calls it, while its definition needs the
// helpers further down.
bool breakConnection_(const StructuralConnectionHandler& conn);

}  // namespace

// Tags set aside

TrackerTagStatus::TrackerTagStatus(ADocument* pDoc) : m_doc(requireNonNull(pDoc, "pDoc")) {}

TrackerTagStatus::~TrackerTagStatus() {
    // Left here only on the way out of a failed break, whose caller rolls the tags back with the rest of it: where the
    // memory has run out they are left to that.
    try {
        restoreAll();
    } catch (const std::bad_alloc&) {
    }
}

// Mark a tag once for each break: a second call would record the dummy state that the first one
// set, and the tag's own state would be lost.
void TrackerTagStatus::markTag(ElementId tagId) {
    auto* tag = m_doc.get<IndependentTag>(tagId);
    if (!tag) {
        return;
    }
    m_recorded[tagId] = tag->isDummy();
    tag->setDummy(true);
}

void TrackerTagStatus::restoreTag(ElementId tagId) {
    const auto recorded = m_recorded.find(tagId);
    if (recorded == m_recorded.end()) {
        return;
    }
    // The record is dropped only when the tag was found and reset. That of a deleted tag stays
    // until restoreAll discards it.
    if (auto* tag = m_doc.get<IndependentTag>(tagId)) {
        tag->setDummy(recorded->second);
        m_recorded.erase(recorded);
    }
}

void TrackerTagStatus::restoreAll() {
    // Each record is erased only after its tag has been reset, so if a reset throws, that tag and
    // the ones after it are still recorded for the destructor to try.
    for (auto recorded = m_recorded.begin(); recorded != m_recorded.end(); recorded = m_recorded.erase(recorded)) {
        if (auto* tag = m_doc.get<IndependentTag>(recorded->first)) {
            tag->setDummy(recorded->second);
        }
    }
}

// The public operations

bool StructuralConnectionUtil::isConnectionBreakable(const StructuralConnectionHandler* conn) {
    requireNonNull(conn, "conn");
    return publicEntry([&] {
        if (!conn->hasDocument()) {
            dbgWarn("Null document pointer.");
            return false;
        }
        // These tests rule a connection out whatever its type is, so they come before the
        // questions about edit mode and type.
        if (!isBreakableCategory(conn->getCategoryId()) || conn->isGatherixMember() || conn->getFailed()) {
            return false;
        }
        // While a custom connection is edited, neither it nor its components may be broken.
        if (const auto* mode =
                StructuralConnectionCustomEditModeMgr::getStructConnectionCustomEditModeMgr(&conn->getDocument());
            mode && mode->inConnectionEditMode()) {
            // If the edited element cannot be found as a connection, the answer is false for every
            // connection, since it cannot be told whether this one is a component of it.
            const auto* edited = conn->getDocument().get<StructuralConnectionHandler>(mode->getEditedElemId());
            if (!edited || edited == conn ||
                mode->isComponentOfCustomConnection(edited, {conn->getId(), InputMemberId::kWholeElement}, false)) {
                return false;
            }
        }
        // A detailed connection needs a type that the add-on supports. One that fails this test
        // can still be broken if it is custom.
        if (conn->isDetailed() && isConnectionTypeSupportedByAddon(conn->getDocument(), conn->getTypeId())) {
            return true;
        }
        return conn->isCustom();
    });
}

bool StructuralConnectionUtil::breakConnection(const StructuralConnectionHandler* conn) {
    requireNonNull(conn, "conn");
    return publicEntry([&] { return breakConnection_(*conn); });
}

namespace {

/// The other connections that hold parts of a connection as members, and the fabrication ids of those parts.
struct PartsHeldElsewhere {
    IdSet connections;
    // A member whose part gives a null GUID is not entered, and renameHeldParts then keeps that
    // member unchanged.
    Map<InputMemberId, GUIDvalue> memberGuids;
    /// The element that shows each part once the connection is broken; invalid until then.
    Map<GUIDvalue, ElementId> guidElements;
};

// Other connections are looked for among the children of the broken one. The GUIDs must be read
// before the break, while the member ids still lead to parts of this connection.
PartsHeldElsewhere partsHeldElsewhere(const ADocument& doc, ElementId connectionId, const Arr<ElementId>& children) {
    PartsHeldElsewhere held;
    for (const ElementId childId : children) {
        const auto* other = doc.get<StructuralConnectionHandler>(childId);
        for (const InputMemberId& member : other ? other->getInputMemberIds() : Arr<InputMemberId>{}) {
            if (member.getElementId() != connectionId || !member.isSubelement()) {
                continue;
            }
            held.connections.insert(childId);
            if (const GUIDvalue guid = member.toFabricationUniqueId(doc); !guid.isNull()) {
                held.memberGuids[member] = guid;
                held.guidElements[guid] = kInvalidId;
            }
        }
    }
    return held;
}

/// Each connection that held a part of the broken one names instead the element that now shows the part. A part that
/// no element shows any more is no member.
void renameHeldParts(ADocument& doc, const BeforeBreak& before, PartsHeldElsewhere& held) {
    for (auto& [guid, elementId] : held.guidElements) {
        SteelModelManager::getInstance().getObject(doc, guid);
        elementId = SteelElementCell::getBrelmId(&doc, guid);
    }
    for (const auto& [id, members] : before.members) {
        auto* other = doc.get<StructuralConnectionHandler>(id);
        if (!other) {
            continue;
        }
        // The list is built from the recorded members, because the live list was emptied before
        // the break. With members A, part 7 and part 9, where element 501 now shows part 7 and
        // nothing shows part 9, the result is A and 501, in the old order.
        Arr<InputMemberId> renewed;
        for (const InputMemberId& member : members) {
            const auto guid = held.memberGuids.find(member);
            if (guid == held.memberGuids.end()) {
                renewed.push_back(member);
            } else if (const ElementId elementId = held.guidElements.at(guid->second); elementId.isValid()) {
                renewed.emplace_back(elementId, InputMemberId::kWholeElement);
            }
        }
        other->setInputMemberIds(renewed);
    }
}

// Does the whole break for one connection. It refuses a failed connection or a running model task
// itself, but does not repeat the category, edit mode and type tests of isConnectionBreakable.
bool breakConnection_(const StructuralConnectionHandler& conn) {
    if (conn.getFailed()) {
        return false;
    }
    if (!conn.hasDocument()) {
        dbgWarn("Null document pointer.");
        return false;
    }
    ADocument& doc = conn.getDocument();
    // Created before anything is changed, so that its destructor covers each way out, including an
    // exception from the steps below.
    TrackerTagStatus tracker(&doc);
    ISteelModelCallback* callback = steelModelCallback();
    if (!callback) {
        return false;
    }
    if (callback->isAnyTaskInProgress(doc)) {
        doc.postFailure(FailureMessage(SteelElementFailures::SteelElementTaskNotFinished, conn.getId()));
        return false;
    }
    const ElementId connectionId = conn.getId();
    const Arr<ElementId> children = doc.getChildren(connectionId);
    // Taken before the member lists are emptied further down, as it reads those lists.
    PartsHeldElsewhere held = partsHeldElsewhere(doc, connectionId, children);

    BeforeBreak before = recordBefore(doc, children);
    TagTransferData tagData;
    DimensionTransferData dimensionData;
    StructuralConnectionUtil::prepareDataForTagsTransfer(&doc, &conn, children, tagData, &tracker);
    StructuralConnectionUtil::prepareDataForDimensionsTransfer(&doc, &conn, children, dimensionData);
    for (const ElementId id : held.connections) {
        if (auto* other = doc.get<StructuralConnectionHandler>(id)) {
            // The full list is saved, not just the members that are parts, because both putBack
            // and renameHeldParts write a complete list.
            before.members[id] = other->getInputMemberIds();
            other->removeInputMemberIds();
        }
    }

    bool broken = false;
    try {
        broken = callback->breakConnection(doc, connectionId);
    } catch (...) {
        // Hosts and references are put back here; the dummy states follow when the tracker is
        // destroyed as the exception leaves.
        putBack(doc, before);
        throw;
    }
    if (!broken) {
        // A refused break leaves the document as it was.
        putBack(doc, before);
        tracker.restoreAll();
        return false;
    }

    renameHeldParts(doc, before, held);
    StructuralConnectionUtil::transferTags(&doc, callback, tagData, &tracker);
    StructuralConnectionUtil::transferDimensions(&doc, callback, dimensionData);
    // Covers the tags that transferTags did not reach, such as a child tag that referred to no
    // part of the connection.
    tracker.restoreAll();
    return true;
}

}  // namespace

void StructuralConnectionUtil::prepareDataForTagsTransfer(ADocument* doc, const Element* connection,
                                                          const Arr<ElementId>& children, TagTransferData& tagData,
                                                          TrackerTagStatus* pTrackerTagStatus) {
    requireNonNull(doc, "doc");
    requireNonNull(connection, "connection");
    requireNonNull(pTrackerTagStatus, "pTrackerTagStatus");
    const SteelElementCellBase* cell = SteelElementCellBase::find(*connection);
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    // Without a cell or factory no part can be identified, so no tag is marked or given a
    // placeholder.
    if (!cell || !factory) {
        return;
    }
    ElementId placeholder = kFirstPlaceholder;
    for (const ElementId childId : children) {
        auto* tag = doc->get<IndependentTag>(childId);
        if (!tag) {
            continue;
        }
        // Every child tag is set aside, even one that turns out to have no reference to a part and
        // so gets no entry in tagData.
        pTrackerTagStatus->markTag(childId);
        // The loop runs over a copy, since setNewHost changes the tag's own list of references
        // while it is being walked.
        for (const TaggedRef& ref : Arr<TaggedRef>(tag->getReferenceIdKeys())) {
            // References into a link, to other elements or to the connection as a whole are left
            // as they are; only parts get a placeholder.
            if (ref.element.isInLink() || ref.element.getHostId() != connection->getId() ||
                ref.subelementKey == TaggedRef::kWholeElement) {
                continue;
            }
            const ElementId standIn = placeholder;
            placeholder = ElementId(placeholder.value() - 1);
            const SubelementItem* part = factory->getSubelementItem(cell, ref.subelementKey);
            tagData[childId][standIn] = part ? part->getUniqueId() : GUIDvalue{};
            tag->setNewHost(TaggedRef(standIn), ref);
            tag->setRelPosValid(false);
        }
    }
}

void StructuralConnectionUtil::transferTags(ADocument* doc, ISteelModelCallback* callback,
                                            const TagTransferData& tagData, TrackerTagStatus* pTrackerTagStatus) {
    requireNonNull(doc, "doc");
    requireNonNull(callback, "callback");
    requireNonNull(pTrackerTagStatus, "pTrackerTagStatus");
    for (const auto& [tagId, placeholders] : tagData) {
        auto* tag = doc->get<IndependentTag>(tagId);
        if (!tag) {
            dbgWarn("Tag was deleted unexpectedly");
            continue;
        }
        // The tag leaves its dummy state before its hosts are changed from the placeholders to
        // real elements.
        pTrackerTagStatus->restoreTag(tagId);
        for (const auto& [placeholder, guid] : placeholders) {
            const auto [elementId, key] = elementShowing(*doc, *callback, guid);
            if (!elementId.isValid()) {
                // No element shows the part any more, so its placeholder is taken off the tag
                // instead of being left as a host that does not exist.
                tag->removeTaggedElement(TaggedRef(placeholder));
                continue;
            }
            tag->setNewHost(TaggedRef(elementId, key), TaggedRef(placeholder));
            tag->setRelPosValid(false);
        }
    }
}

void StructuralConnectionUtil::prepareDataForDimensionsTransfer(ADocument* doc, const Element* connection,
                                                                const Arr<ElementId>& children,
                                                                DimensionTransferData& dimensionData) {
    requireNonNull(doc, "doc");
    requireNonNull(connection, "connection");
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    const SteelElementCellBase* cell = SteelElementCellBase::find(*connection);
    if (!factory || !cell) {
        return;
    }
    for (const ElementId childId : children) {
        auto* dimension = doc->get<Dimension>(childId);
        if (!dimension) {
            continue;
        }
        const int regular = dimension->countWitnessRefs();
        // The arc reference is numbered after the regular ones. With two regular references and an
        // arc, the indices are 0, 1 and 2, and an index not below regular means the arc.
        const int count = regular + countArcWitnessRefs(*dimension);
        Arr<std::pair<int, Owner<CurveSegInPlaneRef>>> replacements;
        for (int i = 0; i < regular; ++i) {
            mapGeomRefForTransfer(dimension, dimension->getWitnessRef(i), connection, factory, cell, i, count,
                                  dimensionData, replacements);
        }
        if (const auto* arc = dynamic_cast<const ArcLengthDim*>(dimension)) {
            mapGeomRefForTransfer(dimension, &arc->getArcWitnessRef(), connection, factory, cell, regular, count,
                                  dimensionData, replacements);
        }
        if (static_cast<int>(replacements.size()) != count) {
            dbgWarn("Witness references unexpectedly skipped from processing.");
        }
        // Written back only after the loops above have read all references, so no reference is
        // mapped from a half-changed dimension.
        for (auto& [index, ref] : replacements) {
            if (index < regular) {
                dimension->setWitnessRef(index, std::move(ref));
            } else if (auto* arc = dynamic_cast<ArcLengthDim*>(dimension)) {
                arc->setArcWitnessRef(ArcRef(ref->getGeomRef()));
            }
        }
    }
}

void StructuralConnectionUtil::transferDimensions(ADocument* doc, ISteelModelCallback* callback,
                                                  const DimensionTransferData& dimensionData) {
    requireNonNull(doc, "doc");
    requireNonNull(callback, "callback");
    Arr<ElementId> reshown;
    for (const auto& [dimensionId, entries] : dimensionData) {
        auto* dimension = doc->get<Dimension>(dimensionId);
        if (!dimension) {
            dbgWarn("Dimension unexpectedly deleted in connection break.");
            continue;
        }
        const int regular = dimension->countWitnessRefs();
        // One entry for each reference that the preparation could map: those without a reference it left alone.
        int mapped = countArcWitnessRefs(*dimension);
        for (int i = 0; i < regular; ++i) {
            mapped += dimension->getWitnessRef(i) ? 1 : 0;
        }
        // With a different number of references the stored indices can no longer be trusted to
        // name the same ones, so the whole dimension is passed over.
        if (mapped != static_cast<int>(entries.size())) {
            dbgWarn("Witness references were skipped unexpectedly.");
            continue;
        }
        for (const DimWitnessTransferData& entry : entries) {
            // A null GUID means that the reference pointed at no part, and it goes back to the
            // element it had. Otherwise the part's own element is sought first, and after that an
            // element that contains it under a key.
            ElementId target = entry.elementId;
            int key = -1;
            if (!entry.subelementGuid.isNull()) {
                target = SteelElementCell::getBrelmId(doc, entry.subelementGuid);
            }
            if (!target.isValid() && !entry.subelementGuid.isNull()) {
                std::tie(target, key) = elementShowing(*doc, *callback, entry.subelementGuid);
            }
            if (!target.isValid()) {
                dbgWarn(
                    "Both elementId and guid have been lost. This can mean a dimension type wasn't accounted for, or "
                    "a change in dimension internal logic.");
                // Only this reference is given up; the other entries of the dimension are still
                // handled.
                continue;
            }
            if (entry.witnessIndex < regular) {
                // The current reference is the mapped copy from the preparation, without an
                // element but with its kept tags, and rebuilt starts from it.
                const CurveSegInPlaneRef* reference = dimension->getWitnessRef(entry.witnessIndex);
                if (!reference) {
                    dbgWarn("Witness line reference was lost during connection break.");
                    continue;
                }
                dimension->setWitnessRef(entry.witnessIndex, rebuilt(*doc, *reference, target, key, entry));
            } else if (auto* arc = dynamic_cast<ArcLengthDim*>(dimension)) {
                arc->setArcWitnessRef(ArcRef(rebuilt(*doc, arc->getArcWitnessRef(), target, key, entry)->getGeomRef()));
            }
        }
        // Spot elevations are gathered and handed over in one call at the end. A dimension that
        // was passed over above does not get here.
        if (dynamic_cast<const SpotElevation*>(dimension)) {
            reshown.push_back(dimensionId);
        }
    }
    if (!reshown.empty()) {
        doc->changeAppearance(reshown);
    }
}

// For the host

bool DLLAccess_TrabeonImpl::areConnectionsBreakable(ADocument* doc, const Arr<ElementId>& ids) {
    return StructuralConnectionUtil::areConnectionsBreakable(doc, ids);
}

bool DLLAccess_TrabeonImpl::breakConnections(ADocument* doc, const Arr<ElementId>& ids) {
    return StructuralConnectionUtil::breakConnections(doc, ids);
}

bool StructuralConnectionUtil::areConnectionsBreakable(ADocument* doc, const Arr<ElementId>& ids) {
    if (!doc) {
        dbgWarn("Missing document");
        return false;
    }
    if (ids.empty()) {
        return false;
    }
    return std::ranges::all_of(ids, [&](ElementId id) {
        const auto* connection = doc->get<StructuralConnectionHandler>(id);
        // The null test must come first, because isConnectionBreakable throws for a null
        // connection. The first id that fails ends the search.
        return connection && isConnectionBreakable(connection);
    });
}

bool StructuralConnectionUtil::breakConnections(ADocument* doc, const Arr<ElementId>& ids) {
    if (!doc) {
        dbgWarn("Missing document");
        return false;
    }
    // An empty list therefore gives true, unlike in areConnectionsBreakable.
    bool allBroken = true;
    for (const ElementId id : ids) {
        // Looked up by id in each round, as an earlier break may have changed the document.
        // Connections broken before an id that is no connection stay broken.
        const auto* connection = doc->get<StructuralConnectionHandler>(id);
        if (!connection) {
            return false;
        }
        // A break that fails leaves that connection as it was; the others are still broken.
        allBroken = breakConnection(connection) && allBroken;
    }
    return allBroken;
}

}  // namespace trabeon
