#include "support/DocumentSnapshot.h"

#include <algorithm>
#include <optional>

#include "database/AppInfo.h"
#include "database/records/EditModeMgr.h"
#include "foundation/persistence/Archive.h"
#include "foundation/persistence/StoredValue.h"

namespace trabeon {
namespace {

AString classNameOf(const AObject& object) {
    return AString(ARuntimeClass::of(typeid(object)).name());
}

Map<AString, AString> fieldsOf(const AString& archive) {
    ArchiveReader reader(archive);
    return StoredValue::read(reader).flatten();
}

/// Records that undo does not keep but rebuilds from the elements, and the fields that the rebuild restores.
const Map<AString, Arr<AString>> kRebuiltFields{{"SteelElementsLinksTracker", {".m_extUid2Ids", ".m_ids2ExtUid"}}};

/// The rebuilt fields of such a record, one line each; nothing for another record.
std::optional<AString> rebuiltFieldsOf(const AppInfo& record) {
    const auto rebuilt = kRebuiltFields.find(classNameOf(record));
    if (rebuilt == kRebuiltFields.end()) {
        return std::nullopt;
    }
    AString lines;
    for (const auto& [path, value] : fieldsOf(saveObject(record))) {
        if (std::ranges::any_of(rebuilt->second, [&](const AString& field) { return path.starts_with(field); })) {
            lines += path + " = " + value + "\n";
        }
    }
    return lines;
}

/// An edit mode record that is not editing: the custom connection edit mode adds its empty record outside any
/// transaction, so undo does not take it back.
bool isIdleEditMode(const AppInfo& record) {
    const auto* mode = dynamic_cast<const EditModeMgr*>(&record);
    return mode && classNameOf(record) == "StructuralConnectionCustomEditModeMgr" && !mode->inEditMode();
}

/// The first field that differs.
AString describeChange(const AString& before, const AString& after) {
    const Map<AString, AString> was = fieldsOf(before);
    const Map<AString, AString> is = fieldsOf(after);
    const auto [first, second] = std::ranges::mismatch(was, is);
    const auto describe = [](auto field, auto end) {
        return field == end ? "nothing" : field->first + " = " + field->second;
    };
    return " had " + describe(first, was.end()) + ", has " + describe(second, is.end());
}

}  // namespace

DocumentSnapshot::DocumentSnapshot(const ADocument& doc) {
    for (const ElementId id : doc.getAllElementIds()) {
        if (const Element& element = doc.require(id); element.isSaved()) {
            m_archives[classNameOf(element) + " " + std::to_string(id.value())] = saveObject(element);
        }
    }
    for (const AppInfo* record : doc.getAppInfos()) {
        if (isIdleEditMode(*record)) {
            continue;
        }
        if (record->copyAppInfoForUndo()) {
            m_archives[classNameOf(*record)] = saveObject(*record);
        } else if (std::optional<AString> rebuilt = rebuiltFieldsOf(*record)) {
            m_archives[classNameOf(*record)] = *rebuilt;
        }
    }
}

testing::AssertionResult DocumentSnapshot::matches(const ADocument& doc) const {
    Map<AString, AString> present = DocumentSnapshot(doc).m_archives;
    AString differences;
    for (const auto& [name, archive] : m_archives) {
        const auto counterpart = present.extract(name);
        if (!counterpart) {
            differences += "\n  missing: " + name;
        } else if (counterpart.mapped() != archive) {
            differences += "\n  changed: " + name +
                           (kRebuiltFields.contains(name) ? " had\n" + archive + " has\n" + counterpart.mapped()
                                                          : describeChange(archive, counterpart.mapped()));
        }
    }
    for (const auto& [name, archive] : present) {
        differences += "\n  extra: " + name;
    }
    return differences.empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << differences;
}

}  // namespace trabeon
