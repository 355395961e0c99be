// What the tags drawn from a hidden instance share about their reference lines.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class Atom;
class GCurve;
class Plane;
}  // namespace brelm

namespace trabeon {

/// The reference line `line` of the tag `tagId` as a reference to it sees it: projected into `plane` where one is
/// given. The line goes through the tag's head and turns with the tag, so it depends on both; those atoms go to
/// `atoms` where asked for. Null where `line` is.
Owner<GCurve> referenceLineInPlane(Owner<GCurve> line, const Plane* plane, ElementId tagId, Arr<Atom>* atoms);

}  // namespace trabeon
