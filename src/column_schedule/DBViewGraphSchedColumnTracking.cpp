// How a schedule view takes part in regeneration and deletion, and which elements it shows.
#include <algorithm>

#include "column_schedule/DBViewGraphSchedColumn.h"
#include "column_schedule/GraphSchedColumnTable.h"
#include "column_schedule/RegenGCSTrfStep.h"
#include "database/ADocument.h"
#include "database/categories/GStyleElem.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/SpotElevation.h"
#include "essentials/annotation/TextNote.h"
#include "essentials/controls/DimControl.h"
#include "essentials/datums/Grid.h"
#include "essentials/datums/Level.h"
#include "families/instances/FamilyInstance.h"

namespace trabeon {

void DBViewGraphSchedColumn::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    steps.push_back(std::make_unique<RegenGCSTrfStep>(getId()));
    DBView::getDetermRegenSteps(steps);
}

// The two kinds are listed under this view's own id. touchShownScheduleViews and
// touchGraphSchedColumnViews mark the pair of scheduleLayout and view id, so kind and id here have
// to stay the same as theirs.
void DBViewGraphSchedColumn::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::scheduleLayout, getId());
    atoms.emplace_back(AtomKind::viewTextAttributes, getId());
    DBView::getAllAtoms(atoms);
}

void DBViewGraphSchedColumn::getTagPositionParents(Arr<Atom>& parents) const {
    parents.push_back(Atom::parameter(getId(), ParamId::scheduleColumnsPerRow));
}

// Ids added as watched are the ones updateForDeletion later clears from the members. A new member
// that holds ids needs an entry in both methods.
void DBViewGraphSchedColumn::addDeletionParents(DeletionParents& parents) const {
    DBView::addDeletionParents(parents);
    // A copy takes the styles of its texts along, with the category of each line style; a deletion only clears them.
    for (const Owner<LineAndTextAttr>& attr : m_aoAttrs) {
        if (attr) {
            parents.addEssentialForCopy(attr->getLineStyleId());
            parents.addEssentialForCopy(attr->getTextStyleId());
            // The category is reached through the style element, so an unset line style, or an id
            // that leads to no GStyleElem, adds no category.
            if (const auto* style = getDocument().get<GStyleElem>(attr->getLineStyleId())) {
                parents.addEssentialForCopy(style->getStyledCategoryId());
            }
        }
    }
    // The view lets go of all that it shows; none of it is needed to keep the view.
    for (const ElementId id : m_hiddenLevelIds) {
        parents.addWatched(id);
    }
    parents.addWatched(m_topLevelId);
    parents.addWatched(m_bottomLevelId);
    for (const ElementId id : m_visLevelIds) {
        parents.addWatched(id);
    }
    for (const GridIntPnt& point : m_visGridIntPntArr) {
        IdSet ids;
        point.addDeletionParents(ids);
        for (const ElementId id : ids) {
            parents.addWatched(id);
        }
    }
    for (const ElementId id : m_exceedsSet) {
        parents.addWatched(id);
    }
}

// References go in three ways: the top and bottom level through their parameters, the two sets
// through their setters, and the rest in place. Each write in place follows a preTouchElement, and
// a deletion that concerns none of these ids leaves the schedule's own data untouched.
void DBViewGraphSchedColumn::updateForDeletion(UpdateForDeletionArgs& args) {
    if (m_topLevelId.isValid() && args.isDeleted(m_topLevelId)) {
        setParameterValue(ParamId::scheduleTopLevel, kInvalidId);
    }
    if (m_bottomLevelId.isValid() && args.isDeleted(m_bottomLevelId)) {
        setParameterValue(ParamId::scheduleBottomLevel, kInvalidId);
    }
    // Overwrites deleted ids instead of erasing them, so the length and the position of the other
    // entries stay as they were: with 20 deleted, 10, 20, 30 becomes 10, invalid, 30. The view is
    // announced as changing once per call, just before the first write.
    const auto clearDeleted = [&](auto& ids) {
        bool changed = false;
        for (ElementId& id : ids) {
            if (id.isValid() && args.isDeleted(id)) {
                if (!changed) {
                    preTouchElement();
                    changed = true;
                }
                id = kInvalidId;
            }
        }
        return changed;
    };
    // A text whose style is deleted keeps its settings and names no style.
    for (const Owner<LineAndTextAttr>& attr : m_aoAttrs) {
        if (attr && attr->getLineStyleId().isValid() && args.isDeleted(attr->getLineStyleId())) {
            preTouchElement();
            attr->setLineStyleId(kInvalidId);
        }
        if (attr && attr->getTextStyleId().isValid() && args.isDeleted(attr->getTextStyleId())) {
            preTouchElement();
            attr->setTextStyleId(kInvalidId);
        }
    }
    // The test comes first so that the set is copied and the setter called only when something in
    // it is really deleted.
    if (std::ranges::any_of(m_hiddenLevelIds, args.getDeletionTest())) {
        IdSet hidden = m_hiddenLevelIds;
        std::erase_if(hidden, args.getDeletionTest());
        setHiddenLevelIds(hidden);
    }
    if (std::ranges::any_of(m_exceedsSet, args.getDeletionTest())) {
        IdSet exceeding = m_exceedsSet;
        std::erase_if(exceeding, args.getDeletionTest());
        setExceedsSet(exceeding);
    }
    clearDeleted(m_visLevelIds);
    bool pointsChanged = false;
    for (GridIntPnt& point : m_visGridIntPntArr) {
        const GridPair& grids = point.getGrids();
        // Both answers are taken before anything is written, because clearGrids below changes the
        // pair that `grids` refers to.
        const bool gridGone = args.isDeleted(grids[0]) || args.isDeleted(grids[1]);
        const bool columnGone = std::ranges::any_of(point.getColumnIdArr(), args.getDeletionTest());
        if (gridGone || columnGone) {
            if (!pointsChanged) {
                preTouchElement();
                pointsChanged = true;
            }
            // The point stays in the array even when its grids are gone. If only a column was
            // deleted, the grids are kept and just that column's entry is blanked.
            if (gridGone) {
                point.clearGrids();
            }
            // The ids are edited in a copy and handed back through the setter.
            Arr<ElementId> columns = point.getColumnIdArr();
            clearDeleted(columns);
            point.setColumnIdArr(columns);
        }
    }
    // One changed point is enough to drop this, as it may still rest on ids that were just
    // cleared. It waits until the loop has updated all points.
    if (pointsChanged) {
        m_squareOfColumn.reset();
    }
    DBView::updateForDeletion(args);
}

bool DBViewGraphSchedColumn::maybeVisibleInView(const Element& element) const {
    // Drawing asks this of every element of the model. Its class, kept beside its table, tells most elements apart;
    // the category is read only of a family instance, and the owner view only of an annotation.
    const auto* instance = classCast<const FamilyInstance*>(&element);
    // A family instance is judged by category alone. A beam, for example, fails here, matches none
    // of the annotation classes below and is rejected without asking the base class.
    const bool isModel = instance ? instance->getCategoryId() == CategoryId::structuralColumns
                                  : classCast<const Grid*>(&element) || classCast<const Level*>(&element);
    if (isModel) {
        return DBView::maybeVisibleInView(element);
    }
    const bool isAnnotation = classCast<const GraphSchedColumnTable*>(&element) ||
                              classCast<const IndependentTag*>(&element) || classCast<const TextNote*>(&element) ||
                              classCast<const SpotElevation*>(&element) || classCast<const DimControl*>(&element);
    if (!isAnnotation) {
        return false;
    }
    const ElementId ownerId = element.getOwnerDBViewId();
    // An annotation without an owner view passes, as does one owned by this view or by its primary
    // view. One owned by an unrelated view is refused even if the base class would show it.
    const bool ownerShown = !ownerId.isValid() || ownerId == getId() || ownerId == getPrimaryViewId();
    return ownerShown && DBView::maybeVisibleInView(element);
}

// The result is a list of candidates, not of what is shown: owner views are not checked here, so
// annotations of other views are included. A kind added to one of the two methods has to be added
// to the other, or its elements are accepted but not listed, or the reverse.
Arr<ElementId> DBViewGraphSchedColumn::getShowableIds() const {
    // The kinds that `maybeVisibleInView` accepts, from the index: the rest of the model is never read.
    const ADocument& doc = getDocument();
    Arr<ElementId> ids = doc.getIdsOfCategory(CategoryId::structuralColumns);
    for (const ARuntimeClass* kind :
         {&ARuntimeClass::of<Grid>(), &ARuntimeClass::of<Level>(), &ARuntimeClass::of<GraphSchedColumnTable>(),
          &ARuntimeClass::of<IndependentTag>(), &ARuntimeClass::of<TextNote>(), &ARuntimeClass::of<SpotElevation>(),
          &ARuntimeClass::of<DimControl>()}) {
        const Arr<ElementId> ofKind = doc.getIdsOfClass(*kind);
        ids.insert(ids.end(), ofKind.begin(), ofKind.end());
    }
    // Sorting must come before unique, which only drops equal neighbours: 5, 9, 5 becomes 5, 5, 9
    // and then 5, 9. Callers get ascending ids without repeats, however the lists overlap.
    std::ranges::sort(ids);
    const auto repeated = std::ranges::unique(ids);
    ids.erase(repeated.begin(), repeated.end());
    return ids;
}

}  // namespace trabeon
