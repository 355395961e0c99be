// Commands on trusses.

#include "app/Trusses.h"

#include <utility>

#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/GeomStep.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"
#include "trusses/layout/TrussElemTypeInfos.h"

namespace trabeon {

// Ends drawn into columns

namespace {

/// Each end that was drawn into a column is attached to it, one column at a time, as long as one takes an end.
void attachTrussEndsToColumns(ADocument& doc, TrussElement& truss) {
    // A column takes an end that lies within 1.25 inch of it.
    Outline around;
    for (const XYZ& point : truss.getTrussCurveDriver()->getEnds()) {
        around.addPoint(point);
    }
    // The margin is 1.25 / 12 feet. Ends at (0, 0, 10) and (20, 0, 10) give a box from about
    // -0.104 to 20.104 in x and from 9.896 to 10.104 in z.
    around.addMargin(0.10416666666666666);
    // The box covers the whole length between the ends, so it also finds columns that stand
    // midway, along with elements of other kinds, which the test below drops.
    for (const ElementId id : doc.getIdsIntersecting(around)) {
        auto* column = doc.get<FamilyInstance>(id);
        if (column && column->getStructType() == StructType::Column) {
            bool joined = false;
            DLLAccess_Trabeon::getInstance().joinTrussEndToColumn(doc, truss, *column, nullptr, &joined);
        }
    }
}

}  // namespace

// Placing and editing a truss

ElementId placeTruss(Project& project, ElementId trussTypeId, ElementId planeOrLevelId, const XYZ& start,
                     const XYZ& end) {
    return project.edit("Place Truss", [&] {
        ADocument& doc = project.document();
        const auto* level = doc.get<Level>(planeOrLevelId);
        // A level is no sketch plane itself but has one; an id that is not a level's is taken to
        // be a sketch plane's, and require below insists on that.
        const ElementId sketchPlaneId = level ? level->getSketchPlaneId() : planeOrLevelId;
        const GLine line(start, end);
        TrussElement* truss = TrussElement::create(&doc, trussTypeId, sketchPlaneId, &line);
        // The truss already exists at this point, so a refusal has to throw: leaving the edit this
        // way removes it again.
        if (!TrussCreationUtil::resetAppropriateSketchPlaneForTruss(*truss, doc.require<SketchPlane>(sketchPlaneId))) {
            throw ArgumentException("end", "A truss cannot stand upright.");
        }
        // Comes after the plane is settled, because the columns are searched for around the ends
        // that the finished truss reports.
        attachTrussEndsToColumns(doc, *truss);
        return truss->getId();
    });
}

void setTrussMemberPinned(Project& project, ElementId memberId, bool pinned) {
    ElementId trussId;
    // The same call also fills trussId, which the edit below needs to reach the truss that does
    // the pinning.
    if (!TrussElement::isTrussMember(project.document().getElement(memberId), &trussId)) {
        throw ArgumentException("memberId", "The element is no member of a truss.");
    }
    project.edit(pinned ? "Pin" : "Unpin", [&] {
        ADocument& doc = project.document();
        // The truss can only toggle, so the present state is compared first. Pinning a member that
        // is already pinned gives true != true, which is false, and the toggle is not called;
        // without the test it would be unpinned.
        if (doc.require(memberId).isLockedByElement() != pinned &&
            failed(doc.require<TrussElement>(trussId).apiTogglePinMember(&doc, memberId))) {
            throw InvalidOperationException("The member cannot be pinned or unpinned.");
        }
    });
}

void setTrussBaseLine(Project& project, ElementId trussId, const XYZ& start, const XYZ& end) {
    // Tested before the edit, so that a wrong id opens no command; inside, require fetches the
    // truss again for changing.
    if (!project.document().get<TrussElement>(trussId)) {
        throw ArgumentException("trussId", "The element is no truss.");
    }
    project.edit("Set Truss Base Line", [&] {
        ADocument& doc = project.document();
        const GLine line(start, end);
        // Whether the line suits the truss is known only once the truss tries it, hence a second
        // exception from within the edit.
        if (failed(doc.require<TrussElement>(trussId).apiSetBaseCurve(&doc, &line))) {
            throw ArgumentException("end", "The line cannot be the base line of the truss.");
        }
    });
}

void detachTrussFromWorkPlane(Project& project, ElementId trussId) {
    if (!project.document().get<TrussElement>(trussId)) {
        throw ArgumentException("trussId", "The element is no truss.");
    }
    project.edit("Detach Truss from Work Plane",
                 [&] { project.document().require<TrussElement>(trussId).apiDetachSketchPlane(); });
}

void mirrorTruss(Project& project, ElementId trussId, const XYZ& pointOnPlane, const XYZ& normal) {
    project.mirror({trussId}, pointOnPlane, normal);
}

void explodeTruss(Project& project, ElementId trussId) {
    if (!project.document().get<TrussElement>(trussId)) {
        throw ArgumentException("trussId", "The element is no truss.");
    }
    project.edit("Explode Truss", [&] {
        if (!TrussElement::dropTruss(&project.document(), trussId)) {
            throw ArgumentException("trussId", "The element is no truss.");
        }
    });
}

// What a truss holds

namespace {

// For the queries that only read. The overload for commands, further down, relies on this one for
// its check.
const TrussElement& requireTruss(const Project& project, ElementId trussId) {
    const auto* truss = project.document().get<TrussElement>(trussId);
    if (!truss) {
        throw ArgumentException("trussId", "The element is no truss.");
    }
    return *truss;
}

}  // namespace

Arr<ElementId> getTrussMembers(const Project& project, ElementId trussId) {
    Arr<ElementId> members;
    requireTruss(project, trussId).apiGetMembers(&members);
    return members;
}

OwnerArr<GCurve> getTrussCurves(const Project& project, ElementId trussId) {
    OwnerArr<GCurve> curves;
    requireTruss(project, trussId).apiGetTrussCurves(&curves);
    return curves;
}

TrussMemberInfo getTrussMemberInfo(const Project& project, ElementId memberId) {
    TrussMemberInfo info;
    // Fills the fields through pointers, and a field that it does not write keeps its initial
    // value. No test for membership is made here, unlike in setTrussMemberPinned.
    apiGetTrussMemberInfo(&project.document(), memberId, &info.trussId, &info.locked, &info.kind);
    return info;
}

// Braces of the user's own

ElementId addTrussBrace(Project& project, ElementId trussId, ElementId typeId, const XYZ& start, const XYZ& end) {
    const auto* type = project.document().get<FamilySymbol>(typeId);
    // An id that names no type and a type of another category are refused alike.
    if (!type || type->getCategoryId() != CategoryId::structuralFraming) {
        throw ArgumentException("typeId", "The type is not a framing type.");
    }
    if (!project.document().get<TrussElement>(trussId)) {
        throw ArgumentException("trussId", "The element is no truss.");
    }
    if (vecAlmostEqual(start, end)) {
        throw ArgumentException("end", "A brace needs two points that lie apart.");
    }
    return project.edit("Add Truss Brace", [&] {
        ADocument& doc = project.document();
        auto& truss = doc.require<TrussElement>(trussId);
        Owner<FamilyInstance> made =
            FamilyInstance::create(doc, std::make_unique<GLine>(start, end), typeId, StructType::Brace, trussId);
        // The creation has its own say about the line, and may still give nothing for points that
        // passed the test above.
        if (!made) {
            throw ArgumentException("end", "A brace needs two points that lie apart.");
        }
        made->setStructUsage(StructuralInstanceUsage::TrussWeb);
        createFamInstUserData(*made);
        // Ownership passes to the document here and leaves made empty, so the steps after this use
        // the reference. Joining goes by id and needs the brace to be in the document.
        FamilyInstance& brace = doc.addElement(std::move(made));
        brace.makeConsistent();
        brace.createAnalyticalModelElement();
        autoJoin(doc, {brace.getId()});

        // The record keeps the ends as the truss lays them out, before the truss is turned.
        GLine laidOut(start, end);
        // The points are given where the brace stands in the turned truss, so the inverse turn
        // takes them back. If the turn carries (10, 0, 5) to (10, -5, 0), a brace end given at
        // (10, -5, 0) is recorded as (10, 0, 5). Without a rotation the line stays as given.
        if (const std::optional<Trf> turn = rotationAboutBaseLine(truss, truss.getRotAngle(true))) {
            laidOut.transform(turn->inverse());
        }
        const ElemSystemCurve entry(laidOut.copy(), ElementTypeKey::DiagonalWeb);
        // The second number comes from the brace's id, which ties the record to this one brace.
        const Arr<int> idx{-1, GNode::uniqueTagFromElementId(brace.getId())};
        HeldElement* record = truss.addOrUpdateHeldElement(idx, entry, nullptr);
        // The record holds only a curve and a kind until now; this names the element that already
        // stands for it.
        record->setElemId(brace.getId());
        record->setActive(true);
        // Touching the atom tells what depends on the user's own members that there is a new one.
        // A truss may have no such step, and then there is nothing to touch.
        if (const GeomStep* step = truss.getUserDefinedMembersGStep()) {
            doc.markAtomTouched(step->getAtom());
        }
        return brace.getId();
    });
}

// The profile

namespace {

TrussElement& requireTruss(Project& project, ElementId trussId) {
    // The const view selects the overload that checks and throws. Without as_const the call would
    // choose this function again and never end.
    requireTruss(std::as_const(project), trussId);
    return project.document().require<TrussElement>(trussId);
}

}  // namespace

void attachTrussChord(Project& project, ElementId trussId, ElementId hostId, TrussChordLocation chord) {
    // The result is not used: the call only refuses a wrong id before the edit opens. The commands
    // below begin in the same way and fetch the truss anew inside their edit.
    requireTruss(project, trussId);
    project.edit("Attach Truss", [&] {
        // The truss itself judges whether the host will do, and its refusal is turned into an
        // exception that ends the edit.
        if (!requireTruss(project, trussId).attachChord(&project.document(), hostId, chord, true)) {
            throw ArgumentException("hostId", "A truss chord can follow only a roof or a floor.");
        }
    });
}

void detachTrussChord(Project& project, ElementId trussId, TrussChordLocation chord) {
    requireTruss(project, trussId);
    project.edit("Detach Truss", [&] { requireTruss(project, trussId).detachChord(chord); });
}

void setTrussProfile(Project& project, ElementId trussId, const Arr<const GCurve*>& top,
                     const Arr<const GCurve*>& bottom) {
    requireTruss(project, trussId);
    project.edit("Edit Truss Profile", [&] {
        ADocument& doc = project.document();
        // Both chords go in together, so the truss judges them as one profile and a refusal leaves
        // neither in place.
        if (failed(requireTruss(project, trussId).apiSetProfile(&doc, &top, &bottom))) {
            throw ArgumentException("top", "The chords do not make a truss over its base line.");
        }
    });
}

void editTrussProfile(Project& project, ElementId trussId, const std::function<void(SketchEditor&)>& changes) {
    requireTruss(project, trussId);
    project.edit("Edit Truss Profile", [&] {
        TrussElement& truss = requireTruss(project, trussId);
        // The sketch must exist before the editor opens on the truss, as it is what the caller's
        // function changes.
        if (failed(truss.createDefaultElevationSketch(&project.document(), kInvalidId))) {
            throw InvalidOperationException("The truss's profile cannot be made.");
        }
        SketchEditor editor(truss);
        changes(editor);
        editor.finish();
    });
}

void removeTrussProfile(Project& project, ElementId trussId) {
    requireTruss(project, trussId);
    project.edit("Remove Truss Profile", [&] { requireTruss(project, trussId).apiRemoveProfile(&project.document()); });
}

}  // namespace trabeon
