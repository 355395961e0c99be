// What the host asks while it splits a member, and whether a selection holds steel elements.

#include "connections/StructuralConnectionHandler.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "splitter/ElementSplitter.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelProxyElement.h"

namespace trabeon {

// Opens the splitter that the other calls find through `ElementSplitter::current()`. One that is
// already open only causes a warning. The brace references are recorded here, before a piece is
// added.
bool DLLAccess_TrabeonImpl::beginElementSplit(ADocument* doc, const Element* original) {
    if (!doc || !original) {
        dbgWarn("Bad arguments");
        return false;
    }
    if (ElementSplitter::current()) {
        dbgWarn("Splitter Object is initialized");
    }
    recordBraceStructRefs(ElementSplitter::open(*doc, original->getId()));
    return true;
}

// Called for a piece between begin and finish. When the piece cannot be prepared no pass runs, yet
// the splitter stays open, so the host must still finish or cancel.
bool DLLAccess_TrabeonImpl::addSplitElement(ADocument* doc, const Element* element, ElementId pieceId) {
    if (!doc || !element) {
        dbgWarn("Bad arguments");
        return false;
    }
    ElementSplitter* splitter = ElementSplitter::current();
    if (!splitter) {
        dbgWarn("Splitter Object is not initialized");
        return false;
    }
    if (!splitter->preparePiece(pieceId)) {
        return false;
    }
    splitter->runPiecePasses();
    return true;
}

// Destroys the splitter once the finishing passes are through; adding a piece after that fails
// until a new split begins.
bool DLLAccess_TrabeonImpl::finishElementSplit(ElementEvaluator& evaluator,
                                               const Map<ElementId, Plane>& endReferencePlanes) {
    ElementSplitter* splitter = ElementSplitter::current();
    if (!splitter) {
        dbgWarn("Splitter Object is not initialized");
        return false;
    }
    splitter->runFinishingPasses(evaluator, endReferencePlanes);
    ElementSplitter::destroySplitter();
    return true;
}

// Drops the splitter without the finishing passes. Nothing here undoes what the piece passes did
// to the document.
bool DLLAccess_TrabeonImpl::cancelElementSplit() {
    if (!ElementSplitter::current()) {
        dbgWarn("Splitter Object is not initialized");
        return false;
    }
    ElementSplitter::destroySplitter();
    return true;
}

bool DLLAccess_TrabeonImpl::containsSteelElements(const ADocument* doc, const Arr<ElementId>& ids) {
    if (!doc) {
        return false;
    }
    for (const ElementId id : ids) {
        const Element* element = doc->getElement(id);
        if (!element) {
            dbgWarn("Can't open Brelm Element");
            continue;
        }
        // The last test catches elements of other classes, such as a beam, that carry steel
        // properties in a cell. One match settles the answer; an empty list gives false.
        if (dynamic_cast<const StructuralConnectionHandler*>(element) ||
            dynamic_cast<const SteelProxyElement*>(element) || SteelElementCell::getSteelElementProperties(element)) {
            return true;
        }
    }
    return false;
}

}  // namespace trabeon
