// What other modules and the steel parts of this one ask around steel connections: whether a custom connection is
// being edited and what belongs to it, and a connection's members.
#pragma once

#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class GRep;
class Pick;
}  // namespace brelm

namespace trabeon {

class ConnectionInputPoint;
class InputMemberId;
class StructuralConnectionHandler;

namespace SteelConnectionUtil {

/// True while the document's custom connection edit mode is active; the edited connection then goes to `editedId`,
/// which may be null.
bool isCustomConnectionInEditMode(const ADocument& doc, ElementId* editedId);
/// Whether the element is a whole component of the custom connection being edited.
bool isComponentOfEditedCustomConnection(const ADocument& doc, ElementId id);

/// The element of each member, in order: an element that supplies several members is listed for each.
Arr<ElementId> getInputElementIds(const StructuralConnectionHandler& connection);
/// The pick of each member, in order; a member without one has an empty entry.
OwnerArr<Pick> getInputMemberInfos(const StructuralConnectionHandler& connection);

/// A connection of the type on the members that the picks name, whole elements or parts of connections.
StructuralConnectionHandler* createStructuralConnectionHandler(ADocument& doc, const OwnerArr<Pick>& picks,
                                                               ElementId typeId, const AString& text,
                                                               const Arr<ConnectionInputPoint>& points);

/// Draws an input point while it is placed: a guide line to its foot on the member's curve, and a handle there.
void attachTemporaryGraphicsForInputPoint(GRep& graphics, ADocument& doc, const InputMemberId& member,
                                          const XYZ& point);

// Whether idle-time work on steel connections must wait.
/// Set or clear the document's own reason to wait; it goes with the document.
void signalIdleBlocked(const ADocument& doc, bool blocked);
bool isIdleBlockedSignaled(const ADocument& doc);
/// Also while a custom connection is edited, a preview is shown or a paste is being placed.
bool isIdleBlocked(const ADocument& doc);

// The same for other modules. A null required pointer throws ArgumentNullException naming it. Here the edited id is
// required and is preset to the invalid id. The forms that answer a question about connections, and the one that
// makes a connection, report an argument or state fault raised deeper down as an InternalException.
bool isCustomConnectionInEditMode(const ADocument* doc, ElementId* id);
bool isComponentOfEditedCustomConnection(const ADocument* doc, ElementId id);
Arr<ElementId> getInputElementIds(const StructuralConnectionHandler* conn);
OwnerArr<Pick> getInputMemberInfos(const StructuralConnectionHandler* conn);
StructuralConnectionHandler* createStructuralConnectionHandler(ADocument* doc, const OwnerArr<Pick>& picks,
                                                               ElementId typeId, const AString& text,
                                                               const Arr<ConnectionInputPoint>& points);
void attachTemporaryGraphicsForInputPoint(GRep* gRep, ADocument* doc, const InputMemberId& member, const XYZ& point);
void signalIdleBlocked(ADocument* doc, bool blocked);
bool isIdleBlockedSignaled(ADocument* doc);
bool isIdleBlocked(ADocument* doc);

}  // namespace SteelConnectionUtil

}  // namespace trabeon
