// Small sets kept as ascending arrays: one block for a handful of values, where an ordered set takes one for each, or
// none where the array keeps its few values in itself. Files hold them as they hold sets, value after value in order.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include "shared/Trabeon.h"

namespace trabeon {

template <class Values, class T>
bool ascendingContains(const Values& values, const T& value) {
    return std::ranges::binary_search(values, value);
}

/// Nothing happens for a value that is there already.
template <class Values, class T>
void ascendingInsert(Values& values, const T& value) {
    if (const auto at = std::ranges::lower_bound(values, value); at == values.end() || *at != value) {
        values.insert(at, value);
    }
}

/// The same for a list that lives long and grows by ones: it takes room for just one more, where an array would double
/// its room and keep what it did not use.
template <class Values, class T>
void ascendingInsertSnugly(Values& values, const T& value) {
    if (const auto at = std::ranges::lower_bound(values, value); at == values.end() || *at != value) {
        const auto index = at - values.begin();
        values.reserve(values.size() + 1);
        values.insert(values.begin() + index, value);
    }
}

template <class Values, class T>
void ascendingErase(Values& values, const T& value) {
    if (const auto at = std::ranges::lower_bound(values, value); at != values.end() && *at == value) {
        values.erase(at);
    }
}

/// Whether the values ascend without one given twice, which only a damaged file or a change of ids spoils.
template <class Values>
bool isAscending(const Values& values) {
    return std::ranges::adjacent_find(values, std::greater_equal{}) == values.end();
}

template <class Values>
void makeAscending(Values& values) {
    std::ranges::sort(values);
    values.erase(std::ranges::unique(values).begin(), values.end());
}

/// Has `sort` put in order each value of a map of ids that `inOrder` finds out of order, and takes only those for
/// writing, so that a map whose lists all ascend stays shared with its copies.
template <class Map, class InOrder, class Sort>
void sortValuesOutOfOrder(Map& map, InOrder inOrder, Sort sort) {
    Arr<ElementId> unsorted;
    for (const auto& [id, value] : map) {
        if (!std::invoke(inOrder, value)) {
            unsorted.push_back(id);
        }
    }
    for (const ElementId id : unsorted) {
        std::invoke(sort, *map.getForWrite(id));
    }
}

}  // namespace trabeon
