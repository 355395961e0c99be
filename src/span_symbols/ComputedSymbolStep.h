// The step through which a span symbol's type follows the computed type of the hidden instance that draws it.
#pragma once

#include "database/ADocument.h"
#include "database/regeneration/RegenStep.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// m_actualSymbolId of a `Symbol` follows the computed symbol of its hidden instance.
template <class Symbol>
class ComputedSymbolStep : public RegenStep {
public:
    explicit ComputedSymbolStep(ElementId symbolId) : RegenStep(AtomKind::spanSymbolType, symbolId) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            if (const auto* symbol = doc.get<Symbol>(getElementId());
                symbol && symbol->getDummyInstanceId().isValid()) {
                parents->push_back(Atom::element(symbol->getDummyInstanceId()));
            }
            return Err::Ok;
        }
        auto* symbol = doc.get<Symbol>(getElementId());
        const FamilyInstance* instance = symbol ? symbol->getDummyInstance() : nullptr;
        const ElementId computedId = instance ? instance->getComputedSymbol().getId() : kInvalidId;
        if (!instance || computedId == symbol->getActualSymbolId()) {
            setStepDidNothing();
        } else {
            symbol->setActualSymbolId(computedId);
        }
        return Err::Ok;
    }
};

}  // namespace trabeon
