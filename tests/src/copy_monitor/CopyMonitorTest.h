// A project with levels at 0, 10, 20 and 30, and another to link into it, with levels at 0, 10 and 20, two grids and
// a column from 1 above its lowest level to 2 above its highest. Both documents use the same ids for different
// elements. The link turns the other project by a quarter about z and moves it by (100, 0, 2).
#pragma once

#include <numbers>

#include "app/CopyMonitor.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "copy_monitor/CopyWatchModeMgr.h"
#include "essentials/copywatch/CopyWatchProperties.h"
#include "essentials/copywatch/WatchElem.h"
#include "essentials/datums/Level.h"
#include "families/instances/FamilyInstance.h"
#include "support/ModelTest.h"

namespace trabeon {

class CopyMonitorTest : public ModelTest {
protected:
    static Trf placement() { return Trf::translation({100, 0, 2}) * Trf::rotation(kZAxis, std::numbers::pi / 2); }

    ElementId linkIt() { return linkModel(project, linked, placement()); }

    CopyWatchProperties& settings() { return *CopyWatchModeMgr::getCurrentCopyWatchPropertiesForWrite(doc()); }
    template <class T>
    std::size_t count() const {
        return project.document().getAll<T>().size();
    }
    const FamilyInstance& instance(ElementId id) const { return project.get<FamilyInstance>(id); }
    double elevationOf(ElementId levelId) const { return project.get<Level>(levelId).getElevation(); }
    /// The host's columns, by ascending id.
    Arr<const FamilyInstance*> columns() const { return project.document().getAll<FamilyInstance>(); }

    const ElementId level0 = addLevel(project, "Level 0", 0);
    const ElementId level10 = addLevel(project, "Level 10", 10);
    const ElementId level20 = addLevel(project, "Level 20", 20);
    const ElementId level30 = addLevel(project, "Level 30", 30);

    Project linked = app.newProject();
    const ElementId linkedLevel0 = addLevel(linked, "Base", 0);
    const ElementId linkedLevel10 = addLevel(linked, "Middle", 10);
    const ElementId linkedLevel20 = addLevel(linked, "Top", 20);
    const ElementId linkedGridA = addGrid(linked, "A", {0, -10, 0}, {0, 30, 0});
    const ElementId linkedGridB = addGrid(linked, "B", {20, -10, 0}, {20, 30, 0});
    const ElementId linkedColumnType = addRectangularType(linked, MemberKind::Column, 1, 1);
    const ElementId linkedColumn =
        placeColumn(linked, linkedColumnType, {10, 0, 0}, {linkedLevel0, linkedLevel20, 1, 2});
};

}  // namespace trabeon
