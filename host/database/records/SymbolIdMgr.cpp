/*
 * Remembers starting parameters and default types for placing new elements, and readies a command
 * that places another like a given one. Type groups are declared in a static table whose
 * acceptsDefault test guards both the writing and the reading of a group's default. Writes of
 * defaults check the id first and then go through defaultsForWrite, which finds or adds the record
 * and pre-touches it.
 */
#include "database/records/SymbolIdMgr.h"

#include "database/ADocument.h"
#include "database/ElementType.h"
#include "foundation/Exceptions.h"

namespace brelm {
namespace {

const PersistentClass<ParamSetKey> kParamSetKeyClass{
    "ParamSetKey",
    {field("kind", &ParamSetKey::kind), field("categoryId", &ParamSetKey::categoryId),
     field("variant", &ParamSetKey::variant)}};

}  // namespace

const PersistentClass<SymbolIdMgr, AppInfo> SymbolIdMgr::kClass{
    "SymbolIdMgr",
    {field("m_paramSets", &SymbolIdMgr::m_paramSets), field("m_defaultTypes", &SymbolIdMgr::m_defaultTypes),
     field("m_defaultSymbols", &SymbolIdMgr::m_defaultSymbols)}};

namespace {

// Built on first use, since the static objects that declare groups may run before this file's own
// globals are constructed.
Map<int, ElementTypeGroup>& typeGroups() {
    static Map<int, ElementTypeGroup> groups;
    return groups;
}

}  // namespace

SymbolIdMgrTableInit::SymbolIdMgrTableInit(ElementTypeGroup group) {
    // Read before the move, so that the key does not depend on a group already moved from. A
    // second declaration of the same number replaces the first.
    const int number = group.number;
    typeGroups()[number] = std::move(group);
}

const ElementTypeGroup* SymbolIdMgrTableInit::find(int number) {
    const auto found = typeGroups().find(number);
    return found == typeGroups().end() ? nullptr : &found->second;
}

ElementId SymbolIdMgr::getDefaultElementTypeId(const ADocument& doc, int group) {
    const auto* defaults = doc.getAppInfo<SymbolIdMgr>();
    const ElementTypeGroup* declared = SymbolIdMgrTableInit::find(group);
    if (!defaults || !declared) {
        return kInvalidId;
    }
    const auto found = defaults->m_defaultTypes.find(group);
    // Tested again on reading, because the type may have been deleted or changed since it was
    // stored. The stale entry stays in the map and is merely not returned.
    if (found == defaults->m_defaultTypes.end() || !declared->acceptsDefault(doc, found->second)) {
        return kInvalidId;
    }
    return found->second;
}

namespace {

/// The document's record, pre-touched for a change.
SymbolIdMgr& defaultsForWrite(ADocument& doc) {
    SymbolIdMgr* defaults = doc.getOrAddAppInfo<SymbolIdMgr>();
    if (!defaults) {
        throw InvalidOperationException("The document keeps no default types.");
    }
    // Callers write through the returned reference straight away, so the pre-touch has to happen
    // here, before they do.
    defaults->preTouchAppInfo();
    return *defaults;
}

bool isTypeOfCategory(const ADocument& doc, ElementId typeId, ElementId categoryId) {
    const auto* type = doc.get<ElementType>(typeId);
    return type && type->getCategoryId() == categoryId;
}

}  // namespace

void SymbolIdMgr::setDefaultElementTypeId(ADocument& doc, int group, ElementId typeId) {
    const ElementTypeGroup* declared = SymbolIdMgrTableInit::find(group);
    // Checked before the record is fetched, so a refused id neither adds a record nor pre-touches
    // one. An undeclared group accepts no id.
    if (!declared || !declared->acceptsDefault(doc, typeId)) {
        throw ArgumentException("typeId", "The element cannot be the default type of this group.");
    }
    defaultsForWrite(doc).m_defaultTypes[group] = typeId;
}

ElementId SymbolIdMgr::getDefaultFamilySymbolId(const ADocument& doc, ElementId categoryId) {
    const auto* defaults = doc.getAppInfo<SymbolIdMgr>();
    if (!defaults) {
        return kInvalidId;
    }
    const auto found = defaults->m_defaultSymbols.find(categoryId);
    // A default whose type is gone or now belongs to another category is treated as none.
    if (found == defaults->m_defaultSymbols.end() || !isTypeOfCategory(doc, found->second, categoryId)) {
        return kInvalidId;
    }
    return found->second;
}

void SymbolIdMgr::setDefaultFamilySymbolId(ADocument& doc, ElementId categoryId, ElementId typeId) {
    if (!isTypeOfCategory(doc, typeId, categoryId)) {
        throw ArgumentException("typeId", "The element is no type of that category.");
    }
    defaultsForWrite(doc).m_defaultSymbols[categoryId] = typeId;
}

const ParamSet* SymbolIdMgr::getParamSet(const ParamSetKey& key) const {
    const auto found = m_paramSets.find(key);
    return found == m_paramSets.end() ? nullptr : &found->second;
}

ParamSet* SymbolIdMgr::getParamSetForWrite(const ParamSetKey& key) {
    // A missing set returns null without a pre-touch; this call never creates one, which is left
    // to setParamSet.
    if (!getParamSet(key)) {
        return nullptr;
    }
    // The caller changes the set through the pointer, out of this record's sight, so the old state
    // must be secured before it is handed out.
    preTouchAppInfo();
    return &m_paramSets.at(key);
}

void SymbolIdMgr::setParamSet(const ParamSetKey& key, ParamSet params) {
    preTouchAppInfo();
    m_paramSets[key] = std::move(params);
}

CoreId prepareCreateSimilar(ADocument& doc, ElementId id) {
    const Element& element = doc.require(id);
    const auto* type = dynamic_cast<const ElementType*>(&element);
    if (!type) {
        // The id named an ordinary element, so its type supplies the command.
        type = doc.get<ElementType>(element.getTypeId());
    }
    if (!type) {
        return CoreId::None;
    }
    Owner<SIMPrep> prep;
    // The element is passed as the example to copy; for an id that names a type there is none, and
    // null is passed.
    const CoreId command = type->getCreateInstanceCommand(type == &element ? nullptr : &element, prep);
    // Preparation may change the document, as SIMPrepGen does by setting a group's default, so it
    // runs only if there is a command to follow it.
    if (command != CoreId::None && prep) {
        prep->prepare(doc);
    }
    return command;
}

}  // namespace brelm
