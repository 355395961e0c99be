// How a tag shows: its leaders, labels and symbol, and the parameters for them.
#include <algorithm>

#include "database/ADocument.h"
#include "database/ElementType.h"
#include "database/Setter.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/links/LinkedDocumentSource.h"
#include "database/regeneration/Atom.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/TagNote.h"
#include "essentials/views/AnnotationGraphics.h"
#include "essentials/views/AnnotationSettings.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"

namespace brelm {

namespace {

// Labels are looked up by symbol family, so every type of one family gets the same ones. A type id
// that names no element type gives an empty list: the tag then has no text and draws only its
// symbol.
Arr<const TagNote*> findLabelsOfType(const ADocument& doc, ElementId typeId) {
    const auto* type = doc.get<ElementType>(typeId);
    return type ? TagNote::findLabels(doc, type->getSymbolFamilyId()) : Arr<const TagNote*>{};
}

/// What a label reads: the text that all tagged elements share, or a word that they differ.
AString readLabel(const TagNote& label, const IndependentTag& tag) {
    // The set merges equal texts, so its size tells whether the elements agree: "A", "A", "B"
    // leaves two entries and reads "varies". An empty text counts as an entry too, while a
    // reference that does not resolve adds nothing.
    Set<AString> texts;
    for (const TaggedRef& ref : tag.getReferenceIdKeys()) {
        if (const Element* element = getElementFromCorrectDocument(tag.getDocument(), ref.element)) {
            texts.insert(label.getTextFor(*element));
        }
    }
    if (texts.size() > 1) {
        return "varies";
    }
    // The result is never empty, which `getTagText` relies on when it places its line breaks.
    return texts.empty() || texts.begin()->empty() ? "?" : *texts.begin();
}

/// The box of the element's part; empty for the whole element, or for a part that has no box.
Outline boxOfPart(const Element& element, int key) {
    // The empty box sends callers on to the location curve or the box of the whole element.
    if (key == TaggedRef::kWholeElement) {
        return {};
    }
    const Owner<SubelementHelper> parts = SubelementHelper::createHelper(element);
    // Both the helper and its box may be null; either way the part counts as having no box.
    const Owner<Outline> box = parts ? parts->getBoundingBox(key) : nullptr;
    return box ? *box : Outline{};
}

// Works on each axis by itself: for a box from 0 to 10 on every axis, (12, 5, -3) becomes (10, 5,
// 0). A point inside comes back unchanged. The box must not be empty, which both callers check
// first.
XYZ clampIntoBox(const Outline& box, const XYZ& point) {
    return {box.span(0).clamp(point.x), box.span(1).clamp(point.y), box.span(2).clamp(point.z)};
}

/// The point of the element, or of its part, that an attached leader from the head points at.
XYZ findLeaderTarget(const Element& element, int key, const DBView* view, const XYZ& head) {
    // The head must be given in the element's own coordinates, since the boxes and curves here are
    // in them. The part's box comes first, then a curve that the element offers for this view,
    // then its location curve, then its whole box.
    if (const Outline part = boxOfPart(element, key); !part.isEmpty()) {
        return clampIntoBox(part, head);
    }
    const auto* source = dynamic_cast<const ReferenceSource*>(&element);
    // `offered` owns its curve and has to outlive `curve`, which only points into it.
    const Owner<GCurve> offered = source && view ? source->getLeaderCurve(*view, head) : nullptr;
    const GCurve* curve = offered ? offered.get() : getLocationCurve(element);
    if (curve) {
        return curve->closestPointWithinBounds(head).point;
    }
    const Outline box = element.getBoundingBox();
    // With nothing to point at, the head itself is the target. That makes a leader without length,
    // which `generateGRep` leaves out.
    return box.isEmpty() ? head : clampIntoBox(box, head);
}

}  // namespace

AString IndependentTag::getTagText() const {
    AString text;
    for (const TagNote* label : findLabelsOfType(getDocument(), m_typeId)) {
        // Two labels that read "A" and nothing give "A", a line break and "?".
        text += (text.empty() ? "" : "\n") + readLabel(*label, *this);
    }
    return text;
}

void IndependentTag::setHasLeader(bool hasLeader) {
    // Only turning the leader on can be refused; turning it off works for every tag.
    if (hasLeader && !isLeaderAllowed()) {
        throw InvalidOperationException("This tag cannot have a leader.");
    }
    setParameterField(*this, m_hasLeader, hasLeader, ParamId::tagHasLeader);
}

std::optional<XYZ> IndependentTag::getLeaderEnd(const TaggedRef& host) const {
    // `isLeaderVisible` also checks that the tag has this reference, so the search for it below
    // cannot come up empty.
    const Element* element =
        isLeaderVisible(host) ? getElementFromCorrectDocument(getDocument(), host.element) : nullptr;
    if (!element) {
        return std::nullopt;
    }
    if (m_leaderEndCondition == LeaderEndCondition::Free) {
        // The end is kept as an offset, so it moves along with the head: head (2, 3, 0) and offset
        // (4, 0, 0) give (6, 3, 0).
        return m_headPos + std::ranges::find(m_refs, host)->leaderOffset;
    }
    // Leads from the element's document to the tag's, and through the view's own displacement of
    // the element if it has one. The head goes back through the inverse for the search, and the
    // point found comes forward again.
    Trf place = getLinkTrf(getDocument(), host.element);
    const DBView* view = getOwnerDBView(*this);
    if (view && view->hasElementSpecificTrf() && failed(view->getElementSpecificTrf(element->getId(), place))) {
        return std::nullopt;
    }
    return place.transformPoint(
        findLeaderTarget(*element, host.subelementKey, view, place.inverse().transformPoint(m_headPos)));
}

// The checks come before any change, so a throw leaves the tag as it was. The leader must be on
// before the condition changes, because `setLeaderEndCondition` asks `getLeaderEnd` for the ends
// of all references, and without a leader the others would collapse onto the head. The given end
// is written last, over the one stored by that call.
void IndependentTag::setLeaderEnd(const TaggedRef& host, const XYZ& point) {
    if (!isTagged(host) || !point.isFinite()) {
        throw ArgumentException("host", "A leader needs a finite point and an element that the tag tags.");
    }
    setHasLeader(true);
    setLeaderEndCondition(LeaderEndCondition::Free);
    setField(*this, std::ranges::find(m_refs, host)->leaderOffset, point - m_headPos, AtomKind::element);
}

void IndependentTag::setLeaderEndCondition(LeaderEndCondition condition) {
    if (condition == m_leaderEndCondition) {
        return;
    }
    // An end that is set free stays where it pointed.
    for (TaggedRef& ref : m_refs) {
        // This must run before the condition changes, since `getLeaderEnd` reads it to choose
        // between the target and the stored offset. A reference without an end, as when the leader
        // is off, gets a zero offset.
        setField(*this, ref.leaderOffset, getLeaderEnd(ref).value_or(m_headPos) - m_headPos);
    }
    setParameterField(*this, m_leaderEndCondition, condition, ParamId::tagLeaderType);
}

double IndependentTag::getRotationAngle(const DBView& view) const {
    if (m_orientation == TagOrientation::Vertical) {
        return kHalfPi;
    }
    // The tag of a member runs along it.
    const Element* host = getConstFirstTaggedElement();
    // Hosts of other categories leave `along` null, and so the angle 0, even if they have a
    // location curve.
    const GCurve* curve =
        host && host->getCategoryId() == CategoryId::structuralFraming ? getLocationCurve(*host) : nullptr;
    const XYZ along =
        curve ? getFirstTaggedElemLinkTrf().transformVector(curve->getTangent(curve->getEndParams().middle())) : XYZ{};
    // The cross product is null without a curve and also for a member seen end-on, which has no
    // direction in the view to read along.
    return vecIsNull(along.cross(view.getViewDirection())) ? 0 : getReadableAngle(view, along);
}

void IndependentTag::drawSymbol(GGroup& group, const DBView& view) const {
    const double angle = getRotationAngle(view);
    // Applied from right to left: paper lengths grow to model size, turn in the plane of the
    // paper, then go into the view's axes. At a view scale of 1/48, 0.01 on paper becomes 0.48 in
    // the model.
    Trf paperToModel = view.getViewFrame() * Trf::rotation(kZAxis, angle) * Trf::scaling(1 / view.getViewScale());
    // Replaces the origin that came from the view's frame, so that the symbol's own origin lands
    // on the head.
    paperToModel.origin = m_headPos;
    const Element* symbol = getDocument().getElement(getSymbolIdForDisplay());
    if (const GRep* lines = symbol ? symbol->getGRep() : nullptr) {
        GGroup& placed = group.add<GGroup>(kSymbolTag);
        for (const Owner<GNode>& node : lines->getSubNodes()) {
            // The nodes belong to the symbol's graphics, which are only read here; the copies are
            // what gets transformed.
            placed.attachSubNode(node->copyNode());
        }
        placed.transform(paperToModel);
    }
    for (const TagNote* label : findLabelsOfType(getDocument(), m_typeId)) {
        // Label positions are in paper units like the symbol. They are mapped here one by one, as
        // the texts go into the outer group and not into the transformed one.
        const XYZ position = paperToModel.transformPoint({label->getPosition().u, label->getPosition().v, 0});
        addAnnotationText(group, view, readLabel(*label, *this), position, TextAlign::Center, angle).setTag(kSymbolTag);
    }
}

Owner<GRep> IndependentTag::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    // A tag shows only with what it tags.
    if (const Element* host = getFirstTaggedElementIfLocal(); host && !view.maybeVisibleInView(*host)) {
        // Only a first element in the tag's own document can hide it; one that is linked or
        // missing does not.
        return nullptr;
    }
    Owner<GRep> gRep = createAnnotationGRep(*this);
    drawSymbol(*gRep, view);
    const double clearance = annotationSetting(AnnotationSetting::TextSize, getAUnits()) / view.getViewScale();
    for (const TaggedRef& ref : m_refs) {
        // Brings the end into the plane through the head that faces the view, so the leader lies
        // flat whatever the depth of its target. A reference without a leader end falls back to
        // the head and draws nothing.
        const XYZ end = projectOnPlane(getLeaderEnd(ref).value_or(m_headPos), m_headPos, view.getViewDirection());
        // The line starts one text size away from the head, to stay clear of the label. With a
        // clearance of 0.48 and an end 2 away it runs from 0.48 to 2. The tolerance keeps what is
        // left from being too short for a curve.
        if (vecDist(end, m_headPos) > clearance + kShortCurveTolerance) {
            gRep->add<GLine>(m_headPos + (end - m_headPos).unit() * clearance, end);
        }
    }
    addReferences(*gRep, view);
    return gRep;
}

void IndependentTag::listParams(Arr<ElementId>& ids) const {
    ids.insert(ids.end(), {ParamId::tagHasLeader, ParamId::tagOrientation, ParamId::tagLeaderType});
    Element::listParams(ids);
}

ParameterValue IndependentTag::getParameterValueImpl(ElementId paramId) const {
    if (paramId == ParamId::tagHasLeader) {
        return m_hasLeader;
    }
    if (paramId == ParamId::tagOrientation) {
        return m_orientation;
    }
    return paramId == ParamId::tagLeaderType ? ParameterValue(m_leaderEndCondition)
                                             : Element::getParameterValueImpl(paramId);
}

// Orientation and leader type each have just the values 0 and 1, so they can be set as a yes or
// no. Turning on a leader that the tag does not take throws from `setHasLeader` instead of
// returning an error.
Err IndependentTag::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId == ParamId::tagHasLeader) {
        setHasLeader(value.asBool());
    } else if (paramId == ParamId::tagOrientation) {
        setField(*this, m_orientation, value.asBool() ? TagOrientation::Vertical : TagOrientation::Horizontal,
                 AtomKind::tagOrientation);
    } else if (paramId == ParamId::tagLeaderType) {
        setLeaderEndCondition(value.asBool() ? LeaderEndCondition::Free : LeaderEndCondition::Attached);
    } else {
        return Element::setParameterValueImpl(paramId, value);
    }
    return Err::Ok;
}

bool IndependentTag::isParameterModifiableImpl(ElementId paramId) const {
    if (paramId == ParamId::tagHasLeader || paramId == ParamId::tagLeaderType) {
        return isLeaderAllowed();
    }
    return Element::isParameterModifiableImpl(paramId);
}

// A category without an entry here has no tags, and `getFamTagId` then finds no type for its
// elements.
ElementId getTagCategoryId(ElementId categoryId) {
    using namespace CategoryId;
    static const Map<ElementId, ElementId> tagCategories{
        {structuralFraming, framingTags},
        {structuralColumns, columnTags},
        {structuralFoundations, foundationTags},
        {floors, floorTags},
        {walls, wallTags},
        {trusses, trussTags},
        {beamSystems, beamSystemTags},
        {structuralConnections, connectionTags},
        {steelPlates, steelPlateTags},
        {steelBolts, steelBoltTags},
        {steelAnchors, steelAnchorTags},
        {steelShearStuds, steelShearStudTags},
        {steelJoiningParts, steelJoiningPartTags},
        {steelHoles, steelHoleTags},
        {steelProfiles, steelProfileTags},
    };
    const auto found = tagCategories.find(categoryId);
    return found == tagCategories.end() ? kInvalidId : found->second;
}

ElementId getFamTagId(const ADocument& doc, ElementId categoryId) {
    const ElementId tagCategoryId = getTagCategoryId(categoryId);
    if (!tagCategoryId.isValid()) {
        return kInvalidId;
    }
    for (const ElementId id : doc.getIdsOfCategory(tagCategoryId)) {
        // Placed tags report the category of their type, so the ids may include them; the cast to
        // a type passes them over.
        if (const auto* type = doc.get<ElementType>(id); type && !type->isSecondary()) {
            return id;
        }
    }
    return kInvalidId;
}

XYZ getDefHeadPosForStructuralFramingTag(const DBView& view, const GCurve& locationCurve) {
    const XYZ along = locationCurve.getTangent(locationCurve.getEndParams().middle());
    // A member that runs along the view direction has no angle in the view, so the view's own up
    // is used.
    const double angle = vecsAreParallel(along, view.getViewDirection()) ? 0 : getReadableAngle(view, along);
    const XYZ up = (view.getViewFrame() * Trf::rotation(kZAxis, angle)).basis[1];
    // The tick length is a paper size, so the gap looks the same at every view scale: 0.01 on
    // paper is 0.48 in the model at 1/48.
    return locationCurve.getMidpoint() +
           up * (annotationSetting(AnnotationSetting::TickLength, view.getAUnits()) / view.getViewScale());
}

XYZ getDefaultTagHeadPos(const DBView& view, const Element& element, int key) {
    Trf place;
    if (view.hasElementSpecificTrf()) {
        view.getElementSpecificTrf(element.getId(), place);
    }
    // All candidates are found in the element's own coordinates, and `place` is applied last to
    // whichever is chosen.
    if (const Outline part = boxOfPart(element, key); !part.isEmpty()) {
        return place.transformPoint(part.center());
    }
    const GCurve* curve = getLocationCurve(element);
    const Outline box = element.getBoundingBox();
    // An element with neither a curve nor a box gets the origin, moved by `place` like the others.
    return place.transformPoint(curve           ? getDefHeadPosForStructuralFramingTag(view, *curve)
                                : box.isEmpty() ? kOrigin
                                                : box.center());
}

}  // namespace brelm
