/*
 * Creates and changes the levels, grids, planes, phases, design options and groups of a project.
 * Each change runs as a lambda inside a named `project.edit`, and a command that makes an element
 * passes its id out through that call. Checks on plain arguments mostly come before the edit is
 * opened, while ids are mostly resolved inside it. Setting phases is the most involved path: it
 * checks the order of the two phases, refuses members that take theirs from a system, then writes
 * to the element and the members that follow it.
 */
#include "app/Datums.h"

#include "beam_systems/JoistSystem.h"
#include "database/failures/FailureMessage.h"
#include "database/helpers/NamingHelper.h"
#include "database/helpers/PartitionHelper.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/Phases.h"
#include "essentials/datums/PlaneRef.h"
#include "essentials/datums/RefPlane.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/options/DesignOptions.h"
#include "essentials/options/ElementGroup.h"
#include "essentials/options/GroupEditModeMgr.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "trusses/ElementSystemBase.h"

namespace trabeon {

namespace {

/// The reference heights and the phases are a project's; the copies that a family document carries are not edited.
template <class T>
T& requireTheOne(ADocument& doc) {
    const Arr<T*> all = doc.getAll<T>();
    // A family document is refused even when it holds a T, so finding one is no proof that it may
    // be edited.
    if (all.empty() || doc.isFamilyOwned()) {
        throw InvalidOperationException("This can only be done in a project.");
    }
    return *all.front();
}

/// The system that lays the member out and gives it its phases; null for a member that has phases of its own.
const ElementSystemBase* systemGivingPhasesTo(const FamilyInstance& member) {
    // The member's host is looked up as a system and may be something else or nothing, which gives
    // null. A system counts only if it both imposes its phases and lists this member as its own.
    const auto* system = member.getDocument().get<ElementSystemBase>(member.getHostId());
    return system && system->enforcesPhases() && system->elemBelongsToSystem(member.getId()) ? system : nullptr;
}

/// A beam of a beam system or a member of a truss that gives it its phases has none of its own to be given.
void refuseMemberWithPhasesOfItsSystem(const Element& element) {
    // Elements other than family instances pass unchecked, the systems themselves among them,
    // since phases are given to those directly.
    const auto* member = dynamic_cast<const FamilyInstance*>(&element);
    if (!member) {
        return;
    }
    // Both the answer and the flag it fills in must be true. A beam for which the flag stays false
    // passes and can be given its own phases.
    if (bool fromSystem = false; member->isJoistSystemBeam(&fromSystem) && fromSystem) {
        throw ArgumentException("id", "A beam of a beam system has the phases of its system.");
    }
    if (systemGivingPhasesTo(*member)) {
        throw ArgumentException("id", "A member of a truss has the phases of its truss.");
    }
}

/// What takes the phases given to the element: a beam system or a truss that gives its members its phases takes
/// them along.
Arr<Element*> elementsTakingPhases(ADocument& doc, Element& element) {
    // The element itself comes first, and is the sole entry when it is no system or leaves the
    // phases to its members. Only direct members are added; theirs are not followed.
    Arr<Element*> elements{&element};
    if (const auto* system = dynamic_cast<const JoistSystemBase*>(&element); system && system->enforcesPhases()) {
        for (int index = 0; index < system->numHeldBeams(); ++index) {
            // An id that no longer leads to an element is skipped, so a held beam that is gone
            // does not stop the change.
            if (Element* beam = doc.getElement(system->getHeldBeam(index).getBeamId())) {
                elements.push_back(beam);
            }
        }
    }
    if (const auto* system = dynamic_cast<const ElementSystemBase*>(&element); system && system->enforcesPhases()) {
        for (const HeldElement& record : system->getHeldElems()) {
            if (Element* member = doc.getElement(record.getElemId())) {
                elements.push_back(member);
            }
        }
    }
    return elements;
}

ElementId addGridOver(Project& project, const AString& name, const GCurve& curve, const Interval& heights) {
    return project.edit("Add grid", [&] { return Grid::create(project.document(), name, curve, heights).getId(); });
}

}  // namespace

ElementId addLevel(Project& project, const AString& name, double elevation) {
    return project.edit("Add level", [&] { return Level::create(project.document(), name, elevation).getId(); });
}

void setReferenceHeight(Project& project, BaseElevationType type, double height) {
    project.edit("Set reference height",
                 [&] { requireTheOne<GeoLocation>(project.document()).setReferenceHeight(type, height); });
}

ElementId addGrid(Project& project, const AString& name, const XYZ& start, const XYZ& end, const Interval& heights) {
    // Both ends are brought to height 0, so two points that differ only in height give a line of
    // no length, which is refused as a grid.
    return addGridOver(project, name, GLine(start.withZ(0), end.withZ(0)), heights);
}

ElementId addArcGrid(Project& project, const AString& name, const XYZ& center, double radius, double startAngle,
                     double endAngle, const Interval& heights) {
    // Written as a negated comparison so that NaN is refused too; `radius <= 0` would let it
    // through.
    if (!(radius > 0)) {
        throw ArgumentException("radius", "The radius must be above 0.");
    }
    // Counter-clockwise, also across the zero angle.
    const double sweep = normalizeAngle(endAngle - startAngle);
    // The end is given as start plus sweep, so it never lies below the start. From 6.0 to 0.5
    // radians the difference is -5.5, which normalizes to about 0.78, and the arc runs from 6.0 to
    // about 6.78 instead of backwards.
    return addGridOver(project, name, GArc(center.withZ(0), radius, startAngle, startAngle + sweep), heights);
}

void setGridEnd(Project& project, ElementId gridId, int end, const XYZ& point) {
    project.edit("Drag end", [&] { project.document().require<Grid>(gridId).setEnd(end, point); });
}

void setGridHeights(Project& project, ElementId gridId, const Interval& heights) {
    project.edit("Set grid heights", [&] { project.document().require<Grid>(gridId).setHeights(heights); });
}

ElementId chainGrids(Project& project, const IdSet& gridIds) {
    return project.edit("Chain grids", [&] { return GridChain::create(project.document(), gridIds).getId(); });
}

ElementId addReferencePlane(Project& project, const XYZ& start, const XYZ& end) {
    ADocument& doc = project.document();
    // The document takes ownership of the new plane through the unique_ptr; only its id leaves the
    // edit.
    return project.edit("Add reference plane",
                        [&] { return doc.addElement(std::make_unique<RefPlane>(doc, kZAxis, start, end)).getId(); });
}

ElementId addSketchPlane(Project& project, const XYZ& origin, const XYZ& normal) {
    // A normal with a NaN or infinite part is refused along with one of no length, before the
    // plane is built and the edit opened.
    if (!normal.isFinite() || vecIsNull(normal)) {
        throw ArgumentException("normal", "The normal must have a direction.");
    }
    return project.edit("Add work plane",
                        [&] { return SketchPlane::create(project.document(), Plane(normal, origin)).getId(); });
}

ElementId addSketchPlane(Project& project, const GeomRef& datumOrFace) {
    const Element& element = project.get(datumOrFace.getElementId());
    // A level is answered before any edit is opened, so asking for its plane adds no element and
    // no undo step.
    if (const auto* level = dynamic_cast<const Level*>(&element)) {
        return level->getSketchPlaneId();
    }
    return project.edit("Add work plane", [&] {
        // A datum is followed by its element id alone. Anything else is taken as the owner of a
        // face, and then the whole reference is kept, because the id would not tell which face was
        // meant.
        if (element.isKindOf(DatumPlane::kClass)) {
            return SketchPlane::create(project.document(), std::make_unique<DatumPlaneRef>(element.getId())).getId();
        }
        return SketchPlane::create(project.document(), std::make_unique<FacePlaneRef>(datumOrFace)).getId();
    });
}

void rename(Project& project, ElementId id, const AString& name) {
    project.edit("Rename", [&] { renameElement(project.document().require(id), name); });
}

Arr<ElementId> phases(const Project& project) {
    const AllProjectPhases* all = AllProjectPhases::getAllProjectPhasesElement(project.document());
    // A missing phases element and a family document both give an empty list, not an exception, so
    // this can be called on any document.
    return all && !project.document().isFamilyOwned() ? all->getPhaseIds() : Arr<ElementId>{};
}

ElementId addPhase(Project& project, const AString& name) {
    return project.edit("Add phase",
                        [&] { return requireTheOne<AllProjectPhases>(project.document()).addPhase(name).getId(); });
}

void setPhases(Project& project, ElementId id, ElementId createdPhaseId, ElementId demolishedPhaseId) {
    const AllProjectPhases& all = requireTheOne<AllProjectPhases>(project.document());
    // Going through `get<ProjectPhase>` checks that the id is a phase before its place in the
    // order is used.
    const auto indexOf = [&](ElementId phaseId) {
        return all.getPhaseIndex(project.get<ProjectPhase>(phaseId).getId());
    };
    // The created phase is looked up even when no demolished one is given, so it must be valid in
    // every case. Equal phases pass: created at index 1 and demolished at 1 is allowed, demolished
    // at 0 is refused.
    if (const int created = indexOf(createdPhaseId);
        demolishedPhaseId.isValid() && indexOf(demolishedPhaseId) < created) {
        throw ArgumentException("demolishedPhaseId", "An element cannot be demolished before it is built.");
    }
    // The check must look at the element asked for and not at the list built below, since members
    // reached through their system are meant to take the phases.
    refuseMemberWithPhasesOfItsSystem(project.document().require(id));
    project.edit("Set phases", [&] {
        ADocument& doc = project.document();
        for (Element* element : elementsTakingPhases(doc, doc.require(id))) {
            element->setCreatedPhaseId(createdPhaseId);
            element->setDemolishedPhaseId(demolishedPhaseId);
        }
    });
}

ElementId addDesignOption(Project& project, const AString& name, bool primary) {
    return project.edit("Add design option",
                        [&] { return DesignOption::create(project.document(), name, primary).getId(); });
}

void setActiveDesignOption(Project& project, ElementId optionId) {
    project.edit("Edit design option", [&] {
        // Without a manager the main model is already what is being edited, so asking for it does
        // nothing, and only a real option is refused.
        if (auto* manager = project.document().getAppInfo<DesignOptionMgr>()) {
            manager->setActiveOption(optionId);
        } else if (isOptionNotMainModel(optionId)) {
            throw ArgumentException("optionId", "The project has no design options.");
        }
    });
}

void moveToDesignOption(Project& project, const IdSet& ids, ElementId optionId) {
    ADocument& doc = project.document();
    project.edit("Move to design option", [&] {
        // The option is checked once, ahead of the loop, so a wrong id is refused even for an
        // empty set.
        if (isOptionNotMainModel(optionId)) {
            doc.require<DesignOption>(optionId);
        }
        for (const ElementId id : ids) {
            Element& element = doc.require(id);
            FailureDefinitionId reason;
            // A move to the main model skips the question, as no element is barred from there.
            // Otherwise the helper fills in the reason for a refusal: a reason with a definition
            // is posted as a failure and the loop goes on to the next element, and one without a
            // definition throws.
            if (isMainModel(optionId) || !element.getPartitionHelper()->elementNeverInDesignOption(&reason)) {
                element.setDesignOptionId(optionId);
            } else if (const FailureDefinition* refusal = FailureDefinition::find(reason)) {
                doc.postFailure(FailureMessage(*refusal, id));
            } else {
                throw ArgumentException(
                    "ids", element.getNamingHelper()->getDistinguishingText() + " must stay in the main model.");
            }
        }
    });
}

ElementId group(Project& project, const IdSet& ids, const AString& name) {
    return project.edit("Group", [&] { return ElementGroup::create(project.document(), name, ids).getId(); });
}

void ungroup(Project& project, ElementId groupId) {
    project.edit("Ungroup", [&] { project.document().require<ElementGroup>(groupId).ungroup(); });
}

void editGroup(Project& project, ElementId groupId) {
    project.edit("Edit Group", [&] { GroupEditModeMgr::startEditing(project.document(), groupId); });
}

void finishGroupEdit(Project& project) {
    project.edit("Finish Group", [&] { GroupEditModeMgr::finishEditing(project.document()); });
    // Must follow the edit above, which has to be over before the whole group edit is closed as
    // one undo step. If finishing throws, this is not reached.
    GroupEditModeMgr::commitFinishedEdit(project.document());
}

}  // namespace trabeon
