// The random editor's commands on whole documents: forgetting the undo history, sharing the project through a central
// model that another user works on too, and building members in a family document that the project then takes in.
#include <optional>
#include <utility>

#include "app/CommandFailed.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Settings.h"
#include "app/Worksharing.h"
#include "database/files/DocumentFile.h"
#include "database/ids/CategoryId.h"
#include "database/transactions/UndoMgr.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "foundation/FaultInjection.h"
#include "foundation/ScopeGuard.h"
#include "soak/AllocationFaults.h"
#include "soak/CommandText.h"
#include "soak/RandomEditor.h"
#include "soak/SoundnessChecks.h"
#include "support/DocumentSnapshot.h"

namespace trabeon {
namespace {

/// What is wrong with a family document that was `first` when it was made: it must hold as a project does, undo all
/// and redo all as a project does, and open as it was saved. Empty when all holds.
AString familyDocumentFault(Project& family, const DocumentSnapshot& first) {
    StoredIdCheck storedIds;
    for (const Arr<AString>& found :
         {storedIds.danglingIds(family.document()), analyticalMemberDifferences(family.document()),
          octreeDifferences(family.document()), connectorDifferences(family.document())}) {
        if (!found.empty()) {
            return "in the family document: " + found.front();
        }
    }
    const DocumentSnapshot last(family.document());
    int steps = 0;
    for (; family.canUndo(); ++steps) {
        family.undo();
    }
    const testing::AssertionResult undone = first.matches(family.document());
    for (; steps > 0; --steps) {
        family.redo();
    }
    const testing::AssertionResult redone = last.matches(family.document());
    if (!undone || !redone) {
        return AString("undoing and redoing all of the family document differs:") + undone.message() + redone.message();
    }
    const Owner<ADocument> opened = openDocumentFromBytes(saveDocumentToBytes(family.document()));
    if (const testing::AssertionResult same = last.matches(*opened); !same) {
        return AString("the family document opens otherwise:") + same.message();
    }
    return {};
}

}  // namespace

void RandomEditor::forgetHistory(const std::function<void()>& forgetting) {
    // What the holder checks before the history goes, and the state that it takes after, are done whole, with no step
    // or allocation made to fail: a failure there would have the next commands compared with a state that the project
    // never had. The commands themselves may fail as any other.
    FaultHandler armed = setFaultHandler({});
    const ScopeGuard rearm([&] {
        if (armed) {
            setFaultHandler(armed);
        }
    });
    std::optional<allocation_faults::Paused> paused(std::in_place);
    m_holder.forgetHistory([&] {
        setFaultHandler(std::exchange(armed, {}));
        paused.reset();
        const ScopeGuard disarmAgain([&] {
            paused.emplace();
            armed = setFaultHandler({});
        });
        forgetting();
    });
}

void RandomEditor::replaceProject(Project next) {
    // As in forgetting the history, the holder's checks of the project that goes and the state that it takes of the
    // next one are done whole.
    FaultHandler armed = setFaultHandler({});
    const ScopeGuard rearm([&] {
        if (armed) {
            setFaultHandler(armed);
        }
    });
    const allocation_faults::Paused paused;
    m_holder.replace(std::move(next));
}

void RandomEditor::clearHistoryCommand() {
    log("clearUndoHistory");
    forgetHistory([&] { m_project.clearUndoHistory(); });
    if (m_project.canUndo() || m_project.canRedo()) {
        m_fault = "the undo history was not cleared";
    }
}

void RandomEditor::clearHistoryInACommandCommand() {
    const XYZ start = pointAt(12);
    const XYZ end = start + XYZ{kLattice, 0, 0};
    log(formatString("edit(placeBeam(%s, %s), clearUndoHistory)", text(start), text(end)));
    const Arr<AString> undoTexts = m_project.document().getUndoMgr().getUndoTexts();
    try {
        m_project.edit("Place and forget", [&] {
            placeBeam(m_project, m_types.beam, start, end);
            m_project.clearUndoHistory();
        });
    } catch (const InvalidOperationException&) {
        const allocation_faults::Paused paused;
        if (m_project.document().getUndoMgr().getUndoTexts() != undoTexts) {
            m_fault = "a refused clearing of the undo history changed it";
        }
        throw;
    }
}

void RandomEditor::shareCommand() {
    if (!m_project.document().isWorksharingEnabled()) {
        // The project, saved as the central, goes on as a local copy of it; another user works in a second one.
        log(formatString("makeCentral(%s), createLocalCopy twice", m_central.filename().string()));
        makeCentral(m_project, m_central);
        m_otherUser = std::make_unique<Project>(createLocalCopy(m_central));
        replaceProject(createLocalCopy(m_central));
        return;
    }
    switch (number(0, 4)) {
        case 0: {
            const IdSet ids{someElement(), someElement()};
            log(formatString("checkOut(%s)", text(ids)));
            checkOut(m_project, ids);
            break;
        }
        case 1:
        case 2: {
            if (!m_otherUser) {
                // A project opened from a local copy has no other user yet.
                log("createLocalCopy for another user");
                m_otherUser = std::make_unique<Project>(createLocalCopy(m_central));
            }
            Project& other = *m_otherUser;
            // What the other user changes comes into this copy with its next synchronisation.
            const ElementId id = someElement();
            const XYZ delta{kLattice / 2 * number(-2, 2), kLattice / 2 * number(-2, 2), 0};
            switch (other.contains(id) ? number(0, 3) : 0) {
                case 0: {
                    const XYZ start = pointAt(levelElevation());
                    const XYZ end = start + (chance(0.5) ? XYZ{kLattice, 0, 0} : XYZ{0, kLattice, 0});
                    log(formatString("another user: placeBeam(%s, %s)", text(start), text(end)));
                    placeBeam(other, m_types.beam, start, end);
                    break;
                }
                case 1:
                    log(formatString("another user: move(%s, %s)", text(id), text(delta)));
                    other.move(id, delta);
                    break;
                case 2:
                    log(formatString("another user: checkOut(%s), move(%s, %s)", text(id), text(id), text(delta)));
                    try {
                        checkOut(other, {id});
                    } catch (const InvalidOperationException& refusal) {
                        // An element that this copy changed since the other user last synchronised is his to check
                        // out only once he has taken the change in.
                        if (std::string_view(refusal.what()).find("by another user since") == std::string_view::npos) {
                            throw;
                        }
                        log("another user: synchronise first, checkOut again");
                        synchronise(other);
                        checkOut(other, {id});
                    }
                    other.move(id, delta);
                    break;
                default: log(formatString("another user: remove(%s)", text(id))); other.remove(id);
            }
            log("another user: synchronise");
            synchronise(other);
            break;
        }
        default: {
            log("synchronise");
            // A refused synchronisation keeps the copy as it was, and its undo history with it.
            const Arr<AString> undoTexts = m_project.document().getUndoMgr().getUndoTexts();
            try {
                forgetHistory([&] { synchronise(m_project); });
            } catch (...) {
                const allocation_faults::Paused paused;
                if (m_project.document().getUndoMgr().getUndoTexts() != undoTexts) {
                    m_fault = "a refused synchronisation changed the undo history";
                }
                throw;
            }
            if (m_project.canUndo() || m_project.canRedo()) {
                m_fault = "synchronising left an undo history";
            }
        }
    }
}

void RandomEditor::shareWronglyCommand() {
    if (m_project.document().isWorksharingEnabled()) {
        log("makeCentral(a project that is shared already)");
        makeCentral(m_project, m_central);
        return;
    }
    if (chance(0.5)) {
        log("synchronise(a project that is not shared)");
        synchronise(m_project);
        return;
    }
    const ElementId id = someElement();
    log(formatString("checkOut(%s, of a project that is not shared)", text(id)));
    checkOut(m_project, {id});
}

void RandomEditor::familyDocumentCommand() {
    // Members built in a document of their own, with its own types, undone and redone there, saved and opened, and
    // then taken into the project.
    Project family = m_app.newFamilyDocument();
    log("newFamilyDocument");
    const DocumentSnapshot first(family.document());
    const ElementId column = addIShapedType(family, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
    const ElementId beam =
        addIShapedType(family, MemberKind::Framing, "FB" + std::to_string(number(1, 3)), {0.5, 1, 0.05, 0.05});
    const ElementId footing = addFootingType(family, 2.0 * number(1, 2), 2.0 * number(1, 2), 1);
    if (chance(0.5)) {
        addLevel(family, "Top", 12);
    }
    Arr<ElementId> placed;
    const auto any = [&] { return placed.empty() ? ElementId{} : placed[number(0, int(placed.size()) - 1)]; };
    for (int count = number(2, 6); count > 0; --count) {
        const int which = number(0, 8);
        const std::optional<DocumentSnapshot> before =
            which >= 7 ? std::optional(DocumentSnapshot(family.document())) : std::nullopt;
        bool refused = false;
        try {
            switch (which) {
                case 0: {
                    const XYZ base = pointAt(0);
                    log(formatString("in the family document: placeColumn(%s, 12)", text(base)));
                    placed.push_back(placeColumn(family, column, base, 12));
                    break;
                }
                case 1: {
                    const XYZ start = pointAt(12);
                    const XYZ end = start + (chance(0.5) ? XYZ{kLattice, 0, 0} : XYZ{0, kLattice, 0});
                    log(formatString("in the family document: placeBeam(%s, %s)", text(start), text(end)));
                    placed.push_back(placeBeam(family, beam, start, end));
                    break;
                }
                case 2: {
                    const XYZ top = pointAt(0);
                    log(formatString("in the family document: placeFooting(%s)", text(top)));
                    placed.push_back(placeFooting(family, footing, top));
                    break;
                }
                case 3: {
                    const XYZ delta{kLattice * number(-1, 1), kLattice * number(-1, 1), 0};
                    const ElementId id = any();
                    log(formatString("in the family document: move(%s, %s)", text(id), text(delta)));
                    family.move(id, delta);
                    break;
                }
                case 4:
                    log("in the family document: undo");
                    if (family.canUndo()) {
                        family.undo();
                    }
                    break;
                case 5:
                    log("in the family document: redo");
                    if (family.canRedo()) {
                        family.redo();
                    }
                    break;
                case 6: {
                    // A family document has structural settings of its own.
                    const bool on = chance(0.5);
                    log(formatString("in the family document: changeStructuralSettings(auto check supports %d)", on));
                    changeStructuralSettings(family, [&](StructuralSettings& settings) {
                        settings.setAnalyticalModelAutoCheckMemberSupports(on);
                    });
                    break;
                }
                // What only a project has is refused.
                case 7:
                    log("in the family document: setReferenceHeight");
                    setReferenceHeight(family, BaseElevationType::Project, 10);
                    m_fault = "a family document took a reference height";
                    break;
                default:
                    log("in the family document: addPhase");
                    addPhase(family, "Later");
                    m_fault = "a family document took a phase";
            }
        } catch (const ArgumentException&) {
            refused = true;
        } catch (const InvalidOperationException&) {
            refused = true;
        } catch (const CommandFailed&) {
            refused = true;
        }
        if (before && refused) {
            if (const testing::AssertionResult same = before->matches(family.document()); !same) {
                m_fault = AString("a refused command changed the family document:") + same.message();
            }
        }
        if (!m_fault.empty()) {
            return;
        }
    }
    m_fault = familyDocumentFault(family, first);
    if (!m_fault.empty()) {
        return;
    }
    std::erase_if(placed, [&](ElementId id) { return !family.contains(id); });
    const XYZ delta{kLattice * number(0, 2), kLattice * number(0, 2), 0};
    log(formatString("paste(%d members of the family document, %s)", placed.size(), text(delta)));
    m_project.paste(family, IdSet(placed.begin(), placed.end()), delta);
}

}  // namespace trabeon
