/*
 * Stores parameter values in one sorted array per kind of value, with a further sorted list for
 * the ids that are present but empty. A read tries the arrays in a fixed order by binary search. A
 * write first removes the id everywhere and then inserts it where the new value belongs, so a
 * change of kind leaves no old value behind. The searches rely on ascending ids, which is why
 * rebind restores that order after loading or renumbering.
 */
#include "database/parameters/ParamSet.h"

#include <algorithm>

namespace brelm {

// Files hold each kind as a list of (id, value) pairs, and the ids without a value as a list, each ascending.
const PersistentClass<ParamSet, AObject> ParamSet::kClass{"ParamSet",
                                                          Version{1},
                                                          {
                                                              field("m_integers", &ParamSet::m_integers),
                                                              field("m_doubles", &ParamSet::m_doubles),
                                                              field("m_strings", &ParamSet::m_strings),
                                                              field("m_elementIds", &ParamSet::m_elementIds),
                                                              field("m_withoutValue", &ParamSet::m_withoutValue),
                                                          }};

namespace {

// Gives the first entry whose id is not below the one asked for, which is also the place to insert
// it. With ids 3, 7 and 9, asking for 8 gives the entry of 9 and asking for 10 gives the end, so a
// caller that wants a match must test both.
template <class Value>
auto lowerBound(ParamSet::ById<Value>& values, ElementId paramId) {
    return std::ranges::lower_bound(values, paramId, {}, &std::pair<ElementId, Value>::first);
}

template <class Value>
const Value* findValue(const ParamSet::ById<Value>& values, ElementId paramId) {
    const auto found = std::ranges::lower_bound(values, paramId, {}, &std::pair<ElementId, Value>::first);
    return found != values.end() && found->first == paramId ? &found->second : nullptr;
}

// Does not look for an existing entry: the id must have been removed before, or the array would
// hold it twice.
template <class Value>
void putValue(ParamSet::ById<Value>& values, ElementId paramId, Value value) {
    values.emplace(lowerBound(values, paramId), paramId, std::move(value));
}

template <class Value>
void eraseValue(ParamSet::ById<Value>& values, ElementId paramId) {
    if (const auto found = lowerBound(values, paramId); found != values.end() && found->first == paramId)
        values.erase(found);
}

void eraseId(Arr<ElementId>& ids, ElementId paramId) {
    if (const auto found = std::ranges::lower_bound(ids, paramId); found != ids.end() && *found == paramId)
        ids.erase(found);
}

/// What a map filled in the same order would hold: ascending, each id once. A file's entry of an id given twice
/// overwrites the one before it, while a renumbering keeps the entry of the lower old id, which comes first.
template <class Value>
void putInOrder(ParamSet::ById<Value>& values, Rebind cause) {
    // The steps below keep the first of equal ids, so reversing makes the last one win. Loaded (5,
    // a), (5, b) becomes (5, b), (5, a), the stable sort leaves that order alone, and b stays.
    // Without the reversal a would stay.
    if (cause == Rebind::Loaded)
        std::ranges::reverse(values);
    std::ranges::stable_sort(values, {}, &std::pair<ElementId, Value>::first);
    // Only moves the entries to keep to the front and returns the left-over tail, which still has
    // to be erased.
    const auto repeated = std::ranges::unique(values, {}, &std::pair<ElementId, Value>::first);
    values.erase(repeated.begin(), repeated.end());
}

void putInOrder(Arr<ElementId>& ids) {
    // Equal ids cannot be told apart, so neither the cause nor a stable sort matters here.
    std::ranges::sort(ids);
    const auto repeated = std::ranges::unique(ids);
    ids.erase(repeated.begin(), repeated.end());
}

}  // namespace

ParameterValue ParamSet::getParameterValue(ElementId paramId) const {
    // The test is on the pointer and not on the value, so a stored 0 or empty text counts as
    // found.
    if (const double* value = findValue(m_doubles, paramId))
        return *value;
    if (const int* value = findValue(m_integers, paramId))
        return *value;
    if (const ElementId* value = findValue(m_elementIds, paramId))
        return *value;
    if (const AString* value = findValue(m_strings, paramId))
        return *value;
    // NoValue still counts as handled, so has() is true for a parameter that is present but empty.
    return std::ranges::binary_search(m_withoutValue, paramId) ? Err::NoValue : Err::NotMine;
}

void ParamSet::setParameterValue(ElementId paramId, const ParameterValue& value) {
    remove(paramId);
    switch (value.getStorageType()) {
        // Every Err has this storage type, and the reason itself is not kept: a parameter set to
        // NotMine reads back as NoValue.
        case StorageType::None:
            m_withoutValue.insert(std::ranges::lower_bound(m_withoutValue, paramId), paramId);
            break;
        case StorageType::Integer: putValue(m_integers, paramId, value.asInteger()); break;
        case StorageType::Double: putValue(m_doubles, paramId, value.asDouble()); break;
        case StorageType::String: putValue(m_strings, paramId, value.asString()); break;
        case StorageType::ElementId: putValue(m_elementIds, paramId, value.asElementId()); break;
    }
}

void ParamSet::remove(ElementId paramId) {
    eraseValue(m_integers, paramId);
    eraseValue(m_doubles, paramId);
    eraseValue(m_strings, paramId);
    eraseValue(m_elementIds, paramId);
    eraseId(m_withoutValue, paramId);
}

Arr<ElementId> ParamSet::getParamIds() const {
    Arr<ElementId> ids;
    ids.reserve(m_withoutValue.size() + m_integers.size() + m_doubles.size() + m_strings.size() + m_elementIds.size());
    forEachParamId([&](ElementId paramId) { ids.push_back(paramId); });
    // The visit goes kind by kind, so the ids arrive as several ascending runs. An id that is held
    // in several arrays is listed once for each.
    std::ranges::sort(ids);
    return ids;
}

bool ParamSet::empty() const {
    return m_integers.empty() && m_doubles.empty() && m_strings.empty() && m_elementIds.empty() &&
           m_withoutValue.empty();
}

bool ParamSet::operator==(const ParamSet& other) const {
    return m_integers == other.m_integers && m_doubles == other.m_doubles && m_strings == other.m_strings &&
           m_elementIds == other.m_elementIds && m_withoutValue == other.m_withoutValue;
}

// Each array is put in order by itself, so an id that a file gives in two kinds stays in both.
void ParamSet::rebind(Rebind cause) {
    // A file may come from elsewhere, and new ids take a new order.
    if (cause == Rebind::Loaded || cause == Rebind::Remapped) {
        putInOrder(m_integers, cause);
        putInOrder(m_doubles, cause);
        putInOrder(m_strings, cause);
        putInOrder(m_elementIds, cause);
        putInOrder(m_withoutValue);
    }
}

}  // namespace brelm
