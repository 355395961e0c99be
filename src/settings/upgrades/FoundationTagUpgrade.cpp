// The labels of old foundation tags show a width and a length that only types have. This points them at those that
// every foundation answers.

#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AtomKind.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/annotation/TagNote.h"
#include "families/types/Family.h"
#include "shared/Trabeon.h"

namespace trabeon {

namespace {

// Edits a copy of the label's entries and writes it back only if something differs. Entries for
// other parameters keep their place and formatting.
void replaceWidthAndLength(Family& family, TagNote& label) {
    Arr<ParamFormatting> entries = label.getParamFormattingArr();
    for (ParamFormatting& entry : entries) {
        if (entry.paramId == ParamId::foundationTypeWidth)
            entry.paramId = ParamId::foundationWidth;
        else if (entry.paramId == ParamId::foundationTypeLength)
            entry.paramId = ParamId::foundationLength;
    }
    // A label that shows neither parameter is left alone, and its family is not touched. The
    // comparison has to come before the move, which gives the edited entries away.
    if (entries != label.getParamFormattingArr()) {
        label.setParamFormattingArr(std::move(entries));
        family.markAtomTouched(AtomKind::familyDefinition);
    }
}

void upgradeFoundationTagLabels(Family& family) {
    if (family.getFamilyCategoryId() != CategoryId::foundationTags)
        return;
    // A family's contents can include elements of other kinds; the typed lookup gives null for
    // those and they are skipped.
    for (const ElementId id : family.getContents()) {
        if (auto* label = family.getDocument().get<TagNote>(id))
            replaceWidthAndLength(family, *label);
    }
}

// Runs the function on each family in the document, and the category test there narrows it down to
// foundation tags.
const NamedUpgrade kUpgradeFoundationTags{{"ReplaceWidthLengthParamsForStructFoundationTagFamiliesUpgrader",
                                           ReleaseVersion{8}, "E28AAE1A-9431-4718-A401-F851D4D5D706"},
                                          forEachElement<Family>(upgradeFoundationTagLabels)};

}  // namespace

}  // namespace trabeon
