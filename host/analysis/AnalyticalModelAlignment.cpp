// The settings that a model keeps in its cell: projections, alignment methods and the approximation of a curved beam.
#include "analysis/AnalyticalCellInterface.h"
#include "analysis/AnalyticalModel.h"
#include "analysis/ProjectionValues.h"
#include "database/Cell.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"

namespace brelm {

// Answers and changes alignment, projection and tessellation settings by passing each question on
// to the model's cell. The forms without a selector call the virtual ones with `Whole`, so an
// override in a derived model also decides what they answer. Where there is no cell, the getters
// fall back to a neutral value; the alignment and projection setters return false, while the
// curved beam setters do nothing. Autodetection and the translation of parameter values build on
// those getters, and the datums named by the cell become parents for regeneration.
DebugModes::DebugMode DebugModes::UseOldAnalyticalProjectionParameters{
    "UseOldAnalyticalProjectionParameters", DebugModeCategory::General,
    "Place analytical models by their projections alone, without alignment methods"};

namespace {

// Chooses the kind by which parameter values are translated to and from projections. Beams and
// braces share one kind, as do floors and foundation slabs, so equal directions and values
// translate alike within each pair. A category not named here gives `None`.
ProjectedMemberKind projectedKindOf(ElementId categoryId) {
    if (categoryId == CategoryId::analyticalBeams || categoryId == CategoryId::analyticalBraces) {
        return ProjectedMemberKind::Framing;
    }
    if (categoryId == CategoryId::analyticalFloors || categoryId == CategoryId::analyticalFoundationSlabs) {
        return ProjectedMemberKind::Floor;
    }
    return categoryId == CategoryId::analyticalColumns ? ProjectedMemberKind::Column
           : categoryId == CategoryId::analyticalWalls ? ProjectedMemberKind::Wall
                                                       : ProjectedMemberKind::None;
}

/// Its setters pre-touch by themselves.
AnalyticalCellInterface* cellToChange(AnalyticalModel& model) {
    // The cell accessor gives only a const pointer, so the cast is what lets the setters write.
    // Taking the model by non-const reference keeps const methods from changing the cell through
    // here. Null passes through, and callers must test for it.
    return const_cast<AnalyticalCellInterface*>(model.getCellInterface());
}

}  // namespace

// The selector is ignored, since the cell keeps one method per direction. `Projection` is the
// answer both without a cell and for a direction that has no method, so it does not prove that a
// method was stored.
AnalyticalAlignmentMethod AnalyticalModel::getAlignmentMethod(AnalyticalElementSelector,
                                                              AnalyticalDirection direction) const {
    const AnalyticalCellInterface* cell = getCellInterface();
    return cell && cell->hasAlignmentMethod(direction) ? cell->getAlignmentMethod(direction)
                                                       : AnalyticalAlignmentMethod::Projection;
}

bool AnalyticalModel::setAlignmentMethod(AnalyticalElementSelector selector, AnalyticalDirection direction,
                                         AnalyticalAlignmentMethod method) {
    AnalyticalCellInterface* cell = cellToChange(*this);
    // The cell judges selector and direction together, before anything is written; a false return
    // therefore means that nothing changed.
    if (!cell || !cell->isValidSelectorAndDirection(selector, direction)) {
        return false;
    }
    cell->setAlignmentMethod(direction, method);
    return true;
}

AnalyticalProjection AnalyticalModel::getAnalyticalProjection(AnalyticalElementSelector,
                                                              AnalyticalDirection direction) const {
    const AnalyticalCellInterface* cell = getCellInterface();
    if (!cell) {
        return {};
    }
    return {cell->getAnalyticalProjectionType(direction), cell->getAnalyticalProjectionDatumPlane(direction)};
}

bool AnalyticalModel::setAnalyticalProjection(AnalyticalElementSelector selector, AnalyticalDirection direction,
                                              const AnalyticalProjection& projection) {
    AnalyticalCellInterface* cell = cellToChange(*this);
    // Stricter than the getter, which ignores the selector: an end selector such as a start is
    // refused here, although reading with it gives the projection of the whole.
    if (!cell || selector != AnalyticalElementSelector::Whole || !cell->isValidDirectionForProjection(direction)) {
        return false;
    }
    cell->setAnalyticalProjection(direction, projection);
    return true;
}

bool AnalyticalModel::setAnalyticalProjectionType(AnalyticalElementSelector selector, AnalyticalDirection direction,
                                                  AnalyticalProjectionType type) {
    // Replaces the projection as a whole, not just its type: the datum is left at its default, so
    // one set earlier is lost.
    return setAnalyticalProjection(selector, direction, {type});
}

AnalyticalAlignmentMethod AnalyticalModel::getAlignmentMethod(AnalyticalDirection direction) const {
    return getAlignmentMethod(AnalyticalElementSelector::Whole, direction);
}

bool AnalyticalModel::setAlignmentMethod(AnalyticalDirection direction, AnalyticalAlignmentMethod method) {
    return setAlignmentMethod(AnalyticalElementSelector::Whole, direction, method);
}

AnalyticalProjectionType AnalyticalModel::getProjectionType(AnalyticalDirection direction) const {
    return getAnalyticalProjection(AnalyticalElementSelector::Whole, direction).type;
}

ElementId AnalyticalModel::getProjectionDatumPlane(AnalyticalDirection direction) const {
    return getAnalyticalProjection(AnalyticalElementSelector::Whole, direction).datumId;
}

bool AnalyticalModel::setProjectionType(AnalyticalDirection direction, AnalyticalProjectionType type) {
    return setAnalyticalProjection(AnalyticalElementSelector::Whole, direction, {type});
}

bool AnalyticalModel::setProjectionDatumPlane(AnalyticalDirection direction, ElementId datumId) {
    // Sets the type along with the datum, so the caller need not set the type first. Calling
    // `setProjectionType` afterwards would drop the datum again.
    return setAnalyticalProjection(AnalyticalElementSelector::Whole, direction,
                                   {AnalyticalProjectionType::DatumPlane, datumId});
}

bool AnalyticalModel::autodetectsByCell(AnalyticalDirection direction) const {
    // Only one of the two settings counts at a time. With method `Projection` and projection type
    // `Autodetect`, the answer is false under the new scheme and true under the old one.
    return useNewProjectionParameters() ? getAlignmentMethod(direction) == AnalyticalAlignmentMethod::Autodetect
                                        : getProjectionType(direction) == AnalyticalProjectionType::Autodetect;
}

AnalyticalProjection AnalyticalModel::translateAnalyticalProjection(AnalyticalDirection direction,
                                                                    ElementId value) const {
    return projectionOfValue(projectedKindOf(m_categoryId), direction, value);
}

ElementId AnalyticalModel::translateAnalyticalProjection(AnalyticalDirection direction,
                                                         const AnalyticalProjection& projection) const {
    return valueOfProjection(projectedKindOf(m_categoryId), direction, projection);
}

ElementId AnalyticalModel::getProjectionParameterValue(AnalyticalDirection direction) const {
    return translateAnalyticalProjection(direction,
                                         getAnalyticalProjection(AnalyticalElementSelector::Whole, direction));
}

// Makes the model depend on its datums, so that a change to one can reach it in regeneration.
void AnalyticalModel::getProjectionParents(Arr<Atom>& parents) const {
    const AnalyticalCellInterface* cell = getCellInterface();
    if (!cell) {
        return;
    }
    using enum AnalyticalDirection;
    for (const AnalyticalDirection direction : {Vertical, Top, Bottom, Horizontal}) {
        // The test is on the id, not on the projection type, and it skips directions that name no
        // datum. If top and bottom name the same datum, its atom is appended twice.
        if (const ElementId datumId = cell->getAnalyticalProjectionDatumPlane(direction); datumId.isElement()) {
            parents.emplace_back(AtomKind::datumPlane, datumId);
        }
    }
}

// Curved beams

const AnalyticalTessellationSettings* AnalyticalModel::getTessellationSettings() const {
    return getCell<AnalyticalTessellationSettings>();
}

bool AnalyticalModel::canApproximate() const {
    const auto* instance = classCast<const FamilyInstance*>(getMember());
    const FamInstCurveDriver* driver = instance ? instance->getFamInstCurveDriver() : nullptr;
    // Being curved is not enough: the model must also have the settings cell, or there would be
    // nowhere to keep the choice.
    return driver && driver->isCurvedBeam() && getTessellationSettings();
}

// Reads the stored flag alone and does not ask whether the member is still a curved beam;
// `canUseHardPoints` combines both tests.
bool AnalyticalModel::isApproximated() const {
    const AnalyticalTessellationSettings* settings = getTessellationSettings();
    return settings && settings->getTesselateFlag();
}

double AnalyticalModel::getApproximationDeviation() const {
    const AnalyticalTessellationSettings* settings = getTessellationSettings();
    // Zero also stands for missing settings, so it can't be told from a stored zero.
    return settings ? settings->getMaxDeviation() : 0;
}

bool AnalyticalModel::usesHardPoints() const {
    const AnalyticalTessellationSettings* settings = getTessellationSettings();
    return settings && settings->getHardPointsFlag();
}

void AnalyticalModel::approximate(bool on) {
    // Without the cell the call has no effect and the caller is not told; ask `canApproximate`
    // first where that matters.
    if (auto* settings = getCellForWrite<AnalyticalTessellationSettings>()) {
        settings->setTesselateFlag(on);
    }
}

void AnalyticalModel::setApproximationDeviation(double deviation) {
    if (auto* settings = getCellForWrite<AnalyticalTessellationSettings>()) {
        settings->setMaxDeviation(deviation);
    }
}

void AnalyticalModel::setUsesHardPoints(bool on) {
    if (auto* settings = getCellForWrite<AnalyticalTessellationSettings>()) {
        settings->setHardPointsFlag(on);
    }
}

}  // namespace brelm
