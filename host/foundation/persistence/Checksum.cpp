#include "foundation/persistence/Checksum.h"

#include <cstring>

namespace brelm {
namespace {

/// Reflected, as the bytes are taken lowest bit first: the top bit stands for x to the power 0.
constexpr std::uint32_t kPolynomial = 0xEDB88320;

/// Row n holds the remainder of each byte followed by n zero bytes, so that eight bytes are taken in one step.
struct CrcTable {
    constexpr CrcTable() {
        for (std::uint32_t byte = 0; byte < 256; ++byte) {
            std::uint32_t remainder = byte;
            for (auto& row : rows) {
                for (int bit = 0; bit < 8; ++bit) {
                    remainder = remainder >> 1 ^ (remainder & 1 ? kPolynomial : 0);
                }
                row[byte] = remainder;
            }
        }
    }

    std::uint32_t rows[8][256] = {};
};

/// The product of two remainders, as a remainder.
std::uint32_t multiply(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (std::uint32_t power = 1u << 31; power != 0; power >>= 1) {
        if (a & power) {
            product ^= b;
        }
        // b times x.
        b = b >> 1 ^ (b & 1 ? kPolynomial : 0);
    }
    return product;
}

/// x to the power `exponent`, as a remainder, by squaring.
std::uint32_t powerOfX(std::uint64_t exponent) {
    std::uint32_t result = 1u << 31;
    for (std::uint32_t square = 1u << 30; exponent != 0; exponent >>= 1) {
        if (exponent & 1) {
            result = multiply(result, square);
        }
        square = multiply(square, square);
    }
    return result;
}

}  // namespace

std::uint32_t continueCrc32(std::uint32_t crc, std::string_view bytes) {
    static constexpr CrcTable table;
    const auto& rows = table.rows;
    for (; bytes.size() >= 8; bytes.remove_prefix(8)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data(), sizeof word);
        word ^= crc;
        crc = rows[7][word & 0xFF] ^ rows[6][word >> 8 & 0xFF] ^ rows[5][word >> 16 & 0xFF] ^
              rows[4][word >> 24 & 0xFF] ^ rows[3][word >> 32 & 0xFF] ^ rows[2][word >> 40 & 0xFF] ^
              rows[1][word >> 48 & 0xFF] ^ rows[0][word >> 56];
    }
    for (const unsigned char byte : bytes) {
        crc = crc >> 8 ^ rows[0][(crc ^ byte) & 0xFF];
    }
    return crc;
}

std::uint32_t shiftCrc32(std::uint32_t crc, std::uint64_t zeroBytes) {
    return zeroBytes == 0 ? crc : multiply(powerOfX(8 * zeroBytes), crc);
}

}  // namespace brelm
