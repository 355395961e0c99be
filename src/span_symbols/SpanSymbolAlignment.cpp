// Span direction symbols and span symbols keep to the floor that they describe, so the alignment of several
// annotations leaves them where they are: their helpers answer every question with nothing.
#include "essentials/annotation/AnnotationAlignment.h"
#include "span_symbols/SpanDirectionSymbol.h"
#include "span_symbols/SpanSymbolBase.h"

namespace trabeon {

namespace {

class NotAlignedHelper : public AnnotationMultipleAlignmentHelper {
public:
    using AnnotationMultipleAlignmentHelper::AnnotationMultipleAlignmentHelper;

    bool canAlign() const override { return false; }
    void prepareForAlignment(const DBView& /*view*/) const override {}
    Arr<XYZ> getAlignmentPoints(const DBView& /*view*/) const override { return {}; }
    Arr<ElementId> getElementsMovedAlong() const override { return {}; }
    Owner<Trf> createAlignmentMotion(const DBView& /*view*/, const XYZ& /*offset*/) const override { return nullptr; }
};

class SpanDirectionSymbolAnnotationMultipleAlignmentHelper : public NotAlignedHelper {
    using NotAlignedHelper::NotAlignedHelper;
};

class SpanSymbolBaseAnnotationMultipleAlignmentHelper : public NotAlignedHelper {
    using NotAlignedHelper::NotAlignedHelper;
};

const HelperFactory<AnnotationMultipleAlignmentHelper, SpanDirectionSymbol,
                    SpanDirectionSymbolAnnotationMultipleAlignmentHelper>
    kSpanDirectionSymbolAlignmentHelper;
const HelperFactory<AnnotationMultipleAlignmentHelper, SpanSymbolBase, SpanSymbolBaseAnnotationMultipleAlignmentHelper>
    kSpanSymbolBaseAlignmentHelper;

}  // namespace

}  // namespace trabeon
