// Which elements a view shows, and what it draws of each.
#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/categories/BuiltInCategories.h"
#include "database/categories/CategoryTable.h"
#include "database/helpers/ViewUpdateHelper.h"
#include "database/ids/CategoryId.h"
#include "database/records/EditModeMgr.h"
#include "database/regeneration/Atom.h"
#include "essentials/controls/Selection.h"
#include "essentials/datums/Phases.h"
#include "essentials/options/DesignOptions.h"
#include "essentials/views/DBView.h"
#include "essentials/views/GView.h"
#include "graphics/GOutliner.h"
#include "graphics/cutting/GRepCutVisitor.h"
#include "graphics/cutting/GenericPlaneCutter.h"

namespace brelm {

namespace {

// A count rather than a flag, so that guards can nest: when the inner one goes, the count falls
// from 2 to 1 and the override stays off until the outer one goes too. Each thread has its own
// count, so a guard affects only the thread that made it.
thread_local int tempVisibilityDisabled = 0;

/// Whether no part of the box lies on the side that the plane's normal points to.
bool liesBehind(const Outline& box, const std::optional<Plane>& plane) {
    if (!plane) {
        return false;
    }
    const XYZ normal = plane->getNorm();
    // Picks the corner furthest along the normal, with one bit per axis for the upper end. For a
    // normal of -Y the index is 0, the lower corner: a box from y = 2 to 5 lies behind a plane at
    // y = 1, as even its nearest side, y = 2, is at distance -1.
    const int furthest = (normal.x > 0 ? 1 : 0) | (normal.y > 0 ? 2 : 0) | (normal.z > 0 ? 4 : 0);
    return plane->signedDistance(box.getCorner(furthest)) < -kEpsilon;
}

// With no plane there is nothing to cross. The box is shrunk first, so one that only touches the
// plane, or passes it by less than kEpsilon along an axis, still counts as clear and its graphics
// need no cut.
bool liesBefore(const Outline& box, const std::optional<Plane>& plane) {
    return !plane || liesBehind(box.withMargin(-2 * kEpsilon), plane->reversed());
}

/// Points at the stored graphics without owning them; the element does.
std::shared_ptr<const GRep> borrowGRep(const GRep* gRep) {
    // The aliasing constructor over an empty pointer counts no references, so the result must not
    // outlive the stored graphics. A null gRep still gives a pointer that tests as false.
    return {std::shared_ptr<const GRep>(), gRep};
}

}  // namespace

TempDisableTempVisMgr::TempDisableTempVisMgr() {
    ++tempVisibilityDisabled;
}

TempDisableTempVisMgr::~TempDisableTempVisMgr() {
    --tempVisibilityDisabled;
}

bool PhasingViewSettings::allowElement(const Element& element) const {
    const PhaseStatus status = getOverriddenStatus(element);
    return status != PhaseStatus::Past && status != PhaseStatus::Future;
}

PhaseStatus PhasingViewSettings::getOverriddenStatus(const Element& element) const {
    return m_phases.getStatus(element, m_phaseId);
}

// No valid phase, or no phases element, gives nullopt, which maybeVisibleInView takes as no phase
// filter at all.
std::optional<PhasingViewSettings> DBView::getPhasingViewSettings() const {
    const AllProjectPhases* phases =
        m_phaseId.isValid() ? AllProjectPhases::getAllProjectPhasesElement(getDocument()) : nullptr;
    return phases ? std::optional(PhasingViewSettings(*phases, m_phaseId)) : std::nullopt;
}

void DBView::setExclusionMgr(const ExclusionMgr& exclusions) {
    setField(*this, m_exclusions, exclusions, AtomKind::element);
}

void DBView::setExclusionSet(const IdSet& categoryIds) {
    setField(*this, m_exclusions.excluded, categoryIds, AtomKind::element);
}

// Climbs the chain of parents until an invalid id ends it, so hiding a category hides its
// subcategories. An edit mode that shows a category settles the matter at once, even where its
// parent or its whole class is hidden.
bool DBView::isCategoryHidden(ElementId categoryId) const {
    if (!categoryId.isValid()) {
        return false;
    }
    // An edit mode may show or hide a category whatever the view says, unless the views ignore it for the time being.
    if (tempVisibilityDisabled == 0) {
        switch (EditModeMgr::getCategoryVisibility(getDocument(), categoryId)) {
            case VisibilityByEditMode::shown: return false;
            case VisibilityByEditMode::hidden: return true;
            case VisibilityByEditMode::unchanged: break;
        }
    }
    // While a guard is alive only the permanent set counts, so neither tempInvisible nor
    // tempVisible has a say.
    const bool excluded =
        tempVisibilityDisabled > 0 ? m_exclusions.excluded.contains(categoryId) : m_exclusions.isExcluded(categoryId);
    return excluded || isCategoryClassHidden(getCategoryClass(categoryId)) ||
           isCategoryHidden(getParentCategoryId(categoryId));
}

bool DBView::canCategoryBeHiddenInHouse(ElementId categoryId) const {
    return getDocument().getCategoryTable().hasCategory(categoryId) && categoryId != CategoryId::viewers;
}

void DBView::setCategoryHiddenInHouse(ElementId categoryId, bool hidden) {
    IdSet excluded = m_exclusions.excluded;
    if (hidden) {
        excluded.insert(categoryId);
    } else {
        excluded.erase(categoryId);
    }
    setExclusionSet(excluded);
}

bool DBView::isCategoryClassHidden(CategoryClass categoryClass) const {
    return m_hiddenClasses.contains(categoryClass);
}

void DBView::setCategoryClassHidden(CategoryClass categoryClass, bool hidden) {
    Set<CategoryClass> classes = m_hiddenClasses;
    if (hidden) {
        classes.insert(categoryClass);
    } else {
        classes.erase(categoryClass);
    }
    setField(*this, m_hiddenClasses, classes, AtomKind::element);
}

bool DBView::isOwnerShown(const Element& element) const {
    return !element.isViewSpecific() || element.getOwnerDBViewId() == getId() ||
           element.getOwnerDBViewId() == m_primaryViewId;
}

bool DBView::maybeVisibleInView(const Element& element) const {
    if (element.isDummy() || element.isUnplaced() || element.isInUserInaccessibleFamily() || !isOwnerShown(element) ||
        element.getRejectedViewRules().rejects(getViewType()) || isCategoryHidden(element.getCategoryId())) {
        return false;
    }
    // An option that is being worked in stands in for the primary ones.
    const ElementId optionId = element.getDesignOptionId();
    const ElementId activeId = getActiveDesignOption(getDocument());
    // Elements of the main model pass. With options A (primary) and B, A shows and B is hidden
    // while the main model is active; with B active, B shows and A is hidden.
    if (isOptionNotMainModel(optionId) &&
        (isMainModel(activeId) ? !isMainModelOrPrimaryOption(getDocument(), optionId) : optionId != activeId)) {
        return false;
    }
    const std::optional<PhasingViewSettings> phasing = getPhasingViewSettings();
    return !phasing || phasing->allowElement(element);
}

Owner<GenericCutterBase> DBView::getConstCutter() const {
    const std::optional<Plane> plane = getCutPlane();
    return plane ? std::make_unique<GenericPlaneCutter>(*plane) : nullptr;
}

Owner<GenericCutterBase> DBView::getViewDepthCutter() const {
    const std::optional<Plane> plane = getFarPlane();
    return plane ? std::make_unique<GenericPlaneCutter>(*plane, CutFaces::Plain) : nullptr;
}

bool DBView::isWithinDepth(const Outline& box) const {
    return box.isEmpty() || (!liesBehind(box, getCutPlane()) && !liesBehind(box, getFarPlane()));
}

Owner<GRep> DBView::cutGRep(const Element& element, const GRep& gRep) const {
    const GFilterTestData filter = initGFilterTestData(element.getCategoryId());
    Owner<GRep> cut;
    // The depth cut works on what the cut plane has left. A cutter that already holds all of the
    // graphics is skipped, and a null result means that a cut left nothing to draw.
    for (const Owner<GenericCutterBase>& cutter : {getConstCutter(), getViewDepthCutter()}) {
        if (cutter && !cutter->insideCutter(cut ? *cut : gRep)) {
            cut = GRepCutVisitor::cutGRep(*cutter, cut ? *cut : gRep, {}, filter);
            if (!cut) {
                return nullptr;
            }
        }
    }
    return cut ? std::move(cut) : copyOf(gRep);
}

// The box test comes first, so a model element out of range is dropped before any graphics are
// made. Simplified graphics go before the element's own, and the stored ones are used only if
// generateGRep returns nothing and sets useModelGRep.
std::shared_ptr<const GRep> DBView::getUnplacedGRep(const Element& element) const {
    const bool isModel =
        !element.isViewSpecific() && getCategoryClass(element.getCategoryId()) != CategoryClass::Annotation;
    if (isModel && !isWithinDepth(element.getBoundingBox())) {
        return nullptr;
    }
    if (Owner<GRep> plainer = getSimplifiedGRepForView(element, *this, getViewScale())) {
        return plainer;
    }
    bool useModelGRep = false;
    if (Owner<GRep> own = element.generateGRep(*this, useModelGRep)) {
        return own;
    }
    const GRep* stored = useModelGRep ? element.getGRep() : nullptr;
    // For a section looking along +Y from y = 0 with a depth of 10, stored graphics from y = 2 to
    // 5 are lent as they are, while those from y = 8 to 12 go on to be cut. Missing stored
    // graphics also leave here, as a null pointer.
    if (!stored || !isModel ||
        (liesBefore(stored->getBBox(), getCutPlane()) && liesBefore(stored->getBBox(), getFarPlane()))) {
        return borrowGRep(stored);
    }
    return cutGRep(element, *stored);
}

std::shared_ptr<const GRep> DBView::getGRep(ElementId id) const {
    const Element* element = getDocument().getElement(id);
    if (!element || !maybeVisibleInView(*element)) {
        return nullptr;
    }
    Trf place;
    if (hasElementSpecificTrf() && !element->isViewSpecific() && failed(getElementSpecificTrf(id, place))) {
        return nullptr;
    }
    const std::shared_ptr<const GRep> gRep = getUnplacedGRep(*element);
    if (!gRep || gRep->isEmpty()) {
        return nullptr;
    }
    if (place.isIdentity()) {
        return gRep;
    }
    // The graphics may be the element's stored ones, which are only borrowed, so a copy is moved
    // instead.
    Owner<GRep> moved = copyOf(*gRep);
    moved->transform(place);
    return moved;
}

Arr<ElementId> DBView::getShowableIds() const {
    return getDocument().getAllElementIds();
}

Arr<ElementId> DBView::getCandidateIds() const {
    const ADocument& doc = getDocument();
    Arr<ElementId> ids = getShowableIds();
    std::erase_if(ids, [&](ElementId id) {
        return doc.getState<Selection>().isControl(id) || !maybeVisibleInView(doc.require(id));
    });
    return ids;
}

// The outline stays empty if nothing is drawn; GView::getWindow then fits its window around the
// origin instead.
Outline DBView::getModelOutline(const IdPredicate& accepts) const {
    Outline outline;
    for (const ElementId id : getCandidateIds()) {
        if ((id == m_viewerId && !ownViewerContributesToOutline()) || (accepts && !accepts(id))) {
            continue;
        }
        if (const std::shared_ptr<const GRep> gRep = getGRep(id)) {
            outline.add(
                GOutliner::computeOutline(*gRep, initGFilterTestData(getDocument().require(id).getCategoryId())));
        }
    }
    return outline;
}

Outline DBView::getDefaultOutline() const {
    constexpr double kHalfSideOnPaper = 0.25;
    const Trf frame = getViewFrame();
    // At a scale of 0.01 half is 25, so the square measures 50 a side in the model.
    const double half = kHalfSideOnPaper / getViewScale();
    Outline outline;
    for (const double right : {-half, half}) {
        for (const double up : {-half, half}) {
            outline.addPoint(frame.origin + frame.basis[0] * right + frame.basis[1] * up);
        }
    }
    return outline;
}

void DBView::zoomFit() const {
    // Opens the view's window if it has none, and leaves the outline to be worked out when the
    // window is next asked for.
    GView::of(*this).zoomFit();
}

}  // namespace brelm
