// How tags and spot elevations are placed on beams: where along level and sloped beams, at which offsets, and with
// which spot elevation settings. The placing itself is done elsewhere; this record keeps the settings and keeps the
// elements that they name valid.
#pragma once

#include "database/AppInfo.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// What is placed at one position along a beam; its meaning belongs to the code that places it.
enum class AnnotationType { None = 0 };
/// Which elevation a placed spot elevation shows.
enum class SpotDisplayElevation { Actual = 0 };

struct AnnotationPlacementData {
    static const PersistentClass<AnnotationPlacementData> kClass;

    /// A parameter of the beam's curve.
    double m_curveParam = 0;
    AnnotationType m_annotationType = AnnotationType::None;
    ElementId m_tagFamilyId;
    bool m_aboveBeam = true;

    bool operator==(const AnnotationPlacementData&) const = default;
};

struct PlacementData {
    bool removeExisting = false;
    bool annotateLinks = false;
    bool useCustomVertOffset = false;
    double vertOffset = 0.03125;
    double horzOffset = 0;

    bool operator==(const PlacementData&) const = default;
};

struct SpotElevData {
    ElementId spotElevFamilyId;
    ElementId elevBaseId;
    bool doNotPlaceForSpecificValue = false;
    double doNotPlaceValue = 0;
    SpotDisplayElevation displayElevation = SpotDisplayElevation::Actual;

    bool operator==(const SpotElevData&) const = default;
};

class BeamAnnotationsInfo : public AppInfo {
public:
    static const PersistentClass<BeamAnnotationsInfo, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::beamAnnotations;

    /// Gives a project that lacks it its record; family documents have none.
    static void createIfMissing(ADocument& doc);

    AppInfoType getInfoType() const override { return kInfoType; }

    PlacementData getPlacementData() const;
    /// Changes only what differs.
    void setPlacementData(const PlacementData& data);
    SpotElevData getSpotElevData() const;
    void setSpotElevData(const SpotElevData& data);
    const Arr<AnnotationPlacementData>& getLevelBeamData() const { return m_levelBeamData; }
    const Arr<AnnotationPlacementData>& getSlopedBeamData() const { return m_slopedBeamData; }
    void setAnnotationPlacementArrs(const Arr<AnnotationPlacementData>& level,
                                    const Arr<AnnotationPlacementData>& sloped);

    /// A deleted family or base is no longer named; the entries that named a tag family stay, with no type.
    void onElementDeletion(const Arr<ElementId>& ids) override;
    void mergeIntoSelf(const IdSet& gone, const AppInfo* other, const IdSet& kept) override;

private:
    void dropReferences(const IdPredicate& isGone);

    double m_vertPlacementOffset = 0.03125;
    double m_horzPlacementOffset = 0;
    double m_doNotPlaceValue = 0;
    ElementId m_spotElevFamId;
    ElementId m_elevBase;
    SpotDisplayElevation m_displayElevation = SpotDisplayElevation::Actual;
    bool m_doNotPlaceForSpecificValue = false;
    bool m_removeExistingAnnotations = false;
    bool m_annotateLinks = false;
    bool m_useCustomVertOffset = false;
    Arr<AnnotationPlacementData> m_levelBeamData;
    Arr<AnnotationPlacementData> m_slopedBeamData;
};

}  // namespace trabeon
