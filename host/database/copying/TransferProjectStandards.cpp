/*
 * Sorts the source's elements of the picked kinds into those that the target lacks, matches or
 * holds differently, and then makes the change in one `copyElements` call. The list of offered
 * kinds comes first, as the picked kinds are checked against it. The pass over the elements
 * settles only what to copy, overwrite or redirect. Helpers of unique elements join in before the
 * copy, to compare and to report references, and again after an overwrite.
 */
#include "database/copying/TransferProjectStandards.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/categories/GStyleElem.h"
#include "database/records/UniqueElementHelper.h"
#include "foundation/Cloning.h"
#include "foundation/Exceptions.h"
#include "foundation/Options.h"

namespace brelm {

namespace {

/// What the element asks of the transfer; `transfer` stays clear for one that the running edition may not transfer.
TransferProjectStandardsOptions getBehavior(const Element& element) {
    TransferProjectStandardsOptions options;
    element.getTransferProjectStandardsBehavior(&options);
    // The offer and the transfer both read the flag from here, so clearing it keeps a kind out of
    // both.
    if (ProductEdition::isBasic() && !options.allowedInBasicEdition) {
        options.transfer = false;
    }
    return options;
}

// Compares the exact class, so an element of a derived class belongs to that class's own kind and
// not to this one.
bool isOfKind(const Element& element, const ARuntimeClass& kind) {
    return &element.getRuntimeClass() == &kind && !element.isTemporary() && !element.isDummy();
}

AString getKindName(const Element& element) {
    if (const UniqueElementHelper* helper = UniqueElementHelper::find(element.getRuntimeClass())) {
        return helper->getDisplayName();
    }
    const ADocument& doc = element.getDocument();
    if (const GStyleElem* category = doc.getCategoryTable().getGStyleElem(element.getCategoryId())) {
        return category->getName();
    }
    return AString(element.getRuntimeClass().name());
}

/// The target's element that stands for this one, or null.
const Element* findCounterpart(const Element& element, const TransferProjectStandardsOptions& options,
                               const ADocument& target) {
    // An element without a unique key has no counterpart on this path, so the transfer adds it as
    // new.
    if (!options.matchByName) {
        const std::optional<UniqueKey> key = element.getUniqueElementKey();
        return key ? target.getElement(UniqueElementHelper::getUniqueElementId(target, *key)) : nullptr;
    }
    return target.getElement(element.getPasteHelper()->findMatch(target));
}

/// The helper of a kind that the document has only one of, or null.
const UniqueElementHelper* findHelper(const Element& element) {
    return UniqueElementHelper::find(element.getRuntimeClass());
}

bool isExactMatch(const Element& source, const Element& target) {
    if (const UniqueElementHelper* helper = UniqueElementHelper::find(source.getRuntimeClass())) {
        return helper->isExactMatch(source, target);
    }
    return isSameAsCopy(target, source);
}

}  // namespace

Arr<StandardKind> getTransferableStandardKinds(const ADocument& source) {
    Map<AString, StandardKind> kinds;
    for (const ElementId id : source.getAllElementIds()) {
        const Element& element = *source.getElement(id);
        if (element.isTemporary() || element.isDummy() || !getBehavior(element).transfer) {
            continue;
        }
        // The first element of a class that asks for transfer names the kind. Three such elements
        // of one class still give one entry.
        kinds.try_emplace(AString(element.getRuntimeClass().name()),
                          StandardKind{&element.getRuntimeClass(), getKindName(element)});
    }
    Arr<StandardKind> offered;
    for (auto& [className, kind] : kinds) {
        offered.push_back(std::move(kind));
    }
    return offered;
}

TransferResult transferProjectStandards(const ADocument& source, ADocument& target,
                                        const Arr<const ARuntimeClass*>& kinds, ExistingStandard existing) {
    if (&source == &target) {
        throw ArgumentException("source", "The standards are transferred from another project.");
    }
    const Arr<StandardKind> offered = getTransferableStandardKinds(source);
    // Every kind is checked before an element is looked at, so a wrong one among several leaves
    // the target untouched.
    for (const ARuntimeClass* kind : kinds) {
        if (std::ranges::none_of(offered, [kind](const StandardKind& k) { return k.elementClass == kind; })) {
            throw ArgumentException("kinds", "The source project offers no such kind of standard.");
        }
    }

    TransferResult result;
    IdSet chosen;
    // What the overwritten elements with a helper were, by target id, for the helper to see what changed.
    Map<ElementId, Owner<Element>> previous;
    CopyOptions copy{.allowUniqueElements = true};
    for (const ARuntimeClass* kind : kinds) {
        for (const ElementId id : source.getIdsOfClass(*kind)) {
            const Element& element = *source.getElement(id);
            const TransferProjectStandardsOptions options = getBehavior(element);
            // One willing element is enough for its kind to be offered, so each element is asked
            // again here.
            if (!isOfKind(element, *kind) || !options.transfer) {
                continue;
            }
            const Element* counterpart = findCounterpart(element, options, target);
            // Comes before the test for a counterpart, so that elements which are not copied
            // report their references too.
            if (const UniqueElementHelper* helper = findHelper(element)) {
                helper->addRefsLeftBehind(element, copy.leftBehind);
            }
            if (!counterpart) {
                chosen.insert(id);
                continue;
            }
            // What the copies refer to among the standards that stay goes to the target's counterpart.
            copy.replacements[id] = counterpart->getId();
            const bool mayOverwrite = !ProductEdition::isBasic() || options.overwriteAllowedInBasicEdition;
            // Say source element 12 has counterpart 40. If they match, 40 is unchanged. If they
            // differ and may be overwritten, 12 is chosen and mapped onto 40. Otherwise 40 is kept
            // and 12 is not chosen, though `replacements` still leads from 12 to 40.
            if (isExactMatch(element, *counterpart)) {
                result.unchanged.insert(counterpart->getId());
            } else if (existing == ExistingStandard::overwrite && mayOverwrite) {
                copy.overwrites[id] = counterpart->getId();
                // Cloned before the copy runs, as the overwrite changes the counterpart in place
                // and its earlier state would be lost to the helper.
                if (findHelper(element)) {
                    previous[counterpart->getId()] = cloneObject(*counterpart);
                }
                chosen.insert(id);
                result.overwritten.insert(counterpart->getId());
            } else {
                result.kept.insert(counterpart->getId());
            }
        }
    }
    if (chosen.empty()) {
        return result;
    }

    const IdMap copies = copyElements(source, chosen, target, copy);
    for (const auto& [targetId, before] : previous) {
        Element& overwritten = target.require(targetId);
        findHelper(overwritten)->afterTransferOverwrite(*before, overwritten);
    }
    for (const ElementId id : chosen) {
        // A chosen id either has an overwrite entry or had no counterpart, so what passes this
        // test is new in the target.
        if (!copy.overwrites.contains(id)) {
            result.added[id] = copies.at(id);
        }
    }
    return result;
}

}  // namespace brelm
