// A few small persistent classes, and a document made of them, for the tests of files and upgrades.
#pragma once

#include <gtest/gtest.h>

#include "database/ADocument.h"
#include "database/AppInfo.h"
#include "database/Cell.h"
#include "database/Transaction.h"
#include "database/files/DocumentFile.h"
#include "database/upgrades/DocumentUpgrader.h"

namespace brelm::posts {

/// What steps and upgraders have done, in order.
extern Arr<AString> history;

/// Its step works out the top from the height. Before version 2 it stored its height in inches, and before version 3
/// the footing's depth too.
struct Post : Element {
    static const PersistentClass<Post, Element> kClass;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;

    double height = 0;
    double top = 0;
    AString grade = "C24";
    ADocument* owner = nullptr;
    std::shared_ptr<const Arr<double>> profile;
};

struct Mast : Post {
    static const PersistentClass<Mast, Post> kClass;
};

struct Footing : Cell {
    static const PersistentClass<Footing, Cell> kClass;
    double depth = 0;
};

struct Survey : AppInfo {
    static const PersistentClass<Survey, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::structMgr;
    AppInfoType getInfoType() const override { return kInfoType; }

    IdSet surveyed;
};

/// Gives a footing to each post that stored a depth.
struct MoveDepthsToFootings : DocumentUpgrader {
    DocumentUpgradeControl singleElementUpgrade(const DocumentUpgradeContext& context, Element& element) override;

    Map<ElementId, double> depths;
};

/// Two posts with one profile and a mast with a footing, 8, 10 and 30 high; a survey names the first.
class PostsTest : public testing::Test {
protected:
    PostsTest();

    ADocument doc;
    ElementId first;
    ElementId second;
    ElementId mast;
};

}  // namespace brelm::posts
