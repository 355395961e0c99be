/*
 * Adds a fixed set of elements to a document, each handed over as soon as it is made.
 */
#include "essentials/DefaultContent.h"

#include "database/ADocument.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/Phases.h"
#include "essentials/views/DBViewType.h"

namespace brelm {

void addEssentialContent(ADocument& doc) {
    doc.addElement(std::make_unique<GeoLocation>(doc));
    // The document owns the element from here on; the phases are added through the reference it
    // returns.
    AllProjectPhases& phases = doc.addElement(std::make_unique<AllProjectPhases>(doc));
    phases.addPhase("Existing");
    phases.addPhase("New");
    doc.addElement(std::make_unique<LevelType>(doc, "Standard"));
    DBViewType::createDefaultTypes(doc);
}

}  // namespace brelm
