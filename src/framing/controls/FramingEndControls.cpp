/*
 * Draws the icons, texts and grips at the ends of framing members and carries clicks, typed values
 * and drags back to those members. The controls keep the member's id and look it up in the
 * document whenever they draw or act, so they hold no pointer to it between calls. Drawing works
 * out a place from the member's curve or ends and the view's axes, and gives null where nothing
 * can be shown. Editing writes to the curve driver, to a parameter or through a pick. Ends are
 * numbered 0 for start or base and 1 for end or top. The two text controls also record where they
 * last drew.
 */
#include "framing/controls/FramingEndControls.h"

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/AtomKind.h"
#include "database/units/Formatting.h"
#include "essentials/datums/Level.h"
#include "essentials/views/AnnotationSettings.h"
#include "essentials/views/DBView.h"
#include "essentials/views/GView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "graphics/GBitmap.h"
#include "graphics/GRep.h"
#include "graphics/GText.h"

namespace trabeon {

const PersistentClass<StructFramJoinControl, ViewControl> StructFramJoinControl::kClass{
    "StructFramJoinControl",
    {
        field("m_endIdx", &StructFramJoinControl::m_endIdx),
    }};

// The reference taken away by invert() is registered as an unsaved field, unlike the end index, so
// it is working state of the control and not part of the beam's data.
const PersistentClass<BeamEndReferenceControl, ViewControl> BeamEndReferenceControl::kClass{
    "BeamEndReferenceControl",
    {
        field("m_endIdx", &BeamEndReferenceControl::m_endIdx),
        unsavedField(&BeamEndReferenceControl::m_rememberedRef),
    }};

const PersistentClass<SlopedBeamOffsetControl, ViewControl> SlopedBeamOffsetControl::kClass{
    "SlopedBeamOffsetControl",
    {
        unsavedField(&SlopedBeamOffsetControl::m_origin),
        unsavedField(&SlopedBeamOffsetControl::m_textDir),
        unsavedField(&SlopedBeamOffsetControl::m_command),
    }};

const PersistentClass<ShapeHandleDragControl, ViewControl> ShapeHandleDragControl::kClass{
    "ShapeHandleDragControl",
    {
        unsavedField(&ShapeHandleDragControl::m_handle),
    }};

const PersistentClass<StructEndControl, ViewControl> StructEndControl::kClass{
    "StructEndControl",
    {
        unsavedField(&StructEndControl::m_end),
    }};

// All the fields are unsaved ones: the ends are given at construction, and the origin and text
// direction are worked out again at each successful drawing.
const PersistentClass<BeamJoinElevationControl, ViewControl> BeamJoinElevationControl::kClass{
    "BeamJoinElevationControl",
    {
        unsavedField(&BeamJoinElevationControl::m_endInfos),
        unsavedField(&BeamJoinElevationControl::m_origin),
        unsavedField(&BeamJoinElevationControl::m_textDir),
    }};

namespace {

/// The icons stand this far from where they belong, along the member or on the screen.
constexpr double kReferenceIconGap = 0.2;
constexpr double kJoinIconShift = 0.015;
/// In pixels, with the lengths in the model that serve a window without a scale.
constexpr double kOffsetTextGap = 5;
constexpr double kJoinTextRise = 10;
constexpr double kJoinTextRiseWithoutScale = 0.1;
constexpr double kLeastHalfWidth = 0.25;
/// The text of the offsets and the join elevation: on paper, at the size of control texts.
TextFormat controlTextFormat(const ADocument& doc) {
    // With this alignment the origin of a text is the middle of its lower edge, so the gaps and
    // rises used below are measured to the bottom of the letters.
    return {.size = annotationSetting(AnnotationSetting::ControlTextSize, doc.getAUnits()),
            .align = TextAlign::BottomCenter};
}

/// Its end's offset, or the base's or top's of a slanted column.
ElementId offsetParamOf(const FamilyInstance& member, int end) {
    // A slanted column and a beam keep their offsets in different parameters, so reading and
    // writing must both come through here to reach the same one. An end other than 0 counts as the
    // second: end 1 gives topOffset for a column and endLevelOffset for a beam.
    if (member.isCurveDrivenColumn()) {
        return end == 0 ? ParamId::baseOffset : ParamId::topOffset;
    }
    return end == 0 ? ParamId::startLevelOffset : ParamId::endLevelOffset;
}

// Ties a command to the end it edits, 0 or 1. Other commands give nothing, which the offset
// control takes as having no end to show or set.
std::optional<int> endOfOffsetCommand(CoreId command) {
    switch (command) {
        case CoreId::EditStartOffset:
        case CoreId::EditColumnBaseOffset: return 0;
        case CoreId::EditEndOffset:
        case CoreId::EditColumnTopOffset: return 1;
        default: return std::nullopt;
    }
}

/// Stores the vector unless it equals the stored one but for rounding, relative to their sizes.
void storeUnlessAlike(XYZ& stored, const XYZ& value) {
    // The tolerance grows with the vectors, at about one part in 1e9. With (100, 0, 0) stored, a
    // value 5e-8 away has a squared difference of 2.5e-15 against a limit of 2e-14, so the stored
    // one stays. Two vectors that are both practically zero count as alike, which the first test
    // settles without relying on a vanishing limit.
    const double sizes = stored.lengthSquared() + value.lengthSquared();
    if (sizes < 1e-18 || (value - stored).lengthSquared() <= 1e-18 * sizes) {
        return;
    }
    stored = value;
}

/// Whether the view's axes can place a text: a view whose frame has lost an axis cannot.
bool hasTextAxes(const ViewDirections& axes) {
    return !vecIsNull(axes.right) && !vecIsNull(axes.up) && !vecIsNull(axes.view);
}

double parseLength(const ADocument& doc, const AString& text) {
    // The text is read in the document's units. A failed parse becomes an exception here, so that
    // callers can write the result to a parameter without a check of their own.
    const std::optional<double> value = parseValue(doc.getAUnits(), SpecTypeId::Length, text);
    if (!value) {
        throw ArgumentException("text", "This is no length.");
    }
    return *value;
}

/// The member's direction as the view shows it, and its length there.
std::optional<std::pair<XYZ, double>> getInstDirOnViewPlane(const DBView& view, const FamilyInstance& instance) {
    const XYZ origin = view.getProjectionPlane().getOrigin();
    const XYZ normal = view.getViewDirection();
    const auto [start, end] = instance.getEnds();
    // Both ends are projected onto the view's plane first, so the length is the one seen and not
    // the true one. A member from (0, 0, 0) to (3, 0, 4) seen along Z gives the direction (1, 0,
    // 0) and the length 3. One seen end-on shrinks to a point, has no direction and gives nothing.
    const XYZ along = projectOnPlane(end, origin, normal) - projectOnPlane(start, origin, normal);
    const std::optional<XYZ> unit = vecUnit(along);
    return unit ? std::optional(std::pair{*unit, along.length()}) : std::nullopt;
}

// Shared by the two controls that show a value. The direction sets the way the text runs, while
// its up vector comes from the view. The command is put on the text node so that the text itself
// leads to the edit.
Owner<GRep> makeTextGRep(const DBView& view, const AString& text, const XYZ& origin, const XYZ& direction,
                         CoreId command) {
    auto graphics = std::make_unique<GRep>(kInvalidId, GObjectType::Annotation);
    graphics->setFlag(NodeFlag::OnTop);
    GText& node = graphics->add<GText>(text, origin, controlTextFormat(view.getDocument()), view.getViewScale(),
                                       direction, view.getViewDirections().up);
    node.setControlCommand(command);
    // The text is known by the command that it runs.
    node.setTag(static_cast<int>(command));
    return graphics;
}

}  // namespace

std::optional<double> convertPixelToModelLength(const GView& window, double pixels) {
    const double scale = window.getPixelScale();
    // The scale is in pixels per model unit: 10 pixels at a scale of 50 give 0.2. A scale near
    // zero would make the quotient useless, so the callers here supply a model length of their own
    // through value_or().
    return scale < kEpsilon ? std::nullopt : std::optional(pixels / scale);
}

// Join

StructFramJoinControl::StructFramJoinControl(ADocument& doc, ElementId memberId, int end)
    : ViewControl(doc, memberId), m_endIdx(end) {
    // A default-constructed control holds -1 instead, which is why drawing and the list of parents
    // test the index again.
    if (!isEndIndex(end)) {
        throw ArgumentException("endIdx", "endIdx must be 0 or 1");
    }
}

void StructFramJoinControl::getParentsAtomic(Arr<Atom>& parents) const {
    if (isEndIndex(m_endIdx)) {
        parents.push_back(Atom::element(getElemId()));
    }
}

void StructFramJoinControl::toggle() {
    // The driver is asked for in its writable form because the flag is changed. A member without a
    // curve driver has no flag to turn, and the click then does nothing.
    CurveDriver* driver = getDocument().require(getElemId()).getCurveDriverForWrite();
    if (driver) {
        driver->setNoJoinAtEnd(m_endIdx, !driver->noJoinAtEnd(m_endIdx));
    }
}

Owner<GRep> StructFramJoinControl::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    if (!isEndIndex(m_endIdx)) {
        return nullptr;
    }
    const auto* member = getDocument().get<FamilyInstance>(getElemId());
    const FamInstCurveDriver* driver = member ? member->getFamInstCurveDriver() : nullptr;
    if (!dbgAssert(driver != nullptr)) {
        return nullptr;
    }
    // The icon is placed from the justified curve, which can lie beside the member's own location
    // line. Without that curve there is no end to mark.
    const Owner<GCurve> curve = GeomPosUtil::computeJustifiedCurve(*member);
    if (!curve) {
        return nullptr;
    }
    XYZ point = curve->getEnd(m_endIdx);
    const XYZ tangent = curve->getEndTangent(m_endIdx);
    const ViewDirections axes = view.getViewDirections();
    const ViewType type = view.getViewType();
    const bool isPlanOr3d = type == ViewType::FloorPlan || type == ViewType::CeilingPlan || type == ViewType::ThreeD;
    // In views other than plans and 3D, an end that points straight along the view direction gets
    // no icon, since the member is seen head-on there and has no visible side to put it on.
    if (!isPlanOr3d && vecsAreParallel(axes.view, tangent)) {
        return nullptr;
    }
    const bool noJoin = driver->noJoinAtEnd(m_endIdx);
    // The curve's Z direction is turned about the tangent by the negative of the driver's
    // rotation. The result and its cross product with the tangent serve as the height and width
    // axes of the section.
    const XYZ up =
        Trf::rotation(tangent, -driver->getRotation()).transformVector(GeomPosUtil::getCurveZDir(*member, *curve));
    const XYZ width = tangent.cross(up);
    // A direction square to both the member and the line of sight, thus a sideways one on the
    // screen. It falls back to zero when the two are parallel, which leaves the icon on the end
    // point itself.
    XYZ side = vecUnit(tangent.cross(axes.view)).value_or(XYZ{});
    if (const std::optional<SectionSize> size = GeomPosUtil::getStructFramSectionSize(*member)) {
        // The icon clears the section as the view draws it.
        const double angle = vecAngle(side, width);
        // Mixes half the width and half the height by the angle between the sideways direction and
        // the width axis. For a section 0.5 wide and 1.0 high, an angle of 0 moves the icon by
        // 0.25 and one of 90 degrees by 0.5. Without a known section size the point stays on the
        // curve.
        side = side * (size->width / 2 * std::cos(angle) + size->height / 2 * std::sin(angle));
        point += side;
    }
    // The further shift of the icon follows the sideways direction as an angle from the view's
    // right. A turn of 0 gives the shift (0.015, 0) and one of 90 degrees gives (0, -0.015).
    const double turn = vecAngle(side, axes.right, axes.view);
    // The picture shows the present state, while the command is the opposite one, the change that
    // a click would make.
    return generateControlGRep(noJoin ? BitmapType::JoinDisallowed : BitmapType::JoinAllowed, point,
                               noJoin ? CoreId::AllowJoin : CoreId::DisallowJoin,
                               {kJoinIconShift * std::cos(turn), -kJoinIconShift * std::sin(turn)});
}

// End reference

bool BeamEndReferenceControl::isReferenceSet() const {
    const auto* beam = getDocument().get<FamilyInstance>(getBeamId());
    if (!beam) {
        dbgWarn("No family instance.");
        return false;
    }
    const FamInstCurveDriver* driver = beam->getFamInstCurveDriver();
    if (!driver) {
        dbgWarn("No curve driver.");
        return false;
    }
    // A reference counts as set when it exists, is not empty and names a valid element. The icon,
    // the command and the direction of invert() all rest on this one test, so they agree with each
    // other.
    const Pick* ref = driver->getEndRef(m_endIdx);
    return ref && !ref->isEmpty() && ref->getElementId().isValid();
}

Err BeamEndReferenceControl::invert() {
    auto* beam = getDocument().get<FamilyInstance>(getBeamId());
    FamInstCurveDriver* driver = beam ? beam->getFamInstCurveDriverForWrite() : nullptr;
    if (!driver) {
        return Err::Failed;
    }
    if (!isReferenceSet()) {
        driver->setEndRef(m_endIdx, m_rememberedRef);
        return Err::Ok;
    }
    // The copy must be made before the removal, because the driver's reference is the source of
    // it. isReferenceSet() has just shown that the pointer is not null.
    m_rememberedRef = *driver->getEndRef(m_endIdx);
    driver->removeEndRef(m_endIdx);
    return Err::Ok;
}

Owner<GRep> BeamEndReferenceControl::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    const auto* beam = getDocument().get<FamilyInstance>(getBeamId());
    if (!beam || !beam->getCurveDriver()) {
        dbgWarn(beam ? "No curve driver." : "No family instance.");
        return nullptr;
    }
    const Owner<GCurve> curve = GeomPosUtil::computeJustifiedCurve(*beam);
    if (!curve) {
        return nullptr;
    }
    const double param = curve->getEndParam(m_endIdx);
    const XYZ point = curve->evaluate(param);
    const XYZ origin = view.getProjectionPlane().getOrigin();
    const XYZ normal = view.getViewDirection();
    // The tangent at the end is projected by way of two points, so that it becomes the direction
    // seen in the view. A beam seen along its axis there projects to a point, and no icon is
    // drawn.
    const std::optional<XYZ> seen =
        vecUnit(projectOnPlane(point + curve->evaluateDerivatives(param).first, origin, normal) -
                projectOnPlane(point, origin, normal));
    if (!seen) {
        return nullptr;
    }
    // Just beyond the end, along the beam as the view shows it.
    const XYZ position = point + *seen * (m_endIdx == 0 ? -kReferenceIconGap : kReferenceIconGap);
    const bool isSet = isReferenceSet();
    return generateControlGRep(isSet ? BitmapType::EndReferenceSet : BitmapType::EndReferenceUnset, position,
                               getCommandId());
}

// Offset

void SlopedBeamOffsetControl::setOrigin(const XYZ& point) {
    storeUnlessAlike(m_origin, point);
}

Err SlopedBeamOffsetControl::finishOrGetParents(Arr<Atom>* parents) {
    // The call has two modes. Given a list it names the member's two ends and its curve as what
    // the control depends on, and builds nothing. Given null it adds the base graphics.
    if (parents) {
        parents->emplace_back(AtomKind::curveEnd, getElemId(), 0);
        parents->emplace_back(AtomKind::curveEnd, getElemId(), 1);
        parents->emplace_back(AtomKind::curve, getElemId());
        return Err::Ok;
    }
    addGRep(createBaseGRep());
    return Err::Ok;
}

// What it shows follows from the member when it is drawn, so its content depends on nothing.
void SlopedBeamOffsetControl::getParentsAtomic(Arr<Atom>& /*parents*/) const {}

bool SlopedBeamOffsetControl::isControlVisible(const FamilyInstance& instance, const DBView& view) const {
    // The tests below concern columns only; a beam or brace passes at once, and its commands are
    // checked while drawing.
    if (!instance.isCurveDrivenColumn()) {
        return true;
    }
    const auto [base, top] = instance.getEnds();
    const std::optional<XYZ> axis = vecUnit(top - base);
    // A column seen along its axis has base and top at one place on the screen, where the two
    // texts would cover each other. One whose ends coincide has no axis at all.
    if (!axis || vecsAreParallel(*axis, view.getViewDirection())) {
        return false;
    }
    const bool isTop = m_command == CoreId::EditColumnTopOffset;
    if (!isTop && m_command != CoreId::EditColumnBaseOffset) {
        return false;
    }
    // The offset is measured from the level of that end, so it has no meaning to show where the
    // level cannot be found.
    if (!getDocument().get<Level>(instance.getElementIdParam(isTop ? ParamId::topLevel : ParamId::baseLevel))) {
        return false;
    }
    // An end with an active attachment shows no offset text. Each end is judged for itself, so a
    // column attached at its top can still show the offset of its base.
    return isTop ? !instance.topIsAttachedAndActive(true) : !instance.bottomIsAttachedAndActive(true);
}

void SlopedBeamOffsetControl::setOffset(const AString& text) {
    // A command that names no end leaves the member untouched, and the text is then not even
    // parsed.
    const std::optional<int> end = endOfOffsetCommand(m_command);
    FamilyInstance& member = getDocument().require<FamilyInstance>(getElemId());
    if (end && failed(member.setParameterValue(offsetParamOf(member, *end), parseLength(getDocument(), text)))) {
        throw ArgumentException("text", "The offset cannot be set.");
    }
}

Owner<GRep> SlopedBeamOffsetControl::generateGRep(const DBView& view, bool& useModelGRep) const {
    // Where no text can be drawn the view falls back on the stored graphics, which are empty.
    useModelGRep = true;
    const auto* member = getDocument().get<FamilyInstance>(getElemId());
    const std::optional<int> end = endOfOffsetCommand(m_command);
    if (!member || !member->getStructCurveDriverBase() || !end || !isControlVisible(*member, view)) {
        return nullptr;
    }
    const std::optional<double> value = member->getDoubleParam(offsetParamOf(*member, *end));
    const std::optional<std::pair<XYZ, double>> along = getInstDirOnViewPlane(view, *member);
    if (!value || !along) {
        return nullptr;
    }
    const AString text = formatLength(getDocument().getAUnits(), *value);
    const GView& window = GView::of(view);
    const XYZ endPoint = member->getEnds()[*end];
    // Drawing is const, yet it records the origin and direction of the text in the control. The
    // text is then drawn at the stored origin, so a change within rounding leaves it exactly where
    // it was.
    auto& self = const_cast<SlopedBeamOffsetControl&>(*this);
    if (member->isCurveDrivenColumn()) {
        const ViewDirections axes = view.getViewDirections();
        // The text stands to the upper right of the column's end, by the same distance both ways:
        // 10 pixels, which is 0.2 at 50 pixels per unit, or 0.1 in a window without a scale.
        const double rise = convertPixelToModelLength(window, 2 * kOffsetTextGap).value_or(kJoinTextRiseWithoutScale);
        self.setOrigin(endPoint + axes.up * rise + axes.right * rise);
        self.m_textDir = axes.right;
        return makeTextGRep(view, text, m_origin, m_textDir, m_command);
    }
    // A beam or brace answers only to the commands of its start and end.
    if (m_command != CoreId::EditStartOffset && m_command != CoreId::EditEndOffset) {
        return nullptr;
    }
    XYZ direction = along->first;
    XYZ across = view.getViewDirection().cross(direction);
    // Keeps the text on the upper side of the member and upright. With the view direction (0, 0,
    // 1) and Y up, a beam running along (-1, 0, 0) gives an across of (0, -1, 0), so both vectors
    // are reversed and the text runs along (1, 0, 0). They must be reversed together. The
    // tolerance stops rounding from flipping the text of a member that is drawn vertical.
    if (across.dot(view.getProjectionPlane().getYVec()) < -kEpsilon) {
        across = -across;
        direction = -direction;
    }
    across = vecUnit(across).value_or(XYZ{});
    const double width = member->getStructCurveDriverBase()->getWidth();
    const double half = width < kLeastHalfWidth ? kLeastHalfWidth : width / 2;
    // The gap is added to the half width. For a width of 1 at 100 pixels per unit the text stands
    // 0.5 + 0.05 from the axis; without a scale the gap is a fifth of the half width, giving 0.6.
    const double gap = convertPixelToModelLength(window, kOffsetTextGap).value_or(0.2 * half);
    self.setOrigin(endPoint + across * (half + gap));
    self.m_textDir = direction;

    // A member drawn too short for both texts has them side by side at its middle.
    const double textWidth =
        GText(text, m_origin, controlTextFormat(getDocument()), view.getViewScale()).getModelWidth();
    const double needed = convertPixelToModelLength(window, 2 * 4 + 2).value_or(0) + 0.01 * textWidth;
    if (needed > along->second) {
        // Taken from the direction as first measured, start to end, because the one for the text
        // may have been reversed above. Each text moves half the needed length from the middle
        // toward its own end. With 2 needed on a member drawn 1.5 long, they stand 1 to either
        // side. This replaces the origin set before, while the text direction stays.
        const XYZ towardEnd = m_command == CoreId::EditStartOffset ? -along->first : along->first;
        const auto [start, finish] = member->getEnds();
        self.setOrigin(midpoint(start, finish) + towardEnd * (needed / 2));
    }
    return makeTextGRep(view, text, m_origin, m_textDir, m_command);
}

// Join elevation

Owner<BeamJoinElevationControl> BeamJoinElevationControl::create(ADocument& doc, const Arr<EndInfo>& ends,
                                                                 ElementId viewId) {
    // The constructor takes the member of the first end as the control's target, so an empty list
    // must be turned away before it.
    if (ends.empty()) {
        return nullptr;
    }
    std::optional<ElementId> commonLevel;
    for (const EndInfo& end : ends) {
        const auto* member = doc.get<FamilyInstance>(end.id);
        // A missing member gets the invalid category and so fails the next test, which lets the
        // code after it use the pointer freely.
        const ElementId category = member ? member->getCategoryId() : kInvalidId;
        if (category != CategoryId::structuralColumns && category != CategoryId::structuralFraming) {
            return nullptr;
        }
        ElementId level;
        if (member->getStructType() == StructType::Beam) {
            // A beam has one reference level for both of its ends, whereas a slanted column has
            // one for each. A column's top on the same level as a beam's reference level can thus
            // share a join with that beam, even if its base is on another.
            level = member->getElementIdParam(ParamId::referenceLevel);
        } else if (member->getStructType() == StructType::Column && member->getStructColumnCurveDriver() &&
                   member->getColumnType() == SlantedOrVericalColumnType::SlantedByEnds) {
            level = member->getElementIdParam(end.end == 0 ? ParamId::baseLevel : ParamId::topLevel);
        } else {
            return nullptr;
        }
        // The first end sets the level and the later ones must match it. A single end that fails
        // refuses the whole join, since one typed value is to serve all of them.
        if (!level.isValid() || (commonLevel && *commonLevel != level)) {
            return nullptr;
        }
        commonLevel = level;
    }
    return std::make_unique<BeamJoinElevationControl>(doc, ends, viewId);
}

void BeamJoinElevationControl::setOrigin(const XYZ& point) {
    storeUnlessAlike(m_origin, point);
}

void BeamJoinElevationControl::setTextDir(const XYZ& direction) {
    storeUnlessAlike(m_textDir, direction);
}

void BeamJoinElevationControl::addDeletionParents(DeletionParents& parents) const {
    ViewControl::addDeletionParents(parents);
    for (const EndInfo& end : m_endInfos) {
        parents.addEssential(end.id);
    }
}

void BeamJoinElevationControl::setElevation(const AString& text) {
    // Parsed once, before a member is changed, so that a text which is no length leaves the whole
    // join as it was.
    const double offset = parseLength(getDocument(), text);
    for (const EndInfo& end : m_endInfos) {
        FamilyInstance& member = getDocument().require<FamilyInstance>(end.id);
        // The same value goes to each end through the parameter that fits it. In a join of one
        // beam's end and another's start, it is written to endLevelOffset of the first and
        // startLevelOffset of the second.
        if (failed(member.setParameterValue(offsetParamOf(member, end.end), offset))) {
            throw ArgumentException("text", "The offset cannot be set.");
        }
    }
}

// Whether the view may fall back on stored graphics is left as the view set it: the control stores none.
Owner<GRep> BeamJoinElevationControl::generateGRep(const DBView& view, bool& /*useModelGRep*/) const {
    // The first end stands for the join: its member gives the value shown and its end point the
    // place, though an edit reaches all the ends.
    const FamilyInstance* member =
        m_endInfos.empty() ? nullptr : getDocument().get<FamilyInstance>(m_endInfos.front().id);
    if (!member || !member->getStructCurveDriverBase()) {
        dbgWarn("invalid join data");
        return nullptr;
    }
    const int end = m_endInfos.front().end;
    if (!isEndIndex(end)) {
        dbgWarn("bad arguments");
        return nullptr;
    }
    const ViewDirections axes = view.getViewDirections();
    // Tested before the origin and direction are stored, so a view that cannot place a text does
    // not overwrite what the last good drawing left.
    if (!hasTextAxes(axes)) {
        return nullptr;
    }
    // An offset without a value shows as zero.
    const double value = member->getDoubleParam(offsetParamOf(*member, end)).value_or(0);
    const double rise = convertPixelToModelLength(GView::of(view), kJoinTextRise).value_or(kJoinTextRiseWithoutScale);
    const XYZ origin = member->getEnds()[end] + axes.up * rise;
    auto& self = const_cast<BeamJoinElevationControl&>(*this);
    self.setOrigin(origin);
    self.setTextDir(axes.right);
    return makeTextGRep(view, formatLength(getDocument().getAUnits(), value), origin, axes.right, getCommandId());
}

// Shape handle

int ShapeHandleDragControl::getEnd() const {
    const auto* member = getDocument().get<FamilyInstance>(getTargetId());
    const FamInstUserData* data = member ? member->getFamInstUserData() : nullptr;
    // A missing member, missing user data and a pick that the member does not recognise all come
    // out as -1, so callers have one value to test.
    return data ? data->isShapeHandlePick(m_handle).value_or(-1) : -1;
}

std::optional<XYZ> ShapeHandleDragControl::getHandlePoint() const {
    const auto* member = getDocument().get<FamilyInstance>(getTargetId());
    const int end = getEnd();
    const Owner<GCurve> extended = member && end >= 0 ? GeomPosUtil::computeExtendedInsertionCurve(*member) : nullptr;
    // The end number doubles as the normalized parameter: 0 is the start of the extended curve and
    // 1 its finish. The curve includes the extensions, so the grip follows what dragTo() sets.
    return extended ? std::optional(extended->evaluateNormalized(end)) : std::nullopt;
}

void ShapeHandleDragControl::dragTo(const XYZ& point) {
    FamilyInstance& member = getDocument().require<FamilyInstance>(getTargetId());
    const std::optional<XYZ> handle = getHandlePoint();
    const CurveDriver* driver = member.getCurveDriver();
    // A handle point exists only if getEnd() found an end, so the code below need not consider -1.
    if (!handle || !driver) {
        throw InvalidOperationException("The member has no grip there.");
    }
    const int end = getEnd();
    // The tangent at the start is negated so that outward leads away from the member at both ends,
    // and a positive movement lengthens it.
    const XYZ outward = end == 0 ? -driver->getTangAtEnd(0) : driver->getTangAtEnd(1);
    const ElementId param = end == 0 ? ParamId::startExtension : ParamId::endExtension;
    // Only the part of the movement along the member counts, added to the present extension. With
    // an extension of 0.5, an outward direction of (1, 0, 0) and a grip at (10, 0, 0), a point at
    // (10.3, 2, 0) gives 0.8. A parameter without a value counts as zero.
    const double extension = member.getDoubleParam(param).value_or(0) + (point - *handle).dot(outward);
    if (failed(member.setParameterValue(param, extension))) {
        throw ArgumentException("point", "The end cannot be extended so far.");
    }
}

Owner<GRep> ShapeHandleDragControl::generateGRep(const DBView&, bool& useModelGRep) const {
    useModelGRep = false;
    const std::optional<XYZ> handle = getHandlePoint();
    return handle ? generateControlGRep(BitmapType::DragPoint, *handle, getCommandId()) : nullptr;
}

// End handle

bool StructEndControl::isVisible(const DBView& view) const {
    if (m_end < 2) {
        return true;
    }
    const auto* instance = getDocument().get<FamilyInstance>(getInstId());
    const std::optional<Plane> plane = instance ? FamInstUtil::getSketchOrComputedPlaneParams(*instance) : std::nullopt;
    // The absolute value lets the plane be seen from either side. For unit vectors the limit of
    // 0.03 hides the joint when the line of sight is within about 1.7 degrees of the plane. An
    // instance without a plane hides it too.
    return plane && std::abs(view.getViewDirection().dot(plane->getNorm())) >= 0.03;
}

CoreId StructEndControl::getCommandId() const {
    const auto* instance = getDocument().get<FamilyInstance>(getInstId());
    if (instance && instance->isCurveDrivenColumnSlanted()) {
        return m_end == 0 ? CoreId::DragColumnBase : CoreId::DragColumnTop;
    }
    return CoreId::DragEnd;
}

Err StructEndControl::errToReturnWhenNoCurve(const Element& element) {
    return element.getCategoryId() == CategoryId::structuralColumns ? Err::Ok : Err::Failed;
}

Err StructEndControl::dragTo(const XYZ& point) {
    Element& instance = getDocument().require(getInstId());
    const CurveDriver* driver = instance.getCurveDriver();
    if (!driver || !isEndIndex(m_end)) {
        // A missing curve is answered first and by category; the end index is blamed only when
        // there is a curve to apply it to.
        return driver ? Err::BadArguments : errToReturnWhenNoCurve(instance);
    }
    Pick pick(instance.getId());
    pick.setLinear(m_end);
    // movePick() is handed a displacement and not a target. With the control point at (10, 0, 0),
    // a drag to (12, 1, 0) moves the picked end by (2, 1, 0).
    return instance.movePick(point - driver->getControlPnt(m_end), pick);
}

Owner<GRep> StructEndControl::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    const Element* instance = getDocument().getElement(getInstId());
    const CurveDriver* driver = instance ? instance->getCurveDriver() : nullptr;
    if (!driver || !isEndIndex(m_end) || !isVisible(view)) {
        return nullptr;
    }
    // The grip stands on the same control point from which dragTo() measures, so a drag that ends
    // on the grip moves nothing.
    return generateControlGRep(BitmapType::DragPoint, driver->getControlPnt(m_end), getCommandId());
}

}  // namespace trabeon
