// What the host asks about span symbols.

#include "module/DLLAccess_TrabeonImpl.h"
#include "span_symbols/SpanDirectionSymbol.h"

namespace trabeon {

std::optional<XYZ> DLLAccess_TrabeonImpl::getSpanDirectionSymbolHeadPosition(const Element* element) {
    const auto* symbol = dynamic_cast<const SpanDirectionSymbol*>(element);
    return symbol ? std::optional<XYZ>(symbol->getHeadPos()) : std::nullopt;
}

}  // namespace trabeon
