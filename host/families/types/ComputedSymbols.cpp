/*
 * Looks up the secondary symbol for a key of primary, length and instance values, and makes one
 * only when the lookup fails. The lookup goes through an index kept as document state, which sorts
 * symbol ids into buckets of equal numbers. Removal takes the opposite path: when elements are
 * deleted, the tracking object releases the symbols that they watched. A release deletes nothing
 * at once but posts a callback, which deletes the symbol if it has no children by then.
 */
#include "families/types/ComputedSymbols.h"

#include <ranges>

#include "database/ADocument.h"
#include "database/AppInfo.h"
#include "database/DocumentState.h"
#include "database/deletion/DeletionArgs.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "families/types/FamilySymbol.h"

namespace brelm {

namespace {

/// Lengths that differ only by rounding share a symbol.
long long lengthClassOf(double length) {
    // A whole number can be part of a map key, which a tolerance test cannot. Lengths of 9.8 and
    // 10.2 times kEpsilon both give 10, while 10.6 times gives 11.
    return std::llround(length / kEpsilon);
}

/// Every secondary symbol that the open document has held, since undo may bring any of them back.
class ComputedSymbolIndex : public DocumentState {
public:
    // Picks up the secondary symbols that the document already holds; those made later come in
    // through add.
    explicit ComputedSymbolIndex(ADocument& doc) : DocumentState(doc) {
        for (const FamilySymbol* symbol : std::as_const(doc).getAll<FamilySymbol>()) {
            if (symbol->isSecondary()) {
                add(*symbol);
            }
        }
    }

    void add(const FamilySymbol& symbol) {
        const ComputedSymbolKey key{symbol.getPrimarySymbolId(), symbol.getMemberLength(),
                                    symbol.getParams().getValues()};
        // Ids are only ever appended here, so a bucket may name symbols that are deleted at the
        // moment.
        m_ids[bucketOf(key)].push_back(symbol.getId());
    }

    ElementId find(const ComputedSymbolKey& key) const {
        const auto bucket = m_ids.find(bucketOf(key));
        if (bucket == m_ids.end()) {
            return kInvalidId;
        }
        // Tries the newest id first. An id whose symbol is gone yields null and is passed over,
        // and matches is still needed because a bucket holds the numbers without the parameters
        // that they belong to.
        for (const ElementId id : bucket->second | std::views::reverse) {
            if (const auto* symbol = getDocument().get<FamilySymbol>(id); symbol && key.matches(*symbol)) {
                return id;
            }
        }
        return kInvalidId;
    }

private:
    using Bucket = std::tuple<ElementId, long long, Arr<double>>;

    static Bucket bucketOf(const ComputedSymbolKey& key) {
        Arr<double> numbers;
        for (const ElementId paramId : key.instanceValues.getParamIds()) {
            numbers.push_back(key.instanceValues.getParameterValue(paramId).asDouble());
        }
        return {key.primaryId, lengthClassOf(key.length), std::move(numbers)};
    }

    Map<Bucket, Arr<ElementId>> m_ids;
};

/// Hears of deleted elements, to release the secondary symbols that they showed.
class ComputedSymbolTracking : public AppInfo {
public:
    static const PersistentClass<ComputedSymbolTracking, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::computedSymbolTracking;

    AppInfoType getInfoType() const override { return kInfoType; }

    void onElementDeletion(const Arr<ElementId>& ids) override {
        DeletionParents parents;
        for (const ElementId id : ids) {
            // Only elements that have a type are asked for their parents.
            if (const Element* element = getDocument().getElement(id); element && element->getTypeId().isValid()) {
                element->addDeletionParents(parents);
            }
        }
        // The watched ids can be of many kinds; release ignores those that are not secondary
        // symbols.
        for (const ElementId id : parents.getAllWatched()) {
            ComputedSymbols::release(getDocument(), id);
        }
    }
};

const PersistentClass<ComputedSymbolTracking, AppInfo> ComputedSymbolTracking::kClass{
    "ComputedSymbolTracking", Version{1}, {}};

}  // namespace

// Lengths are compared by class, but the instance values must be equal as a whole. A primary
// symbol never matches.
bool ComputedSymbolKey::matches(const FamilySymbol& symbol) const {
    return symbol.isSecondary() && symbol.getPrimarySymbolId() == primaryId &&
           lengthClassOf(symbol.getMemberLength()) == lengthClassOf(length) &&
           symbol.getParams().getValues() == instanceValues;
}

ElementId ComputedSymbols::find(const ADocument& doc, const ComputedSymbolKey& key) {
    return doc.getState<ComputedSymbolIndex>().find(key);
}

ElementId ComputedSymbols::findOrCreate(ADocument& doc, const ComputedSymbolKey& key) {
    if (const ElementId id = find(doc, key); id.isValid()) {
        return id;
    }
    // Has to be in the document once it holds a secondary symbol, or no deletion would lead to a
    // release.
    doc.getOrAddAppInfo<ComputedSymbolTracking>();
    const FamilySymbol& symbol =
        FamilySymbol::createSecondary(doc.require<FamilySymbol>(key.primaryId), key.length, key.instanceValues);
    // The index was already in use by find above, before this symbol existed, so its first scan
    // cannot have seen it.
    doc.getState<ComputedSymbolIndex>().add(symbol);
    return symbol.getId();
}

void ComputedSymbols::release(const ADocument& doc, ElementId symbolId) {
    const auto* symbol = doc.get<FamilySymbol>(symbolId);
    if (!symbol || !symbol->isSecondary()) {
        return;
    }
    // Captures the id and not the pointer, since the symbol may be gone when the callback runs.
    // Waiting also lets an element that takes up the symbol in the meantime keep it.
    doc.postAfterExecutionCallback(std::make_unique<FunctionCallback>([symbolId](ADocument& later) {
        if (!later.hasChildren(symbolId)) {
            later.deleteElementAndChildren(symbolId);
        }
        return Err::Ok;
    }));
}

}  // namespace brelm
