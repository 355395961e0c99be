/*
 * Keeps abbreviations in two arrays, names and items, that the whole process shares. The set
 * methods append to them and the get methods copy from them without emptying them. The start of
 * the next document opening clears both, so whatever is put in must be fetched before another
 * document begins to open.
 */
#include "settings/Abbreviations.h"

#include "database/files/DocumentFile.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

Arr<AString> movedAbbreviationNames;
Arr<AbbreviationItem> movedAbbreviationItems;

// Insertion from an array into itself would be undefined behaviour. The callers below avoid it by
// always pairing one of the file's own arrays, which are never handed out, with the caller's.
template <class T>
void appendCopies(const Arr<T>& from, Arr<T>& to) {
    to.insert(to.end(), from.begin(), from.end());
}

// Otherwise the document would lose its own abbreviations and be offered those of an earlier one.
const EventObserver<DocumentOpening> kForgetMovedAbbreviations{"ForgetMovedAbbreviations", [](DocumentOpening&) {
                                                                   movedAbbreviationNames.clear();
                                                                   movedAbbreviationItems.clear();
                                                               }};

}  // namespace

const PersistentClass<AbbreviationItem> AbbreviationItem::kClass{
    "AbbreviationItem",
    Version{1},
    {
        field("m_oSetting", &AbbreviationItem::m_oSetting),
        field("m_oValue", &AbbreviationItem::m_oValue),
        field("m_resourceId", &AbbreviationItem::m_resourceId),
        field("m_typeTag", &AbbreviationItem::m_typeTag),
    }};

AbbreviationItem::AbbreviationItem(int resourceId, AString setting, AString value, ReinforceAbbreviationType typeTag)
    : m_oSetting(std::move(setting)), m_oValue(std::move(value)), m_resourceId(resourceId), m_typeTag(typeTag) {
    // A cast can produce a value outside the enumeration, such as 2, and this refuses it. The
    // throw leaves no item behind, but strings moved into the parameters are gone by then.
    requireNamedValue(typeTag == ReinforceAbbreviationType::Area || typeTag == ReinforceAbbreviationType::Path,
                      "typeTag", "const ReinforceAbbreviationType");
}

void StoreMovedAbbreviationsToReinforcementSettings::setAbbreviationNamesToMove(const Arr<AString>& names) {
    appendCopies(names, movedAbbreviationNames);
}

void StoreMovedAbbreviationsToReinforcementSettings::setAbbreviationItemsToMove(const Arr<AbbreviationItem>& items) {
    appendCopies(items, movedAbbreviationItems);
}

// What `names` already holds stays in front. A second call appends the same names again, so a
// caller who wants them once must ask once.
void StoreMovedAbbreviationsToReinforcementSettings::getAbbreviationNamesToMove(Arr<AString>& names) {
    appendCopies(movedAbbreviationNames, names);
}

void StoreMovedAbbreviationsToReinforcementSettings::getAbbreviationItemsToMove(Arr<AbbreviationItem>& items) {
    appendCopies(movedAbbreviationItems, items);
}

bool StoreMovedAbbreviationsToReinforcementSettings::hasNames() {
    return !movedAbbreviationNames.empty();
}

bool StoreMovedAbbreviationsToReinforcementSettings::hasItems() {
    return !movedAbbreviationItems.empty();
}

}  // namespace trabeon
