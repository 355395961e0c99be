/*
 * Keeps, for each end of a line-like member, its alignment in plan and in height, its offset and
 * its release, and works out the adjusted line from them. Setters store a value under a parameter
 * and touch an atom; the parent lists name what the line depends on, and adjust then moves the
 * ends to their leaders and adds the offsets. Arrays are indexed by end, 0 for start or base and 1
 * for end or top. An older projection for the whole member, where one is in force, goes before the
 * ends' own.
 */
#include "analysis/AnalyticalModelStick.h"

#include <algorithm>

#include "analysis/AnalyticalCellInterface.h"
#include "analysis/Autodetection.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"

namespace brelm {
namespace {

const PersistentClass<EndRelease> kEndReleaseClass{
    "EndRelease", {field("type", &EndRelease::type), field("released", &EndRelease::released)}};
const PersistentClass<EndAlignment> kEndAlignmentClass{
    "EndAlignment", {field("method", &EndAlignment::method), field("projection", &EndAlignment::projection)}};

// The parameters of one end, so that methods can loop over the ends without asking which kind of
// member they serve. The released ids stand in the order of EndRelease's components, because
// setRelease pairs the two by index.
struct StickEndParams {
    ElementId alignmentMethod;
    ElementId heightProjection;
    ElementId releaseType;
    std::array<ElementId, EndRelease::kComponents> released;
};

const StickEndParams& stickEndParams(bool isColumn, int end) {
    using namespace ParamId;
    static constexpr StickEndParams framing[] = {
        {beamStartAlignmentMethod,
         beamStartZProjection,
         startReleaseType,
         {startReleaseFx, startReleaseFy, startReleaseFz, startReleaseMx, startReleaseMy, startReleaseMz}},
        {beamEndAlignmentMethod,
         beamEndZProjection,
         endReleaseType,
         {endReleaseFx, endReleaseFy, endReleaseFz, endReleaseMx, endReleaseMy, endReleaseMz}}};
    static constexpr StickEndParams column[] = {
        {columnBaseAlignmentMethod,
         columnBottomProjection,
         baseReleaseType,
         {baseReleaseFx, baseReleaseFy, baseReleaseFz, baseReleaseMx, baseReleaseMy, baseReleaseMz}},
        {columnTopAlignmentMethod,
         columnTopProjection,
         topReleaseType,
         {topReleaseFx, topReleaseFy, topReleaseFz, topReleaseMx, topReleaseMy, topReleaseMz}}};
    // The end is used as the index, so it must be 0 or 1. The tables are static, which lets
    // callers hold on to the reference.
    return (isColumn ? column : framing)[end];
}

/// The direction under which the old scheme, and the parameters' values, know an end's projection.
AnalyticalDirection wholeDirectionOfEnd(bool isColumn, int end, bool xy) {
    // In plan the old scheme has one projection for the whole member, so the end plays no part.
    if (xy) {
        return AnalyticalDirection::Horizontal;
    }
    // A beam has one vertical projection for both ends, while a column has one for its top and one
    // for its bottom.
    return !isColumn        ? AnalyticalDirection::Vertical
           : end == kTopEnd ? AnalyticalDirection::Top
                            : AnalyticalDirection::Bottom;
}

/// A member that is pinned at both ends must not spin, so only one of them lets go of the twist.
EndRelease releaseOfType(ReleaseType type, bool isColumn, int end) {
    EndRelease release{type};
    // Any type but Fixed frees both bending moments, UserDefined included, which is why
    // setReleaseType does not send that type here.
    release.released[EndRelease::My] = release.released[EndRelease::Mz] = type != ReleaseType::Fixed;
    // The twist is let go at the base of a column and at end 1 of anything else. A beam pinned at
    // both ends so gets Mx free at end 1 only.
    release.released[EndRelease::Mx] = type == ReleaseType::Pinned && end == (isColumn ? kBaseEnd : 1);
    return release;
}

}  // namespace

const PersistentClass<AnalyticalModelStick, AnalyticalModel> AnalyticalModelStick::kClass{
    "AnalyticalModelStick",
    {
        field("m_planAlignments", &AnalyticalModelStick::m_planAlignments),
        field("m_heightAlignments", &AnalyticalModelStick::m_heightAlignments),
        field("m_endOffsets", &AnalyticalModelStick::m_endOffsets),
        field("m_releases", &AnalyticalModelStick::m_releases),
        field("m_oConnectorManager", &AnalyticalModelStick::m_oConnectorManager),
    }};

// Both ends start out pinned. Calling isColumn among the initialisers works because it reads the
// category, which the base class has set by then.
AnalyticalModelStick::AnalyticalModelStick(const Element& member, ElementId categoryId, AnalyzeAs analyzeAs)
    : AnalyticalModel(member, categoryId, analyzeAs),
      m_releases{releaseOfType(ReleaseType::Pinned, isColumn(), 0), releaseOfType(ReleaseType::Pinned, isColumn(), 1)},
      m_oConnectorManager(std::in_place) {
    // The connectors are added in the order of the ends, as placeConnectors asks for them by end.
    for ([[maybe_unused]] const int end : {0, 1}) {
        m_oConnectorManager->addConnector(
            Connector(ConnectorType::analyticalEnd, ConnectorDomain::analytical, AutoConnectBehavior::joinCoinciding));
    }
}

const FamilyInstance* AnalyticalModelStick::getInstance() const {
    return classCast<const FamilyInstance*>(getMember());
}

bool AnalyticalModelStick::isColumn() const {
    // Goes by category and not by class, so the answer is right even during construction, before
    // the derived part exists.
    return getCategoryId() == CategoryId::analyticalColumns;
}

// Releases

void AnalyticalModelStick::setRelease(int end, const EndRelease& release) {
    const StickEndParams& params = stickEndParams(isColumn(), end);
    EndRelease& stored = m_releases.at(end);
    // The results are gathered with |= and not with a short-circuiting or, so that every flag is
    // written even after the first change. The atom is touched once at most.
    bool changed = setParameterField(*this, stored.type, release.type, params.releaseType);
    for (int i = 0; i < EndRelease::kComponents; ++i) {
        changed |= setParameterField(*this, stored.released[i], release.released[i], params.released[i]);
    }
    if (changed) {
        markAtomTouched(AtomKind::analyticalBehaviour);
    }
}

void AnalyticalModelStick::setReleaseType(int end, ReleaseType type) {
    // UserDefined keeps the flags as they are, as a starting point for single edits. Any other
    // type replaces them all with its own set.
    const bool keepsFlags = type == ReleaseType::UserDefined;
    setRelease(end, keepsFlags ? EndRelease{type, m_releases.at(end).released} : releaseOfType(type, isColumn(), end));
}

// Tells whether the releases let the member move as a whole. Pinned at both ends frees My and Mz
// twice but Mx once and no force, so it holds; freeing Fy at one end as well makes it swing.
bool AnalyticalModelStick::isLocallyUnstable() const {
    using enum EndRelease::Component;
    const auto atBoth = [&](int component) {
        return m_releases[0].released[component] && m_releases[1].released[component];
    };
    const auto atEither = [&](int component) {
        return m_releases[0].released[component] || m_releases[1].released[component];
    };
    const bool slides = atBoth(Fx) || atBoth(Fy) || atBoth(Fz);
    // Each force across the member is paired with the moment that turns it in the same plane, Fy
    // with Mz and Fz with My. Free at one end is enough for the force, but the moment has to be
    // free at both.
    const bool swings = (atEither(Fy) && atBoth(Mz)) || (atEither(Fz) && atBoth(My));
    return slides || swings || atBoth(Mx);
}

void AnalyticalModelStick::flipEnds() {
    // Copies are needed because the setters write the members: without them the second turn of the
    // loop would read back what the first had just stored.
    const auto plan = m_planAlignments;
    const auto height = m_heightAlignments;
    const auto offsets = m_endOffsets;
    const auto releases = m_releases;
    for (const int end : {0, 1}) {
        const int other = 1 - end;
        setAlignment(end, true, plan[other]);
        setAlignment(end, false, height[other]);
        setOffset(selectorOfEnd(end), offsets[other]);
        setRelease(end, releases[other]);
        // Setting the type again puts the twist back where it belongs: a pinned beam's free Mx
        // came over from end 1 to end 0 in the line above, and returns to end 1 here. User defined
        // flags stay as swapped.
        setReleaseType(end, releases[other].type);
    }
}

// Alignment

const EndAlignment* AnalyticalModelStick::findAlignment(AnalyticalElementSelector selector,
                                                        AnalyticalDirection direction) const {
    // Null tells the callers that no single end is meant, and they then turn to both ends or to
    // the base class.
    if (selector != AnalyticalElementSelector::Start && selector != AnalyticalElementSelector::End) {
        return nullptr;
    }
    // The selector's value serves as the index, so Start and End have to stay 0 and 1.
    const int end = static_cast<int>(selector);
    if (direction == AnalyticalDirection::EndXY) {
        return &m_planAlignments[end];
    }
    // A column answers to two names for its direction in height, other members to EndZ alone.
    const bool inHeight =
        direction == AnalyticalDirection::EndZ || (direction == AnalyticalDirection::ColumnEndZ && isColumn());
    return inHeight ? &m_heightAlignments[end] : nullptr;
}

void AnalyticalModelStick::setAlignment(int end, bool xy, const EndAlignment& alignment) {
    EndAlignment& stored = (xy ? m_planAlignments : m_heightAlignments)[end];
    // Plan and height are both filed under the end's alignment method, as there is one such
    // parameter per end. Storing an equal value touches nothing; a change asks for an autofix,
    // with index 0 for plan and 1 for height.
    if (setParameterField(*this, stored, alignment, stickEndParams(isColumn(), end).alignmentMethod)) {
        markAtomTouched(AtomKind::autofixRequest, xy ? 0 : 1);
    }
}

AnalyticalAlignmentMethod AnalyticalModelStick::getAlignmentMethod(AnalyticalElementSelector selector,
                                                                   AnalyticalDirection direction) const {
    // One end answers for itself. The whole member gives the method that its ends share, or
    // Varies, and a direction that ends do not have goes to the base class.
    if (const EndAlignment* alignment = findAlignment(selector, direction)) {
        return alignment->method;
    }
    const EndAlignment* start = findAlignment(AnalyticalElementSelector::Start, direction);
    if (!start) {
        return AnalyticalModel::getAlignmentMethod(selector, direction);
    }
    // The end's alignment can be dereferenced untested: findAlignment decides by direction once
    // the selector names an end, and the start has just been found for the same direction.
    const bool alike = start->method == findAlignment(AnalyticalElementSelector::End, direction)->method;
    return alike ? start->method : AnalyticalAlignmentMethod::Varies;
}

bool AnalyticalModelStick::setAlignmentMethod(AnalyticalElementSelector selector, AnalyticalDirection direction,
                                              AnalyticalAlignmentMethod method) {
    // Gives false and changes nothing when no single end is meant, so Whole is not taken here. The
    // projection stays as it was.
    const EndAlignment* alignment = findAlignment(selector, direction);
    if (alignment) {
        setAlignment(static_cast<int>(selector), direction == AnalyticalDirection::EndXY,
                     {method, alignment->projection});
    }
    return alignment != nullptr;
}

AnalyticalProjection AnalyticalModelStick::getAnalyticalProjection(AnalyticalElementSelector selector,
                                                                   AnalyticalDirection direction) const {
    const EndAlignment* alignment = findAlignment(selector, direction);
    return alignment ? alignment->projection : AnalyticalModel::getAnalyticalProjection(selector, direction);
}

bool AnalyticalModelStick::setAnalyticalProjection(AnalyticalElementSelector selector, AnalyticalDirection direction,
                                                   const AnalyticalProjection& projection) {
    const EndAlignment* alignment = findAlignment(selector, direction);
    if (!alignment) {
        // Whole lands here too, and so the old scheme's projections are kept by the base class,
        // where findOldProjection reads them.
        return AnalyticalModel::setAnalyticalProjection(selector, direction, projection);
    }
    setAlignment(static_cast<int>(selector), direction == AnalyticalDirection::EndXY, {alignment->method, projection});
    return true;
}

std::optional<AnalyticalProjection> AnalyticalModelStick::findOldProjection(int end, bool xy) const {
    // An empty result means that the end's own alignment counts: under the new scheme in every
    // case, under the old one where the projection is None.
    if (useNewProjectionParameters()) {
        return std::nullopt;
    }
    const AnalyticalProjection projection =
        getAnalyticalProjection(AnalyticalElementSelector::Whole, wholeDirectionOfEnd(isColumn(), end, xy));
    return projection.type == AnalyticalProjectionType::None ? std::nullopt : std::optional(projection);
}

bool AnalyticalModelStick::autodetects(int end, bool xy) const {
    // An old projection that is in force decides alone, whatever method the end itself carries.
    if (const auto old = findOldProjection(end, xy)) {
        return old->type == AnalyticalProjectionType::Autodetect;
    }
    // Under the old scheme only a column goes by its alignment methods.
    return (useNewProjectionParameters() || isColumn()) &&
           (xy ? m_planAlignments : m_heightAlignments)[end].method == AnalyticalAlignmentMethod::Autodetect;
}

AnalyticalProjection AnalyticalModelStick::getEffectiveProjection(int end, bool xy) const {
    // An end that autodetects is projected by default, and the leader's pull is added later, in
    // adjust. A stored projection has no say until the end stops autodetecting.
    if (autodetects(end, xy)) {
        return {AnalyticalProjectionType::Default};
    }
    return findOldProjection(end, xy).value_or((xy ? m_planAlignments : m_heightAlignments)[end].projection);
}

XYZ AnalyticalModelStick::getOffset(AnalyticalElementSelector selector) const {
    // The comparison gives the index, 1 for End and 0 for anything else, so asking for Whole
    // returns the offset of the start.
    return m_endOffsets[selector == AnalyticalElementSelector::End];
}

void AnalyticalModelStick::setOffset(AnalyticalElementSelector selector, const XYZ& offset) {
    for (const int end : {0, 1}) {
        // Whole sets both ends to the same offset.
        const bool isMeant = selector == AnalyticalElementSelector::Whole || selector == selectorOfEnd(end);
        // The offset is filed under the alignment method because getProjectionParents names that
        // parameter; a new offset so leads to a new line.
        if (isMeant &&
            setParameterField(*this, m_endOffsets[end], offset, stickEndParams(isColumn(), end).alignmentMethod)) {
            // An end of a column that is offset has no leader in height.
            markAtomTouched(AtomKind::autofixRequest, 1);
        }
    }
}

// Geometry

Owner<GeomStep> AnalyticalModelStick::createMainGStep() const {
    return std::make_unique<AnalyticalStickGStep>();
}

void AnalyticalModelStick::getProjectionParents(Arr<Atom>& parents) const {
    for (const int end : {0, 1}) {
        parents.push_back(Atom::parameter(getId(), stickEndParams(isColumn(), end).alignmentMethod));
        for (const EndAlignment& alignment : {m_planAlignments[end], m_heightAlignments[end]}) {
            // Only a datum that is an element can move and so be a parent; other projections have
            // no plane to wait for.
            if (alignment.projection.datumId.isElement()) {
                parents.emplace_back(AtomKind::datumPlane, alignment.projection.datumId);
            }
        }
    }
    // The old parameters count only under the old scheme, as in findOldProjection, so nothing has
    // to be made again for them here.
    if (useNewProjectionParameters()) {
        return;
    }
    AnalyticalModel::getProjectionParents(parents);
    using namespace ParamId;
    const Arr<ElementId> oldParams =
        isColumn() ? Arr<ElementId>{columnHorizontalProjection, columnTopProjection, columnBottomProjection}
                   : Arr<ElementId>{beamHorizontalProjection, beamVerticalProjection};
    for (const ElementId paramId : oldParams) {
        parents.push_back(Atom::parameter(getId(), paramId));
    }
}

void AnalyticalModelStick::getAdjustmentParents(Arr<Atom>& parents) const {
    const FamilyInstance* instance = getInstance();
    // A member that is no family instance, or that carries no user data, adds no parents.
    if (const FamInstUserData* data = instance ? instance->getFamInstUserData() : nullptr) {
        data->getBaseAnalyticalModelParents(parents);
    }
}

void AnalyticalModelStick::adjust(AnalyticalShape& shape) const {
    if (shape.curves.empty()) {
        return;
    }
    const GCurve& base = *shape.curves.front();
    // A working copy: the base curve stays untouched, as its tangents and span are still needed
    // below.
    std::array<XYZ, 2> ends = base.getEnds();
    Autodetection autodetection(*this);
    for (const int end : {0, 1}) {
        // Plan goes before height, and height starts from the point that plan has reached, so the
        // two moves add up at the same end.
        for (const bool xy : {true, false}) {
            if (const auto target = autodetects(end, xy) ? autodetection.findTarget(xy, end) : std::nullopt) {
                // A beam keeps its direction in plan where it can; a column has none to keep, but keeps its line
                // when it moves in height.
                const XYZ along = xy != isColumn() ? base.getEndTangent(end) : XYZ{};
                // The tangent is passed for a beam in plan and for a column in height; the other
                // two cases pass a zero vector. Where the target cannot be reached that way, the
                // end stays where it was.
                ends[end] = target->reach(ends[end], along).value_or(ends[end]);
            }
        }
    }
    // Leaders never make a short member vanish or turn round.
    const XYZ span = base.getEnd(1) - base.getEnd(0);
    // Measures the new span along the old direction. On a base from 0 to 10, a start moved to 6
    // and an end moved to 4 give -2, so both ends go back to the base, not just one of them.
    if ((ends[1] - ends[0]).dot(span.unit()) < kShortCurveTolerance) {
        ends = base.getEnds();
    }
    // The offsets are added after that test, so they hold even where the leaders were dropped.
    const std::array<XYZ, 2> adjusted{ends[0] + m_endOffsets[0], ends[1] + m_endOffsets[1]};
    // The shape holds a copy of the base already, which is what a curve through the same ends would be.
    if (adjusted == base.getEnds()) {
        return;
    }
    // If no curve can be made through the new ends, the base curve stays in the shape.
    if (Owner<GCurve> curve = curveWithEnds(base, adjusted[0], adjusted[1])) {
        // This frees the curve that base refers to, so base must not be used after it.
        shape.curves.front() = std::move(curve);
    }
}

// Parameters

void AnalyticalModelStick::listParams(Arr<ElementId>& ids) const {
    for (const int end : {0, 1}) {
        const StickEndParams& params = stickEndParams(isColumn(), end);
        if (useNewProjectionParameters()) {
            ids.insert(ids.end(), {params.alignmentMethod, params.heightProjection});
        } else {
            ids.push_back(isColumn() ? params.heightProjection : ParamId::beamVerticalProjection);
        }
        ids.push_back(params.releaseType);
        ids.insert(ids.end(), params.released.begin(), params.released.end());
    }
    // The horizontal projection belongs to the whole column and not to an end, so it stands
    // outside the loop.
    if (isColumn() && !useNewProjectionParameters()) {
        ids.push_back(ParamId::columnHorizontalProjection);
    }
    AnalyticalModel::listParams(ids);
}

ParameterValue AnalyticalModelStick::getParameterValueImpl(ElementId paramId) const {
    for (const int end : {0, 1}) {
        const StickEndParams& params = stickEndParams(isColumn(), end);
        if (paramId == params.alignmentMethod) {
            // One parameter speaks for two methods: if plan autodetects, that is the value,
            // otherwise it is the method in height. With plan on Autodetect and height on another
            // method it reads Autodetect.
            const bool autodetect = m_planAlignments[end].method == AnalyticalAlignmentMethod::Autodetect;
            return autodetect ? AnalyticalAlignmentMethod::Autodetect : m_heightAlignments[end].method;
        }
        if (paramId == params.heightProjection) {
            // An old projection that is in force goes before the end's own, so the value shown is
            // the one that counts.
            return translateAnalyticalProjection(
                wholeDirectionOfEnd(isColumn(), end, false),
                findOldProjection(end, false).value_or(m_heightAlignments[end].projection));
        }
        if (paramId == params.releaseType) {
            return m_releases[end].type;
        }
        if (const auto found = std::ranges::find(params.released, paramId); found != params.released.end()) {
            // The place in the list of parameters is the component's number.
            return m_releases[end].released[found - params.released.begin()];
        }
    }
    if (isColumn() && paramId == ParamId::columnHorizontalProjection) {
        return getProjectionParameterValue(AnalyticalDirection::Horizontal);
    }
    return AnalyticalModel::getParameterValueImpl(paramId);
}

Err AnalyticalModelStick::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    for (const int end : {0, 1}) {
        const StickEndParams& params = stickEndParams(isColumn(), end);
        if (paramId == params.alignmentMethod) {
            // Writes plan and height alike, so after a change through the parameter the two
            // methods agree, even if they differed before.
            for (const AnalyticalDirection direction : {AnalyticalDirection::EndXY, AnalyticalDirection::EndZ}) {
                setAlignmentMethod(selectorOfEnd(end), direction, value.asEnum<AnalyticalAlignmentMethod>());
            }
            return Err::Ok;
        }
        // A column under the old scheme passes this by, and its height projection goes to the base
        // class at the end.
        if (paramId == params.heightProjection && (useNewProjectionParameters() || !isColumn())) {
            const AnalyticalProjection projection =
                translateAnalyticalProjection(wholeDirectionOfEnd(isColumn(), end, false), value.asElementId());
            // None is turned down before anything is written, so the stored projection survives a
            // bad value.
            if (projection.type == AnalyticalProjectionType::None) {
                return Err::BadArguments;
            }
            setAlignment(end, false, {m_heightAlignments[end].method, projection});
            return Err::Ok;
        }
        if (paramId == params.releaseType) {
            setReleaseType(end, value.asEnum<ReleaseType>());
            return Err::Ok;
        }
        if (const auto found = std::ranges::find(params.released, paramId); found != params.released.end()) {
            EndRelease release = m_releases[end];
            // The exchange writes the flag into the copy and hands back the old one, so an equal
            // value changes nothing. A real change makes the end UserDefined: freeing Fx on a
            // pinned end keeps its My and Mz free but gives up the name Pinned.
            if (std::exchange(release.released[found - params.released.begin()], value.asBool()) != value.asBool()) {
                setRelease(end, {ReleaseType::UserDefined, release.released});
            }
            return Err::Ok;
        }
    }
    return AnalyticalModel::setParameterValueImpl(paramId, value);
}

bool AnalyticalModelStick::isParameterModifiableImpl(ElementId paramId) const {
    for (const int end : {0, 1}) {
        // While an end autodetects in height, getEffectiveProjection passes over its stored
        // projection, so editing it is barred until the method changes.
        if (paramId == stickEndParams(isColumn(), end).heightProjection && useNewProjectionParameters()) {
            return !autodetects(end, false);
        }
    }
    return AnalyticalModel::isParameterModifiableImpl(paramId);
}

// Deletion

void AnalyticalModelStick::addDeletionParents(DeletionParents& parents) const {
    AnalyticalModel::addDeletionParents(parents);
    // These are the datums that updateForDeletion looks for, so a new reference kept per end has
    // to be added in both places.
    for (const int end : {0, 1}) {
        parents.addWatched(m_planAlignments[end].projection.datumId);
        parents.addWatched(m_heightAlignments[end].projection.datumId);
    }
    if (m_oConnectorManager) {
        m_oConnectorManager->addConnectedOwners(parents);
    }
}

void AnalyticalModelStick::updateForDeletion(UpdateForDeletionArgs& args) {
    for (const int end : {0, 1}) {
        for (const bool xy : {true, false}) {
            const EndAlignment& alignment = (xy ? m_planAlignments : m_heightAlignments)[end];
            if (args.isDeleted(alignment.projection.datumId)) {
                // Only the projection falls back to the default; the method stays, so an end that
                // autodetects goes on doing so.
                setAlignment(end, xy, {alignment.method, {AnalyticalProjectionType::Default}});
            }
        }
    }
    if (m_oConnectorManager && m_oConnectorManager->hasConnectionsTo(args.getDeletedIds())) {
        // Has to come before the connections change, since the manager is written directly here
        // and not through setParameterField.
        preTouchElement();
        m_oConnectorManager->forgetConnectionsTo(args.getDeletedIds());
        // An end whose node has gone is matched again, so that it meets the ends that still coincide with it at a
        // node, as when it first came there.
        markAtomTouched(AtomKind::connectorsMoved);
    }
    AnalyticalModel::updateForDeletion(args);
}

// Columns

const PersistentClass<AnalyticalModelColumn, AnalyticalModelStick> AnalyticalModelColumn::kClass{
    "AnalyticalModelColumn", {field("m_rigidLinks", &AnalyticalModelColumn::m_rigidLinks)}};

// The switch starts out as the member's own; from then on setRigidLinks changes the model's alone.
AnalyticalModelColumn::AnalyticalModelColumn(const FamilyInstance& member)
    : AnalyticalModelStick(member, CategoryId::analyticalColumns, AnalyzeAs::Gravity),
      m_rigidLinks(member.getRigidLinks()) {}

void AnalyticalModelColumn::setRigidLinks(bool on) {
    // Beams that end at this column name this parameter among their parents, so switching it makes
    // their links be worked out again.
    setParameterField(*this, m_rigidLinks, on, ParamId::columnRigidLinks);
}

void AnalyticalModelColumn::listParams(Arr<ElementId>& ids) const {
    ids.push_back(ParamId::columnRigidLinks);
    AnalyticalModelStick::listParams(ids);
}

ParameterValue AnalyticalModelColumn::getParameterValueImpl(ElementId paramId) const {
    return paramId == ParamId::columnRigidLinks ? m_rigidLinks : AnalyticalModelStick::getParameterValueImpl(paramId);
}

Err AnalyticalModelColumn::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    // Only the switch is handled here; the rest goes on to the stick and from there to the base
    // class.
    if (paramId != ParamId::columnRigidLinks) {
        return AnalyticalModelStick::setParameterValueImpl(paramId, value);
    }
    setRigidLinks(value.asBool());
    return Err::Ok;
}

}  // namespace brelm
