/*
 * Adding a sheet and placing a view run as named commands through project.edit, while opening,
 * closing and listing viewports go straight to the document and open no command.
 */
#include "app/Sheets.h"

#include "essentials/sheets/DBDrawing.h"
#include "essentials/sheets/Viewport.h"

namespace trabeon {

ElementId addSheet(Project& project, const AString& name) {
    return project.edit("Add sheet", [&] { return DBDrawing::create(project.document(), name).getId(); });
}

void openSheet(const Project& project, ElementId sheetId) {
    openDBDrawing(project.document(), sheetId);
}

void closeSheet(const Project& project, ElementId sheetId) {
    // The result goes unused: the lookup refuses an id that is no sheet before the close is tried.
    project.get<DBDrawing>(sheetId);
    closeDBDrawing(project.document(), sheetId);
}

ElementId placeOnSheet(Project& project, ElementId sheetId, ElementId viewId, const XYZ& offset) {
    return project.edit("Place view on sheet", [&] {
        ADocument& doc = project.document();
        return doc.require<DBDrawing>(sheetId).placeView(doc.require<DBView>(viewId), offset).getId();
    });
}

Arr<ElementId> viewportsOf(const Project& project, ElementId viewId) {
    return project.get<DBView>(viewId).getSheetViewportIds();
}

}  // namespace trabeon
