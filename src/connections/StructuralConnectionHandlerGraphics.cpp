// How a connection draws itself: a disc with ticks towards its members in plan, a marker with arrows in 3D, the
// dashed box of a fabricated connection without parts of its own, and the parts that the fabrication model made.

#include <cmath>

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionRepresentorData.h"
#include "connections/StructuralConnectionSettings.h"
#include "connections/StructuralConnectionType.h"
#include "connections/StructuralConnectionUtil.h"
#include "connections/StructuralConnectionsProvider.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/failures/PostedWarningMark.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/AtomKind.h"
#include "database/steel/SteelElementCellBase.h"
#include "essentials/views/DBView.h"
#include "essentials/views/DBViewPlan.h"
#include "families/instances/AnnotationFamilyGraphics.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GFlipControl.h"
#include "graphics/GPoint.h"
#include "graphics/GRep.h"
#include "graphics/GScreenPlacer.h"
#include "graphics/cutting/GRepCutVisitor.h"
#include "graphics/cutting/GenericCutterBase.h"
#include "shared/ScalarCompare.h"
#include "steel/SteelConnectionSubelementUtil.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"

namespace trabeon {

namespace {

// While this mode is on, canCreateNonGeometryConnectionBox answers no, which removes the drawn box
// and the bounding box together.
DebugModes::DebugMode DisallowCreateNonGeometryConnectionBox{
    "DisallowCreateNonGeometryConnectionBox", DebugModeCategory::Graphics,
    "Disallow to create a box for detailed connections without geometry."};

constexpr double kPointRadius = 0.001;
constexpr double kDiscRadius = 0.12;
// Measured from the origin, like the disc radius: with a unit direction a tick starts on the rim
// at 0.12 and ends at 0.48, so it is 0.36 long.
constexpr double kTickEnd = 0.48;
// Both box values are fractions of an edge, not lengths, so the dashes grow with the box.
constexpr double kBoxBreak = 0.1;
constexpr double kBoxGap = 0.2;
constexpr double kOriginMarkerSize = 10.0;
constexpr double kOriginMarkerOffset = 7.0;
constexpr double kArrowSize = 102.0;
constexpr double kArrowOffset = -24.0;
// Used inside a screen placer, around the placer's own zero point, and not in the model's
// coordinates.
constexpr double kScreenCircleRadius = 0.005;
constexpr double kSymbolNearEndRatio = 0.2;
constexpr double kSymbolNearEndTolerance = 1e-9;

// Sections count as plan-like for drawing, whereas isGRepVisibleInView treats only floor and
// ceiling plans as plans.
bool isPlanLike(ViewType type) {
    return type == ViewType::FloorPlan || type == ViewType::CeilingPlan || type == ViewType::Section;
}

/// Drawn and pickable: the connection's own lines are what a click selects it by.
template <class Node>
Node& pickable(Node& node) {
    node.setFlag(NodeFlag::Pickable);
    return node;
}

// Draws the circle as two half arcs, 0 to pi and pi to 2 pi, each pickable by itself. The axes x
// and y give its plane.
void addCircle(GGroup& group, const XYZ& center, double radius, const XYZ& x, const XYZ& y) {
    pickable(group.add<GArc>(center, radius, 0.0, kPi, x, y));
    pickable(group.add<GArc>(center, radius, kPi, 2 * kPi, x, y));
}

}  // namespace

/// Where a connection stands, found on the first question of a drawing and kept for its others.
class ConnectionDrawingData {
public:
    // Computes nothing yet, so a drawing can create it before it knows whether the position will
    // be needed.
    ConnectionDrawingData(ADocument& doc, ElementId connectionId) : m_data(doc, connectionId) {}

    /// Null when it cannot be found.
    const ComputeStructuralConnectionRepresentorData* get() {
        // The flag is set before the attempt, so a failed computation is not repeated either. The
        // result is never refreshed: keep such an object for one drawing, or it will miss members
        // that have moved since.
        if (!m_computed) {
            m_computed = true;
            m_valid = m_data.compute();
        }
        return m_valid ? &m_data : nullptr;
    }

private:
    ComputeStructuralConnectionRepresentorData m_data;
    bool m_computed = false;
    bool m_valid = false;
};

// What is drawn where

bool StructuralConnectionHandler::showFabricationShape(const DBView& view) const {
    // The model's own shape belongs to the Fine level. At other levels, and for generic
    // connections, generateGRep falls back to the box or the symbol.
    return (isDetailed() || isCustom()) && view.getViewDetailLevel(getCategoryId()) == DetailLevel::Fine;
}

// Hides a connection only when a provider knows its type and says that it has no representation at
// this level. A missing type, a null guid or a silent provider all leave it visible.
bool StructuralConnectionHandler::isVisibleForViewDetailLevel(DetailLevel level) const {
    if (level < DetailLevel::Undefined || level > DetailLevel::Fine) {
        throw ArgumentOutOfRangeException("level", "Please refer to ViewDetailLevel.");
    }
    if (isGeneric() || level == DetailLevel::Fine) {
        return true;
    }
    const auto* type = getDocument().get<StructuralConnectionHandlerType>(m_typeId);
    if (!type || type->getConnectionGuid().isNull()) {
        return true;
    }
    // The registry fills this object through the pointer; the two flags read below count only
    // after it has answered true.
    StructuralConnectionTypeInfoData info(type->getConnectionGuid());
    if (!StructuralConnectionsProviderRegistry::getConnectionTypeVisibility(&info)) {
        return true;
    }
    switch (level) {
        case DetailLevel::Coarse: return info.getHasCoarseRepr();
        case DetailLevel::Medium: return info.getHasMediumRepr();
        default: return true;
    }
}

// Tests the finished graphics against two limits of the view, first its cutter and then its depth.
// A limit that the view does not have hides nothing.
bool StructuralConnectionHandler::isGRepVisibleInView(const GRep& grep, const DBView& view) const {
    if (const Owner<GenericCutterBase> cutter = view.getConstCutter(); cutter && cutter->outsideCutter(grep)) {
        return false;
    }
    // Nor beyond the view's far limit: the depth of a plan, the far clip of a section.
    const ViewType type = view.getViewType();
    const bool plan = type == ViewType::FloorPlan || type == ViewType::CeilingPlan;
    // A view that calls itself a plan but is not a DBViewPlan is not tested for depth.
    if (plan && !dynamic_cast<const DBViewPlan*>(&view)) {
        return true;
    }
    const Owner<GenericCutterBase> depth = view.getViewDepthCutter();
    return !depth || !depth->outsideCutter(grep);
}

// Asked by both the drawing and the bounding box, so that the two agree on whether there is a box.
bool StructuralConnectionHandler::canCreateNonGeometryConnectionBox() const {
    if (DisallowCreateNonGeometryConnectionBox || !isNonSubpartConnection()) {
        return false;
    }
    // While a custom connection is edited it shows its parts instead.
    return !isCustom() || !inCustomConnectionEditing(getDocument());
}

// Returns an empty outline when no box applies or when its corners cannot be found, so callers
// must be ready for one.
Outline StructuralConnectionHandler::getNonGeometryConnectionBoundingBox() const {
    Outline box;
    if (!canCreateNonGeometryConnectionBox()) {
        return box;
    }
    ComputeStructuralConnectionRepresentorData data(getDocument(), getId());
    Arr<XYZ> corners;
    // compute must succeed before the corners are asked for; the order of the two conditions
    // ensures it.
    if (data.compute() && data.getBoxPts(corners)) {
        for (const XYZ& corner : corners) {
            box.addPoint(corner);
        }
    }
    return box;
}

// Drawing

Owner<GRep> StructuralConnectionHandler::generateGRep(const DBView& view, bool& useModelGRep) const {
    // Tries three drawings in turn: at Fine the box or the model's shape of a fabricated
    // connection, then the box at any level but Coarse, then the symbol. The two box branches
    // return at once, so the visibility test and the cut at the end apply to shapes and symbols
    // only.
    useModelGRep = false;
    const DetailLevel level = view.getViewDetailLevel(getCategoryId());
    if (isDummy() || m_inputMemberIds.empty() || !isVisibleForViewDetailLevel(level)) {
        return nullptr;
    }
    const bool box = canCreateNonGeometryConnectionBox();
    ConnectionDrawingData data(getDocument(), getId());
    Owner<GRep> rep;
    if (showFabricationShape(view)) {
        if (box) {
            rep = std::make_unique<GRep>(getId(), GObjectType::ViewSpecificModel);
            generateNonGeometryConnectionBox(*rep, data);
            generateWarningMarkGRep(*rep, view, data);
            return rep;
        }
        // The lookup takes a non-const connection, hence the cast in this const method.
        const GNode* shape =
            SteelConnectionSubelementUtil::getSteelElementGraphics(const_cast<StructuralConnectionHandler*>(this));
        if (shape && !getFailed()) {
            rep = std::make_unique<GRep>(getId(), GObjectType::ViewSpecificModel);
            if (view.getViewType() == ViewType::ThreeD) {
                rep->setFlag(NodeFlag::For3DView);
            }
            rep->setGStyleId(getDocument().getCategoryTable().getGStyleId(CategoryId::structuralConnections));
            // The shape stays with its holder; the drawing gets a copy that it can own and cut.
            rep->attachSubNode(shape->copyNode());
        }
    }
    // No earlier drawing is lost here: when there is a box, the Fine branch above has already
    // returned.
    if (box && level != DetailLevel::Coarse) {
        rep = std::make_unique<GRep>(getId(), GObjectType::Undefined);
        generateNonGeometryConnectionBox(*rep, data);
        generateWarningMarkGRep(*rep, view, data);
        return rep;
    }

    // Also reached at Fine by a fabricated connection that has failed or has no shape, which is
    // then shown by its symbol.
    if (!rep) {
        rep = generateSymbolGRep(view, data);
        if (!rep) {
            return nullptr;
        }
    }
    // The mark is attached before setBBox, so the box takes it in along with the rest.
    generateWarningMarkGRep(*rep, view, data);
    rep->setBBox();
    if (!isGRepVisibleInView(*rep, view)) {
        return nullptr;
    }
    // The parts that the model made are cut where the view cuts, as the view's own elements are.
    const Owner<GenericCutterBase> cutter = view.getConstCutter();
    // Graphics that lie wholly inside the cutter need no cut. A failed connection shows its symbol
    // here, and that is left whole.
    if (cutter && showFabricationShape(view) && !getFailed() && !cutter->insideCutter(*rep)) {
        // The cut faces show the cut pattern of their part's material.
        const FaceFinisher finisher = [&](Geometry& piece, Face& cutFace) {
            StructuralConnectionUtil::finishCutGeometry(view, *this, piece, cutFace);
        };
        rep = GRepCutVisitor::cutGRep(*cutter, *rep, finisher);
    }
    return rep;
}

// Builds the lines first and wraps them only when that worked. A null result tells generateGRep
// that the view gets nothing, not even a warning mark.
Owner<GRep> StructuralConnectionHandler::generateSymbolGRep(const DBView& view, ConnectionDrawingData& data) const {
    auto group = std::make_unique<GGroup>();
    const ViewType type = view.getViewType();
    Err built = Err::Failed;
    if (isPlanLike(type)) {
        built = generatePlanGRep(*group, view, data);
    } else if (type == ViewType::ThreeD) {
        built = generate3dGRep(*group, view, false, data);
    } else {
        // A view of another kind gets nothing of a connection.
        return nullptr;
    }
    if (built != Err::Ok) {
        return nullptr;
    }
    auto rep = std::make_unique<GRep>(getId(), GObjectType::ViewSpecificModel);
    rep->setFlag(NodeFlag::OnTop);
    // The failed connections' style while it has failed, else its own; where neither is set, the symbols' style.
    const CategoryTable& styles = getDocument().getCategoryTable();
    ElementId style = m_gStyleId;
    if (getFailed()) {
        if (const ElementId failed = styles.getGStyleId(CategoryId::failedConnections); failed.isValid()) {
            style = failed;
        }
    }
    if (!style.isValid()) {
        style = styles.getGStyleId(CategoryId::connectionSymbols);
    }
    rep->setGStyleId(style);
    rep->attachSubNode(std::move(group));
    return rep;
}

// Differs from the symbol drawing in three ways: in 3D it draws just the point, it prefers the
// symbols' style and falls back on the connection's own, and it returns an empty representation
// instead of null when nothing could be built.
Owner<GRep> StructuralConnectionHandler::generateSimplifiedGRep(const DBView& view) const {
    auto rep = std::make_unique<GRep>(getId(), GObjectType::ViewSpecificModel);
    rep->setFlag(NodeFlag::OnTop);
    const ElementId style = getDocument().getCategoryTable().getGStyleId(CategoryId::connectionSymbols);
    rep->setGStyleId(style.isValid() ? style : m_gStyleId);
    auto group = std::make_unique<GGroup>();
    ConnectionDrawingData data(getDocument(), getId());
    const ViewType type = view.getViewType();
    const Err built = isPlanLike(type)           ? generatePlanGRep(*group, view, data)
                      : type == ViewType::ThreeD ? generate3dGRep(*group, view, true, data)
                                                 : Err::Failed;
    if (built == Err::Ok) {
        rep->attachSubNode(std::move(group));
    }
    return rep;
}

// Family symbols at the members' ends take precedence: if at least one was added, the disc and
// ticks are left out. Otherwise the disc is drawn in the plane of the view, with ticks along the
// members' directions.
Err StructuralConnectionHandler::generatePlanGRep(GGroup& group, const DBView& view,
                                                  ConnectionDrawingData& drawing) const {
    bool symbolsAdded = false;
    if (const Err err = addSymbolsAtConnElemsEnds(group, view, symbolsAdded, drawing); err != Err::Ok) {
        return err;
    }
    if (symbolsAdded) {
        return Err::Ok;
    }
    const XYZ viewDirection = view.getViewDirections().view;
    // A vertical view direction has no cross product with the Z axis to work with, so Y stands in.
    // Looking down (0, 0, -1) gives a = (1, 0, 0) and b = (0, -1, 0), two unit vectors across the
    // view.
    const XYZ up = scalarAlmostEqual(std::abs(viewDirection.z), 1.0) ? kYAxis : kZAxis;
    const XYZ a = viewDirection.cross(up).unit();
    const XYZ b = viewDirection.cross(a).unit();

    const ComputeStructuralConnectionRepresentorData* data = drawing.get();
    if (!data) {
        return Err::Failed;
    }
    const XYZ& origin = data->getOrigin();
    CurveLoop loop;
    // The second half arc starts where the first ends and returns to its start, which closes the
    // loop that the face needs.
    loop.append(std::make_unique<GArc>(origin, kDiscRadius, 0.0, kPi, a, b));
    loop.append(std::make_unique<GArc>(origin, kDiscRadius, kPi, 2 * kPi, a, b));
    auto disc = std::make_unique<Geometry>();
    if (!createFaceByCurveLoop(*disc, loop)) {
        dbgWarn("Cannot create a new Geometry or LocalGeomGenerator.", DebugSeverity::Low);
        return Err::Failed;
    }
    // Excluded markers are not left out but turned into reference graphics, and the ticks below
    // are not affected.
    if (view.getExclusionMgr().isExcluded(CategoryId::connectionMarkers)) {
        disc->setVisibleType(VisibleType::Reference);
    }
    pickable(*disc);
    group.attachSubNode(std::move(disc));

    for (const ConnectedMemberDirection& record : data->getMemberRecords()) {
        const XYZ& d = record.direction;
        // A member without a direction has no tick; the others keep theirs.
        if (vecIsNull(d)) {
            continue;
        }
        pickable(group.add<GLine>(origin + d * kDiscRadius, origin + d * kTickEnd));
        // A member that runs through gets a second tick on the opposite side. For the direction
        // (1, 0, 0) the ticks cover 0.12 to 0.48 and -0.12 to -0.48 along X from the origin.
        if (record.passesThrough) {
            pickable(group.add<GLine>(origin - d * kDiscRadius, origin - d * kTickEnd));
        }
    }
    return Err::Ok;
}

// Draws up to four things at the origin: a marker, arrows for the members, a circle placed on the
// screen, and a point. With pointOnly nothing but the point remains.
Err StructuralConnectionHandler::generate3dGRep(GGroup& group, const DBView& view, bool pointOnly,
                                                ConnectionDrawingData& drawing) const {
    const DetailLevel level = view.getViewDetailLevel(getCategoryId());
    const bool excluded = view.getExclusionMgr().isExcluded(CategoryId::connectionMarkers);
    const ComputeStructuralConnectionRepresentorData* data = drawing.get();
    if (!data) {
        return Err::Failed;
    }
    const XYZ& origin = data->getOrigin();
    // Exclusion changes how a node is shown, but it is made pickable in either case.
    const auto marker = [excluded](GNode& node) {
        if (excluded) {
            node.setVisibleType(VisibleType::Reference);
        }
        pickable(node);
    };
    if (!pointOnly) {
        // The marker at the origin has no direction of its own, hence the zero vector.
        marker(
            group.add<GFlipControl>(origin, XYZ{}, kInvalidId, CoreId::None,
                                    GFlipControl::Shape{ArrowStyle::Single, kOriginMarkerSize, kOriginMarkerOffset}));
        // Coarse keeps the origin marker and the circle but drops the arrows.
        if (level != DetailLevel::Coarse) {
            const GFlipControl::Shape arrow{ArrowStyle::Long, kArrowSize, kArrowOffset};
            for (const ConnectedMemberDirection& record : data->getMemberRecords()) {
                if (vecIsNull(record.direction)) {
                    continue;
                }
                // The arrow takes the reversed member direction, and a member that runs through
                // adds one along the direction itself. Two members, one of them running through,
                // give three arrows.
                marker(group.add<GFlipControl>(origin, -record.direction, kInvalidId, CoreId::None, arrow));
                if (record.passesThrough) {
                    marker(group.add<GFlipControl>(origin, record.direction, kInvalidId, CoreId::None, arrow));
                }
            }
        }
        auto placer = std::make_unique<GScreenPlacer>();
        placer->setPosition(origin);
        auto circle = std::make_unique<GGroup>();
        // The circle is drawn around zero because the placer supplies the position; adding the
        // origin here would shift it twice.
        addCircle(*circle, kOrigin, kScreenCircleRadius, kXAxis, kYAxis);
        placer->acquireGNode(std::move(circle));
        pickable(*placer);
        group.attachSubNode(std::move(placer));
    }
    pickable(group.add<GPoint>(origin));
    return Err::Ok;
}

// Draws a tiny circle at the origin and, for a connection that is not generic, a line between the
// two corners of its hypothetical box. It reports success even when the position is unknown, and
// the circle then sits at the zero point.
Err StructuralConnectionHandler::makeGenericConnectionShape(GGroup& group) const {
    ComputeStructuralConnectionRepresentorData data(getDocument(), getId());
    const bool computed = data.compute();
    group.add<GArc>(GArc::circle(computed ? data.getOrigin() : XYZ{}, kPointRadius));
    std::array<XYZ, 2> box;
    // The box is measured from the origin, so it is asked for only after the computation has
    // succeeded.
    if (computed && !StructuralConnectionUtil::isGenericConnectionType(getDocument(), m_typeId) &&
        data.computeHypotheticalBBox(box)) {
        group.add<GLine>(box[0], box[1]);
    }
    return Err::Ok;
}

// For callers without drawing data of their own; generateGRep passes its data on, so that the
// position is computed once for the box and the warning mark.
void StructuralConnectionHandler::generateNonGeometryConnectionBox(GGroup& group) const {
    ConnectionDrawingData data(getDocument(), getId());
    generateNonGeometryConnectionBox(group, data);
}

// Besides drawing the dashed box, it records the outline on the steel element, so the call has an
// effect beyond the group. Without a position or corners it adds nothing and records nothing.
void StructuralConnectionHandler::generateNonGeometryConnectionBox(GGroup& group,
                                                                   ConnectionDrawingData& drawing) const {
    const ComputeStructuralConnectionRepresentorData* data = drawing.get();
    Arr<XYZ> corners;
    if (!data || !data->getBoxPts(corners)) {
        return;
    }
    if (corners.size() != 8) {
        dbgWarn("Wrong number of box points.");
        return;
    }
    // Relies on the order of the corners: 0 to 3 go round one face, 4 to 7 round the opposite one,
    // and corner i is joined to corner i + 4. Another order would draw diagonals in place of
    // edges.
    static constexpr std::array<std::array<int, 2>, 12> kEdges{
        {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
    auto box = std::make_unique<GGroup>();
    for (const auto& [from, to] : kEdges) {
        const XYZ& p = corners[from];
        const XYZ& q = corners[to];
        const XYZ d = p - q;
        // Three dashes per edge. On an edge of length 10 from p to q they cover 0 to 1, 9 to 10
        // and 2 to 8, which leaves a gap of 1 near each corner.
        pickable(box->add<GLine>(p, p - d * kBoxBreak));
        pickable(box->add<GLine>(q, q + d * kBoxBreak));
        pickable(box->add<GLine>(p - d * kBoxGap, q + d * kBoxGap));
    }
    Outline outline;
    for (const XYZ& corner : corners) {
        outline.addPoint(corner);
    }
    // The outline can be stored only where the connection already has a steel cell; this step does
    // not create one.
    if (SteelElementCellBase::find(*this)) {
        SteelConnectionSubelementUtil::setSteelElementOutline(const_cast<StructuralConnectionHandler*>(this), outline);
    }
    box->setGStyleId(getDocument().getCategoryTable().getGStyleId(CategoryId::structuralConnections));
    group.attachSubNode(std::move(box));
}

// A connection that has not failed, or settings that turn the marks off, count as success with
// nothing added. generateGRep does not look at the result, so a mark that cannot be made never
// costs the connection its drawing.
Err StructuralConnectionHandler::generateWarningMarkGRep(GRep& grep, const DBView& /*view*/,
                                                         ConnectionDrawingData& drawing) const {
    const ADocument& doc = getDocument();
    // Only a project has connection settings.
    const auto* settings =
        doc.isFamilyOwned() ? nullptr : StructuralConnectionSettings::getStructuralConnectionSettings(doc);
    if (!settings) {
        dbgWarn("StructuralConnectionSettings doesn't exist");
        return Err::Failed;
    }
    if (!settings->getIncludeWarningControls() || !getFailed()) {
        return Err::Ok;
    }
    if (!doc.getAppInfo<CategoryTable>()) {
        dbgWarn("Could not get category table.");
        return Err::Failed;
    }
    auto mark = std::make_unique<GGroup>();
    mark->setGStyleId(doc.getCategoryTable().getGStyleId(CategoryId::connectionFailureMarks));
    const ComputeStructuralConnectionRepresentorData* data = drawing.get();
    // Without a known position the mark is placed at the zero point, so a failed connection still
    // shows its warning.
    PostedWarningMark(getId(), CoreId::ShowWarning, data ? data->getOrigin() : XYZ{}).generateGRep(*mark);
    grep.attachSubNode(std::move(mark));
    return Err::Ok;
}

// Symbols at the members' ends

Err StructuralConnectionHandler::addSymbolsAtConnElemsEnds(GGroup& group, const DBView& view, bool& symbolsAdded,
                                                           ConnectionDrawingData& drawing) const {
    // The flag, not the return value, tells generatePlanGRep whether symbols replace the disc.
    // Drawing none is a success with the flag left false.
    symbolsAdded = false;
    const ElementId symbolId = getConnectionFamilySymbol();
    // Symbols need three things: the debug switch, the Coarse level, and a connection type that
    // names a family symbol.
    if (!DebugModes::EnableStructuralConnectionHandlerSymbol ||
        view.getViewDetailLevel(getCategoryId()) != DetailLevel::Coarse || !symbolId.isValid()) {
        return Err::Ok;
    }
    const ComputeStructuralConnectionRepresentorData* data = drawing.get();
    const XYZ origin = data ? data->getOrigin() : XYZ{};
    for (const InputMemberId& member : m_inputMemberIds) {
        XYZ position;
        double angle = 0;
        const ElementId id = member.getElementId();
        // Two separate reasons to skip a member: the view or the geometry rules its symbol out, or
        // the user has hidden it for this element. The other members keep theirs.
        if (!mayDisplayConnectionSymbolAt(view, id, origin, &position, &angle, nullptr) ||
            m_connElemSymbolsInvisible.contains(id)) {
            continue;
        }
        if (!getDocument().get<FamilyInstance>(id)) {
            dbgWarn("No family instance.");
            continue;
        }
        auto symbol = std::make_unique<GGroup>();
        const AnnotationFamilyToGGroupOptions options{view, position, angle};
        if (addAnnotationFamilyToGGroup(getDocument(), symbolId, options, *symbol) != Err::Ok) {
            dbgWarn("Call to addAnnotationFamilyToGGroup() failed.");
        }
        group.attachSubNode(std::move(symbol));
        symbolsAdded = true;
    }
    return Err::Ok;
}

// Computes the origin anew on each call. A loop over members should find it once and call
// mayDisplayConnectionSymbolAt, as addSymbolsAtConnElemsEnds does.
bool StructuralConnectionHandler::mayDisplayConnectionSymbolForConnectedElement(const DBView& view, ElementId elementId,
                                                                                XYZ* position, double* angle,
                                                                                int* endIndex) const {
    return mayDisplayConnectionSymbolAt(view, elementId, getOrigin(), position, angle, endIndex);
}

// Decides whether a member gets a symbol in this view, and at which end and angle. The end index
// is written even when the answer is no, while the position is written only when it is yes; both
// pointers may be null.
bool StructuralConnectionHandler::mayDisplayConnectionSymbolAt(const DBView& view, ElementId elementId,
                                                               const XYZ& origin, XYZ* position, double* angle,
                                                               int* endIndex) const {
    if (endIndex) {
        *endIndex = -1;
    }
    const auto* member = getDocument().get<FamilyInstance>(elementId);
    const ViewType type = view.getViewType();
    if (!member || !isPlanLike(type)) {
        return false;
    }
    const StructType structType = member->getStructType();
    // A column gets a symbol in sections only, not in floor or ceiling plans.
    if (structType == StructType::Column && type != ViewType::Section) {
        return false;
    }
    const Owner<GCurve> curve = member->getCurve();
    if (!curve) {
        return false;
    }
    const double length = curve->length();
    int end = -1;
    for (const int candidate : {0, 1}) {
        // An end counts when it is closer to the origin than a fifth of the member's length. For a
        // length of 10, a distance of 1.5 passes and 2.0 does not, since the tolerance keeps the
        // limit itself out. End 0 is tried first, and a member of no length never passes.
        if (vecDist(curve->getEnd(candidate), origin) + kSymbolNearEndTolerance < kSymbolNearEndRatio * length) {
            end = candidate;
            break;
        }
    }
    // Reported before the tests below, so a caller can tell a member without a near end, which
    // gives -1, from one whose symbol could not be placed.
    if (endIndex) {
        *endIndex = end;
    }
    if (end == -1) {
        return false;
    }
    XYZ at;
    bool found = false;
    // Framing and columns have their own computations; a member of another structural type leaves
    // found false and gets no symbol.
    if (structType == StructType::Beam || structType == StructType::Brace) {
        found = StructuralConnectionUtil::computeSymbolEndsAndAngleForFraming(*member, view, end, at, angle);
    } else if (structType == StructType::Column) {
        found = StructuralConnectionUtil::computeSymbolEndsAndAngleForColumn(*member, view, end, at, angle);
    }
    if (found && position) {
        *position = at;
    }
    return found;
}

// The set holds the hidden elements, so any id that is not in it counts as visible, even one that
// is not connected here.
bool StructuralConnectionHandler::isSymbolVisibleForConnectedElement(ElementId elementId) const {
    return !m_connElemSymbolsInvisible.contains(elementId);
}

// A negative id or an unchanged state returns before the element is touched, so repeating a call
// marks nothing as changed. A real change is touched first, then written, then marked as a change
// of appearance.
void StructuralConnectionHandler::setConnectedElementSymbolVisibility(ElementId elementId, bool visible) {
    if (elementId.value() < 0 || isSymbolVisibleForConnectedElement(elementId) == visible) {
        return;
    }
    preTouchElement();
    if (visible) {
        m_connElemSymbolsInvisible.erase(elementId);
    } else {
        m_connElemSymbolsInvisible.insert(elementId);
    }
    markAtomTouched(AtomKind::appearance);
}

// Goes from the connection to its symbol type and from there to the family symbol. When the type
// is missing the invalid id comes back, and addSymbolsAtConnElemsEnds then leaves the view to the
// disc.
ElementId StructuralConnectionHandler::getConnectionFamilySymbol() const {
    const auto* type = getDocument().get<StructuralConnectionType>(m_connectionSymbolId);
    return type ? type->getFamilySymbolId() : kInvalidId;
}

}  // namespace trabeon
