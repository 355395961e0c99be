// The random editor's commands of the edit modes, of selecting and its controls, of sketches, views and settings.
#include <array>
#include <optional>

#include "addins/steel_model/SteelModel.h"
#include "app/ColumnSchedules.h"
#include "app/ConnectivityEditing.h"
#include "app/CopyMonitor.h"
#include "app/Datums.h"
#include "app/Members.h"
#include "app/ProjectStandards.h"
#include "app/Sections.h"
#include "app/Selecting.h"
#include "app/Settings.h"
#include "app/Sheets.h"
#include "app/Sketching.h"
#include "app/Snapping.h"
#include "app/SteelConnections.h"
#include "app/Views.h"
#include "column_schedule/DBViewGraphSchedColumn.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/units/AUnits.h"
#include "essentials/links/BlmLink.h"
#include "essentials/options/ElementGroup.h"
#include "essentials/options/GroupEditModeMgr.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/views/DBViewPlan.h"
#include "essentials/views/ExclusionMgr.h"
#include "foundation/DebugModes.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "settings/StructuralSettings.h"
#include "soak/CommandText.h"
#include "soak/RandomEditor.h"

namespace trabeon {

// Draws one of the project's plans that is not a template, and adds a plan on some level only when
// there is none, so the call itself may change the document. The plan is made active before its id
// goes back, and callers may draw in it or change it straight away.
ElementId RandomEditor::activePlan() {
    Arr<ElementId> plans = m_project.document().getIdsOfClass(DBViewPlan::kClass);
    // View templates come back with the plans of the class, so they are taken out before the draw;
    // otherwise a template could be activated as if it were a view to work in.
    std::erase_if(plans, [&](ElementId id) { return m_project.get<DBView>(id).isTemplate(); });
    const ElementId plan = plans.empty() ? addPlan(m_project, someLevel()) : anyOf(plans);
    activateView(m_project, plan);
    return plan;
}

// Calls `leave` at most twice, and not at all once `inMode` answers false. A first failure with
// the mode still on is swallowed and tried again; a second one goes to the caller. The edit
// commands call this from their catch blocks, so an exception that escapes here takes the place of
// the one that they were handling, and their own rethrow is not reached.
void RandomEditor::leaveMode(const std::function<bool()>& inMode, const std::function<void()>& leave) {
    // A leave that fails throws, or answers that it failed, and the mode is then on still.
    for (int tries = 0; tries < 2 && inMode(); ++tries) {
        // A leave that returns without throwing but keeps the mode on uses up a try as well, which
        // bounds the loop even when `leave` only answers that it failed.
        try {
            leave();
        } catch (...) {
            // With the mode on, a throw at `tries` 0 is dropped and the loop goes on to `tries` 1,
            // where a throw is passed on. A throw that comes although the mode is already off is
            // passed on at once, as there is nothing left to try again.
            if (!inMode() || tries == 1) {
                throw;
            }
        }
    }
}

// Takes back at most one step and redoes at most one, then checks that the edit mode has outlived
// both. A mode that went off is recorded in `m_fault`, not thrown, so the calling command runs on
// to its own finish or cancel.
void RandomEditor::undoInsideMode(const std::function<bool()>& inMode) {
    if (m_project.canUndo()) {
        log("undo in the mode");
        m_project.undo();
    }
    // Asked only after the undo, so the step just taken back can be the one that is redone. Half
    // of the time it stays undone, and the mode goes on from the earlier state.
    if (chance(0.5) && m_project.canRedo()) {
        log("redo in the mode");
        m_project.redo();
    }
    if (!inMode()) {
        m_fault = "undo or redo inside an edit mode turned the mode off";
    }
}

// Opens the mode on one end of a framing member, or in one run of five with an invalid id in place
// of the member, makes up to three random changes, and finishes or cancels. Whatever fails after
// the start, the handler cancels the mode before the failure goes on, so that the next command
// does not begin inside it.
void RandomEditor::connectivityEditCommand() {
    const ElementId member = someFraming();
    const int end = number(0, 1);
    // Declared outside the try block, so the debug mode is still on while the handler cancels the
    // edit, and is put back when the command returns or throws.
    const ScopedDebugMode offsetting(DebugModes::EnableLocationLineOffsetting, true);
    activePlan();
    const bool whole = chance(0.2);
    log(formatString("startConnectivityEdit(%s, %d)", text(whole ? ElementId{} : member), end));
    // The start stands before the try: if it is refused, the exception leaves without the
    // handler's cancelling, which is meant for a mode that did start.
    startConnectivityEdit(m_project, whole ? ElementId{} : member, end);
    try {
        // With no changes drawn, the mode is finished or cancelled just as it was opened.
        for (int changes = number(0, 3); changes > 0; --changes) {
            switch (number(0, 3)) {
                case 0:
                    log("toggleConnectivityReference");
                    toggleConnectivityReference(m_project);
                    break;
                case 1: {
                    // The new active end may be on another member than the one the mode was
                    // started with, and the same member may be drawn again.
                    const ElementId other = someFraming();
                    const int otherEnd = number(0, 1);
                    log(formatString("setConnectivityActiveEnd(%s, %d)", text(other), otherEnd));
                    setConnectivityActiveEnd(m_project, other, otherEnd);
                    break;
                }
                case 2: {
                    // The controls are asked for after the selection, since they are those of what
                    // is selected. It is the member drawn at the beginning that is selected, even
                    // when the mode was started without it or another end has been made active
                    // since.
                    select(m_project, member);
                    const ElementId control = anyOf(controls(m_project));
                    const XYZ to = pointAt(levelElevation());
                    log(formatString("drag(control %s, %s)", text(control), text(to)));
                    // A selection without controls gives an invalid id; the line is then logged
                    // but nothing is dragged.
                    if (control.isValid()) {
                        drag(m_project, control, to);
                    }
                    break;
                }
                default: undoInsideMode([&] { return isInConnectivityEdit(m_project); });
            }
        }
        if (chance(0.7)) {
            log("finishConnectivityEdit");
            finishConnectivityEdit(m_project);
        } else {
            log("cancelConnectivityEdit");
            cancelConnectivityEdit(m_project);
        }
    } catch (...) {
        // If it was the finish or the cancel that threw after turning the mode off, `leaveMode`
        // finds nothing to do, and the first exception is rethrown unchanged.
        leaveMode([&] { return isInConnectivityEdit(m_project); }, [&] { cancelConnectivityEdit(m_project); });
        throw;
    }
}

// Edits an existing group: moves one member by up to one lattice step along x and y, sometimes
// undoes inside the mode, and finishes. This mode is only ever finished here, never cancelled, in
// the handler too. A finish that keeps failing with the mode on is therefore called three times:
// once in the try block and twice by `leaveMode`.
void RandomEditor::groupEditCommand() {
    const ElementId made = anyOf(m_project.document().getIdsOfClass(ElementGroup::kClass));
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(made)) {
        return;
    }
    log(formatString("editGroup(%s)", text(made)));
    editGroup(m_project, made);
    try {
        const XYZ delta{kLattice * number(-1, 1), kLattice * number(-1, 1), 0};
        // The reference is read only for the copy on the next line, before the move changes the
        // document, so nothing later depends on the group's own set.
        const IdSet& members = m_project.get<ElementGroup>(made).getMemberIds();
        const ElementId member = anyOf(Arr<ElementId>(members.begin(), members.end()));
        log(formatString("move(%s, %s) in the group", text(member), text(delta)));
        // A group without members gives an invalid id, and the mode is then finished without a
        // move.
        if (member.isValid()) {
            m_project.move(member, delta);
        }
        if (chance(0.25)) {
            // There is no separate question for this mode: it counts as on while the document
            // names an edited group.
            undoInsideMode([&] { return GroupEditModeMgr::getEditedGroupId(m_project.document()).isValid(); });
        }
        log("finishGroupEdit");
        finishGroupEdit(m_project);
    } catch (...) {
        leaveMode([&] { return GroupEditModeMgr::getEditedGroupId(m_project.document()).isValid(); },
                  [&] { finishGroupEdit(m_project); });
        throw;
    }
}

// Works on one link instance: either unloads it, or opens copy and monitor on it, copies one
// element of the architect's model and ends the mode. The mode has two ways in, by the selected
// link and by its id, and the same steps follow both.
void RandomEditor::copyMonitorCommand() {
    const ElementId link = anyOf(m_project.document().getIdsOfClass(BlmLinkInstance::kClass));
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(link)) {
        return;
    }
    switch (number(0, 2)) {
        case 0:
            log(formatString("unloadLink(%s)", text(link)));
            unloadLink(m_project, link);
            // In three runs of ten the link stays unloaded, so that later commands meet a link in
            // that state.
            if (chance(0.7)) {
                log(formatString("reloadLink(%s)", text(link)));
                reloadLink(m_project, link);
            }
            // Returns, where the other cases break, because the mode has not been started and the
            // steps below need it.
            return;
        case 1: {
            log(formatString("startCopyMonitorOnSelectedLink(%s)", text(link)));
            select(m_project, link);
            startCopyMonitorOnSelectedLink(m_project);
            break;
        }
        default: log(formatString("startCopyMonitor(%s)", text(link))); startCopyMonitor(m_project, link);
    }
    try {
        if (chance(0.3)) {
            const bool split = chance(0.5);
            log(formatString("setSplitColumnsByLevels(%d)", split));
            setSplitColumnsByLevels(m_project, split);
        }
        if (chance(0.3)) {
            // The first id belongs to the architect's document and the second to this project, so
            // the two are not interchangeable.
            log(formatString("mapCopyType(architect's column type, %s)", text(m_types.column)));
            mapCopyType(m_project, m_architectColumnType, m_types.column);
        }
        // The ids are read from the architect's own document, not from the project, because what
        // is copied is named by its id in the linked model. Grids and columns go into one list so
        // that a single draw can give either.
        Arr<ElementId> linked = m_architect->document().getIdsOfCategory(CategoryId::grids);
        const Arr<ElementId> columns = m_architect->document().getIdsOfCategory(CategoryId::structuralColumns);
        linked.insert(linked.end(), columns.begin(), columns.end());
        const ElementId chosen = anyOf(linked);
        log(formatString("copyFromLink({%s})", text(chosen)));
        copyFromLink(m_project, {chosen});
        if (chance(0.25)) {
            undoInsideMode([&] { return isInCopyMonitor(m_project); });
        }
        if (chance(0.8)) {
            log("finishCopyMonitor");
            finishCopyMonitor(m_project);
        } else {
            log("cancelCopyMonitor");
            cancelCopyMonitor(m_project);
        }
    } catch (...) {
        // Cancelling is the way out after a failure even when finishing was what failed, so that a
        // finish that cannot succeed is not simply repeated.
        leaveMode([&] { return isInCopyMonitor(m_project); }, [&] { cancelCopyMonitor(m_project); });
        throw;
    }
}

// Changes the sketch of a floor, a beam system or a truss: moves the whole outline, moves one
// curve, removes one curve, or sets another work plane. Floors are drawn in 40 runs of 100; the
// remaining 60 are halved, 30 for beam systems and 30 for trusses.
void RandomEditor::editSketchCommand() {
    const ElementId sketched = chance(0.4)   ? someOfCategory(CategoryId::floors)
                               : chance(0.5) ? someOfCategory(CategoryId::beamSystems)
                                             : someOfCategory(CategoryId::trusses);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(sketched)) {
        return;
    }
    // Listed before the sketch is opened, so the edits below go through a fixed list while the
    // editor changes the curves.
    const Arr<ElementId> curves = sketchCurves(m_project, sketched);
    const ElementId curve = anyOf(curves);
    // Three values along x and three along y give nine moves, from minus half a lattice step to
    // plus half a step. One of the nine is zero and leaves the curves where they are.
    const XYZ delta{kLattice / 2 * number(-1, 1), kLattice / 2 * number(-1, 1), 0};
    switch (number(0, 3)) {
        case 0:
            log(formatString("editSketch(%s, move every curve by %s)", text(sketched), text(delta)));
            // All curves get the same translation, so ends that met before still meet and a closed
            // outline stays closed.
            editSketch(m_project, sketched, [&](SketchEditor& sketch) {
                for (const ElementId id : curves) {
                    const auto& element = m_project.get<CurveElem>(id);
                    // The editor is given a moved copy of the curve; the curve element itself is
                    // only read here.
                    sketch.setCurve(id, *element.getGeomCurve().createTransformed(Trf::translation(delta)));
                }
            });
            break;
        case 1:
            // Most often an open outline, which the element must refuse.
            log(formatString("editSketch(%s, move curve %s by %s)", text(sketched), text(curve), text(delta)));
            // Without a curve to move, the sketch is still opened and closed with nothing changed
            // in it, which tries an empty edit.
            editSketch(m_project, sketched, [&](SketchEditor& sketch) {
                if (curve.isValid()) {
                    const auto& element = m_project.get<CurveElem>(curve);
                    sketch.setCurve(curve, *element.getGeomCurve().createTransformed(Trf::translation(delta)));
                }
            });
            break;
        case 2:
            log(formatString("editSketch(%s, remove curve %s)", text(sketched), text(curve)));
            editSketch(m_project, sketched, [&](SketchEditor& sketch) {
                if (curve.isValid()) {
                    sketch.removeCurve(curve);
                }
            });
            break;
        default: {
            // The one case that does not go through the sketch editor; the level's id serves as
            // the new work plane.
            const ElementId level = someLevel();
            const bool keep = chance(0.5);
            log(formatString("setWorkPlane(%s, %s, %d)", text(sketched), text(level), keep));
            setWorkPlane(m_project, sketched, level, keep);
        }
    }
}

// Selects one or two elements in an active plan and then uses one of the controls that they show,
// or drags in the view. A step that throws skips the clearing at the end, so later commands may
// start with a selection left over.
void RandomEditor::selectionCommand() {
    const ElementId plan = activePlan();
    IdSet ids{someElement()};
    if (chance(0.3)) {
        ids.insert(someElement());
    }
    // `someElement` may have nothing to give, and the invalid id must not reach the selection.
    // Taking it out can leave the set empty, and the empty set is then what gets selected.
    ids.erase(ElementId{});
    log(formatString("select(%s)", text(ids)));
    select(m_project, ids);
    // Must follow the selection, as the controls belong to it; a selection that shows none makes
    // `control` invalid, which the cases below check before they use it.
    const Arr<ElementId> shown = controls(m_project);
    const ElementId control = anyOf(shown);
    switch (number(0, 3)) {
        case 0:
            log(formatString("click(control %s)", text(control)));
            if (control.isValid()) {
                click(m_project, control);
            }
            break;
        case 1: {
            const XYZ to = pointAt(levelElevation());
            log(formatString("drag(control %s, %s)", text(control), text(to)));
            if (control.isValid()) {
                drag(m_project, control, to);
            }
            break;
        }
        case 2: {
            // Drawn anew, so the element dragged need not be one of those selected. It is looked
            // up in the project first, since the id may no longer name anything there.
            const ElementId element = someElement();
            const XYZ from = pointAt(0);
            const XYZ to = pointAt(0);
            log(formatString("dragInView(%s, %s, %s, %s)", text(plan), text(element), text(from), text(to)));
            if (m_project.contains(element)) {
                dragInView(m_project, plan, element, from, to);
            }
            break;
        }
        default:
            log(formatString("typeInto(control %s, \"4\")", text(control)));
            if (control.isValid()) {
                typeInto(m_project, control, "4");
            }
    }
    // Half of the time the selection is left standing, so that the next commands run with elements
    // selected.
    if (chance(0.5)) {
        log("clearSelection");
        clearSelection(m_project);
    }
}

void RandomEditor::snapCommand() {
    const double z = levelElevation();
    const XYZ start = pointAt(z) + XYZ{0.3, -0.2, 0};
    const XYZ end = pointAt(z) + XYZ{-0.1, 0.4, 0};
    const std::optional<Snap> first = snapInSpace(m_project, start, 1);
    const std::optional<Snap> second = snapInSpace(m_project, end, 1);
    // Where nothing is found to snap to, the point is used as it was given. Nothing here keeps the
    // two ends apart, so they may also coincide and ask for a beam without length.
    const XYZ from = first ? first->point : start;
    const XYZ to = second ? second->point : end;
    log(formatString("placeBeam(snapped %s, snapped %s)", text(from), text(to)));
    placeBeam(m_project, m_types.beam, from, to);
}

// Makes or changes a view in one of eight ways and draws it in most of them. The drawings are not
// kept: they are made so that a view that cannot be drawn shows itself at once. Names end in
// `m_serial`, which belongs to the editor and not to the document, so undoing a command does not
// make its name come up again.
void RandomEditor::viewCommand() {
    const ElementId level = someLevel();
    switch (number(0, 7)) {
        case 7: {
            const bool ceiling = chance(0.5);
            // The cast relies on the values 0 to 2 being category classes; a change of that
            // enumeration must be followed here.
            const auto kind = static_cast<CategoryClass>(number(0, 2));
            const bool hidden = chance(0.5);
            log(formatString("%s(%s), setCategoryClassHidden(%d, %d)", ceiling ? "addCeilingPlan" : "addPlan",
                             text(level), int(kind), hidden));
            // Adding, hiding and drawing happen within one edit, so the view is drawn while that
            // edit is still open.
            m_project.edit("Plan", [&] {
                const ElementId plan = ceiling ? addCeilingPlan(m_project, level) : addPlan(m_project, level);
                setCategoryClassHidden(m_project, plan, kind, hidden);
                drawSvg(m_project, plan);
            });
            break;
        }
        case 0: {
            const ElementId plan = activePlan();
            // The two corners are drawn independently and may lie on one line, which gives the
            // flat box that `cropToALineCommand` asks for on purpose.
            const XYZ corner = pointAt(0);
            const XYZ opposite = pointAt(0);
            log(formatString("cropView(%s, %s, %s)", text(plan), text(corner), text(opposite)));
            cropView(m_project, plan, corner, opposite);
            break;
        }
        case 1: {
            const XYZ at = pointAt(levelElevation());
            const bool cut = chance(0.7);
            log(formatString("add3dView and cut3dView(%s)", cut ? text(at) : AString("none")));
            m_project.edit("3D view", [&] {
                const ElementId view = add3dView(m_project, "3D " + std::to_string(++m_serial));
                // In three runs of ten no plane is passed, which asks for a view without a cut.
                cut3dView(m_project, view,
                          cut ? std::optional(Plane(chance(0.5) ? kZAxis : kXAxis, at)) : std::nullopt);
                drawSvg(m_project, view);
            });
            break;
        }
        case 2: {
            const XYZ at = pointAt(levelElevation());
            // Both directions are horizontal, so the section is an upright one.
            const XYZ look = chance(0.5) ? kXAxis : kYAxis;
            log(formatString("addSection(%s, %s)", text(at), text(look)));
            drawSvg(m_project, addSection(m_project, "Section " + std::to_string(++m_serial), at, look));
            break;
        }
        case 3: {
            const ElementId plan = activePlan();
            const bool dependent = chance(0.5);
            log(formatString("%s(%s)", dependent ? "addDependentView" : "duplicateView", text(plan)));
            drawSvg(m_project, dependent ? addDependentView(m_project, plan) : duplicateView(m_project, plan));
            break;
        }
        case 4: {
            const ElementId plan = activePlan();
            // 1:48 to 1:192, paper over model.
            const double denominator = 48.0 * number(1, 4);
            // Drawn from 1, so the value 0 is never asked for.
            const auto detail = static_cast<DetailLevel>(number(1, 3));
            log(formatString("setViewScale(%s, 1/%g), setDetailLevel(%d)", text(plan), denominator, int(detail)));
            // Scale and detail level are set by separate calls outside a common edit, so a refusal
            // of the second finds the first already done.
            setViewScale(m_project, plan, 1 / denominator);
            setDetailLevel(m_project, plan, detail);
            break;
        }
        case 5: {
            const ElementId plan = activePlan();
            const ElementId category = chance(0.5) ? CategoryId::structuralFraming : CategoryId::grids;
            const bool hidden = chance(0.5);
            // The cut is 2, 4 or 6 and the depth 0 to -8 in steps of 2, so even the closest pair,
            // 2 and 0, has the cut above the depth.
            const ViewRange range{2.0 * number(1, 3), -2.0 * number(0, 4)};
            log(formatString("setCategoryHidden(%s, %s, %d), setViewRange(%g, %g)", text(plan), text(category), hidden,
                             range.cut, range.depth));
            setCategoryHidden(m_project, plan, category, hidden);
            setViewRange(m_project, plan, range);
            break;
        }
        default: {
            // Drawn before the new plan is added. The other way round, the draw could give the new
            // plan itself, and the template would be applied to the very view that it was made
            // from.
            const ElementId plan = activePlan();
            const ElementId other = addPlan(m_project, level);
            log(formatString("applyViewTemplate(plan of %s, template of %s)", text(level), text(plan)));
            const ElementId made = addViewTemplate(m_project, plan, "Template " + std::to_string(++m_serial));
            applyViewTemplate(m_project, other, made);
            drawSvg(m_project, other);
        }
    }
}

// Changes one structural setting, or the pair in case 0. The flag and the length are both drawn
// and logged beforehand although a case uses only one of them; the length runs from 0 to 2 in
// steps of 0.5, zero included.
void RandomEditor::settingsCommand() {
    const int which = number(0, 5);
    const bool on = chance(0.5);
    const double length = 0.5 * number(0, 4);
    log(formatString("changeStructuralSettings(%d, %d, %g)", which, on, length));
    changeStructuralSettings(m_project, [&](StructuralSettings& settings) {
        switch (which) {
            case 0:
                // The two checks are set to opposite values, so after this case exactly one of
                // them is on.
                settings.setAnalyticalModelAutoCheckMemberSupports(on);
                settings.setAnalyticalModelAutoCheckConsistency(!on);
                break;
            case 1: settings.setAnalyticalModelHorizontalAutofixTolerance(length); break;
            case 2: settings.setAnalyticalModelVerticalAutofixTolerance(length); break;
            case 3: settings.setAnalyticalModelSupportDistanceTolerance(length); break;
            case 4: settings.setSymbolicCutbackForBeamAndTruss(length); break;
            default: settings.setBoundarySetbackDisabledForSteelElements(on);
        }
    });
}

// Turns one drawing switch on or off and draws a plan or a 3D view at a scale where that may
// matter. The switch is set without reference to the project, so its earlier value is kept by the
// editor itself, in `m_switchesBefore`.
void RandomEditor::debugSwitchCommand() {
    // While one of these is on, a member that appears small is drawn as its box. The sections of the types span 10
    // pixels at about 1/115 (1 deep) and 1/173 (1.5 deep), and 50 pixels at about 1/23 and 1/35: the scales lie on
    // either side.
    static constexpr std::array<const char*, 2> kSwitches{"EnableCabaggeForBeamsAndColumns",
                                                          "EnableCabaggeForSteelElements"};
    // The draws below use fixed index ranges, 0 to 1 for the switches and 0 to 5 for the scales,
    // and must change with the lengths of these arrays.
    static constexpr std::array<double, 6> kScales{20, 30, 50, 100, 150, 500};
    const AString name = kSwitches[number(0, 1)];
    const bool on = chance(0.6);
    const double scale = kScales[number(0, 5)];
    const bool in3d = chance(0.5);
    log(formatString("setDebugSwitch(%s, %d), then draw a %s at 1/%g", name, on, in3d ? "3D view" : "plan", scale));
    // The value is kept only the first time that a switch is touched. If it was off and is turned
    // on, off is noted; when it comes up again the entry is there already, so the editor's own
    // setting does not overwrite the noted one.
    if (std::ranges::none_of(m_switchesBefore, [&](const auto& kept) { return kept.first == name; })) {
        const Arr<DebugSwitch> switches = debugSwitches();
        // Must run before the switch is set below. The result of the search is used without a
        // test, so both names have to be among those that `debugSwitches` lists.
        m_switchesBefore.emplace_back(name, std::ranges::find(switches, name, &DebugSwitch::name)->enabled);
    }
    setDebugSwitch(name, on);
    ElementId view;
    if (in3d) {
        Arr<ElementId> views = m_project.document().getIdsOfClass(DBView3d::kClass);
        // Templates are left out as in `activePlan`, but a 3D view is only drawn and not made
        // active.
        std::erase_if(views, [&](ElementId id) { return m_project.get<DBView>(id).isTemplate(); });
        view = views.empty() ? add3dView(m_project, "3D " + std::to_string(++m_serial)) : anyOf(views);
    } else {
        view = activePlan();
    }
    setViewScale(m_project, view, 1 / scale);
    drawSvg(m_project, view);
}

// Makes a schedule and its rows, changes the text of a graphical column schedule, or draws one.
// The last two need a column schedule that is already in the project; without one they only write
// their log line.
void RandomEditor::scheduleCommand() {
    const ElementId column = someOfCategory(CategoryId::structuralColumns);
    switch (number(0, 2)) {
        case 0: {
            const ElementId category = chance(0.5) ? CategoryId::structuralColumns : CategoryId::structuralFraming;
            log(formatString("addSchedule(%s) and its rows", text(category)));
            // The rows are worked out and dropped; what counts is that they can be made for the
            // members as they now stand.
            scheduleRows(m_project, addSchedule(m_project, "Schedule " + std::to_string(++m_serial), category));
            break;
        }
        case 1: {
            const ElementId schedule = anyOf(m_project.document().getIdsOfClass(DBViewGraphSchedColumn::kClass));
            // The count of the kinds, 3, passes the check but names no kind; the schedule warns about it.
            const int kind = chance(0.9) ? number(0, 2) : 4;
            GCSTextInfo info;
            // Gives text heights from 0.01 to 0.04.
            info.m_height = 0.01 * number(1, 4);
            info.m_bold = chance(0.5);
            log(formatString("setScheduleTextInfo(%s, %d, %g)", text(schedule), kind, info.m_height));
            if (schedule.isValid()) {
                setScheduleTextInfo(m_project, schedule, kind, info);
                drawSvg(m_project, schedule);
            }
            break;
        }
        default: {
            const ElementId schedule = anyOf(m_project.document().getIdsOfClass(DBViewGraphSchedColumn::kClass));
            log(formatString("drawSvg(%s) after a change of %s", text(schedule), text(column)));
            if (schedule.isValid()) {
                drawSvg(m_project, schedule);
            }
        }
    }
}

// Takes a random part of the architect's standards into the project, either overwriting or keeping
// what is there under the same kinds.
void RandomEditor::standardsCommand() {
    Arr<StandardKind> kinds = transferableStandards(*m_architect);
    // Each kind is dropped with even odds, independently of the others, so the list can come out
    // whole or empty; an empty one is still passed on.
    std::erase_if(kinds, [&](const StandardKind&) { return chance(0.5); });
    const auto existing = chance(0.5) ? ExistingStandard::overwrite : ExistingStandard::keep;
    log(formatString("transferProjectStandards(from the architect, %d kinds, %d)", kinds.size(), int(existing)));
    // The change is made in the architect's document, not in the project, and before the transfer,
    // so that repeated transfers can bring a different value. The cutback is 0 to 1 in steps of
    // 0.25.
    changeStructuralSettings(
        *m_architect, [&](StructuralSettings& settings) { settings.setSymbolicCutbackForBrace(0.25 * number(0, 4)); });
    transferProjectStandards(m_project, *m_architect, kinds, existing);
}

void RandomEditor::housekeepingCommand() {
    // The undo history is never cleared: the closing checks undo every command.
    switch (number(0, 3)) {
        case 0:
            log("idle");
            m_project.idle();
            break;
        case 1: {
            log("addPhase");
            addPhase(m_project, "Phase " + std::to_string(++m_serial));
            break;
        }
        case 2: {
            const XYZ origin = pointAt(levelElevation());
            const XYZ normal = chance(0.5) ? kZAxis : kYAxis;
            // The line must lie in its sketch plane, so its direction has to be square to the
            // normal: x for a plane with normal z, and z for a plane with normal y.
            const XYZ along = normal == kZAxis ? kXAxis : kZAxis;
            log(formatString("addModelCurve(on a sketch plane at %s, normal %s)", text(origin), text(normal)));
            // The curve refers to the plane by its id, so the plane is made first, and both belong
            // to one edit.
            m_project.edit("Model line", [&] {
                const ElementId plane = addSketchPlane(m_project, origin, normal);
                addModelCurve(m_project, plane, GLine(origin, origin + along * kLattice));
            });
            break;
        }
        default: {
            const ElementId sheet = anyOf(m_project.document().getIdsOfCategory(CategoryId::sheets));
            log(formatString("openSheet and closeSheet(%s)", text(sheet)));
            if (sheet.isValid()) {
                // Opened and closed within one command; a refused opening throws past the closing.
                openSheet(m_project, sheet);
                closeSheet(m_project, sheet);
            }
        }
    }
}

// Loads a steel connection type in seven runs of ten and removes one otherwise. Whether the type
// is loaded is not looked up first, so loading it twice and removing one that is not there both
// occur.
void RandomEditor::connectionTypesCommand() {
    const GUIDvalue types[] = {steel_model::ConnectionTypeIds::clip, steel_model::ConnectionTypeIds::notch,
                               steel_model::ConnectionTypeIds::trim, steel_model::ConnectionTypeIds::basePlate,
                               steel_model::ConnectionTypeIds::stiffener};
    const GUIDvalue& type = types[number(0, 4)];
    if (chance(0.7)) {
        log(formatString("loadConnectionTypes(%s)", type.asAString()));
        loadConnectionTypes(m_project, {type});
    } else {
        log(formatString("removeConnectionTypes(%s)", type.asAString()));
        removeConnectionTypes(m_project, {type});
    }
}

// Types texts into a member's parameters, gives it a new material, changes the units, or copies a
// section from one type to another.
void RandomEditor::parametersCommand() {
    const ElementId member = someMember();
    switch (number(0, 4)) {
        case 0: {
            const AString typed = chance(0.7) ? "M" + std::to_string(++m_serial) : AString();
            log(formatString("setText(%s, mark, \"%s\")", text(member), typed));
            m_project.setText(member, ParamId::mark, typed);
            break;
        }
        case 1: {
            // The foot mark names the unit in the text itself, from -2' to 2', whichever units the
            // project has been set to by case 3. One run in five types words in place of a number.
            const AString typed = chance(0.8) ? formatString("%d'", number(-2, 2)) : AString("two feet");
            log(formatString("setText(%s, startLevelOffset, \"%s\")", text(member), typed));
            m_project.setText(member, ParamId::startLevelOffset, typed);
            break;
        }
        case 2: {
            const AString name = "Steel " + std::to_string(++m_serial);
            log(formatString("addMaterial(%s) for %s", name, text(member)));
            // The material's id exists only once it has been added, so the adding and the
            // assigning are done in that order within one edit.
            m_project.edit("Material", [&] {
                const ElementId material = addMaterial(m_project, name, 490.0);
                m_project.set(member, ParamId::structuralMaterial, ParameterValue{material});
            });
            break;
        }
        case 3: {
            const bool metric = chance(0.5);
            log(formatString("setUnits(%s)", metric ? "metric" : "imperial"));
            setUnits(m_project, AUnits(metric ? UnitSystem::Metric : UnitSystem::Imperial));
            break;
        }
        default: {
            // One draw in four gives the beam type on both sides, which sets a type's own section
            // on it again. A column type may also receive a beam's section.
            const ElementId from = chance(0.5) ? m_types.heavyBeam : m_types.beam;
            const ElementId to = chance(0.5) ? m_types.beam : m_types.column;
            log(formatString("setSection(%s, the section of %s)", text(to), text(from)));
            // A type without a section gives a null owner, and nothing is set. Otherwise the owner
            // keeps the section alive until `setSection` has returned.
            if (const Owner<StructuralSection> section = sectionOf(m_project, from)) {
                setSection(m_project, to, *section);
            }
        }
    }
}

// Links the architect's model inside a link that the project already has, at its origin or one
// lattice step along y. Repeated runs may put a second link in the same place.
void RandomEditor::nestedLinkCommand() {
    const ElementId outer = anyOf(m_project.document().getIdsOfClass(BlmLinkInstance::kClass));
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(outer)) {
        return;
    }
    log(formatString("linkNestedModel(%s, architect)", text(outer)));
    linkNestedModel(m_project, outer, *m_architect, Trf::translation({0, kLattice * number(0, 1), 0}));
}

// Bad input

void RandomEditor::finishWithoutModeCommand() {
    // Calls an edit mode's command while no mode is on. That holds because the commands above
    // leave their mode before they return, or try to when they fail. Nothing is caught here, so a
    // refusal goes to the caller.
    switch (number(0, 2)) {
        case 0:
            log("finishConnectivityEdit without the mode");
            finishConnectivityEdit(m_project);
            break;
        case 1:
            log("toggleConnectivityReference without the mode");
            toggleConnectivityReference(m_project);
            break;
        default: log("finishGroupEdit without the mode"); finishGroupEdit(m_project);
    }
}

// Asks for a crop box with no area: the second corner differs from the first only along x, so the
// box is one lattice step wide and 0 high. The plan is drawn without the care of `activePlan`, so
// it may be a template, or an invalid id when the project has no plan.
void RandomEditor::cropToALineCommand() {
    const ElementId plan = anyOf(m_project.document().getIdsOfClass(DBViewPlan::kClass));
    const XYZ corner = pointAt(0);
    log(formatString("cropView(%s, %s, %s)", text(plan), text(corner), text(corner + XYZ{kLattice, 0, 0})));
    cropView(m_project, plan, corner, corner + XYZ{kLattice, 0, 0});
}

}  // namespace trabeon
