#include "foundation/GUIDvalue.h"

#include <ostream>
#include <random>

#include "foundation/Exceptions.h"
#include "foundation/Format.h"

namespace brelm {
namespace {

/// Spreads every bit over the whole word, and never maps two words to one.
std::uint64_t scramble(std::uint64_t word) {
    word = (word ^ word >> 30) * 0xBF58476D1CE4E5B9;
    word = (word ^ word >> 27) * 0x94D049BB133111EB;
    return word ^ word >> 31;
}

/// Sets the digit that marks a GUID as random, which also keeps it from being null.
std::uint64_t markedRandom(std::uint64_t high) {
    return (high & ~std::uint64_t{0xF000}) | 0x4000;
}

}  // namespace

GUIDvalue GUIDvalue::generate() {
    std::random_device source;
    std::uniform_int_distribution<std::uint64_t> word;
    return {markedRandom(word(source)), word(source)};
}

GUIDvalue GUIDvalue::derived(std::uint64_t serial) const {
    const std::uint64_t low = scramble(m_low ^ scramble(serial + 1));
    return {markedRandom(scramble(m_high + low)), low};
}

AString GUIDvalue::asAString() const {
    return formatString("%08X-%04X-%04X-%04X-%012X", m_high >> 32, m_high >> 16 & 0xFFFF, m_high & 0xFFFF, m_low >> 48,
                        m_low & 0xFFFF'FFFF'FFFF);
}

GUIDvalue GUIDvalue::refuse(std::string_view text) {
    throw ArgumentException("text", formatString("\"%s\" is not a GUID.", text));
}

std::ostream& operator<<(std::ostream& out, const GUIDvalue& guid) {
    return out << guid.asAString();
}

}  // namespace brelm
