// How levels, grids and reference planes are drawn: as a line, and only in a view that sees them edge-on.
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "database/units/Formatting.h"
#include "essentials/datums/Grid.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/RefPlane.h"
#include "essentials/views/AnnotationGraphics.h"
#include "essentials/views/AnnotationSettings.h"
#include "essentials/views/DBView.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "graphics/GRep.h"

namespace brelm {

namespace {

/// Half the length of a level in a model that has nothing else.
constexpr double kLoneLevelReach = 20;

/// The box of the model's own elements, which levels span and grids rise through.
Outline measureModel(const DBView& view) {
    const ADocument& doc = view.getDocument();
    Outline model;
    for (const ElementId id :
         doc.getIdsIntersecting(Outline::around({-kHuge, -kHuge, -kHuge}, {kHuge, kHuge, kHuge}))) {
        const Element& element = doc.require(id);
        // A grid counts with its curve alone, so that its range of heights does not enter the
        // vertical span to which `Grid::generateGRep` cuts that range.
        const auto* grid = dynamic_cast<const Grid*>(&element);
        model.add(grid ? grid->getCurve().getOutline() : element.getBoundingBox());
    }
    // A level adds height but no width, as its point lies at the middle of the box in plan. A box
    // from 0 to 3 in height with a level at 6 becomes one from 0 to 6. In an empty model the first
    // point goes above or below the origin.
    for (const Level* level : findAllLevels(doc)) {
        const XYZ middle = model.isEmpty() ? kOrigin : model.center();
        model.addPoint(middle.withZ(level->getElevation()));
    }
    return model;
}

double getBubbleRadius(const DBView& view) {
    // Dividing by the view scale turns a size on paper into one in the model: at a scale of 0.01
    // the radius is 100 times the setting.
    return annotationSetting(AnnotationSetting::DatumBubbleRadius, view.getAUnits()) / view.getViewScale();
}

/// The circle with the grid's name that touches the end of its line.
void addBubble(GGroup& group, const DBView& view, const AString& name, const XYZ& end, const XYZ& outward) {
    const ViewDirections directions = view.getViewDirections();
    const double radius = getBubbleRadius(view);
    // The centre lies one radius beyond the end, so the line stops at the circle and does not run
    // into the name. `outward` must have length 1 for this to hold.
    const XYZ center = end + outward * radius;
    GArc& circle = group.add<GArc>(center, radius, 0, kTwoPi, directions.right, directions.up);
    circle.setGStyleId(view.getDocument().getCategoryTable().getGStyleId(CategoryId::thinLines));
    addAnnotationText(group, view, name, center, TextAlign::Center);
}

/// The points in plan at which a section shows the grid.
Arr<XYZ> findGridInSection(const Grid& grid, const DBView& view) {
    const GCurve& curve = grid.getCurve();
    // A straight grid has one direction throughout, so one tangent decides: it shows as a single
    // line when it runs along the view direction, and otherwise not at all.
    if (!grid.isCurved()) {
        return vecsAreParallel(curve.getEndTangent(0), view.getViewDirection()) ? Arr<XYZ>{curve.getMidpoint()}
                                                                                : Arr<XYZ>{};
    }
    Arr<XYZ> points;
    for (const SurfaceCrossing& crossing : intersectSurfWithCurve(view.getProjectionPlane(), curve).points) {
        // A curved grid shows only where it passes through the projection plane at a right angle.
        // For a circular arc, that is where the plane contains its centre.
        if (vecsAreParallelApprox(curve.getTangent(crossing.param), view.getViewDirection())) {
            points.push_back(crossing.point);
        }
    }
    return points;
}

}  // namespace

Owner<GRep> Level::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    if (view.getViewType() != ViewType::Section) {
        return nullptr;
    }
    const Trf frame = view.getViewFrame();
    // Taken into the view's frame, the box's first axis is the horizontal of the section, so the
    // span tells how far the model reaches from left to right.
    const Interval model = measureModel(view).transformed(frame.inverse()).span(0);
    // A model from 0 to 30 with a bubble radius of 1 gives a line from -2 to 32. With levels alone
    // the span has no length, and the line reaches 20 to either side.
    const Interval reach = model.widened(model.length() > kEpsilon ? 2 * getBubbleRadius(view) : kLoneLevelReach);
    const XYZ start = (frame.origin + frame.basis[0] * reach.low).withZ(m_elevation);
    const XYZ end = (frame.origin + frame.basis[0] * reach.high).withZ(m_elevation);

    Owner<GRep> gRep = createAnnotationGRep(*this);
    gRep->add<GLine>(start, end, 0);
    // The label gives the relative elevation, which may differ from `m_elevation`, the height at
    // which the line is drawn.
    const AString label = getText() + "  " + formatLength(getAUnits(), getRelativeElevation());
    addAnnotationText(*gRep, view, label, end, TextAlign::BottomLeft);
    return gRep;
}

Owner<GRep> Grid::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    Owner<GRep> gRep = createAnnotationGRep(*this);
    // A plan shows the grid only when the height of its cut plane lies within the grid's own range
    // of heights.
    if (isPlanViewType(view.getViewType()) && m_heights.contains(view.getCutPlane()->getOrigin().z)) {
        GCurve& line = *gRep->attachSubNode(m_curve->copy());
        // The shift is applied to the copy, so the grid's own curve stays put. It adds the height
        // of the view's frame to that of the curve.
        line.move({0, 0, view.getViewFrame().origin.z});
        addBubble(*gRep, view, getText(), line.getEnd(1), line.getEndTangent(1));
    } else if (view.getViewType() == ViewType::Section) {
        const Plane plane = view.getProjectionPlane();
        for (const XYZ& point : findGridInSection(*this, view)) {
            // Cuts the grid to the height of the model plus a margin: a range from -100 to 100
            // over a model from 0 to 10, with a radius of 1, is drawn from -2 to 12.
            const Interval heights = m_heights.common(measureModel(view).span(2).widened(2 * getBubbleRadius(view)));
            if (heights.length() > kShortCurveTolerance) {
                // The point can lie in front of or behind the section, as the midpoint of a
                // straight grid does, so it is first brought into the projection plane.
                const XYZ foot = plane.projectPntToPlane(point);
                gRep->add<GLine>(foot.withZ(heights.low), foot.withZ(heights.high), 0);
                addBubble(*gRep, view, getText(), foot.withZ(heights.high), kZAxis);
            }
        }
    }
    // Null stands for a view that shows nothing of the grid, such as a plan outside its heights or
    // a section that it does not run along. The move is needed because the conditional would
    // otherwise copy the owner.
    return gRep->isEmpty() ? nullptr : std::move(gRep);
}

Owner<GRep> RefPlane::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    // A plane that belongs to a sketch shows only while that sketch is being edited; one without a
    // sketch is not held back here.
    const bool outOfSight = m_sketchId.isValid() && m_sketchId != getDocument().getEditedSketchId();
    const XYZ normal = getPlane()->getNorm();
    if (outOfSight || view.getViewType() == ViewType::ThreeD || !vecsAreOrthogonal(normal, view.getViewDirection())) {
        return nullptr;
    }
    const XYZ middle = view.getProjectionPlane().projectPntToPlane(midpoint(m_bubbleEnd, m_freeEnd));
    // The cross product gives the direction in which the plane appears in the view, with length 1
    // as both vectors are units at a right angle. Ends 10 apart give 5 to each side of the middle,
    // whatever the view's direction.
    const XYZ half = normal.cross(view.getViewDirection()) * (vecDist(m_bubbleEnd, m_freeEnd) / 2);
    Owner<GRep> gRep = createAnnotationGRep(*this);
    gRep->add<GLine>(middle - half, middle + half, 0);
    return gRep;
}

}  // namespace brelm
