#include "app/Sketching.h"

#include <new>

#include "app/Selecting.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchHelper.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

const SketchPlane& requireWorkPlane(const Project& project, ElementId planeOrLevelId) {
    const auto* level = project.document().get<Level>(planeOrLevelId);
    return project.get<SketchPlane>(level ? level->getSketchPlaneId() : planeOrLevelId);
}

}  // namespace

ElementId addModelCurve(Project& project, ElementId planeOrLevelId, const GCurve& curve) {
    ADocument& doc = project.document();
    const ElementId planeId = requireWorkPlane(project, planeOrLevelId).getId();
    return project.edit("Draw line",
                        [&] { return doc.addElement(std::make_unique<CurveElem>(doc, curve, planeId)).getId(); });
}

Arr<ElementId> sketchCurves(const Project& project, ElementId id) {
    const Owner<SketchHelper> helper = createHelper<SketchHelper>(project.get(id));
    if (!helper || !helper->getSketch()) {
        throw ArgumentException("id", "The element has no sketch.");
    }
    return helper->getSketch()->getCurveElemIds();
}

void editSketch(Project& project, ElementId id, const std::function<void(SketchEditor&)>& changes) {
    const ElementId finishedId = project.edit("Edit sketch", [&] {
        SketchEditor editor(project.document().require(id));
        changes(editor);
        editor.finish();
        return editor.getFinalSelection().getElementId();
    });
    // The edit is kept by now, and must not be reported as failed where no memory is left to select the finished
    // element, which then stays unselected, or is selected with its controls made when they are next asked for.
    try {
        select(project, project.contains(finishedId) ? IdSet{finishedId} : IdSet{});
    } catch (const std::bad_alloc&) {
    }
}

void setWorkPlane(Project& project, ElementId id, ElementId planeOrLevelId, bool keepInPlace) {
    const SketchPlane& plane = requireWorkPlane(project, planeOrLevelId);
    project.edit("Set work plane", [&] { brelm::setWorkPlane(project.document().require(id), plane, keepInPlace); });
}

}  // namespace trabeon
