// How a beam system tag fits itself to its system: the extents measured to the outermost beams, the hidden instance
// that shows them, and the steps that keep tag, instance and system in step.
#include <algorithm>

#include "beam_systems/JoistSystem.h"
#include "beam_systems/tags/BeamSystemTag.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/GeomStepList.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "shared/DrivenInstance.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

// The saved tag id is the instance's way back to its tag: the deletion tie and the steps that copy
// the extents both depend on it.
const PersistentClass<BeamSystemTagUserData, FamInstUserData> BeamSystemTagUserData::kClass{
    "BeamSystemTagUserData",
    Version{1},
    {
        field("m_beamSystemTagId", &BeamSystemTagUserData::m_beamSystemTagId),
    }};

namespace {

constexpr ElementId kLeft = ParamId::beamSystemTagLeftExtent;
constexpr ElementId kRight = ParamId::beamSystemTagRightExtent;
/// An extent shorter than this on paper would leave the symbol without a side.
constexpr double kShortestExtent = 0.0025602655572916663;

/// Where a held beam's beam lies: on the curve that a tag's leader would end on in the view, else on its own ends.
std::array<XYZ, 2> beamEnds(const HeldBeam& held, const ADocument& doc, const DBView& view, const XYZ& head) {
    // The ends on the sketch are the starting value and remain when the beam no longer exists or
    // offers no curve. The result is in the coordinates of the document passed in, so the caller
    // has to apply a link's transform.
    std::array<XYZ, 2> ends = held.getEndsOnSketch();
    const Element* beam = doc.getElement(held.getBeamId());
    if (!beam) {
        return ends;
    }
    // A beam that can supply a leader curve is asked for it first. If it has none in this view,
    // the sketch ends stand; the driving curve is tried just for beams that are no
    // `ReferenceSource`.
    if (const auto* source = dynamic_cast<const ReferenceSource*>(beam)) {
        if (const Owner<GCurve> curve = source->getLeaderCurve(view, head)) {
            ends = curve->getEnds();
        }
    } else if (const CurveDriver* driver = beam->getCurveDriver(); driver && driver->getDriveCurve()) {
        ends = driver->getDriveCurve()->getEnds();
    }
    return ends;
}

/// The hidden instance's extent as it stands, or the type's.
double currentExtent(const FamilyInstance& instance, ElementId paramId) {
    // An instance without a value counts as having the default of 1/12, so a measured extent that
    // differs from that is reported as a change.
    return instance.getDoubleParam(paramId).value_or(BeamSystemTag::kDefaultExtent);
}

/// Follows the hidden instance's computed symbol, which is what the tag shows.
class BeamSystemTagRegenStep : public RegenStep {
public:
    explicit BeamSystemTagRegenStep(ElementId tagId) : RegenStep(AtomKind::beamSystemTagType, tagId) {}

    // Like the other steps here, this works in two modes. Given a list, it adds the atoms it
    // depends on and changes nothing; given null, it does the work.
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            // The symbol is computed by the instance, so the instance has to be up to date first.
            // A tag that has no instance yet depends on nothing.
            if (const auto* tag = doc.get<BeamSystemTag>(getElementId()); tag && tag->getDummyInstanceId().isValid()) {
                parents->push_back(Atom::element(tag->getDummyInstanceId()));
            }
            return Err::Ok;
        }
        auto* tag = doc.get<BeamSystemTag>(getElementId());
        const FamilyInstance* instance = tag ? tag->getDummyInstance() : nullptr;
        // A found instance implies a found tag, which is why `tag` can be used after this test. An
        // unchanged symbol is reported as no work done, so the step does not claim a change.
        if (!instance || instance->getComputedSymbol().getId() == tag->getActualSymbolId()) {
            setStepDidNothing();
        } else {
            tag->setActualSymbolId(instance->getComputedSymbol().getId());
        }
        return Err::Ok;
    }
};

/// Measures the extents again when the system's beams, the head or the view's scale change.
class BeamSystemTagFitInHostRegenStep : public RegenStep {
public:
    explicit BeamSystemTagFitInHostRegenStep(ElementId tagId) : RegenStep(AtomKind::beamSystemTagFit, tagId) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            const auto* tag = doc.get<BeamSystemTag>(getElementId());
            if (!tag) {
                return Err::Ok;
            }
            // The beams of a linked system are elements of another document and cannot be named
            // one by one here. The link's placement and contents stand in for them.
            if (tag->isFirstTaggedElemInLink()) {
                const ElementId linkId = tag->getFirstTaggedElemLinkInstId();
                parents->insert(parents->end(), {{AtomKind::linkTransform, linkId}, {AtomKind::linkContents, linkId}});
            } else if (const Element* system = tag->getFirstTaggedElementIfLocal()) {
                parents->push_back(Atom::parameter(system->getId(), ParamId::beamSystemBeamsOfSameType));
                const GeomStepList* geomSteps = system->getGeomSteps();
                // A system with solid geometry steps is followed through its solids, another
                // through the element itself.
                parents->push_back(geomSteps && geomSteps->hasBRepGSteps() ? Atom(AtomKind::solids, system->getId())
                                                                           : Atom::element(system->getId()));
                if (const auto* joistSystem = dynamic_cast<const JoistSystem*>(system)) {
                    // A single beam can move without the system changing, and that too can shift
                    // the outermost crossing.
                    for (int i = 0; i < joistSystem->numHeldBeams(); ++i) {
                        parents->push_back(Atom::element(joistSystem->getHeldBeam(i).getBeamId()));
                    }
                    parents->emplace_back(AtomKind::heldBeamRecords, system->getId());
                }
            }
            // The extents are measured from the head and stored in paper lengths, so the head's
            // place and the view's scale count as inputs as much as the beams do.
            parents->emplace_back(AtomKind::tagPosition, getElementId());
            parents->emplace_back(AtomKind::tagOrientation, getElementId());
            if (const DBView* view = getOwnerDBView(*tag)) {
                parents->push_back(Atom::parameter(view->getId(), ParamId::viewScale));
            }
            return Err::Ok;
        }
        auto* tag = doc.get<BeamSystemTag>(getElementId());
        // Starts as true so that a missing tag counts as nothing done. `fitInHost` also leaves it
        // true on its early exits.
        bool unchanged = true;
        const Err result = tag ? tag->regenInstParam(&unchanged) : Err::Ok;
        if (unchanged) {
            setStepDidNothing();
        }
        return result;
    }
};

/// Refreshes the list of beams whose deletion the tag must hear of.
class BeamSystemTagInitBeamsHeldInHostStep : public RegenStep {
public:
    // The extra index 1 gives this step an atom of its own, distinct from that of the fitting
    // step, which uses the same kind and the same tag.
    explicit BeamSystemTagInitBeamsHeldInHostStep(ElementId tagId)
        : RegenStep(Atom(AtomKind::beamSystemTagFit, tagId, 1)) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            const auto* tag = doc.get<BeamSystemTag>(getElementId());
            if (const JoistSystem* system = tag ? tag->getJoistSystem() : nullptr) {
                // The records too, whose beams a reset replaces after the pass in which the others change.
                parents->insert(parents->end(), {{AtomKind::beamSystemBeams, system->getId()},
                                                 {AtomKind::heldBeamList, system->getId()},
                                                 {AtomKind::heldBeamRecords, system->getId()}});
            }
            return Err::Ok;
        }
        if (auto* tag = doc.get<BeamSystemTag>(getElementId())) {
            // The step makes no comparison: with a tag present the list is built afresh on each
            // run.
            return tag->initBeamsHeldInHost();
        }
        return Err::Ok;
    }
};

/// Gives the hidden instance one extent that the tag has measured.
class BeamSystemTagUserDataRegenStep : public RegenStep {
public:
    // The step is filed under the instance's parameter, so `getElementId()` means the instance
    // here, and the tag's id has to be carried separately. One step handles one extent.
    BeamSystemTagUserDataRegenStep(ElementId instanceId, ElementId tagId, ElementId paramId)
        : RegenStep(Atom(AtomKind::instanceParameter, instanceId, paramId)), m_tagId(tagId), m_paramId(paramId) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            // Waiting for the tag's fit ensures that the value copied below is the one just
            // measured.
            parents->emplace_back(AtomKind::beamSystemTagFit, m_tagId);
            return Err::Ok;
        }
        const auto* tag = doc.get<BeamSystemTag>(m_tagId);
        if (!tag) {
            setStepDidNothing();
            return Err::Ok;
        }
        auto* instance = doc.get<FamilyInstance>(getElementId());
        if (!instance) {
            dbgWarn("Missing instance in BeamSystemTagUserDataRegenStep");
            return Err::Ok;
        }
        std::optional<double> current = readCurrent(*instance);
        // Without a readable value on the instance or its type there is nothing to compare with,
        // and the instance is left alone.
        if (!current) {
            return Err::Ok;
        }
        const std::optional<double> wanted = tag->getDoubleParam(m_paramId);
        if (!wanted) {
            dbgWarn("Missing symbol parameter in BeamSystemTagUserDataRegenStep");
            return Err::Ok;
        }
        // The tolerance keeps rounding differences from setting off a change of the instance. If
        // the instance refuses the value, a warning is logged and the step still returns Ok, so
        // one unsuitable family does not stop the regeneration.
        if (scalarAlmostEqual(*current, *wanted)) {
            setStepDidNothing();
        } else if (failed(instance->setParameterValue(m_paramId, *wanted))) {
            dbgWarn("Cant set parameter in BeamSystemTagUserDataRegenStep");
        }
        return Err::Ok;
    }

private:
    /// The instance's value, or its type's; 0 for a family whose extents are not dimensioned.
    std::optional<double> readCurrent(const FamilyInstance& instance) const {
        // The instance's own value comes first, then that of its type. If both fail, an instance
        // that has the parameter but answers `NotMine` yields 0 for the two extents, so the caller
        // still goes on to compare and set. Other cases yield nothing.
        const ParameterValue own = instance.getParameterValue(m_paramId);
        if (own.isDouble()) {
            return own.asDouble();
        }
        const ParameterValue ofType = instance.getPrimaryFamilySymbol().getParameterValue(m_paramId);
        if (ofType.isDouble()) {
            return ofType.asDouble();
        }
        if (own.getErr() == Err::NotMine && instance.hasParameter(m_paramId) &&
            (m_paramId == kLeft || m_paramId == kRight)) {
            dbgWarn("Beam System Tag family is missing labeled dimensions for tag's Left or Right extents.");
            return 0.0;
        }
        dbgWarn("Missing instance parameter in BeamSystemTagUserDataRegenStep");
        return std::nullopt;
    }

    ElementId m_tagId;
    ElementId m_paramId;
};

}  // namespace

// Making the hidden instance

Err BeamSystemTag::createDummyInstance(ADocument& doc) {
    // The instance's data receives the tag's id, so the tag must already have been added to the
    // document.
    FamilyInstance* instance = DummyInstance::createDummyInstance(doc, *this, getTypeId(), getHeadPos(),
                                                                  std::make_unique<BeamSystemTagUserData>(getId()));
    if (!instance) {
        return Err::Failed;
    }
    // A temporary tag must not leave a lasting instance behind.
    if (isTransient()) {
        instance->setTransient(true);
    }
    // Has to come before the fit, because `fitInHost` finds the instance through this id and gives
    // up without it. The null argument means that nobody asks whether the extents changed.
    setDummyInstanceId(instance->getId());
    const Err result = fitInHost(nullptr);
    if (result == Err::Ok) {
        // Touching the instance also brings on `BeamSystemTagRegenStep`, which depends on it and
        // takes over its computed symbol.
        instance->markAtomTouched(AtomKind::element);
    }
    return result;
}

// The beams and the extents

Err BeamSystemTag::initBeamsHeldInHost() {
    // Without a system the set stays empty but is still stored. An empty set says that the tag
    // holds no beams, while no set at all makes `addDeletionParents` ask the system. Records
    // without a valid beam id are passed over.
    IdSet ids;
    if (const JoistSystem* system = getJoistSystem()) {
        for (int i = 0; i < system->numHeldBeams(); ++i) {
            if (const ElementId beamId = system->getHeldBeam(i).getBeamId(); beamId.isValid()) {
                ids.insert(beamId);
            }
        }
    }
    // The tag watches the beams that it holds, so the document files it again under them.
    setField(*this, m_heldBeamIds, std::optional<IdSet>(std::move(ids)));
    return Err::Ok;
}

// Draws a line through the head across the beams, finds where the beams cross it as seen in the
// view, and stores the farthest crossings on either side as paper lengths. The values go onto the
// tag; `BeamSystemTagUserDataRegenStep` later copies them to the instance.
Err BeamSystemTag::fitInHost(bool* unchanged) {
    // Set before the first exit, so a caller that gets an early return sees no change. The pointer
    // may be null.
    if (unchanged) {
        *unchanged = true;
    }
    if (isTransient()) {
        return Err::Ok;
    }
    const JoistSystem* system = getJoistSystem();
    if (!system) {
        // A linked system that cannot be found is passed over quietly and the extents keep their
        // values; a missing local one is worth a warning.
        if (!isFirstTaggedElemInLink()) {
            dbgWarn("JoistSystem for BeamSystemTag cannot be found!");
        }
        return Err::Ok;
    }
    const FamilyInstance* instance = getDummyInstance();
    const DBView* view = getOwnerDBView(*this);
    const std::optional<XYZ> normal = getSketchNormal();
    if (!instance || !view || !normal) {
        dbgWarn("Something wrong in BeamSystemTag::fitInHost");
        return Err::Ok;
    }

    // Seen flipped, the tag's left lies on the side of the right extent.
    const bool flipped = isFlipped(getBeamSystemTagAngle(view));
    // `first` takes the crossing at the low end of the line and `second` the one at the high end.
    // At an angle of 4.0 the tag is flipped, so the low end is stored as the right extent, and
    // `getReferenceLine` reverses this with the same test.
    const ElementId first = flipped ? kRight : kLeft;
    const ElementId second = flipped ? kLeft : kRight;
    const double scale = view->getViewScale();
    // These are read from the instance and not from the tag, because the question is whether what
    // is displayed has to change. They follow the order of `first` and `second`, so index k below
    // matches.
    const double old[2] = {currentExtent(*instance, first), currentExtent(*instance, second)};

    // The head is read after this call because the crossings are measured from it.
    computePos();
    const XYZ head = getHeadPos();
    const XYZ viewDirection = view->getViewDirections().view;
    // Removing the part along the view direction lays the line in the plane through the head that
    // faces the view. The beam ends are projected onto that same plane below, so that the two can
    // meet.
    const XYZ across = vecDecompose(getBeamSystemDir().cross(*normal), viewDirection).across;
    const GLine line = GLine::unbound(head, across);
    const Trf linkTrf = isFirstTaggedElemInLink() ? getFirstTaggedElemLinkTrf() : Trf();

    // With no crossing at all both stay at 1, and the extents become one model unit at the view's
    // scale, the same value that replaces an extent that is too short.
    double lo = 1.0;
    double hi = 1.0;
    for (int i = 0; i < system->numHeldBeams(); ++i) {
        const HeldBeam& held = system->getHeldBeam(i);
        // Deleted beams and those on inactive grid lines must not stretch the tag.
        if (held.isBeamDeleted() || !held.isGridLineActive()) {
            continue;
        }
        // The beam is looked up in the system's document, which for a linked system is not the
        // tag's.
        std::array<XYZ, 2> ends = beamEnds(held, system->getDocument(), *view, head);
        for (XYZ& end : ends) {
            // The link's transform comes first, since the head and the view direction are in the
            // tag's coordinates. The projection then removes differences in depth, so beams above
            // or below the head still count.
            end = projectOnPlane(linkTrf.transformPoint(end), head, viewDirection);
        }
        // A beam seen end-on shrinks to a point and gives no line to cross.
        if (vecAlmostEqual(ends[0], ends[1])) {
            continue;
        }
        // The measuring line is unbounded but the beam is not, so a beam that stops short of the
        // line through the head does not count.
        const CurveIntersection crossing =
            intersectCurves(line, GLine(ends[0], ends[1]), Extent::Unbounded, Extent::Bounded);
        if (!crossing.points.empty()) {
            const double t = crossing.points.front().firstParam;
            hi = std::max(hi, t);
            lo = std::min(lo, t);
        }
    }

    // Crossings at -6 and 12 with a scale of 1/48 give 0.125 and 0.25. The low one is usually
    // negative, hence the absolute value.
    const double fitted[2] = {std::abs(lo) * scale, std::abs(hi) * scale};
    const ElementId params[2] = {first, second};
    for (int k = 0; k < 2; ++k) {
        // If the head sits right on the outermost beam, the crossing is 0 and that side would
        // vanish. One model unit takes its place: at a scale of 1/48, about 0.0208.
        const double extent = fitted[k] < kShortestExtent ? scale : fitted[k];
        setParameterValue(params[k], extent);
        if (unchanged && !scalarAlmostEqual(extent, old[k])) {
            *unchanged = false;
        }
    }
    return Err::Ok;
}

// Steps

void BeamSystemTag::getAllAtoms(Arr<Atom>& atoms) const {
    // The first three atoms are those of the steps made in `getDetermRegenSteps`, so the two lists
    // have to change together.
    atoms.emplace_back(AtomKind::beamSystemTagType, getId());
    atoms.emplace_back(AtomKind::beamSystemTagFit, getId());
    atoms.emplace_back(AtomKind::beamSystemTagFit, getId(), 1);
    for (const ElementId id : {ParamId::beamSystemTagAngle, kLeft, kRight}) {
        atoms.push_back(Atom::parameter(getId(), id));
    }
    IndependentTag::getAllAtoms(atoms);
}

void BeamSystemTag::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    steps.push_back(std::make_unique<BeamSystemTagRegenStep>(getId()));
    steps.push_back(std::make_unique<BeamSystemTagFitInHostRegenStep>(getId()));
    steps.push_back(std::make_unique<BeamSystemTagInitBeamsHeldInHostStep>(getId()));
    IndependentTag::getDetermRegenSteps(steps);
}

void BeamSystemTagUserData::addDeletionParents(DeletionParents& parents) const {
    // Ties the instance to its tag from the other side: the tag names the instance as essential as
    // well.
    parents.addEssential(m_beamSystemTagId);
}

void BeamSystemTagUserData::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    // The element id is that of the instance holding this data, so the steps write to it and read
    // from the tag.
    for (const ElementId paramId : {kLeft, kRight}) {
        steps.push_back(std::make_unique<BeamSystemTagUserDataRegenStep>(getElementId(), m_beamSystemTagId, paramId));
    }
}

void BeamSystemTagUserData::getAllAtoms(Arr<Atom>& atoms) const {
    // These must match the atoms under which the two copying steps are filed, one for either
    // extent.
    for (const ElementId paramId : {kLeft, kRight}) {
        atoms.emplace_back(AtomKind::instanceParameter, getElementId(), paramId);
    }
}

}  // namespace trabeon
