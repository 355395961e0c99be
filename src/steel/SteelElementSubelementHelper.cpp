/*
 * Deletes a part through the steel factory, touches the owning element if the part went, and then
 * deletes the elements that the model lists as the part's dependents.
 */
#include "steel/SteelElementSubelementHelper.h"

#include "database/ADocument.h"
#include "database/regeneration/AtomKind.h"
#include "database/steel/SteelElementCellBase.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/SteelModelManager.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SubelementItems.h"

namespace trabeon {

bool SteelElementSubelementHelper::deleteSubelement(int key) {
    Element& element = getElement();
    const SteelElementCellBase* cell = SteelElementCellBase::find(element);
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    if (!cell || !factory || !element.hasDocument()) {
        return false;
    }
    ADocument& doc = element.getDocument();
    Arr<ElementId> dependents;
    // The dependents are read before the part is deleted, because the way to them leads from the
    // key to the item and from its GUID to the object, and neither need be there afterwards.
    // Without an item or object the list stays empty and the factory's answer stands.
    if (const SubelementItem* item = factory->getSubelementItem(cell, key)) {
        if (const Owner<ISteelElement> object = SteelModelManager::getInstance().getObject(doc, item->getUniqueId())) {
            dependents = object->getDeletionChildrenIds();
        }
    }
    const bool deleted = factory->deleteSubelement(cell, key);
    if (deleted) {
        element.markAtomTouched(AtomKind::element);
    }
    if (dependents.empty()) {
        return deleted;
    }
    doc.deleteElements(IdSet(dependents.begin(), dependents.end()));
    return true;
}

}  // namespace trabeon
