// The base of the trackers: elements of which a project has one, and which hold data on all of its members. A tracker
// adds its fields, steps and `updateForDeletion`, and registers itself with one static `UniqueTrackerHelper`:
//
//     const UniqueTrackerHelper kHubsTrackerHelper{HubsTracker::kClass, UniqueKey::hubsTracker, "String_...", setUp};
//
// The base has no fields, so a tracker's field table names `Element` as its base.
#pragma once

#include "database/records/UniqueElementHelper.h"
#include "shared/Trabeon.h"

namespace trabeon {

class UniqueTracker : public Element {
public:
    using Element::Element;

    /// Adds a tracker of class T, made from the document, unless that is a family or has an element under the key.
    template <class T>
    static void createIfMissing(ADocument& doc, UniqueKey key) {
        if (!doc.isFamilyOwned() && !UniqueElementHelper::getUniqueElementId(doc, key).isValid()) {
            doc.addElement(std::make_unique<T>(doc));
        }
    }

    /// The display name of its helper.
    AString getName() const override;
    bool canRefViolateDesignOptionRules() const override { return true; }
    bool shouldPostWarningsAboutElementInMassiveOperations() const override { return false; }
    /// So `updateForDeletion` looks the deleted ids up, and no tracker lists its deletion parents.
    bool isToldOfEveryDeletion() const override { return true; }
};

/// A project that is opened without the tracker gets a new one from `setUp`, and the user is not told.
class UniqueTrackerHelper : public UniqueElementHelper {
public:
    using SetUp = void (*)(ADocument&);

    UniqueTrackerHelper(const ARuntimeClass& trackerClass, UniqueKey key, const char* nameResource, SetUp setUp)
        : UniqueElementHelper(trackerClass, key), m_nameResource(nameResource), m_setUp(setUp) {}

    AString getDisplayName() const override;
    void setUp(ADocument& doc) const override { m_setUp(doc); }
    bool recoverSilently() const override { return true; }

private:
    const char* m_nameResource;
    SetUp m_setUp;
};

}  // namespace trabeon
