/*
 * Models one beam at roof level, then writes a plan drawing and the project to the working
 * directory.
 */
#include "app/Application.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Views.h"

using namespace trabeon;

int main() {
    Application app;
    Project project = app.newProject();
    addLevel(project, "Ground", 0);
    ElementId roof = addLevel(project, "Roof", 12);

    ElementId w12 = addIShapedType(project, MemberKind::Framing, "W12x26", {0.541, 1.017, 0.032, 0.019});
    ElementId beam = placeBeam(project, w12, {0, 0, 12}, {20, 0, 12});
    // Taken back by the undo below, so the drawing shows the beam at y = 0.
    project.move(beam, {0, 5, 0});
    project.undo();

    saveSvg(project, addPlan(project, roof), "roof.svg");
    project.save("shed.brelm");
}
