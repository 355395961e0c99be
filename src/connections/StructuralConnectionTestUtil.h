// For other modules that check a steel member against the fabrication model: whether it has a fabrication shape, and
// whether the section of its family's geometry is that of its fabrication shape. Both are cut across the middle of the
// member and their outlines matched edge by edge.
#pragma once

#include "foundation/Err.h"
#include "geometry/curves/GCurve.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class FamilyInstance;
class Geometry;
}  // namespace brelm

namespace trabeon {

class StructuralConnectionTestUtil {
public:
    /// True for a family instance that is linked to the fabrication model.
    static bool hasFabricationShape(const ADocument& doc, ElementId id);
    /// Err::NotFound for an id that names no element; Err::NothingToDo when the comparison cannot be made (no family
    /// instance, no active view, no link or shape, a member that is not straight, a cut without a face). `sameShape`
    /// is false unless the comparison was made and the outlines agree.
    static Err sameFamilyAndFabricationShape(const ADocument& doc, ElementId id, bool& sameShape);

    /// The outline of the family's section: lines that continue each other become one line.
    static void mergeOutline(OwnerArr<GCurve>& outline);
    /// Every curve of the family's outline has its own counterpart, within the tolerance, among the fabrication's.
    static bool outlinesMatch(const OwnerArr<GCurve>& family, const OwnerArr<GCurve>& fabrication);

private:
    static Owner<Geometry> getFabricationShape(const FamilyInstance& famInst);
};

}  // namespace trabeon
