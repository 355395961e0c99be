// The short names under which the host and its modules use the standard containers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brelm {

template <class T>
using Arr = std::vector<T>;

template <class T>
using Owner = std::unique_ptr<T>;

template <class T>
using OwnerArr = std::vector<Owner<T>>;

template <class T, class Less = std::less<T>>
using Set = std::set<T, Less>;

template <class Key, class Value, class Less = std::less<Key>>
using Map = std::map<Key, Value, Less>;

/// Text in UTF-8.
using AString = std::string;

}  // namespace brelm
