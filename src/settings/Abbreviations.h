// The reinforcement abbreviations that old structural settings held, and the holder from which the owner of the
// reinforcement settings collects them while such a document is opened.
#pragma once

#include "foundation/PersistentClass.h"
#include "shared/Trabeon.h"

namespace trabeon {

enum class ReinforceAbbreviationType { Area = 0, Path = 1 };

class AbbreviationItem {
public:
    static const PersistentClass<AbbreviationItem> kClass;

    AbbreviationItem() = default;
    /// `resourceId` is the number of the setting's display name. Throws ArgumentOutOfRangeException for an unknown
    /// type.
    AbbreviationItem(int resourceId, AString setting, AString value, ReinforceAbbreviationType typeTag);

    /// What is abbreviated.
    const AString& getSetting() const { return m_oSetting; }
    void setSetting(const AString& setting) { m_oSetting = setting; }
    const AString& getValue() const { return m_oValue; }
    void setValue(const AString& value) { m_oValue = value; }
    int getResourceId() const { return m_resourceId; }
    ReinforceAbbreviationType getAbbreviationType() const { return m_typeTag; }

    bool operator==(const AbbreviationItem&) const = default;

private:
    AString m_oSetting;
    AString m_oValue;
    int m_resourceId = 0;
    ReinforceAbbreviationType m_typeTag = ReinforceAbbreviationType::Area;
};

/// It is emptied when the opening of a document begins. Each operation appends copies.
class StoreMovedAbbreviationsToReinforcementSettings {
public:
    static void setAbbreviationNamesToMove(const Arr<AString>& names);
    static void setAbbreviationItemsToMove(const Arr<AbbreviationItem>& items);
    static void getAbbreviationNamesToMove(Arr<AString>& names);
    static void getAbbreviationItemsToMove(Arr<AbbreviationItem>& items);

    static bool hasNames();
    static bool hasItems();
};

}  // namespace trabeon
