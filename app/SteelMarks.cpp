/*
 * Writes a batch of marks in one project edit, choosing for each entry between the single-part
 * call and the ordinary one, while the document's mark update window stays open around the whole
 * edit.
 */
#include "app/SteelMarks.h"

#include "foundation/ScopeGuard.h"
#include "steel/SteelMarksUtils.h"

namespace trabeon {

void writeMarks(Project& project, const Arr<SteelMarkEntry>& marks) {
    ADocument& doc = project.document();
    SteelMarksUtils::startMarkUpdateWindow(&doc);
    // Stands before the edit, so that the window also closes when the edit throws.
    const ScopeGuard endWindow{[&] { SteelMarksUtils::endMarkUpdateWindow(&doc); }};
    project.edit("Write Marks", [&] {
        for (const SteelMarkEntry& entry : marks) {
            const Owner<Pick> pick = std::make_unique<Pick>(entry.pick);
            if (entry.singlePart) {
                SteelMarksUtils::addOrUpdateSinglePartMarkData(pick, &doc, entry.mark);
            } else {
                SteelMarksUtils::addOrUpdateMarkData(pick, &doc, entry.mark);
            }
        }
    });
}

}  // namespace trabeon
