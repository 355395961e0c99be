// A reference plane: a construction plane that the user draws, or that a sketch keeps at the end of its element.
#pragma once

#include "essentials/datums/DatumPlane.h"

namespace brelm {

class PlaneRef;

class RefPlane : public DatumPlane {
public:
    static const PersistentClass<RefPlane, DatumPlane> kClass;

    RefPlane();
    /// The plane holds the line between the two ends and the cut vector. Throws ArgumentException when these span no
    /// plane. With a sketch it is part of that sketch.
    RefPlane(ADocument& doc, const XYZ& cutVector, const XYZ& bubbleEnd, const XYZ& freeEnd, ElementId sketchId = {});
    ~RefPlane() override;

    const XYZ& getBubbleEnd() const { return m_bubbleEnd; }
    const XYZ& getFreeEnd() const { return m_freeEnd; }
    const XYZ& getCutVector() const { return m_cutVector; }
    ElementId getSketchId() const { return m_sketchId; }

    /// From here on the plane moves as the reference does.
    void setParentRef(Owner<PlaneRef> ref);
    const PlaneRef* getParentRef() const { return m_parentRef.get(); }
    /// Catches up with the parent reference.
    void regenRefPlane();
    void setDeletionByUserAllowed(bool allowed);

    Owner<Surface> getSurface() const override;
    std::optional<Plane> getPlane() const override;
    ElementId getCategoryId() const override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    /// One with a parent reference stays where that puts it.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void addDeletionParents(DeletionParents& parents) const override;
    bool canBeDeleted() const override { return m_deletionByUserAllowed; }

private:
    void applyMotion(const Trf& motion);

    XYZ m_cutVector;
    XYZ m_bubbleEnd;
    XYZ m_freeEnd;
    ElementId m_sketchId;
    Owner<PlaneRef> m_parentRef;
    Trf m_parentFrame;
    bool m_deletionByUserAllowed = true;
};

}  // namespace brelm
