/*
 * Checks the arguments of the public framing operations and hands the work to the curve driver,
 * the flip controls or the member's type. Operations on an end test the instance and the index
 * first, then whether the member suits the operation, and ask for write access last, so a refused
 * call leaves the member untouched. The work on drivers and flips runs inside `publicEntry`.
 * Section values are read from the type, with 0 standing for a missing one.
 */
#include "framing/StructuralFramingUtils.h"

#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Exceptions.h"
#include "framing/controls/FlipEnds.h"

namespace trabeon {

namespace {

constexpr char kInstanceArgument[] = "familyInstance";

// Each check raises in the name of the entry that calls it.

template <class Instance>
Instance& requireInstanceAndEnd(Instance* familyInstance, int end, FunctionId entry = std::source_location::current()) {
    // The default `entry` is evaluated where the check is called, so the exception names the
    // public operation. A helper that calls another check must pass its own `entry` on, or the
    // helper would be named instead.
    Instance& instance = requireNonNull(familyInstance, kInstanceArgument, entry);
    requireEndIndex(end, entry);
    return instance;
}

void requireFraming(bool isFraming, FunctionId entry = std::source_location::current()) {
    if (!isFraming) {
        throw ArgumentsInconsistentException(
            kInstanceArgument, "The input familyInstance is not of a structural framing category.", entry);
    }
}

// For operations that need an end able to hold a reference. The null and index checks come first
// and carry the caller's `entry`; canSetEndReference repeats them under its own name, but by then
// they have passed.
template <class Instance>
Instance& requireReferableEnd(Instance* familyInstance, int end, FunctionId entry = std::source_location::current()) {
    Instance& instance = requireInstanceAndEnd(familyInstance, end, entry);
    if (!StructuralFramingUtils::canSetEndReference(familyInstance, end)) {
        throw ArgumentsInconsistentException(
            "end",
            "The input familyInstance is not of a structural framing category or is concrete or is not joined at given "
            "end and cannot have an end reference set.",
            entry);
    }
    return instance;
}

}  // namespace

bool StructuralFramingUtils::canSetEndReference(const FamilyInstance* familyInstance, int end) {
    const FamilyInstance& instance = requireInstanceAndEnd(familyInstance, end);
    return publicEntry([&] { return FamInstCurveDriver::canSetEndRef(instance, end); });
}

bool StructuralFramingUtils::isEndReferenceValid(const FamilyInstance* familyInstance, int end, const Pick& pick) {
    const FamilyInstance& instance = requireInstanceAndEnd(familyInstance, end);
    return publicEntry([&] { return FamInstCurveDriver::isEndReferencePickValid(instance, pick, end); });
}

// Hands out a copy that the caller owns, so changing it does not alter the member. A null result
// means that the end could hold a reference but has none.
Owner<Pick> StructuralFramingUtils::getEndReference(const FamilyInstance* familyInstance, int end) {
    const FamilyInstance& instance = requireReferableEnd(familyInstance, end);
    return publicEntry([&] {
        const Pick* reference = instance.getFamInstCurveDriver()->getEndRef(end);
        return reference ? std::make_unique<Pick>(*reference) : nullptr;
    });
}

void StructuralFramingUtils::setEndReference(FamilyInstance* familyInstance, int end, const Pick& pick) {
    FamilyInstance& instance = requireReferableEnd(familyInstance, end);
    // The end has been accepted by now; this asks whether the pick suits it. It must precede the
    // request for the writable driver below.
    if (!isEndReferenceValid(familyInstance, end, pick)) {
        throw ArgumentsInconsistentException(
            "end",
            "The input pick cannot be set as the end reference for the given end of the structural framing element.");
    }
    publicEntry([&] { instance.getFamInstCurveDriverForWrite()->setEndRef(end, pick); });
}

void StructuralFramingUtils::removeEndReference(FamilyInstance* familyInstance, int end) {
    FamilyInstance& instance = requireReferableEnd(familyInstance, end);
    publicEntry([&] { instance.getFamInstCurveDriverForWrite()->removeEndRef(end); });
}

void StructuralFramingUtils::allowJoinAtEnd(FamilyInstance* familyInstance, int end) {
    FamilyInstance& instance = requireInstanceAndEnd(familyInstance, end);
    requireFraming(isStructuralFraming(familyInstance));
    // The driver stores the opposite of what is asked here: allowing a join clears the "no join"
    // mark, disallowJoinAtEnd sets it, and isJoinAllowedAtEnd negates it when reading.
    publicEntry([&] { instance.getCurveDriverForWrite()->setNoJoinAtEnd(end, false); });
}

void StructuralFramingUtils::disallowJoinAtEnd(FamilyInstance* familyInstance, int end) {
    FamilyInstance& instance = requireInstanceAndEnd(familyInstance, end);
    requireFraming(isStructuralFraming(familyInstance));
    publicEntry([&] { instance.getCurveDriverForWrite()->setNoJoinAtEnd(end, true); });
}

bool StructuralFramingUtils::isJoinAllowedAtEnd(const FamilyInstance* familyInstance, int end) {
    const FamilyInstance& instance = requireInstanceAndEnd(familyInstance, end);
    requireFraming(isStructuralFraming(familyInstance));
    return publicEntry([&] { return !instance.getCurveDriver()->doNotJoinAtEnd(end); });
}

bool StructuralFramingUtils::canFlipEnds(const FamilyInstance* familyInstance) {
    const FamilyInstance& instance = requireNonNull(familyInstance, kInstanceArgument);
    return publicEntry([&] { return canFlipStructFramingEnds(instance); });
}

void StructuralFramingUtils::flipEnds(FamilyInstance* familyInstance) {
    FamilyInstance& instance = requireNonNull(familyInstance, kInstanceArgument);
    // Tested before canFlipEnds, so an instance that is no framing raises
    // ArgumentsInconsistentException, and ArgumentException is left for framing that cannot be
    // flipped.
    requireFraming(isStructuralFraming(familyInstance));
    if (!canFlipEnds(familyInstance)) {
        throw ArgumentException(kInstanceArgument,
                                "The input familyInstance is concrete or is not a line, arc or ellipse element.");
    }
    publicEntry([&] { flipStructFramingEnds(instance); });
}

// Goes by how the instance is driven, not by a category id, despite the wording of the message in
// requireFraming. A null instance throws here too.
bool StructuralFramingUtils::isStructuralFraming(const FamilyInstance* familyInstance) {
    return requireNonNull(familyInstance, kInstanceArgument).isCurveDrivenFramer();
}

Owner<StructuralSection> StructuralFramingUtils::getStructuralSection(const FamilyInstance* familyInstance) {
    const FamilyInstance& instance = requireNonNull(familyInstance, kInstanceArgument);
    // The cast gives null both when the type cannot be found and when it is no family symbol, and
    // either case ends as an empty section.
    const auto* type = dynamic_cast<const FamilySymbol*>(instance.getDocument().getElement(instance.getTypeId()));
    return type ? type->getStructuralSection() : nullptr;
}

double StructuralFramingUtils::getSectionArea(const FamilyInstance* familyInstance) {
    const Owner<StructuralSection> section = getStructuralSection(familyInstance);
    // A result of 0 may mean that there is no section at all; call getStructuralSection to tell
    // the cases apart.
    return section ? section->getSectionArea() : 0;
}

double StructuralFramingUtils::getNominalWeight(const FamilyInstance* familyInstance) {
    const Owner<StructuralSection> section = getStructuralSection(familyInstance);
    return section ? section->getNominalWeight() : 0;
}

// Unlike the area and the weight, this does not go through the section: it reads a parameter of
// the primary symbol, and gives 0 when the parameter has no value.
double StructuralFramingUtils::getPerimeter(const FamilyInstance* familyInstance) {
    const FamilySymbol& type = requireNonNull(familyInstance, kInstanceArgument).getPrimaryFamilySymbol();
    return type.getDoubleParam(ParamId::sectionPerimeter).value_or(0);
}

}  // namespace trabeon
