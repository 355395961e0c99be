#include "support/DocumentSnapshot.h"

#include <algorithm>
#include <optional>

#include "addins/steel_model/SteelModel.h"
#include "addins/steel_model/SteelModelDocument.h"
#include "database/AppInfo.h"
#include "database/records/EditModeMgr.h"
#include "database/records/SteelModelInfo.h"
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

/// Each element and record that undo keeps, by its name, and the rebuilt fields of a record that undo rebuilds.
template <class Kept, class Rebuilt>
void forEachKept(const ADocument& doc, Kept kept, Rebuilt rebuilt) {
    for (const ElementId id : doc.getAllElementIds()) {
        if (const Element& element = doc.require(id); element.isSaved()) {
            kept(classNameOf(element) + " " + std::to_string(id.value()), element);
        }
    }
    for (const AppInfo* record : doc.getAppInfos()) {
        if (isIdleEditMode(*record)) {
            continue;
        }
        if (record->copyAppInfoForUndo()) {
            kept(classNameOf(*record), *record);
        } else if (std::optional<AString> lines = rebuiltFieldsOf(*record)) {
            rebuilt(classNameOf(*record), std::move(*lines));
        }
    }
    // The steel model keeps its objects apart from its record, which it writes when a transaction ends; what it holds
    // must be what undo and rollback brought back. Before it first reads them, and while it is not installed and so
    // follows nothing, they are as the record holds them.
    const auto steelObjectName = [](const GUIDvalue& guid) { return "Steel object " + guid.asAString(); };
    const auto* steel = doc.findState<steel_model::SteelModelDocument>();
    if (steel && steel_model::SteelModel::getInstalled()) {
        for (const auto& [guid, object] : steel->objects()) {
            kept(steelObjectName(guid), *object);
        }
    } else if (const SteelModelInfo* record = doc.getSteelModelInfo()) {
        for (const GUIDvalue& guid : record->getObjectIds()) {
            const SteelModelBytes& bytes = *record->getObjectData(guid);
            const Owner<AObject> stored = loadObject({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
            kept(steelObjectName(guid), *stored);
        }
    }
}

}  // namespace

DocumentSnapshot::DocumentSnapshot(const ADocument& doc) {
    ObjectDigester digester;
    forEachKept(
        doc,
        [&](const AString& name, const AObject& object) {
            m_objects[name] = {saveObject(object), digester.digest(ErasedObject::of(object))};
        },
        [&](const AString& name, AString lines) { m_objects[name] = {std::move(lines)}; });
}

testing::AssertionResult DocumentSnapshot::matches(const ADocument& doc) const {
    // Only what differs is stored again, to be described.
    Set<AString> present;
    Map<AString, AString> changed;
    ObjectDigester digester;
    forEachKept(
        doc,
        [&](const AString& name, const AObject& object) {
            present.insert(name);
            const auto saved = m_objects.find(name);
            if (saved != m_objects.end() && digester.digest(ErasedObject::of(object)) != saved->second.digest) {
                if (AString archive = saveObject(object); archive != saved->second.archive) {
                    changed.emplace(name, std::move(archive));
                }
            }
        },
        [&](const AString& name, AString lines) {
            present.insert(name);
            const auto saved = m_objects.find(name);
            if (saved != m_objects.end() && lines != saved->second.archive) {
                changed.emplace(name, std::move(lines));
            }
        });
    AString differences;
    for (const auto& [name, saved] : m_objects) {
        if (!present.erase(name)) {
            differences += "\n  missing: " + name;
        } else if (const auto now = changed.find(name); now != changed.end()) {
            differences += "\n  changed: " + name +
                           (kRebuiltFields.contains(name) ? " had\n" + saved.archive + " has\n" + now->second
                                                          : describeChange(saved.archive, now->second));
        }
    }
    for (const AString& name : present) {
        differences += "\n  extra: " + name;
    }
    return differences.empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << differences;
}

}  // namespace trabeon
