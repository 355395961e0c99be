#include <sys/resource.h>

#include <csignal>
#include <numeric>

#include "Posts.h"
#include "database/files/FileFormat.h"
#include "database/files/FileSystem.h"
#include "database/files/StoredDocument.h"
#include "database/regeneration/AtomKind.h"
#include "foundation/Exceptions.h"
#include "foundation/FaultInjection.h"
#include "foundation/persistence/Archive.h"

namespace brelm::posts {
namespace {

namespace fs = std::filesystem;

class DocumentFileTest : public PostsTest {
protected:
    DocumentFileTest() { fs::create_directory(folder); }
    ~DocumentFileTest() override { fs::remove_all(folder); }

    std::ptrdiff_t fileCount() const { return std::distance(fs::directory_iterator(folder), {}); }

    /// Gives both posts a long grade and one long profile, so that the file is larger than what opening reads it in.
    void enlarge(const Arr<double>& profile, const AString& grade) {
        Transaction enlarge(doc, "Enlarge");
        for (const ElementId id : {first, second}) {
            Post& post = doc.require<Post>(id);
            post.preTouchElement();
            post.grade = grade;
        }
        const auto shared = std::make_shared<const Arr<double>>(profile);
        doc.require<Post>(first).profile = shared;
        doc.require<Post>(second).profile = shared;
        enlarge.commit();
    }

    const fs::path folder = fs::temp_directory_path() / GUIDvalue::generate().asAString();
    const fs::path path = folder / "frame.brelm";
};

TEST_F(DocumentFileTest, OpensAsItWasSavedAndRunsNoStep) {
    saveDocument(doc, path);
    const Owner<ADocument> opened = openDocument(path);

    EXPECT_TRUE(history.empty());
    EXPECT_EQ(saveDocumentToBytes(*opened), readFile(path));
    EXPECT_EQ(opened->getGuid(), doc.getGuid());
    EXPECT_EQ(opened->require<Post>(second).top, 11);
    EXPECT_EQ(opened->require<Post>(second).owner, opened.get());
    EXPECT_EQ(opened->require<Post>(second).profile, opened->require<Post>(first).profile);
    EXPECT_EQ(opened->require<Mast>(mast).getCell<Footing>()->depth, 6);
    EXPECT_EQ(opened->getAppInfo<Survey>()->surveyed, IdSet{first});

    Transaction edit(*opened, "Raise");
    opened->require<Post>(first).preTouchElement();
    opened->require<Post>(first).height = 9;
    opened->require<Post>(first).markAtomTouched(AtomKind::definition);
    edit.commit();
    EXPECT_EQ(opened->require<Post>(first).top, 10);
}

// An archive is made in blocks: here one value and one shared object each take several.
TEST_F(DocumentFileTest, AFileLargerThanItsBlocksIsWrittenWholeAndOpensAsItWasSaved) {
    Arr<double> profile;
    for (int i = 0; i < 300'000; ++i) {
        profile.push_back(0.25 * i + 1);
    }
    const AString grade = AString(3'000'000, 'x') + "end";
    enlarge(profile, grade);

    saveDocument(doc, path);
    const AString bytes = readFile(path);
    EXPECT_EQ(bytes, saveDocumentToBytes(doc));
    EXPECT_GT(bytes.size(), 2 * grade.size() + 9 * profile.size());
    const Owner<ADocument> opened = openDocument(path);
    EXPECT_EQ(opened->require<Post>(second).grade, grade);
    EXPECT_EQ(*opened->require<Post>(second).profile, profile);
    EXPECT_EQ(opened->require<Post>(second).profile, opened->require<Post>(first).profile);

    // A digest takes every block of the object into account, up to its last byte.
    Post& post = doc.require<Post>(first);
    const std::uint64_t digest = ObjectDigester().digest(ErasedObject::of(post));
    post.grade.back() = 'E';
    EXPECT_NE(ObjectDigester().digest(ErasedObject::of(post)), digest);
    post.grade.back() = 'd';
    EXPECT_EQ(ObjectDigester().digest(ErasedObject::of(post)), digest);
}

// The system takes only so many pieces in one write: more than that follow one another whole, empty ones among them,
// at the start and at the end.
TEST_F(DocumentFileTest, AFileInMorePiecesThanOneWriteTakesIsWrittenWhole) {
    Arr<AString> texts;
    for (int i = 0; i <= 3000; ++i) {
        texts.push_back(i % 3 == 0 ? AString() : std::to_string(i) + ",");
    }
    const Arr<std::string_view> pieces(texts.begin(), texts.end());
    AString whole;
    for (const AString& text : texts) {
        whole += text;
    }
    replaceFile(path, pieces);
    EXPECT_EQ(readFile(path), whole);
}

TEST_F(DocumentFileTest, KeepsItsKindUsesNoIdTwiceAndLeavesTemporaryElementsOut) {
    Transaction deletion(doc, "Delete");
    doc.deleteElements({mast});
    deletion.commit();
    doc.addTemporaryElement(std::make_unique<Post>());

    const Owner<ADocument> opened = openDocumentFromBytes(saveDocumentToBytes(doc));
    EXPECT_EQ(opened->getAllElementIds(), (Arr<ElementId>{first, second}));
    EXPECT_GT(opened->getNextElementId(), mast);
    EXPECT_TRUE(openDocumentFromBytes(saveDocumentToBytes(ADocument(DocumentKind::family)))->isFamilyOwned());
}

TEST_F(DocumentFileTest, AMissingTruncatedOrDamagedFileIsRefused) {
    EXPECT_THROW(openDocument(path), FileException);
    EXPECT_THROW(openDocument(folder), FileException);

    const AString bytes = saveDocumentToBytes(doc);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        AString damaged = bytes;
        damaged[at] ^= 0x10;
        EXPECT_THROW(openDocumentFromBytes(damaged), CorruptDataException) << at;
        EXPECT_THROW(openDocumentFromBytes(bytes.substr(0, at)), CorruptDataException) << at;
    }
    EXPECT_THROW(openDocumentFromBytes(bytes + '\0'), CorruptDataException);
    EXPECT_EQ(ADocument::getOpenDocuments().size(), 1u);
}

// A file is read as it comes, and its checksum is known only at its end: damage that reading meets before, or that
// makes the file look newer, is still refused for the checksum, and nothing read of it stays.
TEST_F(DocumentFileTest, AFileWhoseChecksumIsWrongIsRefusedForThatWhateverElseItHolds) {
    Arr<double> profile(100'000);
    std::iota(profile.begin(), profile.end(), 0.5);
    enlarge(profile, AString(700'000, 'x'));
    const AString bytes = saveDocumentToBytes(doc);
    const auto real = [](double value) {
        AString stored(1, static_cast<char>(ValueTag::Real));
        stored.append(reinterpret_cast<const char*>(&value), sizeof value);
        return stored;
    };
    const auto withStoredChecksum = [&](AString changed) { return changed.replace(8, 4, bytes.substr(8, 4)); };
    StoredDocument newerClass(doc);
    newerClass.element(mast).setVersion(Post::kClass, 4);
    const std::size_t schemaName = bytes.find("Survey");
    const std::size_t sharedValue = bytes.find(real(50'000.5));
    ASSERT_LT(schemaName, bytes.size() / 100);
    ASSERT_LT(sharedValue, bytes.size());
    const std::pair<const char*, AString> damages[] = {
        {"a schema's class", AString(bytes).replace(schemaName, 1, "T")},
        {"a value of a shared object", AString(bytes).replace(sharedValue, 1, "\x7F")},
        {"the last byte", AString(bytes).replace(bytes.size() - 1, 1, "\x7F")},
        {"a later version of a class", withStoredChecksum(newerClass.toBytes())},
        {"a later format", AString(bytes).replace(12, 1, "\x02")},
    };
    for (const auto& [name, damaged] : damages) {
        ASSERT_NE(damaged, bytes) << name;
        replaceFile(path, damaged);
        try {
            openDocument(path);
            ADD_FAILURE() << name << " opened";
        } catch (const CorruptDataException& refusal) {
            EXPECT_STREQ(refusal.what(), "The file is damaged: its checksum is wrong.") << name;
        }
        EXPECT_EQ(ADocument::getOpenDocuments().size(), 1u) << name;
    }
    replaceFile(path, bytes);
    EXPECT_EQ(*openDocument(path)->require<Post>(second).profile, profile);
}

TEST_F(DocumentFileTest, AGoodChecksumDoesNotMakeNonsenseTrusted) {
    const std::pair<const char*, std::function<void(StoredDocument&)>> faults[] = {
        {"id twice", [&](StoredDocument& file) { file.element(second).set("m_id", first); }},
        {"id not given out", [&](StoredDocument& file) { file.header().nextElementId = mast; }},
        {"no id", [&](StoredDocument& file) { file.element(second).set("m_id", kInvalidId); }},
        {"record twice", [](StoredDocument& file) { file.addRecord(Survey()); }},
        {"element as record", [](StoredDocument& file) { file.addRecord(Post()); }},
        {"record as cell", [&](StoredDocument& file) { file.element(mast)["m_cells"][0] = Survey(); }},
        {"null cell", [&](StoredDocument& file) { file.element(mast)["m_cells"][0] = nullptr; }},
        {"abstract class", [](StoredDocument& file) { file.record<Survey>().setClass(AppInfo::kClass); }},
        {"wrong type", [&](StoredDocument& file) { file.element(first).set("height", "tall"); }},
        {"unknown field", [&](StoredDocument& file) { file.element(first).rename("height", "length"); }},
        {"unknown kind", [](StoredDocument& file) { file.header().kind = static_cast<DocumentKind>(7); }},
    };
    for (const auto& [name, spoil] : faults) {
        StoredDocument file(doc);
        spoil(file);
        EXPECT_THROW(file.open(), CorruptDataException) << name;
    }
}

TEST_F(DocumentFileTest, AFileOfALaterVersionIsRefused) {
    const std::pair<const char*, std::function<void(StoredDocument&)>> novelties[] = {
        {"upgrade number", [](StoredDocument& file) { ++file.header().upgrades.number; }},
        {"upgrade", [](StoredDocument& file) { file.recordUpgrade("00000000-0000-0000-0000-000000000077"); }},
        {"class version", [&](StoredDocument& file) { file.element(mast).setVersion(Post::kClass, 4); }},
        {"class", [&](StoredDocument& file) { file.element(mast).levels.back().className = "Pylon"; }},
    };
    for (const auto& [name, advance] : novelties) {
        StoredDocument file(doc);
        advance(file);
        EXPECT_THROW(file.open(), NewerDataException) << name;
    }
    EXPECT_THROW(openDocumentFromBytes(packFile(ArchiveWriter(), kFileFormatVersion + 1)), NewerDataException);
}

TEST_F(DocumentFileTest, AFailedSaveLeavesTheOldFileAndNothingElse) {
    replaceFile(path, "old");
    EXPECT_THROW(saveDocument(doc, folder / "missing" / "frame.brelm"), FileException);
    EXPECT_THROW(saveDocument(doc, folder), FileException);
    {
        const Transaction unfinished(doc, "Edit");
        EXPECT_THROW(saveDocument(doc, path), InvalidOperationException);
    }

    // The disk fills up part of the way through.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit tight{100, before.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    EXPECT_THROW(saveDocument(doc, path), FileException);
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(fileCount(), 1);
}

/// Texts and shared objects that hold them, so that both the values and the shared objects take several blocks.
void writeLongTexts(ArchiveWriter& out) {
    static const int objects[4] = {};
    const AString text(700'000, 'x');
    out.beginList(16);
    for (int i = 0; i < 8; ++i) {
        out.writeText(text + std::to_string(i));
        out.writeShared({nullptr, const_cast<int*>(&objects[i % 4])}, [&] { out.writeText(std::to_string(i) + text); });
    }
}

/// Keeps one block and sets the others aside.
void saveLongTexts(const fs::path& path) {
    FileReplacement file(path);
    ArchiveSpools spools(file);
    ArchiveWriter out(spools, 256 << 10);
    writeLongTexts(out);
    writeFile(file, out, spools);
    file.commit();
}

// A large archive keeps its first blocks and sets the rest aside beside the new file as they fill; the file is put
// together from both at the end. A failure at any system call on the way loses the old file no more than a small save
// does.
TEST_F(DocumentFileTest, AFileOfBlocksSetAsideIsWrittenWholeAndAFailureOnTheWayLeavesTheOldFile) {
    ArchiveWriter whole;
    writeLongTexts(whole);
    std::size_t calls = 0;
    setFaultHandler([&](FaultSite site) {
        calls += site == FaultSite::fileSystemCall;
        return false;
    });
    saveLongTexts(path);
    setFaultHandler({});
    EXPECT_EQ(readFile(path), packFile(whole));
    EXPECT_EQ(fileCount(), 1);
    // Each block set aside is a call of its own: twelve texts, of which one block is kept.
    ASSERT_GT(calls, 12 * 700'000 / (256 << 10));

    replaceFile(path, "old");
    // Syncing the folder is the last call; a failure there leaves the new file in place.
    for (std::size_t call = 1; call < calls; ++call) {
        std::size_t met = 0;
        setFaultHandler([&](FaultSite site) { return site == FaultSite::fileSystemCall && ++met == call; });
        EXPECT_THROW(saveLongTexts(path), FileException) << "failing at call " << call;
        setFaultHandler({});
        EXPECT_EQ(readFile(path), "old") << "failing at call " << call;
        EXPECT_EQ(fileCount(), 1) << "failing at call " << call;
    }

    // The disk fills up as the file is put together, once the blocks set aside are written.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit tight{8'000'000, before.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    EXPECT_THROW(saveLongTexts(path), FileException);
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(fileCount(), 1);
}

TEST_F(DocumentFileTest, SavingKeepsPermissionsAndWritesThroughALink) {
    constexpr fs::perms privateFile = fs::perms::owner_read | fs::perms::owner_write;
    replaceFile(path, "old");
    fs::permissions(path, privateFile);
    fs::create_symlink(path, folder / "link");

    saveDocument(doc, folder / "link");
    EXPECT_EQ(readFile(path), saveDocumentToBytes(doc));
    EXPECT_EQ(fs::status(path).permissions(), privateFile);
    EXPECT_EQ(fileCount(), 2);
}

}  // namespace
}  // namespace brelm::posts
