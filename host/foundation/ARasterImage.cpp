#include "foundation/ARasterImage.h"

#include <algorithm>
#include <array>

namespace brelm {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the first chunk's length and type, which must be the header.
constexpr std::size_t kWidthOffset = 16;
constexpr std::size_t kMinimumPngSize = 33;

int readBigEndian(const unsigned char* at) {
    const unsigned long value = (static_cast<unsigned long>(at[0]) << 24) | (static_cast<unsigned long>(at[1]) << 16) |
                                (static_cast<unsigned long>(at[2]) << 8) | static_cast<unsigned long>(at[3]);
    return value > 0x7FFFFFFFUL ? 0 : static_cast<int>(value);
}

bool isPngHeader(const unsigned char* bytes, std::size_t size) {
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
    m_bytes.assign(data, data + size);
    m_width = width;
    m_height = height;
    m_format = format;
}

}  // namespace brelm
