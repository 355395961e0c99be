// Elements that are a point with a frame, such as the nodes of the analytical model.
#pragma once

#include "database/Cell.h"
#include "database/Element.h"
#include "geometry/Trf.h"

namespace brelm {

/// The cell of a point that stands on other elements.
class PointElementReference : public Cell {
public:
    static const PersistentClass<PointElementReference, Cell> kClass;

    /// Whether those elements decide where the point is.
    virtual bool isHostDriven() const = 0;
    virtual void getHosts(Arr<ElementId>& ids) const = 0;

    const ARuntimeClass* getUniqueCellClassVirtual() const override;
};

/// When the planes of a point's frame are drawn.
enum class CoordinatePlaneVisibility { never = 0, whenSelected = 1, always = 2 };

class PointElement : public Element {
public:
    static const PersistentClass<PointElement, Element> kClass;

    /// Changes when the point moves.
    static Atom getPointAtom(ElementId pointId);

    const XYZ& getPosition() const { return m_trf.origin; }
    const Trf& getTrf() const { return m_trf; }
    bool isHostDriven() const;
    /// Null makes the point free.
    void setPointElementReference(Owner<PointElementReference> reference);
    /// Hosts the point on the curve or face that the pick names, where the place snaps to it, unless the point's owner
    /// hosts it there in a way of its own. False, changing nothing, when it does not.
    bool rehostPoint(const XYZ& place, const Pick& pick);

    /// Throws ArgumentException for a position that is not finite.
    void setPosition(const XYZ& position);
    CoordinatePlaneVisibility getShowPlanes() const { return m_showPlanes; }
    void setShowPlanes(CoordinatePlaneVisibility visibility);

    /// The owner's, for a point that belongs to another element.
    ElementId getCategoryId() const override;
    /// A point that belongs to another element shows where its owner lets it, and goes where its owner lets it.
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    /// A point that belongs to another element is kept out of the views that its owner is kept out of, unless the
    /// owner lets its point show there.
    RejectedViewRules getRejectedViewRules() const override;
    bool canDeletePick(const PickPredicate& picked, const PickPredicate& goesAlong, AString& message) const override;
    /// A point that belongs to another element is valid as its owner says, or else while the owner is there.
    bool isValidInDocument() const override;
    Outline getBoundingBox() const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;
    void preMoveUpdateIfNeeded(const IdSet& movedIds) override;
    /// A point that belongs to another element may refuse to move, and drags what is connected to its owner.
    Err move(const XYZ& delta, Arr<Atom>* atoms = nullptr) override;
    /// The owner moves its point, which then does not refuse.
    void moveWithOwner(const XYZ& delta, Arr<Atom>* atoms = nullptr);
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;

    /// When its planes show, which the user may choose unless the point's owner locks it.
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;

protected:
    CoordinatePlaneVisibility m_showPlanes = CoordinatePlaneVisibility::whenSelected;

    PointElement() = default;
    PointElement(ADocument& doc, const XYZ& position, ElementId categoryId)
        : Element(doc), m_trf(Trf::translation(position)), m_categoryId(categoryId) {}

private:
    bool isMoveSuppressed() const;
    void dragOwnersPartners(const XYZ& delta);

    Trf m_trf;
    ElementId m_categoryId;
};

/// A point element, such as the point of an analytical node.
class ReferencePoint : public PointElement {
public:
    static const PersistentClass<ReferencePoint, PointElement> kClass;

    /// An analytical node, which never shows its planes; it is not added yet. Throws ArgumentException for a position
    /// that is not finite.
    static Owner<ReferencePoint> createAnalyticalNode(ADocument& doc, const XYZ& position);

    ReferencePoint() = default;
    ReferencePoint(ADocument& doc, const XYZ& position, ElementId categoryId)
        : PointElement(doc, position, categoryId) {}

    void listParams(Arr<ElementId>& ids) const override;
};

}  // namespace brelm
