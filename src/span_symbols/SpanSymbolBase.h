// The base of the span symbols that other modules define: a tag on a host element, drawn from the computed symbol of a
// hidden instance of its family. The base copies the derived class's instance parameters onto the tag and on to the
// hidden instance, keeps the displayed symbol on the instance's computed one, and has the derived class fit the tag
// to its host.
//
// A deriving module constructs a tag, adds it to the document, and then calls `finishNonDefaultConstructor`.
#pragma once

#include "essentials/annotation/IndependentTag.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
class GLine;
}  // namespace brelm

namespace trabeon {

class SpanSymbolBase : public IndependentTag {
public:
    static const PersistentClass<SpanSymbolBase, IndependentTag> kClass;

    SpanSymbolBase(ADocument& doc, ElementId viewId, const HostOrLinkElementId& host, const XYZ& head,
                   ElementId symbolId);
    ~SpanSymbolBase() override = 0;

    /// Gives the tag its instance parameters, makes the hidden instance and fits the tag once.
    virtual void finishNonDefaultConstructor(ADocument& doc);
    /// For a tag that was placed as a preview.
    void setNonTransient(ADocument& doc);

    ElementId getActualSymbolId() const { return m_actualSymbolId; }
    void setActualSymbolId(ElementId symbolId);
    ElementId getDummyInstanceId() const { return m_instanceId; }
    void setDummyInstanceId(ElementId instanceId);
    const FamilyInstance* getDummyInstance() const;
    FamilyInstance* getDummyInstance();
    /// The integer ones, then the double ones.
    void listInstParams(Arr<ElementId>& ids) const;

    // What a derived class says

    virtual void listIntegerInstParams(Arr<ElementId>& ids) const = 0;
    virtual void listDoubleInstParams(Arr<ElementId>& ids) const = 0;
    virtual int getDefaultIntegerInstParamValue(ElementId paramId) const = 0;
    virtual double getDefaultDoubleInstParamValue(ElementId paramId) const = 0;
    /// With `parents`, only appends the atoms that the fit reads. Otherwise fits the tag to its host, and clears
    /// `*unchanged` when that changed anything.
    virtual Err fitInHostOrGetParents(bool* unchanged, Arr<Atom>* parents) = 0;
    /// Further parents of the tag's placement atom.
    virtual void addRegenParents(Arr<Atom>& parents, const DBView* view) const = 0;
    /// The reference line 2 or 3, or null.
    virtual Owner<GLine> getReferenceLine(int which, const DBView* view) const = 0;
    virtual bool getHeadPosOnHostPlane(XYZ& /*head*/) const { return false; }

    // What the host asks of it

    ElementId getCategoryId() const override = 0;
    ElementId getSymbolIdForDisplay() const override { return m_actualSymbolId; }
    double getRotationAngle(const DBView& view) const override = 0;
    void addReferences(GGroup& group, const DBView& view) const override;
    Owner<GCurve> getEffectiveSegInPlane(const GeomRef& ref, const Plane* plane, ElementId viewId,
                                         Arr<Atom>* atoms) const override;
    bool isLeaderAllowed() const override { return false; }
    bool shouldSuppressMoveRotateMirrorTransformWithHost() const override { return true; }

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void listParams(Arr<ElementId>& ids) const override;

    Err move(const XYZ& delta, Arr<Atom>* atoms = nullptr) override;
    Err movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms = nullptr) override;
    /// Only a mirror does anything here: it flips the head to the other side of its host.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

    static constexpr int kSpanLine = 2;
    static constexpr int kCrossLine = 3;

protected:
    SpanSymbolBase() = default;

    Err changeTypeIdImpl(ElementId typeId) override;

private:
    ElementId m_actualSymbolId;
    ElementId m_instanceId;
};

}  // namespace trabeon
