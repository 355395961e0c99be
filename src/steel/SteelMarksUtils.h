// How the steel numbering writes and reads the marks of what a pick names: a whole element, or a part of a steel
// connection. It brackets its writes with the document's mark update window, so that the changes they cause do not
// invalidate the marks just written.
//
// Every operation refuses a null document with ArgumentNullException "document". A pick that names nothing, or a part
// that no longer exists, is no error: writes do nothing and reads are empty.
#pragma once

#include "graphics/Pick.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}  // namespace brelm

namespace trabeon::SteelMarksUtils {

/// While the document is in the window, the changes that writes cause leave its marks valid. Windows do not nest: one
/// end closes it, however many starts came before.
void startMarkUpdateWindow(const ADocument* document);
void endMarkUpdateWindow(const ADocument* document);

/// An empty mark removes the mark, and the element's marks when none remains.
void addOrUpdateMarkData(const Owner<Pick>& pick, ADocument* document, const AString& mark);
void addOrUpdateSinglePartMarkData(const Owner<Pick>& pick, ADocument* document, const AString& mark);
/// Removes both marks of what the pick names.
void removeMarkData(const Owner<Pick>& pick, ADocument* document);

bool hasMarkData(const Owner<Pick>& pick, const ADocument* document);
bool hasSinglePartMarkData(const Owner<Pick>& pick, const ADocument* document);
AString getMarkData(const Owner<Pick>& pick, const ADocument* document);
AString getSinglePartMarkData(const Owner<Pick>& pick, const ADocument* document);

}  // namespace trabeon::SteelMarksUtils
