#include "database/files/DocumentFile.h"

#include "database/ADocument.h"
#include "database/AppInfo.h"
#include "database/Transaction.h"
#include "database/failures/FailureLog.h"
#include "database/files/FileFormat.h"
#include "database/files/FileSystem.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/records/EditModeMgr.h"
#include "database/records/UniqueElementHelper.h"
#include "database/regeneration/Regenerator.h"
#include "database/transactions/UndoMgr.h"
#include "database/upgrades/DocumentUpgrader.h"
#include "database/upgrades/Upgrading.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "foundation/FunctionRef.h"
#include "foundation/Resources.h"
#include "foundation/persistence/FieldType.h"

namespace brelm {
namespace {

const ResourceTable kFileTexts{
    {"IDS_UNIQUE_ELEMENT_RECOVERED", "The file lacked its %s. A new one has been set up."},
};

const FailureDefinition kUniqueElementRecovered{"5E0B6C71-93D4-4A28-B1F7-2C8A40D9E613", FailureSeverity::warning,
                                                "IDS_UNIQUE_ELEMENT_RECOVERED"};

template <class Objects>
void writeObjects(ArchiveWriter& out, const Objects& objects) {
    out.beginList(objects.size());
    for (const auto* object : objects) {
        out.writeObject(ErasedObject::of(*object));
    }
}

Arr<const Element*> savedElements(const ADocument& doc) {
    Arr<const Element*> elements;
    for (const ElementId id : doc.getAllElementIds()) {
        if (const Element* element = doc.getElement(id); element->isSaved()) {
            elements.push_back(element);
        }
    }
    return elements;
}

DocumentHeader readHeader(ArchiveReader& in) {
    DocumentHeader header;
    fields::readValue(in, header);
    if (header.guid.isNull() || (header.kind != DocumentKind::project && header.kind != DocumentKind::family)) {
        ArchiveReader::raiseCorruptDataException("its header is not valid");
    }
    header.upgrades.requireKnown();
    return header;
}

void readRecords(ArchiveReader& in, ADocument& doc) {
    Set<AppInfoType> types;
    for (std::size_t count = in.beginList(); count > 0; --count) {
        Owner<AppInfo> record = fields::readPointee<AppInfo>(in);
        if (!types.insert(record->getInfoType()).second) {
            ArchiveReader::raiseCorruptDataException("it holds two records of one type");
        }
        doc.addLoadedAppInfo(std::move(record));
    }
}

void readElements(ArchiveReader& in, ADocument& doc, ElementId nextElementId) {
    doc.setNextElementId(nextElementId);
    for (std::size_t count = in.beginList(); count > 0; --count) {
        doc.addLoadedElement(fields::readPointee<Element>(in));
    }
}

/// The elements that cannot stand in the document as the file has it.
IdSet invalidElements(const ADocument& doc) {
    IdSet ids;
    for (const ElementId id : doc.getAllElementIds()) {
        if (!doc.getElement(id)->isValidInDocument()) {
            ids.insert(id);
        }
    }
    return ids;
}

/// What upgraders have left to do goes through a commit like any edit, so that the trackers hear of it too.
void settleUpgrades(ADocument& doc, const Arr<AString>& recoveredNames, const IdSet& invalidIds) {
    const Arr<FailureMessage> postedByUpgraders = doc.getFailureLog().getMessages();
    Transaction transaction(doc, "Upgrade");
    if (!invalidIds.empty()) {
        doc.deleteElements(invalidIds);
    }
    for (const FailureMessage& message : postedByUpgraders) {
        doc.postFailure(message);
    }
    for (const AString& name : recoveredNames) {
        doc.postFailure(FailureMessage{kUniqueElementRecovered}.setMessageString(name));
    }
    if (transaction.commit() != TransactionStatus::committed) {
        throw FileException("The file cannot be brought up to date. " + doc.getFailureLog().describeErrors());
    }
    doc.getUndoMgr().clear();
}

void writeDocument(ArchiveWriter& out, const ADocument& doc) {
    fields::writeValue(out,
                       DocumentHeader{doc.getGuid(), doc.getKind(), doc.getNextElementId(), AppliedUpgrades::of(doc)});
    writeObjects(out, doc.getAppInfos());
    writeObjects(out, savedElements(doc));
}

}  // namespace

AString saveDocumentToBytes(const ADocument& doc) {
    ArchiveWriter out;
    writeDocument(out, doc);
    return packFile(out);
}

void saveDocument(const ADocument& doc, const std::filesystem::path& path) {
    if (doc.isModifiable()) {
        throw InvalidOperationException("A document cannot be saved inside a transaction.");
    }
    if (EditModeMgr::getActive(doc)) {
        throw InvalidOperationException("A document cannot be saved in an edit mode.");
    }
    if (doc.getUndoMgr().hasLeftBehind()) {
        throw InvalidOperationException(
            "A document cannot be saved while a record or an observer of it that failed to follow a rollback has yet "
            "to catch up: it does so as the document next changes.");
    }
    // Past the first blocks, the archive's blocks are set aside beside the new file as they fill, so that a large
    // document's save does not hold the whole file.
    FileReplacement file(path);
    ArchiveSpools spools(file);
    ArchiveWriter out(spools, ArchiveSpools::kKeptBytes);
    writeDocument(out, doc);
    writeFile(file, out, spools);
    file.commit();
}

namespace {

/// Reads the records and elements, and brings them up to date. `checkWhole` is told when the last byte has been read,
/// before anything is made of what was read.
void loadDocument(ArchiveReader& in, const DocumentHeader& header, ADocument& doc, FunctionRef<void()> checkWhole) {
    doc.beginLoading();
    raiseEvent(DocumentOpening{doc});

    const DocumentUpgradeContext upgrade(doc, header.upgrades.number);
    in.setDocument(&doc, &upgrade);
    readRecords(in, doc);
    readElements(in, doc, header.nextElementId);
    in.finish();
    checkWhole();

    const bool upgraded = upgradeOpenedDocument(upgrade, header.upgrades);
    for (const ElementId id : doc.getAllElementIds()) {
        doc.getElement(id)->putRightAfterLoading();
    }
    // What an older version stored of the schedules' content is rebuilt from the upgraded model.
    if (upgraded && DLLAccess_Trabeon::isLoaded()) {
        DLLAccess_Trabeon::getInstance().touchGraphSchedColumnViews(doc);
    }
    const Arr<AString> recoveredNames = UniqueElementHelper::recoverMissingElements(doc);
    const IdSet invalidIds = invalidElements(doc);
    doc.endLoading();
    if (upgraded || !recoveredNames.empty() || !invalidIds.empty() || doc.getRegenerator().hasWork()) {
        settleUpgrades(doc, recoveredNames, invalidIds);
    }
}

/// Reads the file as it comes, so that it need not be held whole.
Owner<ADocument> openStream(ByteStream& file, const GUIDvalue& newGuid) {
    CheckedArchive archive(file);
    try {
        ArchiveReader in(archive);
        const DocumentHeader header = readHeader(in);
        auto doc = std::make_unique<ADocument>(header.kind, newGuid.isNull() ? header.guid : newGuid);
        try {
            loadDocument(in, header, *doc, [&] { archive.checkWhole(); });
        } catch (const ArgumentException& refusal) {
            // An element that its neighbours refuse, such as one that another names as its type while it is of
            // another class, can only come from a damaged file.
            throw CorruptDataException("The file is damaged. " + refusal.getMessage());
        }
        raiseEvent(DocumentOpened{*doc});
        return doc;
    } catch (...) {
        // What went wrong may come of damage that the checksum tells of, which is then the reason given. The
        // document has gone with all that was read into it.
        archive.checkWhole();
        throw;
    }
}

}  // namespace

Owner<ADocument> openDocumentFromBytes(std::string_view bytes, const GUIDvalue& newGuid) {
    BytesInMemory stream(bytes);
    return openStream(stream, newGuid);
}

Owner<ADocument> openDocument(const std::filesystem::path& path, const GUIDvalue& newGuid) {
    FileReader file(path);
    return openStream(file, newGuid);
}

}  // namespace brelm
