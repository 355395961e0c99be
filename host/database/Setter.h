// The one way to write a setter: compare, pre-touch, store, touch the atom. The holder is an element, a part of one or
// an application record. Each function answers whether the value changed.
//
//     void Beam::setExtended(int end, bool on) { setField(*this, m_extended[end], on, AtomKind::endExtended, end); }
#pragma once

#include <type_traits>
#include <utility>

#include "foundation/ElementId.h"

namespace brelm {

/// `atom` is nothing, a kind, or a kind and its index.
template <class Holder, class Field, class... KindAndIndex>
bool setField(Holder& holder, Field& field, std::type_identity_t<Field> value, KindAndIndex... atom) {
    if (field == value) {
        return false;
    }
    if constexpr (requires { holder.preTouchAppInfo(); }) {
        holder.preTouchAppInfo();
    } else {
        holder.preTouchElement();
    }
    field = std::move(value);
    if constexpr (sizeof...(atom) > 0) {
        holder.markAtomTouched(atom...);
    }
    return true;
}

/// For a field that is the value of a parameter: touches that parameter's atom.
template <class Holder, class Field>
bool setParameterField(Holder& holder, Field& field, std::type_identity_t<Field> value, ElementId paramId) {
    const bool changed = setField(holder, field, std::move(value));
    if (changed) {
        holder.markParameterTouched(paramId);
    }
    return changed;
}

}  // namespace brelm
