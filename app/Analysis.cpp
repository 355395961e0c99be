/*
 * Changes how analytical models align, project, release and take part in an analysis. Arguments
 * that can be judged alone are checked before an edit begins; those that depend on the model are
 * checked inside it, once the model has been brought up to date. Most commands therefore open an
 * edit, fetch the model through one shared helper and turn a refusal by the model into an
 * exception.
 */
#include "app/Analysis.h"

#include "analysis/AnalyticalMembers.h"
#include "analysis/AnalyticalModelSurface.h"
#include "analysis/FloorEdges.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/DatumPlane.h"
#include "essentials/sketches/CurveElem.h"
#include "foundation/Exceptions.h"

namespace trabeon {
namespace {

// Call this only inside an edit, since it may change the document by updating the model first.
AnalyticalModel& modelToEdit(Project& project, ElementId id) {
    // A member that was placed in this transaction has yet to get its model.
    updateAnalyticalModel(project.document().require(id));
    // The lookup is shared with readers and so returns a const model; the project here is open to
    // changes, which makes casting that away legitimate.
    return const_cast<AnalyticalModel&>(analyticalModel(project, id));
}

// Narrows the model to a stick, the only kind with releases, and checks the end before any caller
// uses it as an index.
AnalyticalModelStick& stickToEdit(Project& project, ElementId id, int end) {
    auto* stick = dynamic_cast<AnalyticalModelStick*>(&modelToEdit(project, id));
    if (!stick) {
        throw ArgumentException("id", "Only beams, braces and columns have releases.");
    }
    if (end != 0 && end != 1) {
        throw ArgumentException("end", "An end is 0 or 1.");
    }
    return *stick;
}

// The model's setters answer false for a selector and direction that they do not take; this makes
// that answer an error the caller sees.
void requireAlignable(bool accepted) {
    if (!accepted) {
        throw ArgumentException("direction", "The analytical model has no such end and direction.");
    }
}

void setSurfaceAutofix(AnalyticalModel& model, bool on) {
    using enum AnalyticalDirection;
    // All four directions are gone through for walls and floors alike, with no check here of which
    // ones the surface uses.
    for (const AnalyticalDirection direction : {Vertical, Horizontal, Top, Bottom}) {
        if (AnalyticalModel::useNewProjectionParameters()) {
            model.setAlignmentMethod(
                direction, on ? AnalyticalAlignmentMethod::Autodetect : AnalyticalAlignmentMethod::Projection);
        } else if (on != (model.getProjectionType(direction) == AnalyticalProjectionType::Autodetect)) {
            model.setProjectionType(direction,
                                    on ? AnalyticalProjectionType::Autodetect : AnalyticalProjectionType::Default);
        }
    }
    const auto* slab = dynamic_cast<const AnalyticalModelFloor*>(&model);
    for (const CurveElem* edge : getEdgeElements(slab ? slab->getFloor() : nullptr)) {
        // The parameter has the opposite sense: switching autofix on stores false. The edge is
        // fetched again through the document because the list gives only const elements.
        model.getDocument().require(edge->getId()).setParameterValue(ParamId::floorEdgeAlignmentMethod, !on);
    }
}

}  // namespace

const AnalyticalModel& analyticalModel(const Project& project, ElementId id) {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&project.get(id));
    if (!model) {
        throw ArgumentException("id", "The element has no analytical model.");
    }
    return *model;
}

void setAnalyticalModelEnabled(Project& project, ElementId memberId, bool enabled) {
    // Set on the member and not through its model, because a member that is switched off has no
    // model to go through.
    project.set(memberId, ParamId::enableAnalyticalModel, enabled);
}

void setAutofix(Project& project, ElementId id, bool on) {
    project.edit("Set autofix", [&] {
        AnalyticalModel& model = modelToEdit(project, id);
        if (model.isSurface()) {
            setSurfaceAutofix(model, on);
            return;
        }
        // A stick has two ends with two directions each, so four settings change together.
        for (const int end : {0, 1}) {
            for (const AnalyticalDirection direction : {AnalyticalDirection::EndXY, AnalyticalDirection::EndZ}) {
                model.setAlignmentMethod(
                    selectorOfEnd(end), direction,
                    on ? AnalyticalAlignmentMethod::Autodetect : AnalyticalAlignmentMethod::Projection);
            }
        }
    });
}

void setAlignment(Project& project, ElementId id, AnalyticalElementSelector selector, AnalyticalDirection direction,
                  AnalyticalAlignmentMethod method) {
    // Checked before the edit, so a wrong method opens no transaction.
    if (method != AnalyticalAlignmentMethod::Autodetect && method != AnalyticalAlignmentMethod::Projection) {
        throw ArgumentException("method", "An end autodetects or keeps to its projection.");
    }
    project.edit("Set alignment",
                 [&] { requireAlignable(modelToEdit(project, id).setAlignmentMethod(selector, direction, method)); });
}

void setProjection(Project& project, ElementId id, AnalyticalElementSelector selector, AnalyticalDirection direction,
                   const AnalyticalProjection& projection) {
    using enum AnalyticalProjectionType;
    if (projection.type == DatumPlane) {
        // Looked up only to make sure that the id names a datum plane; the result is not needed.
        // The name is qualified because the `using enum` above brings in an enumerator called the
        // same.
        project.get<brelm::DatumPlane>(projection.datumId);
    } else if (projection.type == None || projection.type == Varies || projection.type == Autodetect ||
               projection.datumId.isValid()) {
        throw ArgumentException("projection", "A projection names a line of the member, or a datum.");
    }
    project.edit("Set projection", [&] {
        AnalyticalModel& model = modelToEdit(project, id);
        requireAlignable(model.setAnalyticalProjection(selector, direction, projection));
        // Without this an end that autodetects would go on doing so and not keep to the projection
        // just set. The line before has already refused a selector and direction that the model
        // lacks.
        model.setAlignmentMethod(selector, direction, AnalyticalAlignmentMethod::Projection);
    });
}

void setAnalyticalOffset(Project& project, ElementId id, const XYZ& offset, AnalyticalElementSelector selector) {
    // A NaN or infinite coordinate is stopped before it can reach the model's geometry.
    if (!offset.isFinite()) {
        throw ArgumentException("offset", "The offset must be finite.");
    }
    project.edit("Set analytical offset", [&] { modelToEdit(project, id).setOffset(selector, offset); });
}

void setRelease(Project& project, ElementId id, int end, ReleaseType type) {
    project.edit("Set release", [&] { stickToEdit(project, id, end).setReleaseType(end, type); });
}

// Sets the release in full where the other overload names a type; both pass the same checks of
// member and end.
void setRelease(Project& project, ElementId id, int end, const EndRelease& release) {
    project.edit("Set release", [&] { stickToEdit(project, id, end).setRelease(end, release); });
}

void setAnalyzeAs(Project& project, ElementId id, AnalyzeAs value) {
    // Open to every kind of model, so there is no check for a stick; whether the value suits the
    // category is left to the model.
    project.edit("Set analyze-as", [&] { modelToEdit(project, id).setAnalyzeAs(value); });
}

}  // namespace trabeon
