/*
 * Creates beam systems on a level or a work plane and looks after them afterwards. The creating
 * commands look up their base, then pass a callback to one helper that runs it, applies the user's
 * choice for tagging on placement and answers the id, all in one edit. Tagging by hand and tagging
 * on placement go through the same `tagBeamSystem`. The remaining commands reset or dissolve a
 * system, pin its beams and build a tag family.
 */
#include "app/BeamSystems.h"

#include <functional>

#include "app/Families.h"
#include "beam_systems/JoistSystem.h"
#include "beam_systems/tags/BeamSystemTag.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "settings/TagOnPlacementMap.h"

namespace trabeon {

namespace {

// Each name is used twice, to declare the parameter and to refer to it in the formulas of the
// symbol, so the two uses must stay the same.
constexpr char kTagLeftName[] = "Left";
constexpr char kTagRightName[] = "Right";
// In feet, so one inch to either side by default.
constexpr double kTagDefaultExtent = 1.0 / 12;

/// A system placed in a plan is tagged where the user has asked for that: the system itself, or each of its beams,
/// as the choice for beam systems says, when a tag for it is loaded. Its beams are tagged by the system as it makes
/// them, in the view it is given for that, which also tags the beams that a later layout adds.
void tagOnPlacement(Project& project, JoistSystem& system) {
    const TagOnPlacementMap& choices = TagOnPlacementMap::instance();
    ADocument& doc = project.document();
    // No active view, or one that is 3D, leaves the new system untagged without an error.
    const auto* view = doc.get<DBView>(doc.getActiveViewId());
    if (!view || view->getViewType() == ViewType::ThreeD) {
        return;
    }
    // The tag for the system is tried first and needs both a loaded type and the user's choice. If
    // either is lacking, the beams get their turn under the same two conditions; if those fail
    // too, nothing is tagged.
    if (const ElementId typeId = getFamTagId(doc, CategoryId::beamSystems);
        typeId.isValid() && choices.isTagOnSystem(TagOnPlacementKey::BeamSystems)) {
        tagBeamSystem(project, view->getId(), system.getId(), typeId, std::nullopt);
    } else if (getFamTagId(doc, CategoryId::structuralFraming).isValid() &&
               choices.isTagOnFraming(TagOnPlacementKey::BeamSystems)) {
        // Only the view is stored here; no tag is made at this point.
        system.setTaggingViewId(view->getId());
    }
}

/// What every creating ends with.
ElementId placeSystem(Project& project, const std::function<JoistSystem&()>& create) {
    return project.edit("Create beam system", [&] {
        // The callback runs inside the edit, so the system and its tag come about in one step. The
        // reference must stay valid while the tag is added, as the id is read from it afterwards.
        JoistSystem& system = create();
        tagOnPlacement(project, system);
        return system.getId();
    });
}

}  // namespace

ElementId createBeamSystem(Project& project, ElementId levelId, const Arr<const GCurve*>& profile,
                           int directionCurveIndex, bool is3D) {
    const Level& level = project.get<Level>(levelId);
    // The return type is spelled out because a lambda would otherwise deduce a plain `JoistSystem`
    // and return by value, where the helper needs a reference to the element in the document.
    return placeSystem(project, [&]() -> JoistSystem& {
        return JoistSystem::create(project.document(), profile, level, directionCurveIndex, is3D);
    });
}

ElementId createBeamSystem(Project& project, ElementId levelId, const Arr<const GCurve*>& profile, const XYZ& direction,
                           bool is3D) {
    const Level& level = project.get<Level>(levelId);
    return placeSystem(project, [&]() -> JoistSystem& {
        return JoistSystem::create(project.document(), profile, level, direction, is3D);
    });
}

ElementId createBeamSystemOnPlane(Project& project, ElementId sketchPlaneId, const Arr<const GCurve*>& profile,
                                  int directionCurveIndex) {
    const SketchPlane& plane = project.get<SketchPlane>(sketchPlaneId);
    return placeSystem(project, [&]() -> JoistSystem& {
        return JoistSystem::create(project.document(), profile, plane, directionCurveIndex);
    });
}

ElementId createBeamSystemOnPlane(Project& project, ElementId sketchPlaneId, const Arr<const GCurve*>& profile,
                                  const XYZ& direction, bool is3D) {
    const SketchPlane& plane = project.get<SketchPlane>(sketchPlaneId);
    return placeSystem(project, [&]() -> JoistSystem& {
        return JoistSystem::create(project.document(), profile, plane, direction, is3D);
    });
}

void resetBeamSystem(Project& project, ElementId systemId) {
    project.edit("Reset beam system", [&] { project.document().require<JoistSystem>(systemId).resetBeams(); });
}

// Tags, dropping and locking

ElementId addBeamSystemTagType(Project& project, const AString& familyName) {
    FamilyDefinition definition{familyName, CategoryId::beamSystemTags};
    // Tying each parameter to a built-in id lets the extents be reached by id as well as by name.
    definition.parameters = {{kTagLeftName, kTagDefaultExtent, true, ParamId::beamSystemTagLeftExtent},
                             {kTagRightName, kTagDefaultExtent, true, ParamId::beamSystemTagRightExtent}};
    // Across the beams along the symbol's X, with a tick at either end.
    const Formula left = -Formula::parameter(kTagLeftName);
    const Formula right = Formula::parameter(kTagRightName);
    // Half the length of a tick, which runs from -1/96 to 1/96 across the line: a quarter of an
    // inch.
    const Formula tick = 1.0 / 96;
    definition.geometry.curves = {
        {.start = {left}, .end = {right}},
        {.start = {left, -tick}, .end = {left, tick}},
        {.start = {right, -tick}, .end = {right, tick}},
    };
    return addType(project, definition);
}

void lockBeamToSystem(Project& project, ElementId beamId, bool locked) {
    // Fetched as a pointer, so an id that yields no family instance gets the same exception as a
    // beam outside any system.
    const auto* beam = project.document().get<FamilyInstance>(beamId);
    if (!beam || !beam->isJoistSystemBeam()) {
        throw ArgumentException("beamId", "The element is no beam of a beam system.");
    }
    // The lock is the pin of the beam: pinned, it follows its system; unpinned, it does not.
    project.setPinned(beamId, locked);
}

ElementId tagBeamSystem(Project& project, ElementId viewId, ElementId systemId, ElementId typeId,
                        const std::optional<XYZ>& head) {
    ADocument& doc = project.document();
    return project.edit("Beam system tag", [&] {
        // The default point is worked out only when no head is given.
        const XYZ position = head ? *head : BeamSystemTag::getDefaultPlacementPoint(doc, systemId);
        return BeamSystemTag::create(doc, viewId, systemId, position, typeId).getId();
    });
}

void dropBeamSystem(Project& project, ElementId systemId) {
    // The result is not used. The lookup stands here for its check that the id names a beam
    // system, made before the edit starts.
    project.get<JoistSystem>(systemId);
    project.edit("Drop beam system", [&] {
        // A refusal comes back as false and is turned into an exception, which leaves the edit
        // from within.
        if (!JoistSystem::dropBeamSystem(project.document(), systemId)) {
            throw InvalidOperationException("The beam system cannot be dropped.");
        }
    });
}

}  // namespace trabeon
