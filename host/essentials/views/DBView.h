// A view of the model: from where it looks, at what scale and detail, and what it shows. A view stores no graphics:
// each element is asked for them when the view is drawn ("essentials/views/ViewDrawing.h").
#pragma once

#include <optional>

#include "database/Element.h"
#include "essentials/views/ExclusionMgr.h"
#include "geometry/surfaces/Plane.h"
#include "graphics/GFilter.h"

namespace brelm {

class AllProjectPhases;
class DBViewType;
class GenericCutterBase;
class Viewer;
class Viewport;
enum class PhaseStatus;

struct ViewDirections {
    XYZ right;
    XYZ up;
    /// right × up: it points at the viewer.
    XYZ view;
};

enum class ViewDiscipline { Architectural = 1, Structural = 2, Coordination = 3 };
enum class DisplayStyle { HiddenLine = 2 };

/// Which elements a view's phase lets it show.
class PhasingViewSettings {
public:
    PhasingViewSettings(const AllProjectPhases& phases, ElementId phaseId) : m_phases(phases), m_phaseId(phaseId) {}

    /// False for what was demolished before the phase or is built after it.
    bool allowElement(const Element& element) const;
    PhaseStatus getOverriddenStatus(const Element& element) const;

private:
    const AllProjectPhases& m_phases;
    ElementId m_phaseId;
};

class DBView : public Element {
public:
    static const PersistentClass<DBView, Element> kClass;

    /// Adds a view that was just constructed: makes its name unique, links its viewer back to it, and applies the
    /// default template of its type.
    template <class View>
    static View& finishCreatingDBView(Owner<View> view) {
        return static_cast<View&>(addView(std::move(view)));
    }

    virtual ViewType getViewType() const = 0;
    const DBViewType* getDBViewType() const;
    AString getName() const override { return m_name; }
    /// Stores the name unchecked.
    void setName(const AString& name);
    /// Whether no other view of its kind bears the name.
    bool isNameFree(const AString& name) const;
    /// What a view of this class is called that has no name yet; numbered where others are called so. The base
    /// answers the name of the view's family.
    virtual AString getNameFormat() const;
    /// The name as messages and lists show it, cut to 60 characters.
    AString getTitle() const;
    ElementId getViewerId() const { return m_viewerId; }
    /// Null for a view without one.
    const Viewer* getViewer() const;
    /// The view whose annotations this dependent view shares, or -1.
    ElementId getPrimaryViewId() const { return m_primaryViewId; }
    void setPrimaryViewId(ElementId viewId);

    // How it looks at the model

    /// Right, up and the view direction, at a point of the projection plane.
    virtual Trf getViewFrame() const { return m_frame; }
    /// Throws ArgumentException unless the two directions span a plane.
    void setViewFrame(const XYZ& origin, const XYZ& right, const XYZ& up);
    ViewDirections getViewDirections() const;
    XYZ getViewDirection() const { return getViewFrame().basis[2]; }
    Plane getProjectionPlane() const;
    /// Paper over model: 1/96 or 0.01.
    double getViewScale() const { return m_scale; }
    /// Throws ArgumentException unless it is above 0.
    void setViewScale(double scale);
    /// By position in the list of usual scales of the document's unit system, from 0 for full size. Throws
    /// ArgumentOutOfRangeException for a position beyond the list.
    void setInitialViewScale(int index);
    /// From the model to the paper, where the view's right is X and its up is Y.
    Trf getGlobalToViewFrameTrfWithViewScale() const;

    /// Where the view cuts the model. The normal points away from the viewer, into what is kept.
    virtual std::optional<Plane> getCutPlane() const { return std::nullopt; }
    /// How far the view sees. The normal points at the viewer, into what is kept.
    virtual std::optional<Plane> getFarPlane() const { return std::nullopt; }
    // Null without such a plane.
    Owner<GenericCutterBase> getConstCutter() const;
    Owner<GenericCutterBase> getViewDepthCutter() const;
    /// In the coordinates of the view frame, of which only x and y count; empty for a view that is not cropped.
    const Outline& getCropBox() const { return m_cropBox; }
    void setCropBox(const Outline& box);
    bool isInCropRegion(const XYZ& point) const;

    // How it draws

    /// That of the category where it has one of its own in this view.
    DetailLevel getViewDetailLevel(ElementId categoryId = {}) const;
    /// Throws ArgumentOutOfRangeException for a level other than coarse, medium or fine.
    void setViewDetailLevel(DetailLevel level);
    /// `DetailLevel::Undefined` gives the category back to the view's level.
    void setCategoryDetailLevel(ElementId categoryId, DetailLevel level);
    GFilterTestData initGFilterTestData(ElementId categoryId = {}) const;
    DisplayStyle getDisplayStyle() const { return m_displayStyle; }
    void setDisplayStyle(DisplayStyle style);
    ViewDiscipline getDiscipline() const { return m_discipline; }
    void setDiscipline(ViewDiscipline discipline);

    // What it shows

    const ExclusionMgr& getExclusionMgr() const { return m_exclusions; }
    void setExclusionMgr(const ExclusionMgr& exclusions);
    void setExclusionSet(const IdSet& categoryIds);
    /// Also when its parent category or its class is hidden.
    bool isCategoryHidden(ElementId categoryId) const;
    bool canCategoryBeHiddenInHouse(ElementId categoryId) const;
    void setCategoryHiddenInHouse(ElementId categoryId, bool hidden);
    bool isCategoryClassHidden(CategoryClass categoryClass) const;
    void setCategoryClassHidden(CategoryClass categoryClass, bool hidden);

    ElementId getPhaseId() const { return m_phaseId; }
    void setPhaseId(ElementId phaseId);
    /// Nothing for a view without a phase.
    std::optional<PhasingViewSettings> getPhasingViewSettings() const;

    /// Whether the element's kind, owner, category, phase and design option let it show. Its place is not looked at.
    virtual bool maybeVisibleInView(const Element& element) const;
    /// Whether the view draws anything of it.
    bool isElementVisible(ElementId id) const { return getGRep(id) != nullptr; }
    /// What the view draws of an element: its graphics for this view, cut and put in their place. Null for nothing.
    /// They are good until the element changes.
    std::shared_ptr<const GRep> getGRep(ElementId id) const;
    using Element::getGRep;
    /// What is left of an element's graphics between the cut plane and the far plane, with faces on the cuts. Null for
    /// nothing.
    Owner<GRep> cutGRep(const Element& element, const GRep& gRep) const;
    /// The elements that may show, by ascending id. Controls are not among them.
    Arr<ElementId> getCandidateIds() const;
    /// All that `maybeVisibleInView` can accept, by ascending id, and perhaps more: every element, unless the view
    /// shows only a few kinds of element, which the document's index can name without reading the others.
    virtual Arr<ElementId> getShowableIds() const;
    /// The box of all that it draws, or of what `accepts` accepts of that.
    Outline getModelOutline(const IdPredicate& accepts = {}) const;
    /// Has the screen show all of the view.
    void zoomFit() const;
    /// What a sheet shows of a view that has nothing to show: a square of half a foot on paper around the origin of
    /// the view's frame, in its projection plane.
    Outline getDefaultOutline() const;

    /// True for a view that draws each model element in a place of its own.
    virtual bool hasElementSpecificTrf() const { return false; }
    /// Anything but `Err::Ok` leaves the element out.
    virtual Err getElementSpecificTrf(ElementId /*id*/, Trf& /*trf*/) const { return Err::Ok; }
    virtual bool ownViewerContributesToOutline() const { return false; }
    /// Lets a selection made in this view stand for further elements.
    virtual void expandGroupSimilar(const IdSet& /*selection*/, IdSet& /*toSelect*/, IdSet& /*toDeselect*/) const {}
    /// The atoms on which the places of its tags depend.
    virtual void getTagPositionParents(Arr<Atom>& /*parents*/) const {}

    // Sheets ("essentials/sheets/DBDrawing.h")

    /// Makes and adds a viewport that places this view on the sheet. The base makes a plain `Viewport`.
    virtual Viewport& newViewport(ElementId drawingId);
    virtual bool isAllowedOnMultipleSheets() const { return false; }
    /// The viewports that show the view, in the order of their making.
    Arr<ElementId> getSheetViewportIds() const;

    // Templates

    bool isTemplate() const { return m_isTemplate; }
    void setIsTemplate(bool isTemplate);
    /// The parameters that a template of this class hands on.
    virtual void listParamsForTemplateApplication(IdSet& paramIds) const;
    static bool templateAppliesParameter(const DBView& viewTemplate, ElementId paramId);
    /// Takes over the template's scale, detail level, discipline and hidden categories.
    virtual Err applyViewParameters(const DBView& viewTemplate);

    ElementId getCategoryId() const override;
    ElementId getTypeId() const override { return m_typeId; }
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    RejectedViewRules getRejectedViewRules() const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void addCopyChildren(IdSet& children) const override;
    bool retainAsParentInCutting() const override { return true; }
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;

protected:
    DBView() = default;
    /// A coarse structural view of the last phase, at the usual scale of a plan.
    DBView(ADocument& doc, ElementId typeId, ElementId viewerId = {});

    bool isValidTypeImpl(const Element& type) const override;
    Err changeTypeIdImpl(ElementId typeId) override;

private:
    static DBView& addView(Owner<DBView> view);
    void makeNameUnique();
    bool isOwnerShown(const Element& element) const;
    bool isWithinDepth(const Outline& box) const;
    std::shared_ptr<const GRep> getUnplacedGRep(const Element& element) const;

    AString m_name;
    ElementId m_typeId;
    ElementId m_viewerId;
    ElementId m_primaryViewId;
    ElementId m_phaseId;
    Trf m_frame;
    Outline m_cropBox;
    double m_scale = 0.01;
    DetailLevel m_detailLevel = DetailLevel::Coarse;
    Map<ElementId, DetailLevel> m_categoryDetailLevels;
    DisplayStyle m_displayStyle = DisplayStyle::HiddenLine;
    ViewDiscipline m_discipline = ViewDiscipline::Structural;
    ExclusionMgr m_exclusions;
    Set<CategoryClass> m_hiddenClasses;
    bool m_isTemplate = false;
};

/// While it lives, the views of this thread ignore what edit modes hide or show for the time being.
class TempDisableTempVisMgr {
public:
    TempDisableTempVisMgr();
    TempDisableTempVisMgr(const TempDisableTempVisMgr&) = delete;
    TempDisableTempVisMgr& operator=(const TempDisableTempVisMgr&) = delete;
    ~TempDisableTempVisMgr();
};

/// The active view, or null.
const DBView* getActiveView(const ADocument& doc);
/// The view that the element belongs to, or null.
const DBView* getOwnerDBView(const Element& element);

}  // namespace brelm
