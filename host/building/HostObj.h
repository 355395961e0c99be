// The base of walls, floors and wall foundations: elements that are built in place from a type's layers or sizes. Each
// owns the structural module's data, and shows the solids of its geometry steps. Throughout this layer lengths,
// heights and offsets are in feet and angles in radians.
#pragma once

#include "building/HostObjStructUserData.h"
#include "database/Element.h"

namespace brelm {

class CompoundStructure;
class DBView;
class DBViewSection;
class Geometry;
class HostObjType;
class SlabDeckRunTimeData;

class HostObj : public Element {
public:
    static const PersistentClass<HostObj, Element> kClass;

    ~HostObj() override;

    ElementId getTypeId() const override { return m_typeId; }
    const HostObjType* getType() const;
    /// The layers of its type; null for a type without any.
    const CompoundStructure* getCompoundStructure() const;

    /// Whether it bears load, and so takes part in the analysis.
    virtual bool isStructural() const = 0;
    /// The user's switch `ParamId::enableAnalyticalModel`; on at first.
    bool getAnalyticalModelEnabled() const { return m_analyticalModelEnabled; }
    void setAnalyticalModelEnabled(bool enabled);

    /// Null only in a document so old that it has yet to be upgraded.
    const HostObjStructUserData* getHostObjStructUserData() const { return m_structData.get(); }
    HostObjStructUserData* getHostObjStructUserDataForWrite();
    void setHostObjStructUserData(Owner<HostObjStructUserData> data);

    /// The first solid; null while there is none.
    const Geometry* getGeometry() const;
    /// Of the solids, in cubic feet.
    double getVolume() const;

    // While a view draws it

    /// Whether the view shows the layers of its type.
    bool shouldShowCompoundHostStructure_(const DBView& view) const;
    /// Makes the deck data afresh for a section or an elevation that draws it.
    Owner<SlabDeckRunTimeData>& createSlabDeckRunTimeData_(const DBViewSection* view) const;
    /// Holds null when no drawing has made any.
    Owner<SlabDeckRunTimeData>& getSlabDeckRunTimeData_() const { return m_slabDeckRunTimeData; }
    /// Ends what a drawing made, so that it cannot serve the next one.
    void dropSlabDeckRunTimeData_() const;

    AString getName() const override;
    ElementId getAnalyticalModelId() const override;
    void bindParts() override;

    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getNonDetermPropChildren(IdSet& children) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;
    void getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const override;

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void addCopyChildren(IdSet& children) const override;
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;

protected:
    HostObj();
    /// In the phase and design option of new elements.
    HostObj(ADocument& doc, ElementId typeId);

    /// The structural module's data for this class of element.
    virtual Owner<HostObjStructUserData> makeStructUserData() const = 0;
    /// Adds what the stored graphics hold besides the solids.
    virtual void addReferenceGraphics(GRep& /*graphics*/) const {}

    /// A type of the present one's class and category.
    bool isValidTypeImpl(const Element& type) const override;
    Err changeTypeIdImpl(ElementId typeId) override;

private:
    friend void createHostObjStructUserData(HostObj& hostObj);

    ElementId m_typeId;
    Owner<HostObjStructUserData> m_structData;
    bool m_analyticalModelEnabled = true;
    mutable Owner<SlabDeckRunTimeData> m_slabDeckRunTimeData;
};

}  // namespace brelm
