// The span direction symbol: a tag in a plan that shows which way a floor or foundation slab spans. Its picture is the
// computed symbol of a hidden instance of its family, which takes the symbol's four extents; they are fitted so that
// the symbol reaches the floor's edges. The span angle is offered as a parameter of the symbol, but the floor keeps it.
#pragma once

#include <array>
#include <optional>

#include "database/RejectedViewRules.h"
#include "essentials/annotation/IndependentTag.h"
#include "geometry/Trf.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
class CurveLoop;
class Floor;
class GLine;
}  // namespace brelm

namespace trabeon {

class SpanDirectionSymbol : public IndependentTag {
public:
    static const PersistentClass<SpanDirectionSymbol, IndependentTag> kClass;

    /// Lengths on the sheet, in feet, in this order everywhere: the cross extent to the left and to the right of the
    /// span as drawn, then the span extent behind and ahead of the head.
    static const std::array<ElementId, 4> kExtentParams;
    static constexpr double kDefaultExtent = 1.0 / 12;
    /// The ids of the reference lines: along the span and across it.
    static constexpr int kSpanLine = 2;
    static constexpr int kCrossLine = 3;

    SpanDirectionSymbol();
    /// Not yet added to the document; `create` does all that placing a symbol needs.
    SpanDirectionSymbol(ADocument& doc, ElementId viewId, const HostOrLinkElementId& host, const XYZ& head,
                        ElementId symbolId);

    /// Places a symbol with its hidden instance, fitted to the floor. Throws ArgumentException for a view that is no
    /// plan, a host that is no floor, and a type that is no span direction symbol.
    static SpanDirectionSymbol& create(ADocument& doc, ElementId viewId, const HostOrLinkElementId& elemIdToTag,
                                       const XYZ& head, ElementId symbolId);
    /// The middle of the floor's top, in the coordinates of the floor's own document. Throws ArgumentException for a
    /// host that is no floor.
    static XYZ getDefaultPlacementPoint(const ADocument& doc, const HostOrLinkElementId& elemIdToTag);
    static bool isValidHost(const ADocument& doc, const HostOrLinkElementId& host);
    static bool isValidSymbol(const ADocument& doc, ElementId symbolId);
    static bool isValidView(const ADocument& doc, ElementId viewId);
    static RejectedViewRules getAcceptableViewTypes();

    // The span

    /// In radians, in the coordinates of this document, also for a floor of a linked model.
    double getSpanDirectionAngle() const;
    Err setSpanDirectionAngle(double angle);
    const Floor* getFloor() const;
    bool getIsFooting() const { return m_isFooting; }
    /// Takes it from the floor.
    void setIsFooting();

    // The hidden instance

    ElementId getActualSymbolId() const { return m_actualSymbolId; }
    void setActualSymbolId(ElementId symbolId);
    ElementId getDummyInstanceId() const { return m_instanceId; }
    void setDummyInstanceId(ElementId instanceId);
    const FamilyInstance* getDummyInstance() const;
    FamilyInstance* getDummyInstance();
    /// Adds it, fitted, with its steps. `Err::Failed` when it cannot be made.
    Err createDummyInstance(ADocument& doc);

    // Fitting to the floor

    /// The floor's reference point, placed on its top.
    virtual bool getRefPointTrf(Trf& out) const;
    /// For older documents, which did not keep it.
    void setRefPointTrf(const Trf& trf);
    /// Follows the floor's moves, then measures how far the floor reaches from the head. Fills both: the hidden
    /// instance's extents and the fitted ones. True when one of them changes.
    bool tryFitInHost(std::array<double, 4>& old, std::array<double, 4>& fitted);
    /// Writes the extents that changed.
    void completeFitInHost(const std::array<double, 4>& old, const std::array<double, 4>& fitted);
    /// The reference line 2 or 3 for a view; null for any other index.
    Owner<GLine> getReferenceLine(int which, const DBView* view) const;

    // What the host asks of it

    ElementId getCategoryId() const override;
    ElementId getSymbolIdForDisplay() const override { return m_actualSymbolId; }
    double getRotationAngle(const DBView& view) const override;
    void addReferences(GGroup& group, const DBView& view) const override;
    Owner<GCurve> getEffectiveSegInPlane(const GeomRef& ref, const Plane* plane, ElementId viewId,
                                         Arr<Atom>* atoms) const override;
    bool isLeaderAllowed() const override { return false; }
    bool hasSubordinates() const override { return true; }
    bool shouldSuppressMoveRotateMirrorTransformWithHost() const override { return true; }
    RejectedViewRules getRejectedViewRules() const override;

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;
    bool isValidParameterValueImpl(ElementId paramId, const ParameterValue& value,
                                   Owner<FailureMessage>* failure) const override;

    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;

protected:
    bool isValidTypeImpl(const Element& type) const override;
    Err changeTypeIdImpl(ElementId typeId) override;

private:
    Floor* getFloorForWrite();
    /// The boundary loops of the floor that run counter-clockwise, in this document's coordinates.
    OwnerArr<CurveLoop> getOuterBoundaries(const Floor& floor) const;
    void measureExtents(const OwnerArr<CurveLoop>& loops, double angle, double scale, bool mirrored,
                        std::array<double, 4>& fitted) const;

    ElementId m_actualSymbolId;
    ElementId m_instanceId;
    Trf m_refPointTrf;
    bool m_isFooting = false;
};

}  // namespace trabeon
