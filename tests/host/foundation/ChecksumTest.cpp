#include <gtest/gtest.h>

#include <random>

#include "foundation/Containers.h"
#include "foundation/persistence/Checksum.h"

namespace brelm {
namespace {

TEST(ChecksumTest, IsTheStandardCrc32) {
    EXPECT_EQ(crc32(""), 0u);
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
}

// A file's checksum is worked out in pieces, some of them at once and some as their bytes were written.
TEST(ChecksumTest, PiecesWorkedOutApartJoinIntoTheChecksumOfTheWhole) {
    std::mt19937 random(7);
    AString bytes(1000, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    const std::uint32_t whole = continueCrc32(~0u, bytes);
    for (const std::size_t split : {0, 1, 7, 8, 9, 500, 999, 1000}) {
        const std::string_view front = std::string_view(bytes).substr(0, split);
        const std::string_view back = std::string_view(bytes).substr(split);
        EXPECT_EQ(continueCrc32(continueCrc32(~0u, front), back), whole) << split;
        EXPECT_EQ(shiftCrc32(continueCrc32(~0u, front), back.size()) ^ continueCrc32(0, back), whole) << split;
    }

    for (const std::size_t zeros : {1, 8, 1000, 3'000'001}) {
        EXPECT_EQ(shiftCrc32(whole, zeros), continueCrc32(whole, AString(zeros, '\0'))) << zeros;
    }
}

}  // namespace
}  // namespace brelm
