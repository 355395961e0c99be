// Span direction symbols of older documents, which kept neither the floor's reference point that the symbol follows
// nor whether the floor is a foundation slab.

#include "database/ADocument.h"
#include "database/upgrades/Upgrades.h"
#include "span_symbols/SpanDirectionSymbol.h"

namespace trabeon {
namespace {

void setRefPointTrfOfSymbols(ADocument& doc) {
    for (const ElementId id : doc.getIdsOfClass(SpanDirectionSymbol::kClass)) {
        auto& symbol = doc.require<SpanDirectionSymbol>(id);
        if (Trf placed; symbol.getRefPointTrf(placed)) {
            symbol.setRefPointTrf(placed);
        }
    }
}

const NamedUpgrade kSpanDirectionSymbolSetRefPointTrfUpgrader{
    {"SpanDirectionSymbolSetRefPointTrfUpgrader", ReleaseVersion{7}, "8F623767-C81A-43F8-ACF1-DEC8DDC84558"},
    onDocument(setRefPointTrfOfSymbols)};
const NumberedUpgrade kUpgradeToSetIsFootingInSpanDirectionSymbol{
    1827, forEachElement<SpanDirectionSymbol>(&SpanDirectionSymbol::setIsFooting)};

}  // namespace
}  // namespace trabeon
