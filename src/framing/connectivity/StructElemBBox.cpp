/*
 * Works out the edges of a box around a beam, brace, wall or column and draws them as guide lines.
 * The constructor looks the element up, and createBBoxCurves picks a helper by its kind. For
 * framing and walls the helper yields four lengthwise edges, whose ends createBBoxCurves joins
 * into two rectangles, whereas columnEdges returns a finished box. The joining relies on the
 * helpers listing their edges in order round the section. generateGRep then draws copies of the
 * stored curves, whatever the view.
 */
#include "framing/connectivity/StructElemBBox.h"

#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"

namespace trabeon {

// Neither field is saved, in step with isSaved() answering false.
const PersistentClass<StructElemBBox, Element> StructElemBBox::kClass{"StructElemBBox",
                                                                      {
                                                                          unsavedField(&StructElemBBox::m_otherElemId),
                                                                          unsavedField(&StructElemBBox::m_curves),
                                                                      }};

namespace {

// getName() looks the text up by this key, so the two strings must stay the same.
const ResourceTable kBoxTexts{{"String_Structural_EndRefBoundingBox", "End reference box"}};

/// The long edges of a member's section: its four corners, the outer references of both directions.
OwnerArr<GCurve> memberEdges(const FamilyInstance& member) {
    OwnerArr<GCurve> edges;
    const Owner<GCurve> base = GeomPosUtil::computeExtendedInsertionCurve(member);
    // Without an insertion curve there is nothing to shift, and the member gets no edges.
    if (!base) {
        return edges;
    }
    using Y = OffsetYReferenceType;
    using Z = OffsetZReferenceType;
    // Each pair differs from the one before in a single reference, and so does the first from the
    // last, so neighbours in the list are neighbours round the section. In another order the end
    // rectangles would turn into crossing diagonals.
    for (const auto& [y, z] :
         {std::pair{Y::Left, Z::Bottom}, {Y::Left, Z::Top}, {Y::Right, Z::Top}, {Y::Right, Z::Bottom}}) {
        Owner<GCurve> edge = GeomPosUtil::getCurveShifted(member, *base, y, z);
        // Stopping at a corner that fails leaves fewer than four edges, for which createBBoxCurves
        // adds no end rectangles.
        if (!edge) {
            break;
        }
        edges.push_back(std::move(edge));
    }
    return edges;
}

// Offsets the base path by half the width to either side and lifts copies by the height. A wall
// 0.3 wide and 3 high gets edges at offsets 0.15 and -0.15, both at 0 and at 3 above the path.
OwnerArr<GCurve> wallEdges(const VWall& wall) {
    OwnerArr<GCurve> edges;
    const Owner<GCurve> path = wall.getPathCurveAtBaseHeight();
    if (!path) {
        return edges;
    }
    const Trf up = Trf::translation(kZAxis * wall.getHeight());
    for (const double side : {0.5, -0.5}) {
        Owner<GCurve> lower = path->offset(side * wall.getWidth(), kZAxis);
        if (!lower) {
            break;
        }
        Owner<GCurve> upper = lower->createTransformed(up);
        // The second side goes in upper edge first. That gives lower, upper, upper, lower, a walk
        // round the section like the one in memberEdges.
        if (side > 0) {
            edges.push_back(std::move(lower));
            edges.push_back(std::move(upper));
        } else {
            edges.push_back(std::move(upper));
            edges.push_back(std::move(lower));
        }
    }
    return edges;
}

/// The box of the column's symbol in the column's own frame, which a slanted one takes from its axis.
OwnerArr<GCurve> columnEdges(const FamilyInstance& column) {
    OwnerArr<GCurve> edges;
    const XYZ origin = column.getTrf().origin;
    XYZ a;
    XYZ b;
    XYZ c;
    if (column.isCurveDrivenColumn()) {
        const auto [start, end] = column.getCurveDriver()->getEnds();
        c = (end - start).unit();
        const std::optional<Plane> plane = FamInstUtil::getSketchOrComputedPlaneParams(column);
        if (!plane) {
            return edges;
        }
        b = plane->getNorm();
        const double angle = column.getStructCurveDriverBase() ? column.getStructCurveDriverBase()->getRotation() : 0;
        if (std::abs(angle) > kEpsilon) {
            // The axis is the reversed start tangent, so on a straight column a positive angle
            // turns b the opposite way from a turn about c.
            const XYZ axis = -column.getCurveDriver()->getGeomCurve()->getEndTangent(0);
            b = Trf::rotation(axis, angle).transformVector(b);
        }
        // Taken after the rotation so that a follows the turned b. Both branches give a
        // right-handed frame a, b, c for the box's x, y and z.
        a = b.cross(c);
    } else {
        a = column.getRefDir();
        c = column.getPlacementNormal();
        b = c.cross(a);
    }
    Outline box = column.getComputedSymbol().getBBox();
    if (box.isEmpty()) {
        box = column.getPrimaryFamilySymbol().getBBox();
    }
    std::array<XYZ, 8> corners;
    // Corners 0 to 3 walk round the face at the least x, and 4 to 7 repeat the walk at the
    // greatest x. Corner 2, {0, 1, 1}, has the least x and the greatest y and z, and corner 6 is
    // its counterpart across the box.
    constexpr std::array<std::array<int, 3>, 8> kSelectors{
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}}};
    for (int k = 0; k < 8; ++k) {
        const auto& [sa, sb, sc] = kSelectors[k];
        corners[k] = origin + a * (sa ? box.max.x : box.min.x) + b * (sb ? box.max.y : box.min.y) +
                     c * (sc ? box.max.z : box.min.z);
    }
    // These four edges run along a, between the two faces. The loops after them close each face,
    // where % 4 leads corner 3 back to 0 and corner 7 back to 4.
    for (int k = 0; k < 4; ++k) {
        edges.push_back(std::make_unique<GLine>(corners[k], corners[k + 4]));
    }
    for (const int first : {0, 4}) {
        for (int k = 0; k < 4; ++k) {
            edges.push_back(std::make_unique<GLine>(corners[first + k], corners[first + (k + 1) % 4]));
        }
    }
    return edges;
}

}  // namespace

// An id that finds no element is still kept, and the box then has no curves.
StructElemBBox::StructElemBBox(ADocument& doc, ElementId otherElemId) : Element(doc), m_otherElemId(otherElemId) {
    if (const Element* other = doc.getElement(otherElemId)) {
        createBBoxCurves(*other);
    }
}

void StructElemBBox::createBBoxCurves(const Element& element) {
    m_curves.clear();
    const auto* instance = dynamic_cast<const FamilyInstance*>(&element);
    const bool isFraming =
        instance && (instance->getStructType() == StructType::Beam || instance->getStructType() == StructType::Brace);
    // columnEdges delivers all twelve edges, so a column leaves before the step that adds end
    // rectangles.
    if (instance && instance->getStructType() == StructType::Column) {
        m_curves = columnEdges(*instance);
        return;
    }
    if (isFraming) {
        m_curves = memberEdges(*instance);
    } else if (const auto* wall = dynamic_cast<const VWall*>(&element)) {
        m_curves = wallEdges(*wall);
    }
    if (m_curves.size() != 4) {
        return;
    }
    // The two end rectangles, edge by edge at the first end and then at the second.
    for (int i = 0; i < 4; ++i) {
        // The references are to the curves themselves and not to the array's slots, so they
        // outlast the growth that push_back causes below.
        const GCurve& from = *m_curves[i];
        const GCurve& to = *m_curves[(i + 1) % 4];
        // Edge i is joined to the next one at both ends, and i = 3 joins the last edge back to the
        // first. The eight lines added bring the four edges to twelve.
        const std::array<XYZ, 4> ends{from.getEnd(0), to.getEnd(0), from.getEnd(1), to.getEnd(1)};
        m_curves.push_back(std::make_unique<GLine>(ends[0], ends[1]));
        m_curves.push_back(std::make_unique<GLine>(ends[2], ends[3]));
    }
}

AString StructElemBBox::getName() const {
    return loadString("String_Structural_EndRefBoundingBox");
}

ElementId StructElemBBox::getCategoryId() const {
    return CategoryId::guideLines;
}

void StructElemBBox::addDeletionParents(DeletionParents& parents) const {
    parents.addEssential(m_otherElemId);
    Element::addDeletionParents(parents);
}

Owner<GRep> StructElemBBox::generateGRep(const DBView&, bool& useModelGRep) const {
    useModelGRep = false;
    const ElementId style = getDocument().getCategoryTable().getGStyleId(CategoryId::guideLines);
    auto graphics = std::make_unique<GRep>(kInvalidId, GObjectType::Annotation);
    // The stored curves keep their own state and only the copies take style and flags, so the
    // graphics can be built again for another view. A box without curves gives empty graphics, not
    // null.
    for (const Owner<GCurve>& edge : m_curves) {
        Owner<GCurve> copy = edge->copy();
        copy->setGStyleId(style);
        copy->setVisibleType(VisibleType::Visible);
        copy->setFlag(NodeFlag::Referenceable, false);
        copy->setFlag(NodeFlag::Snappable, false);
        copy->setFlag(NodeFlag::Pickable);
        graphics->attachSubNode(std::move(copy));
    }
    return graphics;
}

}  // namespace trabeon
