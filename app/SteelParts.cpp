/*
 * Resolves picks and ids first and acts on them afterwards, so that a pick or id that names
 * nothing is refused before an edit opens. Deleting a part and setting a parameter both go through
 * partNamedBy, which pairs an element's helper with the key of the part. Numbering only reads the
 * document and opens no edit.
 */
#include "app/SteelParts.h"

#include "database/ADocument.h"
#include "database/helpers/SubelementHelper.h"
#include "database/parameters/ParamDefCombo.h"
#include "database/parameters/ParamTable.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

struct PartOfElement {
    Owner<SubelementHelper> helper;
    int key;
};

// An empty pick, an id without an element, an element without a helper and a pick that the helper
// does not know all come to key -1, and so to the same exception.
PartOfElement partNamedBy(const ADocument& doc, const Pick& pick) {
    const Element* element = pick.isEmpty() ? nullptr : doc.getElement(pick.getElementId());
    Owner<SubelementHelper> helper = element ? SubelementHelper::createHelper(*element) : nullptr;
    const int key = helper ? helper->getSubelementKey(pick) : -1;
    if (key == -1) {
        throw ArgumentException("parts", "The pick names no part.");
    }
    return {std::move(helper), key};
}

}  // namespace

bool deletePart(Project& project, const Pick& part) {
    PartOfElement named = partNamedBy(project.document(), part);
    if (!named.helper->areSubelementsEnabled()) {
        throw InvalidOperationException("The parts of this element cannot be changed now.");
    }
    return project.edit("Delete part", [&] { return named.helper->deleteSubelement(named.key); });
}

void setPartParameter(Project& project, const Arr<Pick>& parts, ElementId paramId, const ParameterValue& value) {
    ADocument& doc = project.document();
    Arr<PartOfElement> named;
    for (const Pick& pick : parts) {
        named.push_back(partNamedBy(doc, pick));
    }
    // Only a parameter with choices is checked here, against all the parts at once; for another
    // parameter the first refusal can come from setParameterValue.
    if (const auto* combo = dynamic_cast<const ParamDefCombo*>(getParamDef(doc, paramId))) {
        if (const auto why = combo->whyRefusedForParts(doc, parts, value)) {
            throw ArgumentException("value", *why);
        }
    }
    project.edit("Set part parameter", [&] {
        for (PartOfElement& part : named) {
            // Throwing out of the edit also takes back the parts that were set before this one.
            if (part.helper->setParameterValue(part.key, paramId, &value) != Err::Ok) {
                throw ArgumentException("paramId", "The part does not take this parameter.");
            }
            // What depends on the parts of the element learns of the change through the atoms that it names.
            Arr<Atom> atoms;
            if (part.helper->getParameterChangeAtoms(&atoms) == Err::Ok) {
                for (const Atom& atom : atoms) {
                    doc.markAtomTouched(atom);
                }
            }
        }
    });
}

Arr<NumberedPart> numberElementsAndParts(Project& project, const IdSet& elementIds) {
    const ADocument& doc = project.document();
    for (const ElementId id : elementIds) {
        if (!doc.getElement(id)) {
            throw ArgumentException("elementIds", "An id names no element.");
        }
    }
    return brelm::numberElementsAndParts(doc, elementIds);
}

}  // namespace trabeon
