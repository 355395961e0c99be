/*
 * Opens a project stored as release 7 and checks that labels in foundation tag families exchange
 * the type's width and length parameters for the new ones, while a column tag's label stays as it
 * was.
 */
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/annotation/TagNote.h"
#include "families/types/Family.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

using FoundationTagUpgrade = ModelTest;

TEST_F(FoundationTagUpgrade, OnlyFoundationTagsHaveTheirLabelsRewritten) {
    // The mark between the two dimensions has no replacement, and the width carries a prefix.
    // Together they show that the upgrade keeps the order, the prefix and unrelated entries.
    const Arr<ParamFormatting> oldEntries{
        {ParamId::foundationTypeWidth, "W "}, {ParamId::mark}, {ParamId::foundationTypeLength}};
    const auto addLabel = [&](const char* familyName, ElementId categoryId) {
        return project.edit("Add tag family", [&] {
            const ElementId familyId = Family::create(doc(), {familyName, categoryId}).getId();
            return doc().addElement(std::make_unique<TagNote>(doc(), familyId, oldEntries)).getId();
        });
    };
    // Both labels start with the same entries, so only the family's category can explain a
    // different outcome.
    const ElementId foundationLabel = addLabel("Foundation size", CategoryId::foundationTags);
    const ElementId columnLabel = addLabel("Column size", CategoryId::columnTags);

    continueWith(StoredDocument(doc()).setRelease(ReleaseVersion{7}).open());
    const Arr<ParamFormatting> newEntries{
        {ParamId::foundationWidth, "W "}, {ParamId::mark}, {ParamId::foundationLength}};
    EXPECT_TRUE(project.get<TagNote>(foundationLabel).getParamFormattingArr() == newEntries);
    EXPECT_TRUE(project.get<TagNote>(columnLabel).getParamFormattingArr() == oldEntries);
}

}  // namespace
}  // namespace trabeon
