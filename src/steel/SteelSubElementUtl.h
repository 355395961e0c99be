// Turns between the host's picks and the members of steel connections, and measures members and the objects of the
// steel fabrication model.
#pragma once

#include "geometry/Outline.h"
#include "shared/Trabeon.h"
#include "steel/InputMemberId.h"

namespace brelm {
class Element;
}  // namespace brelm

namespace trabeon {

class SteelProxyElement;

namespace SteelSubElementUtl {

/// The member that a pick names: a whole element, or a part of a steel connection. The default id, with a debug
/// warning, when the pick names neither.
InputMemberId convert(const ADocument& doc, const Pick& pick);
/// The members that the proxy's object is connected to, in the model's order: whole elements where the model's
/// objects are linked, parts where an element shows them, and the default id where neither is known. Throws
/// ArgumentNullException "pProxyElem".
Arr<InputMemberId> getConnectedElements(const SteelProxyElement* pProxyElem);
Arr<InputMemberId> getConnectedElements_(const SteelProxyElement& proxy);

/// The category of the element, or of its part; invalid when either cannot be found.
ElementId getInputMemberCategory(const ADocument& doc, const InputMemberId& member);
/// The box of the element, or of its part's object in the fabrication model; empty when neither can be had.
Outline getInputMemberOutline(const ADocument& doc, const InputMemberId& member);
/// The box of what the fabrication model draws of the object at fine detail, carried to its place.
Outline getKXObjectOutline(const ADocument& doc, const GUIDvalue& externalId);
/// The box of the element's stored graphics; empty for an element without any.
Outline getElementOutline(const Element& element);
/// The keys of the element's parts, in the fabrication model's order; none for an element without a steel link.
Arr<int> getSubelementKeys(const Element& element);

// The same for other modules: a null pointer throws ArgumentNullException naming it.
Outline getElementOutline(const Element* pElement);
ElementId getInputMemberCategory(const ADocument* pDoc, const InputMemberId& member);
Outline getInputMemberOutline(const ADocument* pDoc, const InputMemberId& member);
Arr<int> getSubelementKeys(Element* steelElement);

}  // namespace SteelSubElementUtl

}  // namespace trabeon
