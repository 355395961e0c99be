// What a floor keeps while one section or elevation draws it: the view, the lines that the deck adds to the drawing,
// and where along the section the deck runs. It lives from the preparation of the floor's section graphics to the end
// of that drawing, and is never stored.
#pragma once

#include "foundation/Containers.h"
#include "geometry/XYZ.h"

namespace brelm {

class DBViewSection;
class GGroup;
class Geometry;

class SlabDeckRunTimeData {
public:
    explicit SlabDeckRunTimeData(const DBViewSection& view);
    SlabDeckRunTimeData(const SlabDeckRunTimeData&) = delete;
    SlabDeckRunTimeData& operator=(const SlabDeckRunTimeData&) = delete;
    ~SlabDeckRunTimeData();

    const DBViewSection* getDBViewSection_() const { return m_view; }
    /// Receives the deck's lines; the drawing takes it over at its end.
    GGroup* getGGroup_() { return m_group.get(); }
    Owner<GGroup> releaseGGroup();
    /// In pairs, the start and the end of each run of the deck along the section.
    Arr<XYZ>& getFragmEnds_() { return m_fragmEnds; }
    /// The same for the deck's lines.
    Arr<XYZ>& getDotedFragmEnds_() { return m_dotedFragmEnds; }

    /// A copy of the floor's geometry whose faces were handed out for processing, where the view does not cut the
    /// floor. It lasts as long as these data, so that the faces stay valid until the drawing ends.
    Geometry* adoptScannedGeometry(Owner<Geometry> geometry);
    Geometry* getScannedGeometry() { return m_scanned.get(); }
    Owner<Geometry> releaseScannedGeometry();

private:
    const DBViewSection* m_view;
    Owner<GGroup> m_group;
    Arr<XYZ> m_fragmEnds;
    Arr<XYZ> m_dotedFragmEnds;
    Owner<Geometry> m_scanned;
};

}  // namespace brelm
