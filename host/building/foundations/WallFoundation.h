// A continuous footing under a wall. It has no place of its own: it follows the wall's underside, and goes with it.
#pragma once

#include "building/HostObj.h"
#include "building/foundations/ContFootingGSteps.h"

namespace brelm {

class VWall;
class WallFoundationType;

class WallFoundation : public HostObj {
public:
    static const PersistentClass<WallFoundation, HostObj> kClass;

    /// Throws ArgumentException for an id of the wrong kind, or a wall that has a foundation.
    static WallFoundation& create(ADocument& doc, ElementId typeId, ElementId wallId);
    /// The wall's foundation, or null.
    static const WallFoundation* findUnder(const ADocument& doc, ElementId wallId);

    WallFoundation() = default;
    WallFoundation(ADocument& doc, ElementId typeId, ElementId wallId) : HostObj(doc, typeId), m_wallId(wallId) {}

    const WallFoundationType* getType() const;
    const VWall* getMainHostingWall() const;
    /// The wall that stands on it. Walls here are of one piece, so it is the main one.
    const VWall* getBottomHostingWall() const { return getMainHostingWall(); }
    /// When its wall is.
    bool isStructural() const override;
    /// How far it reaches beyond an end of the wall.
    double getExtension(int end) const { return m_extensions.at(end); }
    /// Of all segments, with the extensions.
    double getLength() const;

    const ContFootingGStep* getContFootingGStep() const;
    const ContFootingJoinGStep* getContFootingJoinGStep() const;
    /// From the wall's start to its end.
    const Arr<ContFootingSegment>& getSegments() const;
    /// Copies of the curves that the structural module has made for the analysis.
    Err getAnalyticalModelCurves(OwnerArr<GCurve>& curves) const;

    ElementId getCategoryId() const override;
    ElementId getHostId() const override { return m_wallId; }
    ElementId getAssocLevelId() const override;

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;

    void addDeletionParents(DeletionParents& parents) const override;
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;

protected:
    Owner<HostObjStructUserData> makeStructUserData() const override;

private:
    ElementId m_wallId;
    std::array<double, 2> m_extensions{};
};

}  // namespace brelm
