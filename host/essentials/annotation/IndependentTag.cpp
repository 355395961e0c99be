// What a tag tags and where it is. Its parameters and graphics are in IndependentTagDisplay.cpp.
#include "essentials/annotation/IndependentTag.h"

#include <algorithm>

#include "database/ElementType.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/MoveHelper.h"
#include "database/links/LinkedDocumentSource.h"
#include "essentials/MemberStep.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<TaggedRef, AObject> TaggedRef::kClass{"TaggedRef",
                                                            {
                                                                field("element", &TaggedRef::element),
                                                                field("subelementKey", &TaggedRef::subelementKey),
                                                                field("leaderOffset", &TaggedRef::leaderOffset),
                                                            }};

const PersistentClass<IndependentTag, Element> IndependentTag::kClass{
    "IndependentTag",
    {
        field("m_refs", &IndependentTag::m_refs),
        field("m_typeId", &IndependentTag::m_typeId),
        field("m_headPos", &IndependentTag::m_headPos),
        field("m_relPos", &IndependentTag::m_relPos),
        field("m_relPosValid", &IndependentTag::m_relPosValid),
        field("m_orientation", &IndependentTag::m_orientation),
        field("m_hasLeader", &IndependentTag::m_hasLeader),
        field("m_leaderEndCondition", &IndependentTag::m_leaderEndCondition),
    }};

namespace {

class TagMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    /// It follows its host by itself. One that places itself does so even before it has a place relative to the host.
    bool shouldSuppressGenTrf(TrfInfo& info) const override {
        const IndependentTag& tag = getElement<IndependentTag>();
        return (tag.getRelPosValid() || tag.shouldSuppressMoveRotateMirrorTransformWithHost()) &&
               info.movesToo(tag.getFirstTaggedElementId().getHostId());
    }

    void afterParentMirrored(ElementId parentId, const TrfInfo& mirror) override {
        IndependentTag& tag = getElement<IndependentTag>();
        if (parentId == tag.getFirstTaggedLocalElementId()) {
            tag.keepSideAcrossMirroredHost(mirror.trf);
        }
    }

    void afterHostFollowedMirror(ElementId hostId, const Trf& mirror) override {
        IndependentTag& tag = getElement<IndependentTag>();
        if (hostId == tag.getFirstTaggedLocalElementId()) {
            tag.keepSideAcrossMirroredHost(mirror, true);
        }
    }
};

const HelperFactory<MoveHelper, IndependentTag, TagMoveHelper> kTagMoveHelper;

/// The frame that moves, turns and mirrors with an element, if it has one. Along a curve the frame is built afresh
/// from the curve and is right-handed, its side across taken over only from an element that keeps its mirrored state:
/// where a mirror turns that side otherwise than it turns the tag's side seen in plan, the tag keeps its side itself
/// (`keepSideAcrossMirroredHost`).
std::optional<Trf> findTagHostFrame(const Element& host) {
    if (const GCurve* curve = getLocationCurve(host)) {
        const XYZ along = curve->getTangent(curve->getEndParams().middle());
        const XYZ left = vecPerpendicular(along);
        const XYZ across = host.getMoveHelper()->isMirrored().value_or(false) ? -left : left;
        return Trf::frame(curve->getMidpoint(), along, across, along.cross(left));
    }
    return host.getMoveHelper()->getElementRefPointTrf();
}

}  // namespace

Arr<ElementId> IndependentTag::traverseDBViewForElements(const ADocument& doc, ElementId viewId) {
    Arr<ElementId> ids;
    for (const ElementId id : doc.viewChildren(viewId)) {
        if (doc.get<IndependentTag>(id) && doc.require(id).getOwnerDBViewId() == viewId) {
            ids.push_back(id);
        }
    }
    return ids;
}

IndependentTag::IndependentTag(ADocument& doc, ElementId viewId, const TaggedRef& host, const XYZ& headPos,
                               ElementId typeId)
    : Element(doc), m_typeId(typeId), m_headPos(headPos) {
    setOwnerDBView(viewId);
    if (host.element.isValid()) {
        m_refs.push_back(host);
    }
}

bool IndependentTag::isTagged(const TaggedRef& host) const {
    return std::ranges::find(m_refs, host) != m_refs.end();
}

HostOrLinkElementId IndependentTag::getFirstTaggedElementId() const {
    return m_refs.empty() ? HostOrLinkElementId() : m_refs.front().element;
}

const Element* IndependentTag::getConstFirstTaggedElement() const {
    return getElementFromCorrectDocument(getDocument(), getFirstTaggedElementId());
}

Element* IndependentTag::getFirstTaggedElementIfLocal() const {
    return getDocument().getElement(getFirstTaggedLocalElementId());
}

ElementId IndependentTag::getFirstTaggedLocalElementId() const {
    return getFirstTaggedElementId().getLocalId();
}

ElementId IndependentTag::getFirstTaggedElemLinkInstId() const {
    return getFirstTaggedElementId().getLinkInstanceId();
}

Trf IndependentTag::getFirstTaggedElemLinkTrf() const {
    return getLinkTrf(getDocument(), getFirstTaggedElementId());
}

void IndependentTag::addTaggedElement(const TaggedRef& host) {
    if (!isTagged(host)) {
        preTouchElement();
        m_refs.push_back(host);
        markAtomTouched(AtomKind::tagPosition);
    }
}

bool IndependentTag::setNewHost(const TaggedRef& newHost, const TaggedRef& oldHost) {
    const auto found = std::ranges::find(m_refs, oldHost);
    if (found == m_refs.end()) {
        return false;
    }
    preTouchElement();
    found->element = newHost.element;
    found->subelementKey = newHost.subelementKey;
    if (found == m_refs.begin()) {
        m_relPosValid = false;
    }
    markAtomTouched(AtomKind::tagPosition);
    return true;
}

void IndependentTag::removeTaggedElement(const TaggedRef& host) {
    dropReferences([&host](const TaggedRef& ref) { return ref == host; });
}

void IndependentTag::dropReferences(const std::function<bool(const TaggedRef&)>& isGone) {
    if (std::ranges::none_of(m_refs, isGone)) {
        return;
    }
    preTouchElement();
    m_relPosValid = m_relPosValid && !isGone(m_refs.front());
    std::erase_if(m_refs, isGone);
    markAtomTouched(AtomKind::tagPosition);
}

std::optional<Trf> IndependentTag::getHostFrame() const {
    const Element* host = getConstFirstTaggedElement();
    if (!host) {
        return std::nullopt;
    }
    std::optional<Trf> frame = findTagHostFrame(*host);
    if (const Outline box = host->getBoundingBox(); !frame && !box.isEmpty()) {
        frame = Trf::translation(box.center());
    }
    Trf place = getFirstTaggedElemLinkTrf();
    const DBView* view = getOwnerDBView(*this);
    if (!frame ||
        (view && view->hasElementSpecificTrf() && failed(view->getElementSpecificTrf(host->getId(), place)))) {
        return std::nullopt;
    }
    return place * *frame;
}

TagRelOffsetCondition IndependentTag::getTagRelOffsetCondition() const {
    const Element* host = getConstFirstTaggedElement();
    if (!host) {
        return TagRelOffsetCondition::None;
    }
    return findTagHostFrame(*host) ? TagRelOffsetCondition::HostFrame : TagRelOffsetCondition::HostCenter;
}

void IndependentTag::rebase() {
    const std::optional<Trf> frame = getHostFrame();
    if (frame) {
        setField(*this, m_relPos, frame->inverse().transformPoint(m_headPos));
    }
    setField(*this, m_relPosValid, frame.has_value());
}

void IndependentTag::computePos() {
    if (!m_relPosValid) {
        rebase();
    } else if (const std::optional<Trf> frame = getHostFrame()) {
        if (const XYZ head = frame->transformPoint(m_relPos); !vecAlmostEqual(head, m_headPos)) {
            setField(*this, m_headPos, head);
        }
    }
}

void IndependentTag::touchPlace() const {
    markAtomTouched(AtomKind::tagOrientation);
    markAtomTouched(AtomKind::tagPosition);
}

void IndependentTag::setHeadPos(const XYZ& point) {
    if (setField(*this, m_headPos, point)) {
        rebase();
        touchPlace();
    }
}

void IndependentTag::setRelPosValid(bool valid) {
    setField(*this, m_relPosValid, valid, AtomKind::tagPosition);
}

void IndependentTag::flipRelPosForMirror() {
    setField(*this, m_relPos, XYZ{m_relPos.x, -m_relPos.y, m_relPos.z}, AtomKind::tagPosition);
}

void IndependentTag::keepSideAcrossMirroredHost(const Trf& mirror, bool hostFollowedUnmirrored) {
    const Element* host = getConstFirstTaggedElement();
    if (!m_relPosValid || !host || !getLocationCurve(*host)) {
        return;
    }
    // Seen in plan, a mirror in a plane nearer upright than level, whose image of the up still rises, turns the side
    // across a curve over; one in a plane nearer level leaves it as it was.
    const bool turnsSideOver = mirror.basis[2].z > kEpsilon;
    // The frame along the curve of a host that keeps its mirrored state turns its side over with every mirror, and
    // that of one that keeps none with no mirror, nor that of a host that followed the mirror unmirrored: the head
    // changes side where the frame does otherwise.
    const bool frameTurnsSideOver = !hostFollowedUnmirrored && host->getMoveHelper()->isMirrored().has_value();
    if (turnsSideOver != frameTurnsSideOver) {
        flipRelPosForMirror();
    }
}

void IndependentTag::transformTag(const Trf& trf, bool withHost) {
    if (!trf.isIdentity()) {
        preTouchElement();
        m_headPos = trf.transformPoint(m_headPos);
        for (TaggedRef& ref : m_refs) {
            ref.leaderOffset = trf.transformVector(ref.leaderOffset);
        }
    }
    // A step that follows the host sees the host where it stays. Before a pass the host may have further to go.
    if (withHost) {
        rebase();
    } else {
        setField(*this, m_relPosValid, false);
        touchPlace();
    }
}

Err IndependentTag::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (atoms) {
        atoms->emplace_back(AtomKind::tagOrientation, getId());
        atoms->emplace_back(AtomKind::tagPosition, getId());
    } else {
        transformTag(trf, false);
    }
    return Err::Ok;
}

void IndependentTag::regeneratePosition() {
    ADocument& doc = getDocument();
    dropReferences([&doc](const TaggedRef& ref) { return !doc.isElementValid(ref.element.getHostId()); });
    if (m_refs.empty()) {
        doc.deleteElementDeferred(getId());
    } else if (!m_relPosValid || !shouldSuppressMoveRotateMirrorTransformWithHost()) {
        computePos();
    }
}

void IndependentTag::getDetermRegenSteps(RegenSteps& steps) const {
    Arr<Atom> parents;
    for (const TaggedRef& ref : m_refs) {
        if (const ElementId hostId = ref.element.getHostId(); hostId.isElement()) {
            parents.push_back(Atom::element(hostId));
        }
    }
    if (const DBView* view = getOwnerDBView(*this)) {
        view->getTagPositionParents(parents);
        if (view->hasElementSpecificTrf()) {
            parents.push_back(Atom::element(view->getId()));
        }
    }
    steps.push_back(
        makeMemberStep({AtomKind::tagPosition, getId()}, std::move(parents), &IndependentTag::regeneratePosition));
    Element::getDetermRegenSteps(steps);
}

void IndependentTag::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::tagOrientation, getId());
    atoms.emplace_back(AtomKind::tagPosition, getId());
    Element::getAllAtoms(atoms);
}

ElementId IndependentTag::getCategoryId() const {
    const Element* type = hasDocument() ? getDocument().getElement(m_typeId) : nullptr;
    return type ? type->getCategoryId() : kInvalidId;
}

bool IndependentTag::isValidTypeImpl(const Element& type) const {
    return type.isKindOf(ElementType::kClass) && type.getCategoryId() == getCategoryId();
}

Err IndependentTag::changeTypeIdImpl(ElementId typeId) {
    setField(*this, m_typeId, typeId, AtomKind::element);
    return Err::Ok;
}

void IndependentTag::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    // While it has others, it lets go of a host when it hears of its deletion.
    for (const TaggedRef& ref : m_refs) {
        parents.addEssential(ref.element.getHostId());
    }
}

void IndependentTag::updateForDeletion(UpdateForDeletionArgs& args) {
    const auto isGone = [&args](const TaggedRef& ref) { return args.isDeleted(ref.element.getHostId()); };
    if (!std::ranges::all_of(m_refs, isGone)) {
        dropReferences(isGone);
    }
    Element::updateForDeletion(args);
}

void IndependentTag::addCopyChildren(IdSet& children) const {
    Element::addCopyChildren(children);
    if (hasSubordinates()) {
        for (const ElementId id : getDocument().viewChildren(getId())) {
            if (getDocument().require(id).getTypeId() == m_typeId) {
                children.insert(id);
            }
        }
    }
}

}  // namespace brelm
