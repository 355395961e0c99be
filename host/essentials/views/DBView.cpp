// What a view stores. What it shows and draws is in DBViewVisibility.cpp, its parameters in DBViewParameters.cpp.
#include "essentials/views/DBView.h"

#include <algorithm>
#include <span>

#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/NamingHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "database/units/AUnits.h"
#include "essentials/datums/Phases.h"
#include "essentials/sheets/Viewport.h"
#include "essentials/views/DBViewType.h"
#include "essentials/views/Viewer.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<DBView, Element> DBView::kClass{
    "DBView",
    {
        field("m_name", &DBView::m_name),
        field("m_typeId", &DBView::m_typeId),
        field("m_viewerId", &DBView::m_viewerId),
        field("m_primaryViewId", &DBView::m_primaryViewId),
        field("m_phaseId", &DBView::m_phaseId),
        field("m_frame", &DBView::m_frame),
        field("m_cropBox", &DBView::m_cropBox),
        field("m_scale", &DBView::m_scale),
        field("m_detailLevel", &DBView::m_detailLevel),
        field("m_categoryDetailLevels", &DBView::m_categoryDetailLevels),
        field("m_displayStyle", &DBView::m_displayStyle),
        field("m_discipline", &DBView::m_discipline),
        field("m_exclusions", &DBView::m_exclusions),
        field("m_hiddenClasses", &DBView::m_hiddenClasses),
        field("m_isTemplate", &DBView::m_isTemplate),
    }};

namespace {

// Counted in characters, not bytes; see getTitle.
constexpr std::size_t kTitleLength = 60;
// Model over paper.
constexpr int kImperialScales[] = {1, 2, 4, 8, 12, 16, 24, 48, 96, 192, 384};
constexpr int kMetricScales[] = {1, 2, 5, 10, 20, 25, 30, 40, 50, 75, 100, 200, 500};
// This and the next are positions in the lists above, not scales: 8 picks 96 from the imperial
// list, and 10 picks 100 from the metric one.
constexpr int kImperialPlanScale = 8;
constexpr int kMetricPlanScale = 10;

// Lets the host rename a view through the view's own rules. setName does not test the name, so
// isNameAvailable has to be asked before it.
class ViewNamingHelper : public NamingHelper {
public:
    using NamingHelper::NamingHelper;

    bool canBeRenamed() const override { return true; }
    bool isNameAvailable(const AString& name) const override { return getElement<DBView>().isNameFree(name); }
    void setName(const AString& name) override { getElement<DBView>().setName(name); }
};

const HelperFactory<NamingHelper, DBView, ViewNamingHelper> kViewNamingHelper;

}  // namespace

DBView::DBView(ADocument& doc, ElementId typeId, ElementId viewerId)
    : Element(doc), m_typeId(typeId), m_viewerId(viewerId), m_hiddenClasses{CategoryClass::Analytical} {
    const AllProjectPhases* phases = AllProjectPhases::getAllProjectPhasesElement(doc);
    // The last phase in the project's list is the one a new view shows; without phases the view
    // keeps its default phase id.
    if (phases && !phases->getPhaseIds().empty()) {
        m_phaseId = phases->getPhaseIds().back();
    }
    m_exclusions.excluded = {CategoryId::framingLocationLines, CategoryId::columnLocationLines};
    // The index must suit the list that setInitialViewScale chooses by the same units, so a new
    // view starts at 1:96 or 1:100.
    setInitialViewScale(doc.getAUnits().isImperial() ? kImperialPlanScale : kMetricPlanScale);
}

DBView& DBView::addView(Owner<DBView> made) {
    ADocument& doc = made->getDocument();
    // The name is settled while the view is still outside the document. After the next line made
    // is empty, and the rest works through the reference to the added view.
    made->makeNameUnique();
    DBView& view = doc.addElement(std::move(made));
    if (auto* viewer = doc.get<Viewer>(view.m_viewerId)) {
        viewer->setOwnerDBView(view.getId());
    }
    const DBViewType* type = view.getDBViewType();
    // The template comes last, so its parameters replace those that the constructor set. A type
    // without a default template leaves the view as made.
    if (const auto* viewTemplate = type ? doc.get<DBView>(type->getDefaultTemplateId()) : nullptr) {
        view.applyViewParameters(*viewTemplate);
    }
    return view;
}

const DBViewType* DBView::getDBViewType() const {
    return getDocument().get<DBViewType>(m_typeId);
}

void DBView::setName(const AString& name) {
    // The viewer carries the view's name as a parameter of its own, so whatever depends on that
    // must hear of the change too.
    if (setField(*this, m_name, name, AtomKind::element) && getViewer()) {
        getViewer()->markParameterTouched(ParamId::viewerName);
    }
}

bool DBView::isNameFree(const AString& name) const {
    return std::ranges::none_of(getDocument().getAll<DBView>(), [&](const DBView* other) {
        // Names need to differ only among views of one view type: a plan and a section may share a
        // name. Templates are counted like other views.
        return other != this && other->m_name == name && other->getViewType() == getViewType();
    });
}

AString DBView::getNameFormat() const {
    const DBViewType* type = getDBViewType();
    return type ? type->getFamilyName() : AString();
}

void DBView::makeNameUnique() {
    // An unnamed view starts from its type's family name. If "Plan" is taken, "Plan (2)" is tried,
    // then "Plan (3)", until one is free. The view's own name never blocks it, since isNameFree
    // skips the view itself.
    const AString base = m_name.empty() ? getNameFormat() : m_name;
    AString name = base;
    for (int number = 2; !isNameFree(name); ++number) {
        name = base + " (" + std::to_string(number) + ")";
    }
    setName(name);
}

AString DBView::getTitle() const {
    // In UTF-8 a byte of the form 10xxxxxx continues a character, and any other byte starts one.
    const auto startsCharacter = [](char byte) { return (byte & 0xC0) != 0x80; };
    std::size_t characters = 0;
    // Stops at the first byte of the 61st character, so the cut never falls inside a character. A
    // name of 60 characters or fewer runs to its end and is returned whole.
    const auto end =
        std::ranges::find_if(m_name, [&](char byte) { return startsCharacter(byte) && ++characters > kTitleLength; });
    return {m_name.begin(), end};
}

const Viewer* DBView::getViewer() const {
    return getDocument().get<Viewer>(m_viewerId);
}

void DBView::setPrimaryViewId(ElementId viewId) {
    setField(*this, m_primaryViewId, viewId, AtomKind::element);
}

void DBView::setViewFrame(const XYZ& origin, const XYZ& right, const XYZ& up) {
    // The cross product is null when the directions are parallel or one has no length: (1,0,0) and
    // (2,0,0) give (0,0,0). It also turns non-finite when either direction is, so only the origin
    // needs a test of its own.
    const XYZ normal = right.cross(up);
    if (!origin.isFinite() || !normal.isFinite() || vecIsNull(normal)) {
        throw ArgumentException("up", "The directions of a view must span a plane.");
    }
    setField(*this, m_frame, Plane::fromAxes(origin, right, up).getVecs(), AtomKind::element);
}

ViewDirections DBView::getViewDirections() const {
    const Trf frame = getViewFrame();
    return {frame.basis[0], frame.basis[1], frame.basis[2]};
}

Plane DBView::getProjectionPlane() const {
    const Trf frame = getViewFrame();
    return Plane::fromAxes(frame.origin, frame.basis[0], frame.basis[1]);
}

void DBView::setViewScale(double scale) {
    // The test for a finite value is needed besides the other, as NaN <= 0 is false and would
    // pass.
    if (!std::isfinite(scale) || scale <= 0) {
        throw ArgumentException("scale", "The scale must be above 0.");
    }
    if (setParameterField(*this, m_scale, scale, ParamId::viewScale)) {
        // Every text of the view changes its size in the model.
        markAtomTouched(AtomKind::viewTextAttributes, 0);
    }
}

void DBView::setInitialViewScale(int index) {
    using Scales = std::span<const int>;
    const Scales scales = getAUnits().isImperial() ? Scales(kImperialScales) : Scales(kMetricScales);
    // The lists differ in length, so the valid range depends on the units: 0 to 10 for imperial, 0
    // to 12 for metric.
    if (index < 0 || index >= std::ssize(scales)) {
        throw ArgumentOutOfRangeException("index", "There is no such scale.");
    }
    // The lists hold model over paper, while the view keeps paper over model, so 96 is stored as
    // 1/96.
    setViewScale(1.0 / scales[index]);
}

Trf DBView::getGlobalToViewFrameTrfWithViewScale() const {
    // Read from right to left: the point is first taken into the view's frame, then shrunk to
    // paper. At 1:100, a point 50 feet to the right of the view's origin lands at 0.5 feet.
    return Trf::scaling(m_scale) * getViewFrame().inverse();
}

void DBView::setCropBox(const Outline& box) {
    setField(*this, m_cropBox, box, AtomKind::element);
}

bool DBView::isInCropRegion(const XYZ& point) const {
    // An empty box crops nothing. Otherwise the point is taken into the view's frame and its depth
    // replaced by one that the box has, so only its place across the view decides.
    return m_cropBox.isEmpty() ||
           m_cropBox.contains(getViewFrame().inverse().transformPoint(point).withZ(m_cropBox.min.z));
}

DetailLevel DBView::getViewDetailLevel(ElementId categoryId) const {
    const auto own = m_categoryDetailLevels.find(categoryId);
    return own == m_categoryDetailLevels.end() ? m_detailLevel : own->second;
}

void DBView::setViewDetailLevel(DetailLevel level) {
    // Relies on the levels being ordered from Coarse to Fine.
    if (level < DetailLevel::Coarse || level > DetailLevel::Fine) {
        throw ArgumentOutOfRangeException("level", "The detail level must be coarse, medium or fine.");
    }
    setParameterField(*this, m_detailLevel, level, ParamId::viewDetailLevel);
}

void DBView::setCategoryDetailLevel(ElementId categoryId, DetailLevel level) {
    // Changed on a copy, so that the field is replaced in one step through the setter. Undefined
    // removes the category's entry, after which getViewDetailLevel gives the view's own level
    // again.
    Map<ElementId, DetailLevel> levels = m_categoryDetailLevels;
    levels[categoryId] = level;
    std::erase_if(levels, [](const auto& entry) { return entry.second == DetailLevel::Undefined; });
    setParameterField(*this, m_categoryDetailLevels, levels, ParamId::viewDetailLevel);
}

GFilterTestData DBView::initGFilterTestData(ElementId categoryId) const {
    return {getViewType(), getViewDetailLevel(categoryId)};
}

void DBView::setDisplayStyle(DisplayStyle style) {
    setField(*this, m_displayStyle, style, AtomKind::element);
}

void DBView::setDiscipline(ViewDiscipline discipline) {
    setField(*this, m_discipline, discipline, AtomKind::element);
}

void DBView::setPhaseId(ElementId phaseId) {
    // An invalid id is accepted and leaves the view without a phase; a valid one must name a phase
    // of this document, which is checked before anything changes.
    if (phaseId.isValid()) {
        getDocument().require<ProjectPhase>(phaseId);
    }
    if (setParameterField(*this, m_phaseId, phaseId, ParamId::viewPhase)) {
        markAtomTouched(AtomKind::viewPhasing);
    }
}

Viewport& DBView::newViewport(ElementId drawingId) {
    return getDocument().addElement(std::make_unique<Viewport>(getDocument(), drawingId, getId()));
}

Arr<ElementId> DBView::getSheetViewportIds() const {
    Arr<ElementId> ids = getDocument().getIdsOfClass(Viewport::kClass);
    // Viewports refer to their view, not the other way round, so all viewports of the document are
    // gone through.
    std::erase_if(ids, [&](ElementId id) { return getDocument().require<Viewport>(id).getDBViewId() != getId(); });
    return ids;
}

void DBView::setIsTemplate(bool isTemplate) {
    setField(*this, m_isTemplate, isTemplate, AtomKind::element);
}

ElementId DBView::getCategoryId() const {
    return CategoryId::views;
}

void DBView::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::viewPhasing, getId());
    // Index 0 must match the one that setViewScale marks as touched.
    atoms.emplace_back(AtomKind::viewTextAttributes, getId(), 0);
    Element::getAllAtoms(atoms);
}

RejectedViewRules DBView::getRejectedViewRules() const {
    return RejectedViewRules::rejectAllViewTypes();
}

void DBView::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    // Both the viewer and the primary view are named as essential parents, whereas addCopyChildren
    // below brings along only the viewer.
    parents.addEssential(m_viewerId);
    parents.addEssential(m_primaryViewId);
}

void DBView::addCopyChildren(IdSet& children) const {
    Element::addCopyChildren(children);
    if (m_viewerId.isValid()) {
        children.insert(m_viewerId);
    }
}

Err DBView::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    // A pasted view arrives with the name of its source, which may be taken here; "Plan" then
    // becomes "Plan (2)".
    makeNameUnique();
    return Element::updateAfterPasteInto(args);
}

bool DBView::isValidTypeImpl(const Element& type) const {
    // A view whose own type cannot be found accepts no other type.
    return getDBViewType() && getDBViewType()->isSimilarType(type);
}

Err DBView::changeTypeIdImpl(ElementId typeId) {
    // Only the type id changes; the new type's default template is not applied, as addView does
    // for a new view.
    setField(*this, m_typeId, typeId, AtomKind::element);
    return Err::Ok;
}

const DBView* getActiveView(const ADocument& doc) {
    return doc.get<DBView>(doc.getActiveViewId());
}

const DBView* getOwnerDBView(const Element& element) {
    return element.getDocument().get<DBView>(element.getOwnerDBViewId());
}

}  // namespace brelm
