/*
 * Reads the edit mode, the members and the idle state of steel connections, makes connections from
 * picks and draws the guide of an input point. Each operation has a form on references that does
 * the work and a form on pointers that checks for null and forwards to it. Questions about editing
 * go to the document's edit mode record, while the only state held here is the set of documents
 * that signalled that idle work must wait. Conversions between picks and member ids keep
 * positions, so an index means the same member on both sides.
 */
#include "steel/SteelConnectionUtil.h"

#include "connections/ConnectionInputPoint.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionRepresentorData.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/events/DocumentEvents.h"
#include "database/ids/CategoryId.h"
#include "database/records/PreviewTempElementsTracking.h"
#include "database/services/IdleWatcherManager.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GCurve.h"
#include "geometry/curves/GLine.h"
#include "graphics/CoreId.h"
#include "graphics/GBitmap.h"
#include "graphics/GRep.h"
#include "graphics/Pick.h"
#include "steel/SteelSubElementUtl.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"

namespace trabeon::SteelConnectionUtil {

namespace {

/// The documents whose own reason to wait is set.
Set<const ADocument*>& idleBlockedDocuments() {
    // Built on first use, so code that runs during static initialisation finds it ready. The
    // documents serve as keys by address only and are not owned.
    static Set<const ADocument*> documents;
    return documents;
}

/// A document that closes takes its signal along, so that one opened later at its address starts without.
const EventObserver<DocumentClosing> kIdleSignalClosingObserver{
    "SteelConnectionIdleSignalClosingObserver",
    [](DocumentClosing& event) { idleBlockedDocuments().erase(&event.doc); }};

/// The paste mode state of a paste that is being placed.
constexpr int kPlacingPaste = 2;

}  // namespace

bool isCustomConnectionInEditMode(const ADocument& doc, ElementId* editedId) {
    const auto* record = StructuralConnectionCustomEditModeMgr::getStructConnectionCustomEditModeMgr(&doc);
    // A document without a record counts as not being edited. On this path `editedId` is left
    // untouched, so a caller that reads it regardless must preset it.
    if (!record || !record->inConnectionEditMode()) {
        return false;
    }
    if (editedId) {
        *editedId = record->getEditedElemId();
    }
    return true;
}

bool isComponentOfEditedCustomConnection(const ADocument& doc, ElementId id) {
    ElementId edited;
    // The edited id is checked against the document first, because the lookup below needs an
    // element that still exists.
    if (!isCustomConnectionInEditMode(doc, &edited) || !doc.isElementValid(edited)) {
        return false;
    }
    const auto* record = StructuralConnectionCustomEditModeMgr::getStructConnectionCustomEditModeMgr(&doc);
    // Key -1 names the element as a whole, so an element that takes part only through one of its
    // parts is not asked about here.
    return record->isComponentOfCustomConnection(doc.get<StructuralConnectionHandler>(edited), InputMemberId(id, -1),
                                                 false);
}

Arr<ElementId> getInputElementIds(const StructuralConnectionHandler& connection) {
    Arr<ElementId> ids;
    for (const InputMemberId& member : connection.getInputMemberIds()) {
        // Members (A, -1), (A, 3) and (B, -1) give A, A, B; duplicates stay so that indexes match
        // those of the members.
        ids.push_back(member.getElementId());
    }
    return ids;
}

OwnerArr<Pick> getInputMemberInfos(const StructuralConnectionHandler& connection) {
    OwnerArr<Pick> picks;
    for (const InputMemberId& member : connection.getInputMemberIds()) {
        // A connection outside a document cannot make references, so its picks are all null, yet
        // the count still equals that of the members.
        picks.push_back(connection.hasDocument() ? member.toReference(connection.getDocument()) : nullptr);
    }
    return picks;
}

StructuralConnectionHandler* createStructuralConnectionHandler(ADocument& doc, const OwnerArr<Pick>& picks,
                                                               ElementId typeId, const AString& text,
                                                               const Arr<ConnectionInputPoint>& points) {
    Arr<InputMemberId> members;
    for (const Owner<Pick>& pick : picks) {
        // An empty pick becomes a default member id instead of being dropped, which keeps the
        // later members at their positions.
        members.push_back(pick ? SteelSubElementUtl::convert(doc, *pick) : InputMemberId());
    }
    return StructuralConnectionHandler::create(doc, members, -1, typeId, text, points, false, true);
}

void attachTemporaryGraphicsForInputPoint(GRep& graphics, ADocument& doc, const InputMemberId& member,
                                          const XYZ& point) {
    const auto* instance = doc.get<FamilyInstance>(member.getElementId());
    // Only family instances supply a curve here; for other elements nothing is drawn.
    if (!instance) {
        return;
    }
    const Owner<GCurve> curve =
        ComputeStructuralConnectionRepresentorData::getElementCurve(*instance, member.getSubelementKey());
    if (!curve) {
        return;
    }
    // The foot is the projection of the input point onto the member's curve. The line runs from
    // the point to it, and the handle sits at the foot, not at the point.
    const XYZ foot = curve->projectPoint(point).point;
    auto& guide = graphics.add<GLine>(point, foot);
    guide.setGStyleId(doc.getCategoryTable().getGStyleId(CategoryId::guideLines));
    // The handle may not come about; the guide line is then shown alone.
    if (Owner<GRep> handle = generateControlGRep(BitmapType::DragPoint, foot, CoreId::DragInputPoint)) {
        graphics.attachSubNode(std::move(handle));
    }
}

// The signal is a flag, not a count: after two calls with true, a single call with false clears
// it.
void signalIdleBlocked(const ADocument& doc, bool blocked) {
    if (blocked) {
        idleBlockedDocuments().insert(&doc);
    } else {
        idleBlockedDocuments().erase(&doc);
    }
}

bool isIdleBlockedSignaled(const ADocument& doc) {
    return idleBlockedDocuments().contains(&doc);
}

bool isIdleBlocked(const ADocument& doc) {
    // One reason is enough, and the set lookup comes first. The idle watcher is asked without a
    // document, so its block holds for all documents alike. The edited id is of no interest here,
    // hence the null.
    return isIdleBlockedSignaled(doc) || isCustomConnectionInEditMode(doc, nullptr) ||
           PreviewTempElementsTracking::isPreviewInProgress(doc) || IdleWatcherManager::getInstance().isIdleBlocked() ||
           doc.getPasteModeState() == kPlacingPaste;
}

// Public forms

bool isCustomConnectionInEditMode(const ADocument* doc, ElementId* id) {
    requireNonNull(doc, "doc");
    // The preset is needed because the form on references writes the id only when it answers true.
    requireNonNull(id, "id") = kInvalidId;
    // Dereferencing `doc` selects the overload on references; passing the pointer on would call
    // this function again.
    return publicEntry([&] { return isCustomConnectionInEditMode(*doc, id); });
}

bool isComponentOfEditedCustomConnection(const ADocument* doc, ElementId id) {
    requireNonNull(doc, "doc");
    return publicEntry([&] { return isComponentOfEditedCustomConnection(*doc, id); });
}

Arr<ElementId> getInputElementIds(const StructuralConnectionHandler* conn) {
    requireNonNull(conn, "conn");
    return publicEntry([&] { return getInputElementIds(*conn); });
}

OwnerArr<Pick> getInputMemberInfos(const StructuralConnectionHandler* conn) {
    requireNonNull(conn, "conn");
    return publicEntry([&] { return getInputMemberInfos(*conn); });
}

StructuralConnectionHandler* createStructuralConnectionHandler(ADocument* doc, const OwnerArr<Pick>& picks,
                                                               ElementId typeId, const AString& text,
                                                               const Arr<ConnectionInputPoint>& points) {
    requireNonNull(doc, "doc");
    return publicEntry([&] { return createStructuralConnectionHandler(*doc, picks, typeId, text, points); });
}

void attachTemporaryGraphicsForInputPoint(GRep* gRep, ADocument* doc, const InputMemberId& member, const XYZ& point) {
    requireNonNull(gRep, "gRep");
    // Called without `publicEntry`, so exceptions from the drawing reach the caller as they were
    // thrown.
    attachTemporaryGraphicsForInputPoint(*gRep, requireNonNull(doc, "doc"), member, point);
}

void signalIdleBlocked(ADocument* doc, bool blocked) {
    signalIdleBlocked(requireNonNull(doc, "doc"), blocked);
}

bool isIdleBlockedSignaled(ADocument* doc) {
    return isIdleBlockedSignaled(requireNonNull(doc, "doc"));
}

bool isIdleBlocked(ADocument* doc) {
    requireNonNull(doc, "doc");
    return publicEntry([&] { return isIdleBlocked(*doc); });
}

}  // namespace trabeon::SteelConnectionUtil
