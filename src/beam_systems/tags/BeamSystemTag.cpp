// The beam system tag's data, placing, angle and reference line, and its answers to editing and deletion. Its fit to
// the system, its hidden instance and its steps are in BeamSystemTagFit.cpp.
#include "beam_systems/tags/BeamSystemTag.h"

#include <cmath>

#include "beam_systems/JoistSystem.h"
#include "beam_systems/LineSystem.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/links/LinkedDocumentSource.h"
#include "database/parameters/ParamTable.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "graphics/GGroup.h"
#include "graphics/GRep.h"
#include "graphics/GeomRef.h"
#include "module/TrabeonFailures.h"
#include "shared/TagReferenceLine.h"

namespace trabeon {

// The symbol and instance ids are saved, but the list of held beams is not. After loading, that
// list has no value until `initBeamsHeldInHost` fills it, so code that reads it must tell a
// missing list from an empty one.
const PersistentClass<BeamSystemTag, IndependentTag> BeamSystemTag::kClass{
    "BeamSystemTag",
    Version{3},
    {
        field("m_actualSymbolId", &BeamSystemTag::m_actualSymbolId),
        field("m_instanceId", &BeamSystemTag::m_instanceId),
        unsavedField(&BeamSystemTag::m_heldBeamIds),
    }};

namespace {

// The order matters: `getReferenceLine` picks the left extent by index 0 and the right one by
// index 1.
constexpr ElementId kExtentParams[2] = {ParamId::beamSystemTagLeftExtent, ParamId::beamSystemTagRightExtent};

// The extents are lengths on paper, not in the model. That is why `fitInHost` multiplies a
// measured distance by the view scale and `getReferenceLine` divides by it again. The angle may be
// negative, hence the signed range.
const ParamTableInit kBeamSystemTagParams{[](ParamTable& table) {
    for (const ElementId id : kExtentParams) {
        table.add<ParamDefValue>(id, SpecTypeId::SheetLength);
    }
    table.add<ParamDefValue>(ParamId::beamSystemTagAngle, SpecTypeId::Angle, AllowedValues::Signed);
}};

/// The angle brought into [0, π) by whole half turns, and how many half turns it took, downwards counted positive.
struct ReadableAngle {
    double angle;
    long halfTurns;
};

ReadableAngle putInHalfTurn(double angle) {
    const double halfTurns = std::floor(angle / kPi);
    return {angle - halfTurns * kPi, static_cast<long>(halfTurns)};
}

}  // namespace

// Construction

BeamSystemTag::BeamSystemTag() = default;

// Gives the tag its own extent parameters, starting from the type's values, or from
// `kDefaultExtent` where the type is missing or has no such value. They are starting values that
// `fitInHost` replaces once it can measure the system.
BeamSystemTag::BeamSystemTag(ADocument& doc, ElementId viewId, const HostOrLinkElementId& taggedSystem,
                             const XYZ& headPos, ElementId typeId)
    : IndependentTag(doc, viewId, TaggedRef(taggedSystem), headPos, typeId) {
    const Element* type = doc.getElement(typeId);
    for (const ElementId id : kExtentParams) {
        const std::optional<double> value = type ? type->getDoubleParam(id) : std::nullopt;
        addParam(id, value.value_or(kDefaultExtent));
    }
}

BeamSystemTag::~BeamSystemTag() = default;

// The arguments are checked before anything is added, so a rejected call leaves the document as it
// was.
BeamSystemTag& BeamSystemTag::create(ADocument& doc, ElementId viewId, const HostOrLinkElementId& taggedSystem,
                                     const XYZ& headPos, ElementId typeId) {
    if (!doc.get<DBView>(viewId)) {
        throw ArgumentException("viewId", "The view to tag in is not valid.");
    }
    if (!dynamic_cast<const JoistSystem*>(getElementFromCorrectDocument(doc, taggedSystem))) {
        throw ArgumentException("taggedSystem", "The element to tag is no beam system.");
    }
    if (!isValidType(doc, typeId)) {
        throw ArgumentException("typeId", "The type is no beam system tag.");
    }
    if (!headPos.isFinite()) {
        throw ArgumentException("headPos", "The point must be given by finite numbers.");
    }
    return publicEntry([&]() -> BeamSystemTag& {
        // The tag has to be in the document before its instance is made, because
        // `createDummyInstance` stores the tag's id in the instance's data. The regeneration comes
        // last, when tag and instance can both supply their steps.
        auto& tag = doc.addElement(std::make_unique<BeamSystemTag>(doc, viewId, taggedSystem, headPos, typeId));
        tag.createDummyInstance(doc);
        doc.regenerate();
        return tag;
    });
}

void BeamSystemTag::followSystem(JoistSystem& system, const Trf& trf, Arr<Atom>* atoms) {
    ADocument& doc = system.getDocument();
    for (const ElementId id : doc.getChildren(system.getId())) {
        auto* tag = doc.get<BeamSystemTag>(id);
        // The children of a system may include elements of other kinds, and tags whose first
        // tagged element is a different one; neither kind is moved here.
        if (!tag || tag->getFirstTaggedLocalElementId() != system.getId()) {
            continue;
        }
        // With an atom list this is a query: it names the position that would change and moves
        // nothing. The tag's own `transform` runs in the other case and marks the fit for renewal.
        if (atoms) {
            atoms->emplace_back(AtomKind::tagPosition, id);
        } else {
            tag->transform(trf);
        }
    }
}

bool BeamSystemTag::isValidType(const ADocument& doc, ElementId typeId) {
    const auto* symbol = doc.get<FamilySymbol>(typeId);
    return symbol && symbol->getCategoryId() == CategoryId::beamSystemTags;
}

// Works in the coordinates of the document that holds the system and applies the link's transform
// last. The sketch plane belongs to that document too, so projecting after the transform would mix
// two frames. A missing element gives the origin; a system without graphics gives the origin
// projected onto its sketch plane.
XYZ BeamSystemTag::getDefaultPlacementPoint(const ADocument& doc, const HostOrLinkElementId& system) {
    const Element* element = getElementFromCorrectDocument(doc, system);
    if (!element) {
        return kOrigin;
    }
    const GRep* graphics = element->getGRep();
    XYZ point = graphics ? graphics->getBBox().center() : kOrigin;
    if (const auto* joistSystem = dynamic_cast<const JoistSystem*>(element)) {
        if (const Sketch* sketch = joistSystem->getSketch()) {
            point = sketch->getPlane().projectPntToPlane(point);
        }
    }
    return system.isInLink() ? getLinkTrf(doc, system).transformPoint(point) : point;
}

ElementId BeamSystemTag::getCategoryId() const {
    return CategoryId::beamSystemTags;
}

// The hidden instance

void BeamSystemTag::setActualSymbolId(ElementId symbolId) {
    setField(*this, m_actualSymbolId, symbolId);
}

void BeamSystemTag::setDummyInstanceId(ElementId instanceId) {
    setField(*this, m_instanceId, instanceId);
}

const FamilyInstance* BeamSystemTag::getDummyInstance() const {
    return getDocument().get<FamilyInstance>(m_instanceId);
}

FamilyInstance* BeamSystemTag::getDummyInstance() {
    return getDocument().get<FamilyInstance>(m_instanceId);
}

// The system and its direction

const JoistSystem* BeamSystemTag::getJoistSystem() const {
    // A tag that is not in a document yet has nothing to look its system up in, so it gets null.
    // The system may come from a linked document, in which case its beams must be looked up
    // through the system's document and not through the tag's.
    return hasDocument() ? dynamic_cast<const JoistSystem*>(getConstFirstTaggedElement()) : nullptr;
}

// The result is not brought to unit length here. It is zero when the system or its direction curve
// is missing.
XYZ BeamSystemTag::getBeamSystemDir() const {
    const JoistSystem* system = getJoistSystem();
    if (!system) {
        dbgWarn("JoistSystem for BeamSystemTag cannot be found!");
        return {};
    }
    const GCurve* curve = LineSystem::getDirectionCurve(*system);
    if (!curve) {
        return {};
    }
    XYZ direction;
    if (const auto* line = dynamic_cast<const GLine*>(curve)) {
        direction = line->getDirVec();
    } else {
        // A curved direction has no single tangent, so the one at the middle of a bounded curve
        // stands for the whole; an unbounded curve is taken at parameter 0.
        direction = curve->evaluateDerivatives(curve->isBound() ? curve->rawParam(0.5) : 0.0).first;
    }
    // A direction must turn with the link but not shift with it, hence `transformVector` and not
    // `transformPoint`.
    return isFirstTaggedElemInLink() ? getFirstTaggedElemLinkTrf().transformVector(direction) : direction;
}

std::optional<XYZ> BeamSystemTag::getSketchNormal() const {
    const JoistSystem* system = getJoistSystem();
    const Sketch* sketch = system ? system->getSketch() : nullptr;
    if (!sketch) {
        return std::nullopt;
    }
    return isFirstTaggedElemInLink() ? getFirstTaggedElemLinkTrf().transformVector(sketch->getNorm())
                                     : sketch->getNorm();
}

const DBView* BeamSystemTag::usableView(const DBView* view) const {
    // A dependent view shows the tags of its primary view as its own.
    if (view && (isElementViewSpecificToDBView(view->getId()) ||
                 (view->getPrimaryViewId().isValid() && isElementViewSpecificToDBView(view->getPrimaryViewId())))) {
        // The given view is good enough when the tag belongs to it or to its primary view.
        // Otherwise, and for null, the tag's owner view is used, which may itself be null, so
        // callers still have to test the result.
        return view;
    }
    dbgWarn("Caller did not supply workable a pDBView.");
    return getOwnerDBView(*this);
}

// Crosses the beam direction with the sketch normal to get the direction across the beams, then
// measures it from the view's right. The result is the raw angle, which may lie outside [0, π);
// `isFlipped` and `getRotationAngle` do the folding. Without a sketch or a usable view it is 0.
double BeamSystemTag::getBeamSystemTagAngle(const DBView* view) const {
    const std::optional<XYZ> normal = getSketchNormal();
    if (!normal) {
        return 0.0;
    }
    const XYZ across = getBeamSystemDir().cross(*normal);
    const DBView* usable = usableView(view);
    if (!usable) {
        dbgWarn("Could not find a usable DBView for BeamSystemTag!");
        return 0.0;
    }
    const ViewDirections directions = usable->getViewDirections();
    return vecAngle(directions.right, across, directions.view);
}

Err BeamSystemTag::setBeamSystemTagAngle(double /*angle*/) {
    return Err::Ok;
}

bool BeamSystemTag::isFlipped(double angle) {
    // Compares with 0 and not with 1, because the remainder of a negative odd count is -1 in C++:
    // an angle of -0.5 takes -1 half turns and counts as flipped.
    return putInHalfTurn(angle).halfTurns % 2 != 0;
}

// Folds the angle into the readable half turn. If the primary view flips the tag and this view
// does not, or the other way round, half a turn is added so that both show the same side as left.
// The result then lies in [π, 2π).
double BeamSystemTag::getRotationAngle(const DBView& view) const {
    const double angle = getBeamSystemTagAngle(&view);
    double readable = putInHalfTurn(angle).angle;
    // A dependent view reads the tag the way its primary view does.
    if (const auto* primary = getDocument().get<DBView>(view.getPrimaryViewId());
        primary && isFlipped(getBeamSystemTagAngle(primary)) != isFlipped(angle)) {
        readable += kPi;
    }
    return readable;
}

// The reference line

Owner<GLine> BeamSystemTag::getReferenceLine(int which, const DBView* view) const {
    if (which != kReferenceLine) {
        return nullptr;
    }
    const DBView* usable = usableView(view);
    if (usable) {
        // The line is built with the primary view's directions and scale when there is one, so a
        // dependent view and its primary yield the same reference geometry.
        if (const auto* primary = getDocument().get<DBView>(usable->getPrimaryViewId())) {
            usable = primary;
        }
    }
    if (!usable) {
        return nullptr;
    }
    const double angle = getBeamSystemTagAngle(usable);
    const bool flipped = isFlipped(angle);
    // A view without a usable scale counts as 1, which keeps the divisions below from blowing up.
    const double scale = usable->getViewScale() < 1e-9 ? 1.0 : usable->getViewScale();
    const ViewDirections directions = usable->getViewDirections();
    // Turning the view's right by the raw angle gives the direction across the beams as seen in
    // the view. The raw angle is used, not the readable one, because the flip is accounted for by
    // swapping the extents.
    const XYZ across = Trf::rotation(directions.view, angle).transformVector(directions.right);
    // Undoes the swap that `fitInHost` makes. Unflipped, the right extent lies ahead along
    // `across`; flipped, the left one does. With a scale of 1/48, an extent of 0.25 reaches 12
    // units from the head.
    const double ahead = getDoubleParam(flipped ? kExtentParams[0] : kExtentParams[1]).value_or(1.0);
    const double behind = getDoubleParam(flipped ? kExtentParams[1] : kExtentParams[0]).value_or(1.0);
    auto line = std::make_unique<GLine>(getHeadPos() + across * (ahead / scale),
                                        getHeadPos() - across * (behind / scale), kReferenceLine);
    line->setGStyleId(getDocument().getCategoryTable().getGStyleId(CategoryId::beamSystemTags));
    line->setFlag(NodeFlag::Referenceable);
    line->setVisibleType(VisibleType::Reference);
    return line;
}

void BeamSystemTag::addReferences(GGroup& group, const DBView& view) const {
    // In a view for which no line can be built, the group is left as it is.
    if (Owner<GLine> line = getReferenceLine(kReferenceLine, &view)) {
        group.attachSubNode(std::move(line));
    }
}

Owner<GCurve> BeamSystemTag::getEffectiveSegInPlane(const GeomRef& ref, const Plane* plane, ElementId viewId,
                                                    Arr<Atom>* atoms) const {
    // The base class answers first; the code below handles just the tag's own reference line.
    if (Owner<GCurve> own = IndependentTag::getEffectiveSegInPlane(ref, plane, viewId, atoms)) {
        return own;
    }
    // A reference to an end of the line, point 0 or 1, is refused: the line serves as a whole. A
    // valid view id is required because the line's direction and length depend on the view.
    if (ref.getPoint() == 0 || ref.getPoint() == 1 || ref.getTag() != kReferenceLine || !viewId.isValid()) {
        return nullptr;
    }
    return referenceLineInPlane(getReferenceLine(kReferenceLine, getDocument().get<DBView>(viewId)), plane, getId(),
                                atoms);
}

// Parameters

void BeamSystemTag::listParams(Arr<ElementId>& ids) const {
    IndependentTag::listParams(ids);
    // These ids are taken out of the listing, but the values stay on the tag: `fitInHost` writes
    // the extents and `getReferenceLine` reads them by id.
    std::erase_if(ids, [](ElementId id) {
        return id == ParamId::tagHasLeader || id == ParamId::beamSystemTagAngle || id == ParamId::tagOrientation ||
               id == ParamId::beamSystemTagLeftExtent || id == ParamId::beamSystemTagRightExtent;
    });
}

// Editing and deletion

Err BeamSystemTag::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (atoms) {
        // In query mode the fit is named as affected and the base class adds its own atoms;
        // nothing is marked or moved.
        atoms->emplace_back(AtomKind::beamSystemTagFit, getId());
    } else {
        if (const DBView* owner = getOwnerDBView(*this); owner && owner->getPrimaryViewId().isValid()) {
            dbgWarn("Did not expect dbviewId substitution to occur here.");
        }
        // The extents are distances from the head, so a moved head makes the stored ones stale.
        markAtomTouched(AtomKind::beamSystemTagFit);
    }
    return IndependentTag::transform(trf, atoms);
}

Err BeamSystemTag::changeTypeIdImpl(ElementId typeId) {
    // The hidden instance draws the tag, so it has to change type along with it. The fit is marked
    // as well, since the new type may bring other extents. Without an instance the tag's own type
    // still changes.
    if (FamilyInstance* instance = getDummyInstance()) {
        instance->changeTypeIdInternal(typeId);
        markAtomTouched(AtomKind::beamSystemTagFit);
    } else {
        dbgWarn("Missing Instance in Beam System Tag");
    }
    return IndependentTag::changeTypeIdImpl(typeId);
}

void BeamSystemTag::addDeletionParents(DeletionParents& parents) const {
    // Watched elements are those whose deletion `updateForDeletion` reacts to while the tag lives
    // on. Beams of a linked system are left out because their ids belong to another document.
    parents.addWatched(m_actualSymbolId);
    if (!isFirstTaggedElemInLink()) {
        if (m_heldBeamIds) {
            for (const ElementId id : *m_heldBeamIds) {
                parents.addWatched(id);
            }
        } else if (const JoistSystem* system = getJoistSystem()) {
            // After opening a file the list has not been made yet; the system's beams are what it would hold.
            for (int i = 0; i < system->numHeldBeams(); ++i) {
                parents.addWatched(system->getHeldBeam(i).getBeamId());
            }
        }
    }
    // The instance is essential to the tag, and `BeamSystemTagUserData` names the tag as essential
    // in return. Both sides of this tie have to be kept.
    parents.addEssential(m_instanceId);
    IndependentTag::addDeletionParents(parents);
}

void BeamSystemTag::updateForDeletion(UpdateForDeletionArgs& args) {
    if (args.isDeleted(m_actualSymbolId)) {
        // Falls back to the tag's own type, so that the id does not point at a deleted symbol.
        // `BeamSystemTagRegenStep` later puts the instance's computed symbol back.
        setField(*this, m_actualSymbolId, getTypeId());
    }
    if (!isFirstTaggedElemInLink() && m_heldBeamIds && std::ranges::any_of(*m_heldBeamIds, args.getDeletionTest())) {
        // Losing a beam can move the outermost one inwards, so the extents have to be measured
        // again.
        markAtomTouched(AtomKind::beamSystemTagFit);
    }
    IndependentTag::updateForDeletion(args);
}

Err BeamSystemTag::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    // A tag needs a view of its own to take directions and scale from. A paste that leaves it
    // without one posts a failure and is refused.
    if (isViewSpecific()) {
        return IndependentTag::updateAfterPasteInto(args);
    }
    getDocument().postFailure(FailureMessage(BeamSystemFailures::BeamSystemTagBadView));
    return Err::Failed;
}

}  // namespace trabeon
