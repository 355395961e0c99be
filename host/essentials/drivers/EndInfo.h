// One member's share in a join, and the join as the list of those shares.
#pragma once

#include <iosfwd>

#include "foundation/ElementId.h"
#include "foundation/Exceptions.h"
#include "foundation/InlineArr.h"
#include "foundation/PersistentClass.h"

namespace brelm {

/// Whether the number names an end of a curve: 0 its start, 1 its end.
constexpr bool isEndIndex(int end) {
    return end == 0 || end == 1;
}

/// Throws ArgumentOutOfRangeException for any other number.
void requireEndIndex(int end, FunctionId raiser = std::source_location::current());

// In the place of an end, for a member that is met on its side, seen from above in the member's direction.
inline constexpr int kLeftSide = 2;
inline constexpr int kRightSide = 3;

struct EndInfo {
    static const PersistentClass<EndInfo> kClass;

    ElementId id;
    int end = 0;

    bool isAtSide() const { return !isEndIndex(end); }
    auto operator<=>(const EndInfo&) const = default;
};

std::ostream& operator<<(std::ostream& out, const EndInfo& info);

/// The members at one end of a member, in ascending order, this one included: up to four, as where four beams meet
/// over a column, lie in the list itself, so that the end's join is read where the member's driver lies.
using EndJoin = InlineArr<EndInfo, 4>;

/// All that meet at one point, in ascending order; empty at a free end.
class CDJoinInfo {
public:
    CDJoinInfo() = default;
    explicit CDJoinInfo(const EndJoin& elems) : m_elems(elems.begin(), elems.end()) {}

    int numElemsAtJoin() const { return static_cast<int>(m_elems.size()); }
    const Arr<EndInfo>& getElems() const { return m_elems; }

private:
    Arr<EndInfo> m_elems;
};

}  // namespace brelm
