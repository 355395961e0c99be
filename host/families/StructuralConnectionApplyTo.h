// The kind of member end that a connection symbol, and a connection type that shows it, is for.
#pragma once

namespace brelm {

enum class StructuralConnectionApplyTo { BeamsAndBraces = 0, ColumnTop = 1, ColumnBase = 2, Connection = 3 };

constexpr bool hasName(StructuralConnectionApplyTo applyTo) {
    return applyTo >= StructuralConnectionApplyTo::BeamsAndBraces && applyTo <= StructuralConnectionApplyTo::Connection;
}

}  // namespace brelm
