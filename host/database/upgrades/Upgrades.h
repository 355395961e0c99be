// Registering document upgrades. Each is a static object beside its code, with one stage or several:
//
//     const NumberedUpgrade kMoveSettings{2444, stage<DetachAll>()};
//     const NumberedUpgrade kAddCells{1597, {forEachElement<VWall>(addWallCell), onDocument(resetTolerances)}};
//     const NamedUpgrade kAddTracker{{"AddTracker", ReleaseVersion{10}, "8EC82617-...", RunOn::allDocuments},
//                                    stage<AppInfoCreatingUpgrade<Tracker>>()};
//     const ObsoleteUpgrade kGone{"A471337B-..."};
//
// Opening runs the class upgrades that the file does not record, then the numbered upgrades above the file's number,
// ascending, then the named ones that it does not record, by release and name, each after its prerequisites.
#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string_view>

#include "database/ADocument.h"
#include "database/upgrades/DocumentUpgrader.h"
#include "foundation/GUIDvalue.h"
#include "foundation/RuntimeClass.h"

namespace brelm {

struct ReleaseVersion {
    int number = 0;

    auto operator<=>(const ReleaseVersion&) const = default;
};

enum class RunOn {
    oldDocuments = 0,
    /// New documents as well.
    allDocuments = 2,
};

/// One step of an upgrade: an upgrader with its passes, or a plain function.
struct DocumentUpgradeStage {
    /// The elements that the element pass visits.
    const ARuntimeClass* elementClass = nullptr;
    std::optional<DocumentUpgradeKeeper> keeper;
    std::function<void(ADocument&)> documentFunction;
    std::function<void(Element&)> elementFunction;
};

/// The passes of a `DocumentUpgrader`, whose element pass visits the elements of class `T` and of derived classes.
template <class Upgrader, class T = Element>
DocumentUpgradeStage stage() {
    return {.elementClass = &ARuntimeClass::of<T>(), .keeper = DocumentUpgradeKeeper::of<Upgrader>()};
}

inline DocumentUpgradeStage onDocument(std::function<void(ADocument&)> upgrade) {
    return {.documentFunction = std::move(upgrade)};
}

/// `upgrade` takes a `T&`, or is a member function of `T`.
template <class T, class Upgrade>
DocumentUpgradeStage forEachElement(Upgrade upgrade) {
    return {.elementClass = &ARuntimeClass::of<T>(),
            .elementFunction = [upgrade](Element& element) { std::invoke(upgrade, static_cast<T&>(element)); }};
}

/// One stage or several, in the order in which they run.
struct DocumentUpgradeStages {
    DocumentUpgradeStages(DocumentUpgradeStage only) : list{std::move(only)} {}
    DocumentUpgradeStages(std::initializer_list<DocumentUpgradeStage> inOrder) : list(inOrder) {}

    Arr<DocumentUpgradeStage> list;
};

/// Adds an application record to a document that lacks it and can have it.
template <class Record>
class AppInfoCreatingUpgrade : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        context.getDocument().template getOrAddAppInfo<Record>();
        return DocumentUpgradeControl::done;
    }
};

/// What all kinds of upgrade have. An upgrade is registered for as long as it lives.
class RegisteredUpgrade {
public:
    enum class Kind { elementClass, numbered, named, obsolete };

    struct Description {
        Kind kind;
        /// The upgrade number, or the release.
        int rank = 0;
        /// For a numbered upgrade, where it is defined: that orders several of one number.
        AString name;
        GUIDvalue guid;
        RunOn runOn = RunOn::oldDocuments;
        Arr<AString> prerequisites;
        Arr<DocumentUpgradeStage> stages;
    };

    RegisteredUpgrade(const RegisteredUpgrade&) = delete;
    RegisteredUpgrade& operator=(const RegisteredUpgrade&) = delete;

    /// In the order in which they run. Throws InternalException for an unknown or circular prerequisite.
    static Arr<const Description*> all();

protected:
    explicit RegisteredUpgrade(Description description);
    ~RegisteredUpgrade();

private:
    Description m_description;
};

/// Runs for a file whose upgrade number lies below this one.
class NumberedUpgrade : public RegisteredUpgrade {
public:
    NumberedUpgrade(int number, DocumentUpgradeStages stages, RunOn runOn = RunOn::oldDocuments,
                    std::source_location where = std::source_location::current());
};

/// The name, release and GUID of a named upgrade.
struct DocumentUpgradeHandle {
    const char* name;
    ReleaseVersion release;
    /// What files record.
    const char* guid;
    RunOn runOn = RunOn::oldDocuments;
};

/// Runs for a file that does not record its GUID, after the upgrades that it names as prerequisites.
class NamedUpgrade : public RegisteredUpgrade {
public:
    NamedUpgrade(const DocumentUpgradeHandle& handle, DocumentUpgradeStages stages,
                 std::initializer_list<const char*> prerequisites = {});
};

/// A change of an element class that files record by GUID, not by class version. Unlike a `classUpgrade` of a field
/// table it finds its elements in their document.
class ElementClassUpgrade : public RegisteredUpgrade {
public:
    ElementClassUpgrade(const char* guid, DocumentUpgradeStage forEachElement);
};

/// An upgrade that no longer exists. Files that record it still open.
class ObsoleteUpgrade : public RegisteredUpgrade {
public:
    explicit ObsoleteUpgrade(const char* guid);
};

}  // namespace brelm
