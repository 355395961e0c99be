// The record that keeps a document's posted warnings, indexed by type and by element. They are saved and undone with
// it. All lists are in the order of posting.
#pragma once

#include <tuple>

#include "database/AppInfo.h"
#include "database/failures/PostedWarning.h"
#include "foundation/SharedMap.h"
#include "foundation/SharedSet.h"

namespace brelm {

class PostedWarnings : public AppInfo {
public:
    static const PersistentClass<PostedWarnings, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::postedWarnings;

    /// An empty record for a document that has none.
    static const PostedWarnings& of(const ADocument& doc);

    AppInfoType getInfoType() const override { return kInfoType; }

    std::size_t size() const { return m_entries.size(); }
    bool contains(const PostedWarning& warning) const { return find(warning).has_value(); }
    Arr<const PostedWarning*> getAll() const;
    Arr<const PostedWarning*> getOfType(WarningType type) const;
    /// Those that list the element in `elemsPosted`.
    Arr<const PostedWarning*> getOfElement(ElementId id) const;
    /// The messages as they were built at posting, without their resolutions.
    Arr<FailureMessage> getMessages() const;

    void post(const PostedWarning& warning);
    void withdraw(const PostedWarning& warning);
    /// Withdraws the warnings of the type that the predicate accepts; without one, all of the type.
    void clear(WarningType type, const PostedWarningPredicate& predicate = {});
    void clear(const PostedWarningPredicate& predicate);

    bool concerns(ElementId id) const;
    /// Withdraws, among the warnings of these elements and those without elements, the ones that no longer hold.
    void retest(const IdSet& changedIds);

    void onElementDeletion(const Arr<ElementId>& ids) override;
    /// The warnings go with their elements: those of the elements taken over are the other version's, as they were
    /// posted there.
    void mergeIntoSelf(const AppInfo* other, const IdSet& gone, const IdSet& kept, const IdSet& takenOver) override;
    void rebind(Rebind cause) override;

private:
    using Serial = std::int64_t;

    struct Entry {
        static const PersistentClass<Entry> kClass;

        std::shared_ptr<const PostedWarning> warning;
        /// Its deletion and validity parents and the elements that it is listed under; -1 for one without the first.
        Arr<ElementId> elements;
        // The message; a null id for none.
        FailureDefinitionId definition;
        Arr<AString> strings;
        IdSet failingElements;
        IdSet refsToShow;
    };

    std::optional<Serial> find(const PostedWarning& warning) const;
    bool holdsType(WarningType type) const;
    const PostedWarning& warningAt(Serial serial) const { return *m_entries.at(serial).warning; }
    Arr<Serial> serialsOf(ElementId id) const;
    Set<Serial> serialsOf(const IdSet& ids) const;
    Arr<Serial> serialsOf(WarningType type) const;
    void index(Serial serial, const Entry& entry);
    void remove(Serial serial);

    SharedMap<Serial, Entry> m_entries;
    Serial m_nextSerial = 0;
    SharedSet<std::pair<WarningType, Serial>> m_byType;
    SharedSet<std::pair<ElementId, Serial>> m_byElement;
    /// Those without elements, by type and the hash of their comparison, so that finding one does not compare it with
    /// all of them.
    SharedSet<std::tuple<WarningType, std::size_t, Serial>> m_withoutElements;
};

}  // namespace brelm
