/*
 * Lays out a truss's members, keeps their curves for picking and reference, and draws either those
 * curves or a stick for coarse plans. Regenerating the layout step renews the truss's records
 * first and then places the user's braces on the members they follow; the second step reads the
 * braces' actual curves and writes their ends back to the records. Kept curves and records hold
 * the truss before its turn about the base line, so the turn is applied to what is drawn and
 * undone on what is read from a brace. A curve history built from a record's layout index links
 * records to the tags of the kept curves, and must be composed alike wherever it is used.
 */
#include "trusses/graphics/TrussGraphics.h"

#include <optional>

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/views/DBView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "framing/symbols/SymbolicCutback.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"
#include "module/TrabeonFailures.h"
#include "settings/StructuralSettings.h"
#include "trusses/HeldElement.h"
#include "trusses/TrussAttachment.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussFailures.h"
#include "trusses/TrussParts.h"
#include "trusses/TrussUtil.h"
#include "trusses/layout/TrussElemTypeInfos.h"
#include "trusses/layout/TrussLayoutProvider.h"

namespace trabeon {

const PersistentClass<TrussGStep, GeomStep> TrussGStep::kClass{
    "TrussGStep", Version{2}, {field("m_pGridLines", &TrussGStep::m_pGridLines)}};
// The derived step lists no fields of its own, because its braces' curves go into the curve list
// that it inherits.
const PersistentClass<TrussUserDefinedMembersGStep, TrussGStep> TrussUserDefinedMembersGStep::kClass{
    "TrussUserDefinedMembersGStep", Version{1}, {}};

namespace {

// The cast gives null both for a missing element and for one of another kind. Either ends in the
// exception, so a caller may use the returned reference unchecked.
const TrussElement& trussOf(const GeomStep& step) {
    const auto* truss = dynamic_cast<const TrussElement*>(step.getElement());
    if (!truss) {
        throw InternalException("A truss's geometry step lies on an element that is no truss.");
    }
    return *truss;
}

/// Kept curves are there to be picked and referred to, not drawn: the members draw themselves.
void markAsLayoutCurve(GCurve& curve) {
    curve.setVisibleType(VisibleType::Reference);
    curve.setFlag(NodeFlag::Referenceable);
    curve.setFlag(NodeFlag::Pickable);
}

int countActive(const TrussElement& truss) {
    return static_cast<int>(std::ranges::count_if(truss.getHeldElems(), &HeldElement::isActive));
}

// An empty result means that there is no turn to apply, and the callers then leave the curves
// where they are.
std::optional<Trf> trussTurn(const TrussElement& truss) {
    return rotationAboutBaseLine(truss, truss.getRotAngle(true));
}

}  // namespace

// The layout step

void TrussGStep::transformCurves(const Trf& trf) {
    // The curves are moved in place, without a new layout and without touching the truss's
    // records.
    for (const Owner<GCurve>& curve : m_pGridLines) {
        curve->transform(trf);
    }
}

void TrussGStep::getParents(Arr<Atom>& parents) const {
    const TrussElement& truss = trussOf(*this);
    const ElementId id = truss.getId();
    parents.emplace_back(AtomKind::workPlane, id);
    parents.emplace_back(AtomKind::trussRefLevelHeight, id);
    parents.push_back(Atom::parameter(id, ParamId::trussHorizontalOffset));
    parents.push_back(Atom::parameter(id, ParamId::trussBearingChord));
    // A missing provider only leaves out its atoms here; regen is where it is reported as a layout
    // failure.
    if (const LayoutProviderBase* provider = truss.getLayoutProvider()) {
        provider->getLayoutReadyAtoms(truss, parents);
    }
    parents.emplace_back(AtomKind::trussProfile, id);
    if (truss.hasProfileSketch()) {
        parents.push_back(Sketch::getAbsorbedCurvesAtom(truss.getElevationSketchId()));
    }
    for (const TrussAttachToGStep* step : truss.getAllAttachToGSteps()) {
        parents.push_back(step->getAtom());
    }
    // The truss's own curve is a parent only when neither a sketch nor an attachment is there; in
    // those cases the atoms added above stand in for it.
    if (!truss.hasProfileSketch() && !truss.isAttached()) {
        parents.emplace_back(AtomKind::curve, id);
    }
}

Err TrussGStep::regen(Element& element) {
    auto* truss = dynamic_cast<TrussElement*>(&element);
    if (!truss) {
        dbgWarn("Truss regenerating when it does not exist");
        return Err::Ok;
    }
    if (truss->isMemberRegenSuppressed()) {
        return Err::Ok;
    }
    const GLine* line = truss->getBaseLine();
    // A base line without a direction in plan is turned away before the layout runs. This and the
    // failures below post a message yet return Err::Ok, and since nothing has been cleared so far,
    // the earlier curves and records stay as they were.
    if (!line || vecIsNull2d(line->getDirVec())) {
        postTrussLayoutFailure(truss, Err::DegenerateGeometry);
        return Err::Ok;
    }
    const auto* provider = dynamic_cast<const TrussLayoutProvider*>(truss->getLayoutProvider());
    if (!provider) {
        postTrussLayoutFailure(truss, Err::Failed);
        return Err::Ok;
    }
    Arr<Arr<ElemSystemCurve>> rows;
    // An empty layout counts as a failure even when the provider reports success, so the message
    // then carries Err::Failed in place of the provider's own code.
    if (const Err err = provider->getLayout(*truss, rows, true); failed(err) || rows.empty()) {
        postTrussLayoutFailure(truss, failed(err) ? err : Err::Failed);
        return Err::Ok;
    }
    m_pGridLines.clear();
    // The count has to be taken before records are purged and switched off below, or it would miss
    // members that were active until now.
    const int activeBefore = countActive(*truss);
    truss->purgeUnusedHeldElems();
    for (int i = 0; i < truss->numHeldElems(); ++i) {
        // Records of the layout start out inactive, and only those whose curve turns up again are
        // switched back on. The user's braces are not in the layout rows, so switching them off
        // here would lose them.
        if (!truss->getHeldElem(i)->isUserDefined()) {
            truss->getHeldElemFW(i)->setActive(false);
        }
    }
    const double lift = truss->getBearingOffset();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (const ElemSystemCurve& entry : rows[row]) {
            if (!entry.getCurve()) {
                continue;
            }
            // The same row and curve tag go into the record's index and into the curve's history.
            // Row 1 with tag 4 gives the index {1, 4} and the history (87, 1, 4, -1, -1), from
            // which getWholeElementPick and the stick find the curve's tag again.
            const Arr<int> idx{row, entry.getCurveTag()};
            Owner<GCurve> kept = entry.getCurve()->copy();
            updateForCurve(*kept, CurveHist{kTrussMemberCurveKind, row, entry.getCurveTag(), -1, -1});
            markAsLayoutCurve(*kept);
            // Only the kept copy is lifted by the bearing offset; the record below is updated from
            // the entry as the layout gave it.
            kept->move({0, 0, lift});
            m_pGridLines.push_back(std::move(kept));
            bool changed = false;
            HeldElement* record = truss->addOrUpdateHeldElement(idx, entry, &changed);
            // Without a record the curve is still kept, but there is nothing to activate. A
            // changed record is only marked here; the member itself is not made in this loop.
            if (record) {
                record->setActive(true);
                if (changed) {
                    record->markToRecreate();
                }
            }
        }
    }
    // This must follow the loop above, because braces are placed only on members whose records are
    // active again and already hold their new layout.
    updatePosInUserDefinedHeldElems(*truss);
    // Only a net rise queues the callback: going from 10 active records to 12 does, going from 12
    // to 10 does not. Braces switched off by the call above are already out of the second count.
    if (countActive(*truss) > activeBefore) {
        truss->getDocument().postAfterExecutionCallback(std::make_unique<SilentUnjoinTrussMembersCB>(truss->getId()));
    }
    return Err::Ok;
}

Err TrussElement::getWholeElementPick(Pick& pick) const {
    // A truss with a profile sketch has no whole pick here, and the pick is returned as it came
    // in.
    if (hasProfileSketch()) {
        return Err::NotMine;
    }
    pick.clear();
    pick.pushElementId(getId());
    const ElementTypeKey bearing = getBearingChordKind();
    int tag = kNoTag;
    const auto* layout = dynamic_cast<const TrussGStep*>(getTrussGStep());
    for (const HeldElement& record : getHeldElems()) {
        // The first record of the bearing chord's kind decides, and the search stops there even if
        // its index is too short to give a tag. The pick then carries kNoTag, as it does when no
        // such record exists.
        if (record.getElemType() == bearing) {
            if (layout && record.getIdx().size() >= 2) {
                tag = layout->getCurveId(
                    CurveHist{kTrussMemberCurveKind, record.getIdx()[0], record.getIdx()[1], -1, -1});
            }
            break;
        }
    }
    pick.pushTag(tag);
    pick.setLinear(-1);
    return Err::Ok;
}

void TrussGStep::getNonBRepGeomPtrs(Arr<const GNode*>& nodes) const {
    for (const Owner<GCurve>& curve : m_pGridLines) {
        nodes.push_back(curve.get());
    }
}

// The braces that the user added

void TrussUserDefinedMembersGStep::getParents(Arr<Atom>& parents) const {
    const auto* truss = dynamic_cast<const TrussElement*>(getElement());
    // Unlike the layout step, this one adds no parents, rather than throwing, when it does not lie
    // on a truss.
    if (!truss) {
        return;
    }
    for (const HeldElement& record : truss->getHeldElems()) {
        if (record.isActive() && record.isUserDefined() && record.getElemId().isValid()) {
            const ElementId member = record.getElemId();
            // Each brace counts with its curve and with both ends, so one active brace adds three
            // atoms.
            parents.emplace_back(AtomKind::curve, member);
            parents.emplace_back(AtomKind::curveEnd, member, 0);
            parents.emplace_back(AtomKind::curveEnd, member, 1);
        }
    }
}

Err TrussUserDefinedMembersGStep::regen(Element& element) {
    auto* truss = dynamic_cast<TrussElement*>(&element);
    if (!truss) {
        return Err::Ok;
    }
    m_pGridLines.clear();
    const ADocument& doc = truss->getDocument();
    // The records keep the ends as the truss lays them out, before its turn; the braces lie where it is turned.
    const std::optional<Trf> turn = trussTurn(*truss);
    // With no turn there is no inverse either, and the brace's curve is compared as it stands.
    const std::optional<Trf> turnBack = turn ? turn->invert() : std::nullopt;
    IdSet notJoined;
    for (int i = 0; i < truss->numHeldElems(); ++i) {
        const HeldElement& record = *truss->getHeldElem(i);
        if (!record.isActive() || !record.isUserDefined()) {
            continue;
        }
        const auto* member = doc.get<FamilyInstance>(record.getElemId());
        const FamInstCurveDriver* driver = member ? member->getFamInstCurveDriver() : nullptr;
        if (!driver) {
            continue;
        }
        for (int end = 0; end < 2; ++end) {
            const auto* other = doc.get<FamilyInstance>(driver->getStructRef(end));
            // An end is joined only when it refers to a family instance hosted by this truss. One
            // loose end is enough to report the brace, and the break leaves just the loop over
            // ends, so the curve of a loose brace is still kept below.
            if (!other || other->getHostId() != truss->getId()) {
                notJoined.insert(member->getId());
                break;
            }
        }
        const GCurve* curve = driver->getDriveCurve();
        if (!curve) {
            continue;
        }
        Owner<GCurve> laidOut = curve->copy();
        if (turnBack) {
            laidOut->transform(*turnBack);
        }
        const Arr<XYZ> ends{laidOut->getEnd(0), laidOut->getEnd(1)};
        XYZ stored[2];
        // The ends are compared with a tolerance, so small rounding from the turn back does not
        // count as a change. The writable record is asked for only when an end really moved or the
        // record does not hold exactly two points.
        const bool same = record.getNumRefPoints() == 2 && succeeded(record.getRefPoint(stored[0], 0)) &&
                          succeeded(record.getRefPoint(stored[1], 1)) && vecAlmostEqual(stored[0], ends[0]) &&
                          vecAlmostEqual(stored[1], ends[1]);
        if (!same) {
            truss->getHeldElemFW(i)->setRefPoints(ends);
        }
        // Layout rows count from 0, so the row -1 keeps a brace's history apart from that of every
        // laid-out member. The tag comes from the member's element id and so does not depend on
        // the order of the records.
        updateForCurve(*laidOut,
                       CurveHist{kTrussMemberCurveKind, -1, GNode::uniqueTagFromElementId(member->getId()), -1, -1});
        markAsLayoutCurve(*laidOut);
        m_pGridLines.push_back(std::move(laidOut));
    }
    // All loose braces go into one message, posted after the loop.
    if (!notJoined.empty()) {
        FailureMessage message(TrussFailures::TrussUserDefinedMemberNotJoined, notJoined);
        message.addDeleteResolution();
        doc.postFailure(std::move(message));
    }
    return Err::Ok;
}

namespace {

/// The member that an end of a user's brace follows: a web before a chord, among the truss's members and the braces
/// already placed.
const FamilyInstance* referenceOfEnd(const ADocument& doc, const FamInstCurveDriver& driver, int end,
                                     const IdSet& usable) {
    // The first brace found wins at once, while the first beam is only remembered. References to
    // beam A, beam B and brace C give C; without C they give A. Ids outside the usable set are
    // skipped, so null can mean that a referenced brace has yet to be placed.
    const FamilyInstance* beam = nullptr;
    for (const ElementId id : driver.getReferencedElements(end)) {
        const auto* other = usable.contains(id) ? doc.get<FamilyInstance>(id) : nullptr;
        if (!other) {
            continue;
        }
        if (other->getStructType() == StructType::Brace) {
            return other;
        }
        if (other->getStructType() == StructType::Beam && !beam) {
            beam = other;
        }
    }
    return beam;
}

/// Where the end now lies along the reference's curve, from 0 at its start to 1 at its end.
double placeAlong(const GCurve& reference, const XYZ& point) {
    const CurveProjection foot = reference.closestPoint(point);
    // A point that projects beyond the curve is held to the nearer end, so the place never runs
    // past 0 or 1.
    if (!foot.within) {
        return foot.nearerEnd == 0 ? 0.0 : 1.0;
    }
    return reference.normalizeParam(foot.param);
}

/// Where an end of a brace of the user's goes on the truss member that it references: as far along the curve that the
/// member will take as it stands along the member's curve now. Nothing when the member's record or curve is unsound.
std::optional<XYZ> placeOnFollowedMember(const ADocument& doc, const TrussElement& truss, const FamilyInstance& member,
                                         const XYZ& end) {
    // The place is measured on the member's present curve and applied to the one it will take. A
    // brace end 4 feet along a straight 10-foot chord gives 0.4, and lands 8 feet along if the
    // chord is laid out 20 feet long.
    const HeldElement* followed = truss.getHeldElemByElemId(member.getId());
    if (!followed) {
        dbgWarn("Should have held element associated with fam inst but dont");
        return std::nullopt;
    }
    const Arr<XYZ> ends = getTrussMemberEndPoints(doc, *followed);
    const CurveDriver* followedDriver = member.getCurveDriver();
    const GCurve* current = followedDriver ? followedDriver->getDriveCurve() : nullptr;
    if (ends.size() != 2 || !current) {
        dbgWarn("Something is very wrong with this element");
        return std::nullopt;
    }
    Owner<GCurve> target;
    // A member released from the system has its present curve fitted to the new ends instead of
    // taking the layout's curve. If the fit fails, the target is emptied so that the fallback
    // below is used.
    if (!followed->isLockedToSystem()) {
        target = current->copy();
        if (failed(fitChordCurveToEnds(kXAxis, ends[1] - ends[0], ends[0], ends[1], target.get()))) {
            target.reset();
        }
    }
    if (!target) {
        // Locked members and failed fits take the record's curve, or a straight line between the
        // new ends when the record has none.
        target = followed->getCurve() ? followed->getCurve()->copy()
                                      : Owner<GCurve>(std::make_unique<GLine>(ends[0], ends[1]));
    }
    return target->evaluateNormalized(placeAlong(*current, end));
}

}  // namespace

void updatePosInUserDefinedHeldElems(TrussElement& truss) {
    const ADocument& doc = truss.getDocument();
    Arr<ElementId> waiting;
    IdSet usable;
    // Laid-out members can be followed from the start, whereas a user's brace must first be placed
    // itself. Inactive records and those without an element take no part.
    for (const HeldElement& record : truss.getHeldElems()) {
        if (!record.isActive() || !record.getElemId().isValid()) {
            continue;
        }
        if (record.isUserDefined()) {
            waiting.push_back(record.getElemId());
        } else {
            usable.insert(record.getElemId());
        }
    }
    const auto deactivate = [&](ElementId memberId) {
        if (HeldElement* record = truss.getHeldElemByElemId(memberId)) {
            record->setActive(false);
        }
    };
    // Passes repeat because a brace may be joined to another brace. With B waiting before A, and B
    // resting on A, the first pass skips B and places A, and the second places B. Every pass that
    // leads to another has taken a brace off the list, so the loop ends.
    for (bool progress = true; progress && !waiting.empty();) {
        progress = false;
        for (auto it = waiting.begin(); it != waiting.end();) {
            const ElementId memberId = *it;
            const auto* member = doc.get<FamilyInstance>(memberId);
            const FamInstCurveDriver* driver = member ? member->getFamInstCurveDriver() : nullptr;
            if (!driver || member->getStructType() != StructType::Brace || !driver->getDriveCurve()) {
                dbgWarn("Truss contains user defined element Id that does not correspond to a brace");
                // A brace that cannot be used is switched off and dropped without counting as
                // progress, since its removal gives the others nothing new to rest on.
                deactivate(memberId);
                it = waiting.erase(it);
                continue;
            }
            const std::array<const FamilyInstance*, 2> references{referenceOfEnd(doc, *driver, 0, usable),
                                                                  referenceOfEnd(doc, *driver, 1, usable)};
            // Both ends need a usable reference. The brace stays on the list, as a later one in
            // this pass or the next may supply it.
            if (!references[0] || !references[1]) {
                ++it;
                continue;
            }
            std::array<XYZ, 2> placed;
            bool sound = true;
            for (int end = 0; end < 2 && sound; ++end) {
                const std::optional<XYZ> place =
                    placeOnFollowedMember(doc, truss, *references[end], driver->getDriveCurve()->getEnd(end));
                sound = place.has_value();
                // The default point only fills the slot; an unsound end stops the loop and the
                // brace is dropped before its points are read.
                placed[end] = place.value_or(XYZ{});
            }
            if (!sound) {
                deactivate(memberId);
                it = waiting.erase(it);
                continue;
            }
            // Both ends are worked out before either is written, so a brace is never left with one
            // new end and one old.
            if (HeldElement* record = truss.getHeldElemByElemId(memberId)) {
                record->setRefPoint(placed[0], 0);
                record->setRefPoint(placed[1], 1);
            }
            // The brace joins the usable set only after its record has its new ends, because
            // braces that follow it are placed from that record.
            usable.insert(memberId);
            it = waiting.erase(it);
            progress = true;
        }
    }
    // What still waits has an end with no usable reference, for instance two braces that rest only
    // on each other, and is switched off.
    for (const ElementId memberId : waiting) {
        deactivate(memberId);
    }
}

// Model graphics

OwnerArr<GCurve> copyTrussCurves(const TrussElement& truss) {
    OwnerArr<GCurve> copies;
    const ElementId style = truss.getDocument().getCategoryTable().getGStyleId(CategoryId::trusses);
    const std::optional<Trf> turn = trussTurn(truss);
    // One cast serves both steps, since the step of the user's braces derives from the layout
    // step. An absent step gives null and is skipped.
    for (const GeomStep* step : {truss.getTrussGStep(), truss.getUserDefinedMembersGStep()}) {
        const auto* kept = dynamic_cast<const TrussGStep*>(step);
        if (!kept) {
            continue;
        }
        for (const Owner<GCurve>& curve : kept->getCurves()) {
            Owner<GCurve> copy = curve->copy();
            if (turn) {
                // The turn goes onto the copy, so the kept curve stays as laid out and repeated
                // calls do not add up turns.
                copy->transform(*turn);
            }
            copy->setGStyleId(style);
            copies.push_back(std::move(copy));
        }
    }
    return copies;
}

void copyCurvesToGRep(const TrussElement& truss, GRep& gRep) {
    for (Owner<GCurve>& curve : copyTrussCurves(truss)) {
        gRep.attachSubNode(std::move(curve));
    }
}

void transformLaidOutCurves(TrussElement& truss, const Trf& trf) {
    // Only the layout step's curves are moved here; those of the user's braces are not touched.
    auto* step = dynamic_cast<TrussGStep*>(truss.getTrussGStepFW());
    if (step) {
        step->transformCurves(trf);
    }
}

// The stick

namespace {

/// Cuts the stick back where a truss end meets its supports, so that a gap shows on paper.
void applySymbolicCutback(const TrussElement& truss, const DBView& view, GCurve& stick) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(truss.getDocument());
    const GLine* line = truss.getBaseLine();
    // A stick with almost no length in plan is left whole, as are all sticks when the settings or
    // the base line are missing.
    if (!settings || !line || vecDist2d(stick.getEnd(0), stick.getEnd(1)) < kEpsilon) {
        return;
    }
    const double onPaper = settings->getSymbolicCutbackForBeamAndTruss();
    const double nearEnd = onPaper + kEpsilon;
    const std::array<XYZ, 2> trussEnds{line->getEnd(0), line->getEnd(1)};
    cutBackStickEnds(view, stick, onPaper / view.getViewScale(), truss.getId(), [&](int end) {
        const XYZ at = stick.getEnd(end);
        // Distances are taken in plan, so a chord above or below the base line still matches the
        // truss's ends. An end away from both gets an empty list: of a chord in three sticks, the
        // middle one names no supports at either end.
        if (vecDist2d(at, trussEnds[0]) > nearEnd && vecDist2d(at, trussEnds[1]) > nearEnd) {
            return Arr<ElementId>{};
        }
        const TrussCurveDriver* driver = truss.getTrussCurveDriver();
        return driver ? driver->getReferencedElements(end) : Arr<ElementId>{};
    });
}

/// The stick of the chord that the truss's justification names; Err::Failed when there is none to draw.
Err generateStickGRep(const TrussElement& truss, GRep& gRep, const DBView& view) {
    const ADocument& doc = truss.getDocument();
    const ElementId stickStyle = doc.getCategoryTable().getGStyleId(CategoryId::trussStickSymbols);
    const ElementTypeKey chord = truss.getStickType();
    const std::optional<Trf> turn = trussTurn(truss);
    const GeomStep* layout = truss.getTrussGStep();
    OwnerArr<GCurve> sticks;
    for (const HeldElement& record : truss.getHeldElems()) {
        // Only active records of the one chord kind give sticks, so webs, the other chord and
        // members dropped by the layout stay out of the plan.
        if (record.getElemType() != chord || !record.isActive()) {
            continue;
        }
        Owner<GCurve> curve;
        const auto* member = doc.get<FamilyInstance>(record.getElemId());
        const CurveDriver* driver = member ? member->getCurveDriver() : nullptr;
        // A placed member's curve already lies where the truss is turned and is taken as it is.
        // The fallbacks below come from the record, which is kept before the turn, and must be
        // turned.
        if (driver && driver->getGeomCurve()) {
            curve = driver->getGeomCurve()->copy();
        } else {
            if (record.getCurve()) {
                curve = record.getCurve()->copy();
            } else {
                XYZ ends[2];
                // With neither a member's curve nor a record's curve, a straight line joins the
                // offset end points. A record that lacks either end is passed over without failing
                // the whole stick.
                if (failed(getHeldElemEndPoint(truss, record, ends[0], 0)) ||
                    failed(getHeldElemEndPoint(truss, record, ends[1], 1))) {
                    continue;
                }
                curve = std::make_unique<GLine>(ends[0], ends[1]);
            }
            if (turn) {
                curve->transform(*turn);
            }
        }
        // A record whose layout index lacks its curve has no tag to give.
        if (layout && record.getIdx().size() >= 2) {
            // The stick takes the tag of the matching kept curve, so both carry the same tag for
            // the same member.
            curve->setTag(
                layout->getCurveId(CurveHist{kTrussMemberCurveKind, record.getIdx()[0], record.getIdx()[1], -1, -1}));
        }
        // The cutback comes after the turn, because it compares the stick's ends with those of the
        // base line.
        applySymbolicCutback(truss, view, *curve);
        curve->setGStyleId(stickStyle);
        curve->setFlag(NodeFlag::Referenceable);
        curve->setFlag(NodeFlag::Pickable);
        sticks.push_back(std::move(curve));
    }
    // Having no stick is a failure, so that the caller falls back on the model's graphics instead
    // of showing an empty drawing.
    if (sticks.empty()) {
        return Err::Failed;
    }
    // The sticks are attached in the reverse of the records' order: records A, B, C go in as C, B,
    // A.
    for (auto it = sticks.rbegin(); it != sticks.rend(); ++it) {
        gRep.attachSubNode(std::move(*it));
    }
    gRep.setGStyleId(doc.getCategoryTable().getGStyleId(CategoryId::structuralFraming));
    return Err::Ok;
}

}  // namespace

Owner<GRep> generateTrussGRep(const TrussElement& truss, const DBView& view, bool& useModelGRep) {
    // The flag starts out true, so each early return with null also asks for the model's graphics.
    // It turns false only once a stick has been made, and a graphic that failed halfway is freed
    // with its owner.
    useModelGRep = true;
    if (!isPlanViewType(view.getViewType()) || view.getViewDetailLevel(CategoryId::trusses) != DetailLevel::Coarse) {
        return nullptr;
    }
    Owner<GRep> gRep = truss.createBaseGRep();
    if (failed(generateStickGRep(truss, *gRep, view))) {
        return nullptr;
    }
    useModelGRep = false;
    return gRep;
}

// The parts that the truss makes through these

Owner<LayoutProviderBase> newTrussLayoutProvider(ElementId trussTypeId, ElementId layoutFamilyInstanceId) {
    // The provider is handed out as its base class; TrussGStep::regen casts it back to this type
    // and posts a layout failure for any other kind.
    return std::make_unique<TrussLayoutProvider>(trussTypeId, layoutFamilyInstanceId);
}

Owner<ElemTypeInfo> newTrussChordInfo(ElementTypeKey kind, ElementId symbolId) {
    return std::make_unique<TrussChordInfo>(kind, symbolId);
}

Owner<ElemTypeInfo> newTrussWebInfo(ElementTypeKey kind, ElementId symbolId) {
    return std::make_unique<TrussWebInfo>(kind, symbolId);
}

Owner<GeomStep> newTrussGStep() {
    // The truss holds the step as a plain GeomStep, so users of its curves cast it back to
    // TrussGStep first.
    return std::make_unique<TrussGStep>();
}

Owner<GeomStep> newTrussUserDefinedMembersGStep() {
    return std::make_unique<TrussUserDefinedMembersGStep>();
}

}  // namespace trabeon
