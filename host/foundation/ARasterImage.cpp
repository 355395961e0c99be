/*
 * Wraps the bytes of a PNG file after checking its signature and header, and builds such a file
 * from grey pixels. The constructor reads the size from the header chunk without decoding any
 * pixels. Going the other way, fromGrey lays out filtered rows, wraps them in an uncompressed zlib
 * stream, frames the chunks with their checksums and passes the result through that same
 * constructor.
 */
#include "foundation/ARasterImage.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace brelm {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the first chunk's length and type, which must be the header.
constexpr std::size_t kWidthOffset = 16;
// The signature takes 8 bytes, the header chunk's length and type 8, its data 13 and its checksum
// 4, which makes 33.
constexpr std::size_t kMinimumPngSize = 33;

int readBigEndian(const unsigned char* at) {
    const unsigned long value = (static_cast<unsigned long>(at[0]) << 24) | (static_cast<unsigned long>(at[1]) << 16) |
                                (static_cast<unsigned long>(at[2]) << 8) | static_cast<unsigned long>(at[3]);
    // A value that does not fit a positive int becomes 0, which the constructor then rejects as a
    // size.
    return value > 0x7FFFFFFFUL ? 0 : static_cast<int>(value);
}

bool isPngHeader(const unsigned char* bytes, std::size_t size) {
    // The size is tested first, so the comparisons never read past the end of a short buffer.
    return size >= kMinimumPngSize && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes) &&
           std::equal(bytes + 12, bytes + 16, "IHDR");
}

}  // namespace

ARasterImage::ARasterImage(const void* bytes, int size, ImageFileFormat format) {
    const auto* data = static_cast<const unsigned char*>(bytes);
    if (format != ImageFileFormat::Png || !data || size <= 0 || !isPngHeader(data, static_cast<std::size_t>(size))) {
        return;
    }
    const int width = readBigEndian(data + kWidthOffset);
    const int height = readBigEndian(data + kWidthOffset + 4);
    if (width <= 0 || height <= 0) {
        return;
    }
    // Members are set only once every check has passed; an early return leaves the empty defaults,
    // which isValid reports as invalid.
    m_bytes.assign(data, data + size);
    m_width = width;
    m_height = height;
    m_format = format;
}

namespace {

std::uint32_t crc32(const unsigned char* bytes, std::size_t count) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is applied only when the bit shifted out is 1.
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

void appendBigEndian(Arr<unsigned char>& out, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void appendChunk(Arr<unsigned char>& png, const char* type, const Arr<unsigned char>& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so those two are joined first.
    Arr<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    appendBigEndian(png, crc32(body.data(), body.size()));
}

/// The bytes as a zlib stream of uncompressed blocks.
Arr<unsigned char> storedZlib(const Arr<unsigned char>& raw) {
    Arr<unsigned char> out{0x78, 0x01};
    constexpr std::size_t kBlock = 65535;
    std::size_t at = 0;
    // The body runs at least once, so empty input still yields a final block. For 70000 bytes it
    // writes a block of 65535 with flag 0, then one of 4465 with flag 1.
    do {
        const std::size_t length = std::min(kBlock, raw.size() - at);
        out.push_back(at + length >= raw.size() ? 1 : 0);
        // A stored block gives its length and then the complement of it, both low byte first,
        // unlike the big-endian numbers elsewhere in the file.
        for (const std::size_t value : {length, ~length}) {
            out.push_back(static_cast<unsigned char>(value));
            out.push_back(static_cast<unsigned char>(value >> 8));
        }
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // The Adler-32 checksum of the raw bytes ends the stream. A single byte 5 gives a = 6 and b =
    // 6, so 0x00060006 is appended.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const unsigned char byte : raw) {
        a = (a + byte) % 65521U;
        b = (b + a) % 65521U;
    }
    appendBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

ARasterImage ARasterImage::fromGrey(int width, int height, const Arr<unsigned char>& pixels) {
    // The product is taken in size_t, as two large int sizes could overflow int.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return ARasterImage(nullptr, 0, ImageFileFormat::Png);
    }
    Arr<unsigned char> rows;
    for (int y = 0; y < height; ++y) {
        // Each row is led by its filter, none.
        rows.push_back(0);
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        rows.insert(rows.end(), row, row + width);
    }
    Arr<unsigned char> png(kPngSignature.begin(), kPngSignature.end());
    Arr<unsigned char> header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // Eight bits of grey, the standard compression and filtering, no interlace.
    header.insert(header.end(), {8, 0, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", storedZlib(rows));
    appendChunk(png, "IEND", {});
    return ARasterImage(png.data(), static_cast<int>(png.size()), ImageFileFormat::Png);
}

}  // namespace brelm
