// The CRC-32 of bytes, worked out in pieces: a register is carried on over bytes that follow one another, and the
// registers of pieces worked out apart are joined.
#pragma once

#include <cstdint>
#include <string_view>

namespace brelm {

/// Carries the register on over more bytes. It starts from all ones for a whole checksum, from zero for a piece.
std::uint32_t continueCrc32(std::uint32_t crc, std::string_view bytes);

/// The register as it would stand after so many more zero bytes, so that the register of a piece that starts from zero
/// joins the one before it: `continueCrc32(crc, a + b)` is `shiftCrc32(continueCrc32(crc, a), b.size()) ^
/// continueCrc32(0, b)`.
std::uint32_t shiftCrc32(std::uint32_t crc, std::uint64_t zeroBytes);

/// The whole checksum.
inline std::uint32_t crc32(std::string_view bytes) {
    return ~continueCrc32(~0u, bytes);
}

}  // namespace brelm
