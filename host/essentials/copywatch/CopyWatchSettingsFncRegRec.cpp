/*
 * Carries out the copying from a source document into the host and sets up the watches on the
 * copies. A record's filter picks the elements, `copyWatchCopyEach` copies them one by one and
 * notes each pair in the copy map, and `createWatchElems` turns that map into watches and entries
 * in the settings. References to originals are made by `makeTypeRefForCopySettings`, so that they
 * match the keys of the settings' maps. The base record supplies defaults that take no types, add
 * no settings and do nothing before or after the copying.
 */
#include "essentials/copywatch/CopyWatchSettingsFncRegRec.h"

#include <cmath>

#include "database/ADocument.h"
#include "database/copying/Copying.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/copywatch/CopyWatchProperties.h"
#include "essentials/copywatch/WatchElem.h"
#include "essentials/datums/Level.h"
#include "essentials/links/BlmLink.h"
#include "foundation/Exceptions.h"

namespace brelm {

namespace {

// What a watch compares: a level's height and a grid's place, and of all else where it stands and what it is.
Arr<WatchedQuantity> getWatchedQuantities(const Element& copy) {
    // The order matters beyond the comparison: `WatchElem::create` numbers its rules in it, so a
    // level's elevation gets key 0 and its name key 1.
    const ElementId categoryId = copy.getCategoryId();
    if (categoryId == CategoryId::levels) {
        return {WatchedQuantity::elevation, WatchedQuantity::name};
    }
    if (categoryId == CategoryId::grids) {
        return {WatchedQuantity::place, WatchedQuantity::name};
    }
    return {WatchedQuantity::place, WatchedQuantity::type};
}

}  // namespace

bool CopyWatchSettingsFncRegRec::typeFilterFunc(const ADocument&, const ADocument&, ElementId, std::int64_t&,
                                                ElementId&, bool) const {
    return false;
}

void CopyWatchSettingsFncRegRec::paramFnc(Arr<ElementId>&, Arr<int>&, Arr<ParameterValue>&) const {}

Err CopyWatchSettingsFncRegRec::preCopyElementFnc(ADocument&, const ADocument&, const Arr<ElementId>&, Arr<ElementId>&,
                                                  CopyWatchCopyMap&, const CopyWatchProperties&) const {
    return Err::Ok;
}

Err CopyWatchSettingsFncRegRec::postCopyElementFnc(ADocument&, const ADocument&, const Arr<ElementId>&, Arr<ElementId>&,
                                                   CopyWatchCopyMap&, const CopyWatchProperties&) const {
    return Err::Ok;
}

bool CopyWatchSettingsFncRegRec::allowsNestedLinks() const {
    return false;
}

std::optional<Pick> makeTypeRefForCopySettings(const ADocument& host, const ADocument* source, ElementId linkId,
                                               ElementId id) {
    // Without a link the reference is a plain one into the host, so a source other than the host
    // itself is refused. A null source means that the caller does not ask for this check.
    if (!linkId.isValid()) {
        return (!source || source == &host) && host.isElementValid(id) ? std::optional(Pick(id)) : std::nullopt;
    }
    const auto* link = host.get<BlmLinkInstance>(linkId);
    const ADocument* linked = link ? link->getSourceADoc() : nullptr;
    // The source has to be the very document that the link has loaded now. Ids are only meaningful
    // within their own document, so an id from another model could otherwise lead to an unrelated
    // element with the same number.
    if (!linked || (source && source != linked) || !linked->isElementValid(id)) {
        return std::nullopt;
    }
    return link->makePickThrough(id);
}

Err getElementAndTrfForCopyWatch(const ADocument& host, const Pick& ref, const Element** element, Trf* trf) {
    const Element* found = nullptr;
    Trf placement;
    // A link pick has two parts: its own element id names the link instance in the host, and
    // `ref[1]` names the element in the linked document. For an element of the host, the transform
    // stays the default one.
    if (ref.isLinkPick()) {
        const auto* link = host.get<BlmLinkInstance>(ref.getElementId());
        const ADocument* linked = link ? link->getSourceADoc() : nullptr;
        found = linked ? linked->getElement(ref[1].getElementId()) : nullptr;
        placement = link ? link->getTotalTrf() : Trf{};
    } else {
        found = host.getElement(ref.getElementId());
    }
    // This comes before the outputs are written, so a failed call changes neither of them. Either
    // pointer may be null when the caller does not need that result.
    if (!found) {
        return Err::Failed;
    }
    if (element) {
        *element = found;
    }
    if (trf) {
        *trf = placement;
    }
    return Err::Ok;
}

Trf getCopyWatchTrf(const ADocument& host, const CopyWatchProperties& settings) {
    const auto* link = host.get<BlmLinkInstance>(settings.getLinkId());
    // Settings for the document itself name no link and get the default transform, as does a link
    // that no longer exists.
    return link ? link->getTotalTrf() : Trf{};
}

Err copyWatchCopyOneElement(ADocument& host, const ADocument& source, ElementId id, const CopyWatchProperties& settings,
                            ElementId& newId, CopyWatchCopyMap* copyMap) {
    // Reset first, so that each failing path leaves the caller with an invalid id and not with one
    // from an earlier call.
    newId = kInvalidId;
    try {
        const IdMap copies = copyElements(source, {id}, host, {.trf = getCopyWatchTrf(host, settings)});
        const auto copy = copies.find(id);
        // A copy operation that ends without a copy of this very element counts as failed, even
        // though nothing was thrown. Only `ApplicationException` becomes an error code; other
        // exceptions pass through to the caller.
        if (copy == copies.end()) {
            return Err::Failed;
        }
        newId = copy->second;
    } catch (const ApplicationException&) {
        return Err::Failed;
    }
    // The direction is turned round here: `copies` leads from original to copy, `copyMap` from
    // copy to original. Copying 12 as 40 gives `copies[12] == 40` and `copyMap[40] == 12`.
    if (copyMap) {
        (*copyMap)[newId] = id;
    }
    return Err::Ok;
}

Err copyWatchCopyEach(ADocument& host, const ADocument& source, const Arr<ElementId>& originals, Arr<ElementId>& newIds,
                      CopyWatchCopyMap& copyMap, const CopyWatchProperties& settings) {
    // The first failure ends the loop and nothing is rolled back here. If the second of three
    // originals fails, the first copy stays in the host, in `newIds` and in `copyMap`, and the
    // third is not tried.
    for (const ElementId original : originals) {
        ElementId newId;
        if (const Err err = copyWatchCopyOneElement(host, source, original, settings, newId, &copyMap); failed(err)) {
            return err;
        }
        newIds.push_back(newId);
    }
    return Err::Ok;
}

bool isPlacedModelElement(const Element& element) {
    return !element.isInUserInaccessibleFamily() && !element.isUnplaced() && !element.isTransient() &&
           !element.isTemporary() && !element.isDummy();
}

bool PlacedElementCopyWatchRecord::elementFilterFnc(const ADocument&, const ADocument& source, ElementId id,
                                                    const CopyWatchProperties&, bool) const {
    const Element* element = source.getElement(id);
    // The null test has to come first, as an id that the source does not hold gives no element to
    // ask. The kind is the derived record's answer; the rest is the same for all placed elements.
    return element && isOfKind(*element) && isPlacedModelElement(*element);
}

Err PlacedElementCopyWatchRecord::copyElementFnc(ADocument& host, const ADocument& source,
                                                 const Arr<ElementId>& originals, Arr<ElementId>& newIds,
                                                 CopyWatchCopyMap& copyMap, const CopyWatchProperties& settings) const {
    return copyWatchCopyEach(host, source, originals, newIds, copyMap, settings);
}

ElementId getTypeForCopyWatchCopyFromOrig(const ADocument& host, const ADocument& source, ElementId originalId,
                                          const CopyWatchProperties& settings) {
    const Element* original = source.getElement(originalId);
    // The type's id belongs to the source document, so it is first turned into a reference through
    // the link, the form in which the type map is keyed. A missing original, a reference that
    // cannot be made and a type without an entry all end in `kInvalidId`.
    const std::optional<Pick> typeRef =
        original ? makeTypeRefForCopySettings(host, &source, settings.getLinkId(), original->getTypeId())
                 : std::nullopt;
    return typeRef ? settings.getCopyTypeFor(*typeRef) : kInvalidId;
}

void createWatchElems(ADocument& host, const ADocument& source, CopyWatchCopyMap copyMap, CopyWatchProperties& settings,
                      Arr<ElementId>& watchIds) {
    for (const auto& [copyId, originalId] : copyMap) {
        const Element* copy = host.getElement(copyId);
        const std::optional<Pick> original =
            makeTypeRefForCopySettings(host, &source, settings.getLinkId(), originalId);
        // The copy may have gone from the host since the map was filled, or the link may no longer
        // reach the original. Such a pair gets neither a watch nor an entry in the settings.
        if (!copy || !original) {
            continue;
        }
        const ElementId watchId = DLLAccess_Trabeon::getInstance().addWatchElementToADoc(
            host, WatchElem::create(host, settings, copyId, *original, getWatchedQuantities(*copy)));
        // Recorded whether or not the watch was added: with an invalid watch id the original is
        // known as copied, but is not monitored and adds nothing to `watchIds`.
        settings.addCopy(*original, copyId, watchId);
        if (watchId.isValid()) {
            watchIds.push_back(watchId);
        }
    }
}

namespace CopyWatchUtil {

Arr<ElementId> getFixtureCategoriesForCopyWatch() {
    return {CategoryId::fixtures};
}

}  // namespace CopyWatchUtil

}  // namespace brelm
