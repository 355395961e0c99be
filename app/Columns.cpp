/*
 * Sets and reads whether an end of a slanted column is left uncut. Both commands pass through one
 * check of the end and the column, then hand the work to the DLLAccess_Trabeon instance.
 */
#include "app/Columns.h"

#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/drivers/EndInfo.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

// The end is tested before the column is looked up, so with both wrong the caller gets
// ArgumentOutOfRangeException.
const FamilyInstance& requireSlantedColumnEnd(const Project& project, ElementId columnId, int end) {
    if (!isEndIndex(end)) {
        throw ArgumentOutOfRangeException("end", "end must be 0 or 1.");
    }
    const FamilyInstance& column = project.get<FamilyInstance>(columnId);
    if (!column.isSlantedColumn()) {
        throw ArgumentException("columnId", "This is no slanted column.");
    }
    return column;
}

}  // namespace

void setColumnEndUncut(Project& project, ElementId columnId, int end, bool uncut) {
    // Checked before the edit opens. The const result is dropped because the change needs a
    // writable column.
    requireSlantedColumnEnd(project, columnId, end);
    project.edit(uncut ? "Leave end uncut" : "Cut end", [&] {
        auto& column = project.document().require<FamilyInstance>(columnId);
        DLLAccess_Trabeon::getInstance().setSlantedColumnEndUncut(column, end, uncut, nullptr);
    });
}

bool isColumnEndUncut(const Project& project, ElementId columnId, int end) {
    return DLLAccess_Trabeon::getInstance().isSlantedColumnEndUncut(requireSlantedColumnEnd(project, columnId, end),
                                                                    end);
}

}  // namespace trabeon
