// What a column draws besides its family's geometry: the stick with its connection symbols, the axis that is offered
// for snapping, and the location line of a slanted one.

#include "columns/ColumnAxis.h"
#include "columns/StructColumnUserData.h"
#include "connections/StructuralConnectionType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "essentials/steel/StructuralConnectionBaseUtil.h"
#include "essentials/views/DBView3d.h"
#include "essentials/views/DBViewPlan.h"
#include "families/instances/AnnotationFamilyGraphics.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "foundation/Diagnostics.h"
#include "framing/FramingSwitches.h"
#include "framing/connectivity/LocationCurveControls.h"
#include "graphics/GPoint.h"
#include "graphics/GRep.h"
#include "graphics/GeomRef.h"
#include "settings/StructuralSettings.h"
#include "shared/CategoryCheck.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

namespace {

/// Beyond this cosine a view looks along the column.
constexpr double kEndOnCosine = 0.999999999;

/// How one kind of symbolic node looks and behaves.
struct ColumnNodeLook {
    ElementId categoryId;
    VisibleType visibleType;
    // This has an effect only on nodes that are not Hidden, because applyLook turns snapping off
    // for hidden ones.
    bool isSnappable = true;
};

constexpr ColumnNodeLook kSnapLook{CategoryId::structuralColumns, VisibleType::SnapOnly};
constexpr ColumnNodeLook kLocationLineLook{CategoryId::columnLocationLines, VisibleType::WhenSelected};

// Visibility and behaviour are set together so that they cannot disagree: a hidden node can be
// neither picked nor snapped to, and only a node of type Reference can be referenced. The stick's
// line in a view, for example, is Visible with snapping off, so it can be picked but nothing more.
void applyLook(GNode& node, int tag, const ColumnNodeLook& look, const ADocument& doc) {
    const bool isHidden = look.visibleType == VisibleType::Hidden;
    node.setTag(tag);
    node.setGStyleId(doc.getCategoryTable().getGStyleId(look.categoryId));
    node.setVisibleType(look.visibleType);
    node.setFlag(NodeFlag::Pickable, !isHidden);
    node.setFlag(NodeFlag::Snappable, !isHidden && look.isSnappable);
    node.setFlag(NodeFlag::Referenceable, look.visibleType == VisibleType::Reference);
}

bool isStructuralColumn(const FamilyInstance& instance) {
    return instance.getStructType() == StructType::Column;
}

bool isCoarseFor(const DBView& view, const FamilyInstance& column) {
    return view.getViewDetailLevel(column.getCategoryId()) == DetailLevel::Coarse;
}

/// The room that the stick leaves for the symbol at its top, as a length in the model.
double getColumnCutback(const DBView& view) {
    // Without settings the length on paper falls back to 1.0.
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(view.getDocument());
    const double onPaper = settings ? settings->getSymbolicCutbackForColumn() : 1.0;
    // A length on paper grows by the inverse of the scale: 0.1 at a scale of 0.02 gives 5 in the
    // model. A scale of practically zero would blow up the division, so the paper length is then
    // used unchanged.
    return view.getViewScale() < kEpsilon ? onPaper : onPaper / view.getViewScale();
}

}  // namespace

bool StructColumnUserData::fromProjectSettings() const {
    return getInstance().getFamily().getSymbolicRepType() == SymbolicRepType::FromProjectSettings;
}

bool StructColumnUserData::showsStickIn(const DBView& view) const {
    return fromProjectSettings() && isCoarseFor(view, getInstance());
}

ElementId StructColumnUserData::getColumnSymbol(int end) const {
    return StructuralConnectionType::findFamilySymbolId(getDocument(), m_connectionType[end]);
}

// Without a view the stick has its full length and no symbols, and its line is hidden unless it is
// wanted for a beam's setback. With a view the line is visible, and symbols come in for views that
// are not 3D.
void StructColumnUserData::addStickSymbol(GGroup& group, const DBView* view, bool forBeamSetback) const {
    const std::optional<GLine> axis = getCutColumnAxis(getInstance());
    // Without a cut axis the group stays untouched, its tag included.
    if (!axis) {
        return;
    }
    auto [base, top] = axis->getEnds();
    const bool showsSymbols = view && view->getViewType() != ViewType::ThreeD;
    const bool hasTopSymbol = showsSymbols && m_connectionType[kTopEnd] != kInvalidId;
    if (hasTopSymbol) {
        // The top is moved before anything is placed, so the line, the symbol and the reference
        // point all use the shortened end. A column from 0 to 10 with a cutback of 0.5 gets its
        // stick up to 9.5. This happens even if the top symbol turns out not to be visible.
        top -= (top - base).unit() * getColumnCutback(*view);
    }
    if (showsSymbols) {
        // A connection's symbol takes the place of the end's own.
        std::array<bool, 2> isSymbolVisible{true, true};
        // Both ends start as visible, and this call decides which of them stay so.
        StructuralConnectionUtil::determineConnectionSymbolVisibility(getInstance(), *view, isSymbolVisible);
        if (hasTopSymbol && isSymbolVisible[kTopEnd]) {
            addConnectionSymbol(group, *view, top, kTopEnd);
        }
        // The base is not tested for a connection type, unlike the top; addConnectionSymbol itself
        // leaves out an end for which no symbol is found.
        if (isSymbolVisible[kBaseEnd]) {
            addConnectionSymbol(group, *view, base, kBaseEnd);
        }
    }
    group.setTag(m_tagGroup);
    const VisibleType lineType = view || forBeamSetback ? VisibleType::Visible : VisibleType::Hidden;
    // The false turns snapping off for the stick, whose end may have been cut back. Snapping is
    // served by the separate line from add3DSnapLine.
    applyLook(group.add<GLine>(base, top), m_tagLine, {CategoryId::columnStickSymbols, lineType, false}, getDocument());
    if (hasTopSymbol) {
        // The type Reference is what makes applyLook mark this point as referenceable.
        applyLook(group.add<GPoint>(top), m_tagEnd0, {CategoryId::columnStickSymbols, VisibleType::Reference},
                  getDocument());
    }
}

void StructColumnUserData::addConnectionSymbol(GGroup& group, const DBView& view, const XYZ& point, int end) const {
    const ElementId symbolId = getColumnSymbol(end);
    // An end without a symbol is passed over silently. A failure to draw one only warns, so that
    // the rest of the stick is still drawn.
    if (symbolId.isValid() && failed(addAnnotationFamilyToGGroup(getDocument(), symbolId, {view, point}, group))) {
        dbgWarn("addAnnotationFamilyToGGroup failed");
    }
}

void StructColumnUserData::add3DSnapLine(GGroup& group) const {
    // These are the instance's own ends, not the cut axis, so the snap line keeps its full length
    // where the stick is shortened.
    const auto [base, top] = getInstance().getEnds();
    // Ends that coincide would give a line without length.
    if (getInstance().isInPlace() || vecAlmostEqual(base, top)) {
        return;
    }
    // The tags of these two nodes are the ones that getGeomRefsFor3DSnapping refers to, so both
    // places must change together.
    applyLook(group.add<GLine>(base, top), m_tag3DSnapLine, kSnapLook, getDocument());
    applyLook(group.add<GPoint>(top), m_tag3DSnapTopPt, kSnapLook, getDocument());
}

void StructColumnUserData::addLocationLine(GGroup& group, const DBView* view) const {
    const FamilyInstance& column = getInstance();
    // The line is for slanted columns that have a tag for it. A view at coarse detail suppresses
    // it; without a view the detail level is not asked about.
    if (DisallowDisplayStructuralLocationLine || !column.isCurveDrivenColumnSlanted() ||
        (view && isCoarseFor(*view, column)) || m_tagLocationLine == kNoTag) {
        return;
    }
    const auto [base, top] = column.getEnds();
    applyLook(group.add<GLine>(base, top), m_tagLocationLine, kLocationLineLook, getDocument());
}

Owner<GGroup> StructColumnUserData::makeFinishedGroup(int tag) const {
    auto group = std::make_unique<GGroup>();
    if (isStructuralColumn(getInstance())) {
        if (fromProjectSettings()) {
            // Passing no view stores the stick as a hidden line without symbols; the versions with
            // a view are built in generate3dGRep and generateCutGRep.
            addStickSymbol(*group, nullptr);
        }
        add3DSnapLine(*group);
        addLocationLine(*group, nullptr);
    }
    // The tag has to be set last, because addStickSymbol has already given the group m_tagGroup.
    // Set earlier, a requested kNoTag would be overwritten.
    group->setTag(tag);
    return group;
}

OwnerArr<GGroup> StructColumnUserData::onFinish() {
    postIfCategoryChanged(getInstance(), CategoryId::structuralColumns);
    OwnerArr<GGroup> groups;
    // An element of an earlier version gets the same graphics twice, first in a group without a
    // tag and then in the tagged one.
    if (m_version < kCurrentVersion) {
        groups.push_back(makeFinishedGroup(kNoTag));
    }
    groups.push_back(makeFinishedGroup(m_tagGroup));
    return groups;
}

Owner<GGroup> StructColumnUserData::generate3dGRep(const DBView3d& view) const {
    // The stick replaces nothing unless the family follows the project settings and the view is
    // coarse; null says that there is no such group.
    if (!showsStickIn(view)) {
        return nullptr;
    }
    auto group = std::make_unique<GGroup>(m_tagGroup);
    // An instance that is not a structural column still gets a group, but an empty one.
    if (isStructuralColumn(getInstance())) {
        addStickSymbol(*group, &view);
        add3DSnapLine(*group);
    }
    return group;
}

Owner<GGroup> StructColumnUserData::generateCutGRep(const DBView& view) const {
    const auto [base, top] = getInstance().getEnds();
    const std::optional<XYZ> axis = vecUnit(top - base);
    // The absolute value covers views from above and from below. A vertical column seen straight
    // down gives 1 and gets no stick, since it would shrink to a point. The limit leaves an angle
    // of only about 0.0026 degrees. A column without length has no axis and is turned away as
    // well.
    if (!showsStickIn(view) || !axis || std::abs(axis->dot(view.getViewDirection())) > kEndOnCosine) {
        return nullptr;
    }
    auto group = std::make_unique<GGroup>(m_tagGroup);
    if (isStructuralColumn(getInstance())) {
        addStickSymbol(*group, &view);
        add3DSnapLine(*group);
        addLocationLine(*group, &view);
    }
    return group;
}

void StructColumnUserData::modifyPlanGRep(GRep& graphics, const DBViewPlan&) const {
    if (!isStructuralColumn(getInstance())) {
        dbgWarn("Column is expected");
    } else if (!getInstance().isCurveDrivenColumnSlanted()) {
        // The snap line goes into a group of its own inside the existing plan graphics, with the
        // tag that the snapping references expect. Slanted columns get none here.
        add3DSnapLine(graphics.add<GGroup>(m_tagGroup));
    }
}

bool StructColumnUserData::addStickSymbolForBeamSetback(GGroup& group, const DBView* view) const {
    // With a view, its detail level must be coarse too; without one, the family's setting alone
    // decides.
    if (!isStructuralColumn(getInstance()) || !(view ? showsStickIn(*view) : fromProjectSettings())) {
        return false;
    }
    // The view is deliberately not passed on: the beam's setback then sees the full stick, without
    // cutback or symbols. The last argument keeps the line visible in spite of the missing view.
    addStickSymbol(group, nullptr, true);
    return true;
}

void StructColumnUserData::getGeomRefsFor3DSnapping(Arr<GeomRef>& refs) const {
    for (const int tag : {m_tag3DSnapLine, m_tag3DSnapTopPt}) {
        // The nodes lie inside the group tagged m_tagGroup, so a reference has to go through that
        // tag to reach them.
        refs.emplace_back(getElementId(), tag).insertIntermediateTag(m_tagGroup);
    }
}

void StructColumnUserData::createLocationLineControl(const GView&, OwnerArr<Element>& controls) const {
    const ElementId style = getDocument().getCategoryTable().getGStyleId(CategoryId::locationLineControls);
    controls.push_back(std::make_unique<StructLocationLineControl>(getDocument(), getElementId(), style));
}

bool StructColumnUserData::canGRepBeDrawnAsBox(const DBView& view, double viewScale, double& threshold) const {
    const FamilyInstance& instance = getInstance();
    // While this switch is on, it alone settles the answer, and an element without steel
    // properties is not drawn as a box.
    if (StructuralConnectionBaseUtil::enableCabaggeForSteelElements()) {
        return SteelElementCell::getSteelElementProperties(instance) &&
               StructuralConnectionUtil::canGRepOfConnectedElementBeDrawnAsBox(instance, viewScale, threshold);
    }
    // A column schedule draws every column as it is.
    return DebugModes::EnableCabaggeForBeamsAndColumns && view.getViewType() != ViewType::ColumnSchedule &&
           StructuralConnectionUtil::canElementGRepBeDrawnAsBox(instance, viewScale, threshold);
}

}  // namespace trabeon
