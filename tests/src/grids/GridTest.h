// Four grids, A (y = 0), B (y = 20), 1 (x = 0) and 2 (x = 30), each running 10 past the outer crossings with heights
// -10 to 100, and a column type 1 by 1, for the tests of grid tracking and attachment.
#pragma once

#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "columns/StructColumnUserData.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamilyInstance.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/tracker/GCSTracker.h"
#include "grids/tracker/GridNetTrackerProxy.h"
#include "support/ModelTest.h"

namespace trabeon {

class GridTest : public ModelTest {
protected:
    static constexpr Interval kHeights{-10, 100};

    ElementId grid(const AString& name, const XYZ& start, const XYZ& end) {
        return addGrid(project, name, start, end, kHeights);
    }
    void addFourGrids() {
        a = grid("A", {-10, 0, 0}, {40, 0, 0});
        b = grid("B", {-10, 20, 0}, {40, 20, 0});
        one = grid("1", {0, -10, 0}, {0, 30, 0});
        two = grid("2", {30, -10, 0}, {30, 30, 0});
    }
    /// From elevation 0 to 10, unless told otherwise.
    ElementId column(const XYZ& base, double top = 10) { return placeColumn(project, columnType, base, top); }

    const GCSTracker& tracker() const { return *GCSTracker::getGCSTracker(project.document()); }
    const FamilyInstance& instance(ElementId id) const { return project.get<FamilyInstance>(id); }
    XYZ origin(ElementId id) const { return instance(id).getInstanceOrigin(); }
    const AttachmentData* attachments(ElementId id) const { return getStructAttData(project.get(id)); }
    /// The owners of the references of the element's grid attachment; empty without one.
    IdSet attachedGrids(ElementId id) const {
        const AttachmentData* data = attachments(id);
        const StructAttachInfo* info = data ? data->findAtt(JoinType::Grids) : nullptr;
        return info ? info->getRefOwnerIds() : IdSet{};
    }
    const GridsForColumn& refs(ElementId id) const { return *tracker().getGridsForTrackableElement(id); }
    AString mark(ElementId id) const { return project.parameter(id, ParamId::columnLocationMark).asString(); }

    ElementId a, b, one, two;
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
};

}  // namespace trabeon
