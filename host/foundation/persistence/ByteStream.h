// Bytes that come a piece at a time, such as those of a file read from its start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brelm {

class ByteStream {
public:
    /// Reads up to `size` of the next bytes into `into` and answers how many: fewer only where the bytes end.
    virtual std::size_t read(char* into, std::size_t size) = 0;
    /// How many are left to read.
    virtual std::uint64_t left() const = 0;

protected:
    ~ByteStream() = default;
};

/// The bytes of a block in memory, which must outlive it.
class BytesInMemory final : public ByteStream {
public:
    explicit BytesInMemory(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t read(char* into, std::size_t size) override;
    std::uint64_t left() const override { return m_bytes.size(); }

private:
    std::string_view m_bytes;
};

}  // namespace brelm
