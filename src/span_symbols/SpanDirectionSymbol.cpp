// The span direction symbol's data, checks, span angle, reference lines, and its answers to editing. Its hidden
// instance, its fit to the floor and its steps are in SpanDirectionSymbolFit.cpp.
#include "span_symbols/SpanDirectionSymbol.h"

#include <cmath>

#include "building/floors/Floor.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/helpers/MoveHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/links/LinkedDocumentSource.h"
#include "database/parameters/ParamTable.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "graphics/GGroup.h"
#include "graphics/GeomRef.h"
#include "module/TrabeonFailures.h"
#include "shared/ScalarCompare.h"
#include "shared/TagReferenceLine.h"

namespace trabeon {

// The order is shared with the fit, which keeps its lengths in plain arrays and matches them to
// these ids by index alone. A reordering here must be repeated in measureExtents, or lengths end
// up on the wrong side of the head.
const std::array<ElementId, 4> SpanDirectionSymbol::kExtentParams{
    ParamId::spanPositiveCrossExtent, ParamId::spanNegativeCrossExtent, ParamId::spanNegativeSpanExtent,
    ParamId::spanPositiveSpanExtent};

// The four extents are no fields, since the constructor adds them as parameters, and the span
// angle is none because it is read from the floor.
const PersistentClass<SpanDirectionSymbol, IndependentTag> SpanDirectionSymbol::kClass{
    "SpanDirectionSymbol",
    Version{5},
    {
        field("m_actualSymbolId", &SpanDirectionSymbol::m_actualSymbolId),
        field("m_instanceId", &SpanDirectionSymbol::m_instanceId),
        field("m_refPointTrf", &SpanDirectionSymbol::m_refPointTrf),
        field("m_isFooting", &SpanDirectionSymbol::m_isFooting),
    }};

namespace {

const ParamTableInit kSpanDirectionSymbolParams{[](ParamTable& table) {
    // Signed, because angles computed here come from atan2 and run from -pi to pi.
    table.add<ParamDefValue>(ParamId::spanSymbolAngle, SpecTypeId::Angle, AllowedValues::Signed);
    for (const ElementId id : SpanDirectionSymbol::kExtentParams) {
        table.add<ParamDefValue>(id, SpecTypeId::SheetLength);
    }
}};

/// A scale of 0 would put the ends at infinity.
double usableScale(double scale) {
    // Negative scales are replaced too, as anything below 1e-9 becomes 1. A scale such as 1/96,
    // about 0.0104, passes unchanged.
    return scale < 1e-9 ? 1.0 : scale;
}

const DBView* findView(const ADocument& doc, ElementId viewId) {
    return doc.get<DBView>(viewId);
}

/// The transform's origin moved vertically onto the face, which must be planar.
std::optional<Trf> trfAtFacePoint(const Face& face, const Trf& trf) {
    const Plane* plane = face.getPlane();
    const XYZ normal = plane ? plane->getNorm() : XYZ{};
    // A vertical plane has no z in its normal, so no vertical move could reach it and the division
    // below would be by almost zero.
    if (!plane || std::abs(normal.z) < kEpsilon) {
        return std::nullopt;
    }
    Trf placed = trf;
    // Moving by dz changes the distance to the plane by dz * normal.z, hence the division. With
    // the normal (0, 0.6, 0.8) and a distance of 4 the origin drops by 5, since 5 * 0.8 = 4. The
    // x, the y and the axes stay as they were.
    placed.origin.z -= plane->signedDistance(trf.origin) / normal.z;
    return placed;
}

}  // namespace

// Construction and checks

SpanDirectionSymbol::SpanDirectionSymbol() = default;

// The base takes the host first, because both setIsFooting and getRefPointTrf look the floor up
// through the tag. Each extent starts from the type's value, or from kDefaultExtent where the type
// has none, and the hidden instance is left to createDummyInstance.
SpanDirectionSymbol::SpanDirectionSymbol(ADocument& doc, ElementId viewId, const HostOrLinkElementId& host,
                                         const XYZ& head, ElementId symbolId)
    : IndependentTag(doc, viewId, TaggedRef(host), head, symbolId) {
    setIsFooting();
    const Element* symbol = doc.getElement(symbolId);
    for (const ElementId id : kExtentParams) {
        const std::optional<double> value = symbol ? symbol->getDoubleParam(id) : std::nullopt;
        addParam(id, value.value_or(kDefaultExtent));
    }
    // This is the baseline from which tryFitInHost later works out how far the floor has moved. If
    // the floor gives no place on its top, the member keeps its default.
    getRefPointTrf(m_refPointTrf);
}

// All arguments are checked before the document is touched, so a refused call leaves no half-made
// symbol behind.
SpanDirectionSymbol& SpanDirectionSymbol::create(ADocument& doc, ElementId viewId,
                                                 const HostOrLinkElementId& elemIdToTag, const XYZ& head,
                                                 ElementId symbolId) {
    if (!isValidView(doc, viewId)) {
        throw ArgumentException("viewId", "The specified viewId should represent a Plan View.");
    }
    if (!isValidHost(doc, elemIdToTag)) {
        throw ArgumentException("elemIdToTag", "The specified elemIdToTag should represent a Floor element.");
    }
    if (!isValidSymbol(doc, symbolId)) {
        throw ArgumentException(
            "symbolId",
            "The specified symbolId isn't valid. It should be a FamilySymbol of SpanDirectionSymbol category.");
    }
    // A head that is not finite would spoil every distance the fit measures from it.
    if (!head.isFinite()) {
        throw ArgumentException("head", "The point must be given by finite numbers.");
    }
    return publicEntry([&]() -> SpanDirectionSymbol& {
        // The symbol joins the document before its instance is made, because the instance's data
        // holds the symbol's id. Regeneration comes last, when the steps of both can run.
        auto& symbol = doc.addElement(std::make_unique<SpanDirectionSymbol>(doc, viewId, elemIdToTag, head, symbolId));
        symbol.createDummyInstance(doc);
        doc.regenerate();
        return symbol;
    });
}

// For a floor in a link the caller still has to apply the link's transform, as
// FloorAnnotationHelper does.
XYZ SpanDirectionSymbol::getDefaultPlacementPoint(const ADocument& doc, const HostOrLinkElementId& elemIdToTag) {
    if (!isValidHost(doc, elemIdToTag)) {
        throw ArgumentException("elemIdToTag", "The specified elemIdToTag should represent a Floor element.");
    }
    // The cast cannot give null here, since isValidHost has just made the same lookup and cast.
    const auto* floor = dynamic_cast<const Floor*>(getElementFromCorrectDocument(doc, elemIdToTag));
    const Face* face = floor->getBasicTopOrBottomFace(FloorSide::Top);
    if (!face) {
        dbgWarn("Null face in Host element. Can't compute default placement point");
        return kOrigin;
    }
    return face->evaluateAtCenterOfEnvelope().point;
}

bool SpanDirectionSymbol::isValidHost(const ADocument& doc, const HostOrLinkElementId& host) {
    // An element of another class and a lookup that finds nothing both give false, because
    // dynamic_cast yields null for either.
    return dynamic_cast<const Floor*>(getElementFromCorrectDocument(doc, host)) != nullptr;
}

bool SpanDirectionSymbol::isValidSymbol(const ADocument& doc, ElementId symbolId) {
    // The category asked is always that of floors, also for symbols on foundation slabs.
    const auto* symbol = doc.get<FamilySymbol>(symbolId);
    return symbol && !symbol->isSecondary() && symbol->getCategoryId() == CategoryId::spanDirectionSymbols;
}

bool SpanDirectionSymbol::isValidView(const ADocument& doc, ElementId viewId) {
    const DBView* view = findView(doc, viewId);
    return view && !getAcceptableViewTypes().rejects(view->getViewType());
}

// Starting from a full rejection keeps any view type out until it is allowed here by name. Both
// isValidView and getRejectedViewRules read this one list, so placing a symbol and the host's own
// checks cannot drift apart.
RejectedViewRules SpanDirectionSymbol::getAcceptableViewTypes() {
    RejectedViewRules rules = RejectedViewRules::rejectAllViewTypes();
    rules.allow(ViewType::FloorPlan);
    rules.allow(ViewType::CeilingPlan);
    return rules;
}

RejectedViewRules SpanDirectionSymbol::getRejectedViewRules() const {
    return getAcceptableViewTypes();
}

// Repeats the test that create makes, looking the id up in this symbol's document.
bool SpanDirectionSymbol::isValidTypeImpl(const Element& type) const {
    return isValidSymbol(getDocument(), type.getId());
}

// The category follows the kind of floor, and getReferenceLine takes its graphics style from it.
// The category that isValidSymbol asks of the type does not change with it.
ElementId SpanDirectionSymbol::getCategoryId() const {
    return m_isFooting ? CategoryId::foundationSpanDirectionSymbols : CategoryId::spanDirectionSymbols;
}

// The floor and its span

const Floor* SpanDirectionSymbol::getFloor() const {
    // Finds floors in links as well, hence the const result. Null without a document or when the
    // tagged element is no floor, so callers must test it.
    return hasDocument() ? dynamic_cast<const Floor*>(getConstFirstTaggedElement()) : nullptr;
}

// Unlike getFloor, this yields only a floor of this document, as a linked one must not be written
// to. Null is passed on after the warning.
Floor* SpanDirectionSymbol::getFloorForWrite() {
    Element* floor = getFirstTaggedElementIfLocal();
    if (!floor) {
        dbgWarn("Element is null");
    }
    return dynamic_cast<Floor*>(floor);
}

void SpanDirectionSymbol::setIsFooting() {
    const Floor* floor = getFloor();
    // Without a floor the flag keeps its last value, so the category does not switch when the host
    // cannot be found.
    if (!floor) {
        dbgWarn("ElemToTag for SpanDirectionSymbol isn't Floor or SlabFooting");
        return;
    }
    setField(*this, m_isFooting, floor->getIsFooting());
}

// The stored angle comes from the floor by way of getParameterValueImpl and is in the coordinates
// of the floor's document. Without a floor there is no value, and the angle is 0.
double SpanDirectionSymbol::getSpanDirectionAngle() const {
    const std::optional<double> stored = getParameterValue(ParamId::spanSymbolAngle).get<double>();
    if (!stored) {
        return 0.0;
    }
    if (!isFirstTaggedElemInLink() || !getDocument().getElement(getFirstTaggedElemLinkInstId())) {
        return *stored;
    }
    // Turning a vector instead of adding an angle also covers mirrored links. A link turned by 90
    // degrees takes a stored 0 from (1, 0) to (0, 1), giving pi/2, while one mirrored in the x
    // axis takes pi/6 to -pi/6.
    const XYZ span = getFirstTaggedElemLinkTrf().transformVector({std::cos(*stored), std::sin(*stored), 0});
    return std::atan2(span.y, span.x);
}

// The new angle travels through setParameterValueImpl to the floor; the symbol stores nothing. The
// comparison uses this document's coordinates, and those are the floor's own wherever a write is
// possible, as linked floors are not written.
Err SpanDirectionSymbol::setSpanDirectionAngle(double angle) {
    if (scalarAlmostEqual(angle, getSpanDirectionAngle())) {
        return Err::Ok;
    }
    return setParameterValue(ParamId::spanSymbolAngle, angle);
}

// The hidden instance's symbol

void SpanDirectionSymbol::setActualSymbolId(ElementId symbolId) {
    setField(*this, m_actualSymbolId, symbolId);
}

void SpanDirectionSymbol::setDummyInstanceId(ElementId instanceId) {
    setField(*this, m_instanceId, instanceId);
}

// Looked up by id at each call, so no pointer is held between calls. Null is a possible answer
// that callers check for.
const FamilyInstance* SpanDirectionSymbol::getDummyInstance() const {
    return getDocument().get<FamilyInstance>(m_instanceId);
}

FamilyInstance* SpanDirectionSymbol::getDummyInstance() {
    return getDocument().get<FamilyInstance>(m_instanceId);
}

// The reference point and the reference lines

bool SpanDirectionSymbol::getRefPointTrf(Trf& out) const {
    // `out` is written only on success, so a caller that ignores the result keeps the transform it
    // had.
    const Floor* floor = getFloor();
    const std::optional<Trf> frame = floor ? floor->getMoveHelper()->getElementRefPointTrf() : std::nullopt;
    if (!frame) {
        return false;
    }
    Trf trf = *frame;
    // The frame of a linked floor is in the coordinates of its own document, so the link's
    // transform is applied on top of it.
    if (isFirstTaggedElemInLink() && getDocument().getElement(getFirstTaggedElemLinkInstId())) {
        trf = Trf::concatTrf(getFirstTaggedElemLinkTrf(), trf);
    }
    const Face* top = floor->getBasicTopOrBottomFace(FloorSide::Top);
    const std::optional<Trf> placed = top ? trfAtFacePoint(*top, trf) : std::nullopt;
    if (!placed) {
        return false;
    }
    out = *placed;
    return true;
}

// Each line runs through the head along one direction, and its two ends come from the extent pair
// of that direction. Any index other than the two constants gives null, which addReferences skips.
Owner<GLine> SpanDirectionSymbol::getReferenceLine(int which, const DBView* view) const {
    if (which != kSpanLine && which != kCrossLine) {
        return nullptr;
    }
    const double angle = getSpanDirectionAngle();
    // The cross direction is the span turned by 90 degrees counter-clockwise, the same as
    // kZAxis.cross(span) in measureExtents. For an angle of 0 it is (0, 1, 0), so the positive
    // cross extent lies to the left.
    const XYZ along =
        which == kSpanLine ? XYZ{std::cos(angle), std::sin(angle), 0} : XYZ{-std::sin(angle), std::cos(angle), 0};
    double scale = 1.0;
    // The extents are sheet lengths, so the line's length in the model depends on the view. A view
    // this symbol does not belong to is passed over for the owner view, and with neither the scale
    // stays 1.
    if (view && isElementViewSpecificToDBView(view->getId())) {
        scale = view->getViewScale();
    } else {
        dbgWarn("Caller did not supply workable a pDBView.");
        if (const DBView* owner = getOwnerDBView(*this)) {
            scale = owner->getViewScale();
        }
    }
    scale = usableScale(scale);
    const ElementId positive = which == kCrossLine ? ParamId::spanPositiveCrossExtent : ParamId::spanPositiveSpanExtent;
    const ElementId negative = which == kCrossLine ? ParamId::spanNegativeCrossExtent : ParamId::spanNegativeSpanExtent;
    const double ahead = getDoubleParam(positive).value_or(1.0);
    const double behind = getDoubleParam(negative).value_or(1.0);
    // Dividing by the scale undoes the multiplication in reachAlong: an extent of 1/12 foot at a
    // scale of 1/96 ends 8 feet from the head. `which` goes along as the line's id, and
    // getEffectiveSegInPlane later reads it back as the tag of a reference.
    auto line =
        std::make_unique<GLine>(getHeadPos() + along * (ahead / scale), getHeadPos() - along * (behind / scale), which);
    line->setGStyleId(getDocument().getCategoryTable().getGStyleId(getCategoryId()));
    line->setFlag(NodeFlag::Referenceable);
    line->setVisibleType(VisibleType::Reference);
    return line;
}

void SpanDirectionSymbol::addReferences(GGroup& group, const DBView& view) const {
    for (const int which : {kSpanLine, kCrossLine}) {
        if (Owner<GLine> line = getReferenceLine(which, &view)) {
            group.attachSubNode(std::move(line));
        }
    }
}

Owner<GCurve> SpanDirectionSymbol::getEffectiveSegInPlane(const GeomRef& ref, const Plane* plane, ElementId viewId,
                                                          Arr<Atom>* atoms) const {
    // Only a whole line can be referred to, so references to its end points 0 and 1 are refused.
    // The ends move with each fit and with the view's scale.
    if (ref.getPoint() == 0 || ref.getPoint() == 1 || (ref.getTag() != kSpanLine && ref.getTag() != kCrossLine)) {
        return nullptr;
    }
    const DBView* view = findView(getDocument(), viewId);
    // A view that does not fit is dropped here, so that the owner view replaces it below just as
    // if no view had been given.
    if (view && !isElementViewSpecificToDBView(viewId)) {
        dbgWarn("Caller supply a pDBView to which this element is not view specific.");
        view = nullptr;
    }
    if (!view) {
        view = getOwnerDBView(*this);
    }
    return referenceLineInPlane(getReferenceLine(ref.getTag(), view), plane, getId(), atoms);
}

// Parameters

void SpanDirectionSymbol::listParams(Arr<ElementId>& ids) const {
    IndependentTag::listParams(ids);
    // The leader settings make no sense for a symbol that allows no leader, and the fit rewrites
    // the extents. Leaving the list does not remove a parameter: the angle is still answered
    // below, and completeFitInHost still writes the extents.
    std::erase_if(ids, [](ElementId id) {
        return id == ParamId::tagHasLeader || id == ParamId::spanSymbolAngle || id == ParamId::tagOrientation ||
               id == ParamId::tagLeaderType || std::ranges::find(kExtentParams, id) != kExtentParams.end();
    });
}

// The angle is returned as the floor holds it, without the link's turn that getSpanDirectionAngle
// adds. An empty value means that there is no floor.
ParameterValue SpanDirectionSymbol::getParameterValueImpl(ElementId paramId) const {
    if (paramId != ParamId::spanSymbolAngle) {
        return IndependentTag::getParameterValueImpl(paramId);
    }
    const Floor* floor = getFloor();
    return floor ? floor->getParameterValue(ParamId::floorSpanDirection) : ParameterValue();
}

// Err::Ok does not prove that the floor was written. It is also returned for a value that is no
// number, for an unchanged angle and for a floor in a link or one not found.
Err SpanDirectionSymbol::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId != ParamId::spanSymbolAngle) {
        return IndependentTag::setParameterValueImpl(paramId, value);
    }
    const std::optional<double> current = getParameterValueImpl(paramId).get<double>();
    if (!current || !value.isDouble() || scalarAlmostEqual(value.asDouble(), *current)) {
        return Err::Ok;
    }
    if (isFirstTaggedElemInLink()) {
        dbgWarn("SpanDirectionSymbol tried to write into a linked element!");
        return Err::Ok;
    }
    Floor* floor = getFloorForWrite();
    // The floor's parameter is a parent of SpanDirFitInHostRegenStep, so this write also leads to
    // a new fit of the symbol.
    return floor ? floor->setParameterValue(ParamId::floorSpanDirection, value) : Err::Ok;
}

bool SpanDirectionSymbol::isParameterModifiableImpl(ElementId paramId) const {
    if (paramId == ParamId::spanSymbolAngle) {
        return !isFirstTaggedElemInLink();
    }
    return IndependentTag::isParameterModifiableImpl(paramId);
}

bool SpanDirectionSymbol::isValidParameterValueImpl(ElementId paramId, const ParameterValue& value,
                                                    Owner<FailureMessage>* failure) const {
    if (paramId == ParamId::spanSymbolAngle) {
        // The number itself is not examined. What counts is whether there is a floor in this
        // document that could take it.
        return getFloor() && !isFirstTaggedElemInLink();
    }
    return IndependentTag::isValidParameterValueImpl(paramId, value, failure);
}

// Editing

double SpanDirectionSymbol::getRotationAngle(const DBView& view) const {
    // Adds the angle that the inverse of the view's frame gives to the x axis. If it takes that
    // axis to (0, -1, 0), the addition is -pi/2 and a span of pi/2 comes out as 0. The sum is not
    // brought back into the range of atan2.
    const XYZ right = view.getViewFrame().inverse().transformVector(kXAxis);
    return getSpanDirectionAngle() + std::atan2(right.y, right.x);
}

Err SpanDirectionSymbol::transform(const Trf& trf, Arr<Atom>* atoms) {
    // With `atoms` given the call only asks what would be affected, so the floor must not be
    // changed then.
    if (!atoms) {
        // Turning the symbol turns the floor's span.
        const double angle = getSpanDirectionAngle();
        // The direction is transformed as a vector so that mirroring works as well as turning:
        // mirrored in the y axis, a span of 30 degrees becomes one of 150. For a floor in a link,
        // setParameterValueImpl drops the write and the span stays.
        const XYZ span = trf.transformVector({std::cos(angle), std::sin(angle), 0});
        setSpanDirectionAngle(std::atan2(span.y, span.x));
        // Touched by hand, because the reach to the floor's edges depends on the direction and the
        // head.
        markAtomTouched(AtomKind::spanSymbolFit);
    }
    return IndependentTag::transform(trf, atoms);
}

// The hidden instance changes type along with the symbol, since its computed symbol is the
// picture. The fit is touched because the new type may bring other default extents. Without an
// instance the symbol's own type still changes.
Err SpanDirectionSymbol::changeTypeIdImpl(ElementId typeId) {
    if (FamilyInstance* instance = getDummyInstance()) {
        instance->changeTypeIdInternal(typeId);
        markAtomTouched(AtomKind::spanSymbolFit);
    } else {
        dbgWarn("Missing Instance in Span Direction Symbol");
    }
    return IndependentTag::changeTypeIdImpl(typeId);
}

void SpanDirectionSymbol::addDeletionParents(DeletionParents& parents) const {
    // The computed symbol is only watched, because updateForDeletion has a replacement for it. The
    // instance is essential, and its user data names this symbol as essential in turn, which ties
    // the two together.
    parents.addWatched(m_actualSymbolId);
    parents.addEssential(m_instanceId);
    IndependentTag::addDeletionParents(parents);
}

void SpanDirectionSymbol::updateForDeletion(UpdateForDeletionArgs& args) {
    if (args.isDeleted(m_actualSymbolId)) {
        // The symbol's own type stands in as the picture until ComputedSymbolStep next takes over
        // the computed symbol.
        setField(*this, m_actualSymbolId, getTypeId());
    }
    IndependentTag::updateForDeletion(args);
}

Err SpanDirectionSymbol::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    // A missing owner view is treated like a view that is no plan: the failure is posted and the
    // base class does not get to run.
    if (const DBView* view = getOwnerDBView(*this); view && isPlanViewType(view->getViewType())) {
        return IndependentTag::updateAfterPasteInto(args);
    }
    getDocument().postFailure(FailureMessage(SpanDirectionSymbolFailures::NonPlanView, getId()));
    return Err::Failed;
}

}  // namespace trabeon
