// The void instances that cut a member. The member keeps a step for each, which goes when the void does; its solid is
// left as it is.
#pragma once

#include "families/solids/CutPairGStep.h"

namespace brelm {

class InstanceVoidCutGStep : public PairBaseGStep {
public:
    static const PersistentClass<InstanceVoidCutGStep, PairBaseGStep> kClass;

    explicit InstanceVoidCutGStep(ElementId voidId = {}) : PairBaseGStep(voidId) {}

    GStepType getGStepType() const override { return GStepType::curves; }
    Err regen(Element& element) override;
};

namespace InstanceVoidCutUtils {

/// A family instance with a solid of its own family, which a void may cut.
bool canBeCutWithVoid(const Element& element);
/// An instance of a family whose geometry is a void.
bool isVoidInstanceCuttingElement(const Element& element);
/// `Err::BadArguments`, changing nothing, for a pair that the two tests above refuse. Not inside a pass.
Err addInstanceVoidCut(ADocument& doc, Element& element, const Element& voidInstance);
/// `Err::Failed` when the void does not cut the element.
Err removeInstanceVoidCut(ADocument& doc, Element& element, const Element& voidInstance);
/// In ascending order.
Arr<ElementId> getCuttingVoidInstances(const Element& element);

}  // namespace InstanceVoidCutUtils

}  // namespace brelm
