// The hosting cell of a hub that stands on a reference point: the hub is where the point is, moves as it moves, and is
// hosted where the point is hosted. Deleting the point deletes the hub.
#pragma once

#include "analytical/hubs/HubHostingCell.h"

namespace brelm {
class ReferencePoint;
}

namespace trabeon {

class HubByPointCell final : public HubHostingCell {
public:
    static const PersistentClass<HubByPointCell, HubHostingCell> kClass;

    HubByPointCell() = default;
    /// Throws ArgumentNullException for a null document.
    HubByPointCell(ADocument* doc, ElementId pointId) : HubHostingCell(doc), m_pointId(pointId) {}

    ElementId getPointId() const { return m_pointId; }
    void setPointId(ElementId pointId);
    /// Null unless the point exists and is a reference point.
    const ReferencePoint* getReferencePointConst() const;
    ReferencePoint* getReferencePoint();

    void move_(const XYZ& delta, Arr<Atom>* atoms) override;
    void movePick_(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms) override;
    void transform_(const Trf& trf, Arr<Atom>* atoms) override;
    bool hasOrigin_() const override;
    XYZ getOrigin_() const override;
    Owner<Trf> getTrf_() const override;
    void updateGRep_(GRep& grep) const override;
    bool isHosted_() const override;
    void setHost_(ADocument& doc, const Pick* host, Arr<Atom>* atoms) override;
    bool isValidHost_(const Pick* host) const override;
    void getPositionAtoms_(Arr<Atom>& atoms) const override;
    void getHostingAtoms_(Arr<Atom>& atoms) const override;
    void getHostIds_(Arr<ElementId>& ids) const override;
    void addDeletionParents(DeletionParents& parents) const override;

private:
    /// Warns when there is none.
    const ReferencePoint* findPoint() const;

    ElementId m_pointId;
};

}  // namespace trabeon
