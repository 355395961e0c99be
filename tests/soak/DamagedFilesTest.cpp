// Damaged files: the example's model cut short, and with bytes changed, both with the checksum left as it was and with
// one that fits the changed bytes, in each part of the file in turn: the words before the archive, its tables of
// classes and fields, its shared objects and its values. Each opens, or is refused with a FileException that says why,
// without a crash, a hang or a huge allocation.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>

#include "app/Application.h"
#include "app/Datums.h"
#include "database/files/DocumentFile.h"
#include "database/files/FileFormat.h"
#include "database/files/FileSystem.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/persistence/Checksum.h"
#include "soak/AllocationFaults.h"
#include "soak/SoakRound.h"

namespace trabeon {
namespace {

/// Where the words of a file start, and its archive; see the layout of a document file.
constexpr std::size_t kChecksumAt = 8;
constexpr std::size_t kFormatVersionAt = 12;
constexpr std::size_t kLengthAt = 16;
constexpr std::size_t kArchiveAt = 24;
/// A damaged file of a few hundred kilobytes has no business asking for more.
constexpr std::size_t kAllocationLimit = std::size_t{1} << 30;
constexpr double kSecondsPerFile = 10;

/// The parts of a file, each as the place of its first byte and of the byte after it.
struct FileRegions {
    std::pair<std::size_t, std::size_t> words;
    std::pair<std::size_t, std::size_t> tables;
    std::pair<std::size_t, std::size_t> shared;
    std::pair<std::size_t, std::size_t> values;
};
FileRegions regionsOf(const AString& file);

class DamagedFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("damaged-files-" + std::to_string(getpid()));
        // A long round may run a copy of the example, so that rebuilding the tree does not pull it away.
        const char* example = std::getenv("TRABEON_EXAMPLE_PROGRAM");
        const AString command =
            AString(example && *example ? example : TRABEON_EXAMPLE_PROGRAM) + " " + folder.string() + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        s_example = readFile(folder / "office.brelm");
        std::filesystem::remove_all(folder);
        s_regions = regionsOf(s_example);
    }

    static inline AString s_example;
    static inline FileRegions s_regions;
    Application app;
};

enum class Damage { cutShort, changedBytes, changedBytesWithChecksum };

const char* nameOf(Damage damage) {
    switch (damage) {
        case Damage::cutShort: return "cut short";
        case Damage::changedBytes: return "with bytes changed";
        default: return "with bytes changed and a checksum that fits";
    }
}

/// Changes a few bytes of those from `region.first` up to `region.second` to what a flipped bit, a zero, a large count
/// or chance would give.
void changeBytes(AString& bytes, std::pair<std::size_t, std::size_t> region, std::mt19937_64& random) {
    const auto at = [&] { return std::uniform_int_distribution<std::size_t>(region.first, region.second - 1)(random); };
    const int changes = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 0; i < changes; ++i) {
        char& byte = bytes[at()];
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0: byte = static_cast<char>(byte ^ (1 << std::uniform_int_distribution<int>(0, 7)(random))); break;
            case 1: byte = 0; break;
            case 2: byte = static_cast<char>(0xFF); break;
            default: byte = static_cast<char>(random());
        }
    }
}

/// One of the parts, each as often as the others whatever its size: the words before the archive are a few dozen bytes
/// of a file of hundreds of thousands.
std::pair<std::size_t, std::size_t> someRegion(const FileRegions& regions, std::mt19937_64& random) {
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0: return regions.words;
        case 1: return regions.tables;
        case 2: return regions.shared;
        default: return regions.values;
    }
}

AString damaged(const AString& original, const FileRegions& regions, Damage damage, std::mt19937_64& random) {
    AString bytes = original;
    switch (damage) {
        case Damage::cutShort:
            bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random));
            break;
        case Damage::changedBytes: changeBytes(bytes, someRegion(regions, random), random); break;
        case Damage::changedBytesWithChecksum: {
            std::pair<std::size_t, std::size_t> region = someRegion(regions, random);
            // The checksum covers the words after it.
            region.first = std::max(region.first, kFormatVersionAt);
            changeBytes(bytes, region, random);
            const std::uint32_t checksum = crc32(std::string_view(bytes).substr(kFormatVersionAt));
            std::memcpy(bytes.data() + kChecksumAt, &checksum, sizeof checksum);
        }
    }
    return bytes;
}

/// Empty when the bytes open, or are refused as they should be.
AString faultOpening(const Application& app, const AString& bytes) {
    try {
        Project project(openDocumentFromBytes(bytes));
        // What opened must be usable.
        saveDocumentToBytes(project.document());
        addLevel(project, "After opening", 100);
        project.undo();
        (void)app;
    } catch (const FileException& refusal) {
        if (AString(refusal.what()).empty()) {
            return "it was refused without a reason";
        }
    } catch (const ApplicationException& refusal) {
        return AString("it was refused by ") + typeid(refusal).name() + ": " + refusal.what();
    } catch (const std::bad_alloc&) {
        return "it asked for too much memory";
    }
    return {};
}

/// While it lives, a thread that ends the program if opening the bytes does not end, after keeping them and saying what
/// they were: a test that hangs would otherwise say nothing.
class HangWatch {
public:
    HangWatch(const AString& bytes, const AString& what)
        : m_thread([this, &bytes, what] {
              std::unique_lock lock(m_mutex);
              if (!m_ended.wait_for(lock, std::chrono::seconds(kHangSeconds), [&] { return m_done; })) {
                  const std::filesystem::path kept = testing::TempDir() + "damaged-hang.brelm";
                  replaceFile(kept, bytes);
                  std::fprintf(stderr, "Opening %s did not end within %d s. It is kept in %s\n", what.c_str(),
                               kHangSeconds, kept.c_str());
                  std::abort();
              }
          }) {}
    ~HangWatch() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_thread.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

private:
    static constexpr int kHangSeconds = 300;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};

/// What is wrong with opening the bytes: empty when they open, or are refused with a reason, without a huge allocation
/// or a hang. `what` names them, should they hang.
AString faultOpeningWithinLimits(const Application& app, const AString& bytes, const AString& what) {
    const HangWatch watch(bytes, what);
    const auto before = std::chrono::steady_clock::now();
    allocation_faults::limitSize(kAllocationLimit);
    const AString fault = faultOpening(app, bytes);
    const std::size_t refusedSize = allocation_faults::largestRefused();
    allocation_faults::limitSize(0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - before;
    return !fault.empty()                   ? fault
           : refusedSize != 0               ? "it asked for " + std::to_string(refusedSize) + " bytes at once"
           : took.count() > kSecondsPerFile ? "it took " + std::to_string(took.count()) + " s"
                                            : "";
}

/// Where an archive holds a count (of the values of a list, the bytes of a text, the classes and fields of a schema)
/// and where it holds an integer, each as the place and length of its number. It follows the layout of an archive: the
/// values of an object follow its schema's number as those of a list follow their count.
struct NumbersOfAnArchive {
    Arr<std::pair<std::size_t, std::size_t>> counts;
    Arr<std::pair<std::size_t, std::size_t>> integers;
    /// Every value had a known tag, and they filled the archive.
    bool understood = true;

    /// Where the tables of classes and fields end, and the shared objects.
    std::size_t tablesEnd = 0;
    std::size_t sharedEnd = 0;

    explicit NumbersOfAnArchive(std::string_view archive) : m_bytes(archive) {
        std::size_t at = 0;
        const std::size_t schemas = count(at);
        const std::size_t shared = count(at);
        for (std::size_t schema = 0; schema < schemas; ++schema) {
            for (std::size_t classes = count(at); classes > 0; --classes) {
                at += count(at);  // the class's name
                number(at);       // its version
                for (std::size_t names = count(at); names > 0; --names) {
                    at += count(at);
                }
            }
        }
        tablesEnd = at;
        Arr<std::pair<std::size_t, std::size_t>> bodies;
        for (std::size_t i = 0; i < shared; ++i) {
            const std::size_t size = count(at);
            bodies.emplace_back(at, at + size);
            at += size;
        }
        sharedEnd = at;
        for (const auto& [from, to] : bodies) {
            values(from, to);
        }
        values(at, m_bytes.size());
    }

private:
    std::uint64_t number(std::size_t& at) const {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(m_bytes.at(at++));
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (byte < 0x80) {
                return value;
            }
        }
    }
    std::size_t count(std::size_t& at) {
        const std::size_t from = at;
        const std::uint64_t value = number(at);
        counts.emplace_back(from, at - from);
        return value;
    }
    void values(std::size_t at, std::size_t end) {
        while (at < end) {
            switch (static_cast<ValueTag>(m_bytes.at(at++))) {
                case ValueTag::Integer: {
                    const std::size_t from = at;
                    number(at);
                    integers.emplace_back(from, at - from);
                    break;
                }
                case ValueTag::Id:
                case ValueTag::Shared: number(at); break;
                case ValueTag::Guid: at += 16; break;
                case ValueTag::Real: at += 8; break;
                case ValueTag::Text: at += count(at); break;
                case ValueTag::List: count(at); break;
                case ValueTag::Object: number(at); break;
                case ValueTag::Null:
                case ValueTag::False:
                case ValueTag::True:
                case ValueTag::Zero: break;
                default: understood = false;
            }
        }
        understood = understood && at == end;
    }

    std::string_view m_bytes;
};

FileRegions regionsOf(const AString& file) {
    const NumbersOfAnArchive numbers(std::string_view(file).substr(kArchiveAt));
    return {{0, kArchiveAt},
            {kArchiveAt, kArchiveAt + numbers.tablesEnd},
            {kArchiveAt + numbers.tablesEnd, kArchiveAt + numbers.sharedEnd},
            {kArchiveAt + numbers.sharedEnd, file.size()}};
}

AString encoded(std::uint64_t value) {
    AString bytes;
    for (; value >= 0x80; value >>= 7) {
        bytes += static_cast<char>((value & 0x7F) | 0x80);
    }
    return bytes + static_cast<char>(value);
}

// A length or a count that a damaged file sets far beyond its size must be refused before it is allocated.
TEST_F(DamagedFiles, ACountOrANumberOfTwoToThe31stOr63rdIsOpenedOrRefusedWithinLimits) {
    const AString archive = s_example.substr(kArchiveAt);
    const NumbersOfAnArchive numbers(archive);
    ASSERT_TRUE(numbers.understood);
    ASSERT_GT(numbers.counts.size(), 100u);
    ASSERT_GT(numbers.integers.size(), 100u);
    const std::size_t most = soakCount("TRABEON_SOAK_COUNTS", 16);
    for (const std::uint64_t huge : {std::uint64_t{1} << 31, std::uint64_t{1} << 63}) {
        // The length of the archive in the file's header. It is weighed against the size of the file before the
        // checksum is, so a mended checksum would change nothing.
        AString header = s_example;
        std::memcpy(header.data() + kLengthAt, &huge, sizeof huge);
        const AString what = "the example's file with the archive's length " + std::to_string(huge);
        EXPECT_EQ(faultOpeningWithinLimits(app, header, what), "") << what;
        for (const auto* places : {&numbers.counts, &numbers.integers}) {
            // The first ones are the schemas', then they spread over the values.
            for (std::size_t i = 0; i < places->size();
                 i += i < 8 ? 1 : std::max<std::size_t>(1, places->size() / std::max<std::size_t>(1, most))) {
                const auto [at, length] = (*places)[i];
                const AString bytes = packFile(archive.substr(0, at) + encoded(huge) + archive.substr(at + length));
                const AString what = formatString("the example's file with %s at %d set to %d",
                                                  places == &numbers.counts ? "a count" : "an integer", at, huge);
                EXPECT_EQ(faultOpeningWithinLimits(app, bytes, what), "") << what;
            }
        }
    }
}

TEST_F(DamagedFiles, OpenOrAreRefusedWithAReason) {
    ASSERT_NO_THROW(Project(openDocumentFromBytes(s_example)));
    // Every part is there to be damaged.
    for (const auto& [from, to] : {s_regions.words, s_regions.tables, s_regions.shared, s_regions.values}) {
        ASSERT_LT(from, to);
    }
    const std::uint64_t seed = soakSeed();
    const std::size_t total = soakCount("TRABEON_SOAK_FILES", 300);
    std::mt19937_64 random(seed);
    const auto start = std::chrono::steady_clock::now();
    std::size_t i = 0;
    const LastWords lastWords([&] {
        return "While opening the damaged file number " + std::to_string(i) + " of seed " + std::to_string(seed);
    });
    for (; i < total; ++i) {
        const auto damage = static_cast<Damage>(i % 3);
        const AString bytes = damaged(s_example, s_regions, damage, random);
        const AString why = faultOpeningWithinLimits(
            app, bytes, formatString("the example's file %s (number %d of seed %d)", nameOf(damage), i, seed));
        if (!why.empty()) {
            const std::filesystem::path kept = testing::TempDir() + "damaged-" + std::to_string(i) + ".brelm";
            replaceFile(kept, bytes);
            FAIL() << "The example's file " << nameOf(damage) << " (number " << i << " of seed " << seed << "): " << why
                   << ". It is kept in " << kept;
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    RecordProperty("files_per_second", std::to_string(total / elapsed.count()));
    std::cout << total << " damaged files in " << elapsed.count() << " s\n";
}

}  // namespace
}  // namespace trabeon
