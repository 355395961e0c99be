// The element that stands in the document for an object that only the steel fabrication model holds: a loose plate,
// bolts, anchors, shear studs, a hole, a contour cut or another modifier of a member. The object keeps its geometry and
// parameters in the model; the element gives it a place in the document, so that it can be selected, drawn,
// categorised, copied, moved, deleted and sketched like any element.
//
// The element keeps the members that the object belongs to, the sketch it is being drawn with, and its kind. Its link
// to the object is its `SteelElementCell`; a plate also has a `SteelProxyElementPatternHelper`.
#pragma once

#include "database/Element.h"
#include "database/helpers/PatternHelper.h"
#include "essentials/steel/GeomObjectType.h"
#include "shared/Trabeon.h"
#include "steel/InputMemberId.h"

namespace brelm {
class CurveLoop;
}  // namespace brelm

namespace trabeon {

class SteelProxyElement : public Element {
public:
    static const PersistentClass<SteelProxyElement, Element> kClass;

    SteelProxyElement() = default;
    /// Throws ArgumentOutOfRangeException "type" for a kind that has no name.
    SteelProxyElement(ADocument& doc, GeomObjectType type);

    /// A new, empty proxy of the kind in the document; a plate gets its pattern helper. Throws ArgumentNullException
    /// "aDoc" and ArgumentOutOfRangeException "type".
    static SteelProxyElement* create(ADocument* aDoc, GeomObjectType type);

    /// Hands the sketched outline to the model, which makes the object or reshapes the one being edited. Only a
    /// temporary proxy finishes; false otherwise, without a model, or when the model refuses.
    bool finishCreation(const OwnerArr<CurveLoop>& loops, const XYZ& normal) { return finishCreation_(loops, normal); }

    ElementId getSketchId() const { return m_sketchId; }
    void setSketchId(ElementId sketchId);
    GeomObjectType getGeomType() const { return m_type; }
    /// The plate's pattern helper, made if it has none.
    const PatternHelper* getOrCreatePatternHelper();

    /// The members the object belongs to or was placed on, in the order given.
    const Arr<InputMemberId>& getHostIds_() const { return m_hostIdArr; }
    void setHostIds_(const Arr<InputMemberId>& hostIds);
    GeomObjectType getGeomType_() const { return m_type; }
    /// The level nearest to the middle of the object's box in height; -1 without link or levels.
    ElementId getClosestLevelId_() const;
    bool finishCreation_(const OwnerArr<CurveLoop>& loops, const XYZ& normal);
    /// Gives an old plate the pattern helper that it lacks.
    void upgradeSteelElementProxyToHavePatternHelper_();

    bool isPlate() const;

    ElementId getCategoryId() const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    Outline getBoundingBox() const override;
    std::optional<XYZ> getPreferredMoveNormVector(const Pick& pick) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void addAppearanceParents(Arr<Atom>& parents) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;

private:
    friend class PersistentClass<SteelProxyElement, Element>;

    Arr<InputMemberId> m_hostIdArr;
    ElementId m_sketchId;
    GeomObjectType m_type = GeomObjectType::unknownObject;
};

/// The pattern helper of a plate: its patterns follow the materials that its object's parts are made of.
class SteelProxyElementPatternHelper : public PatternHelper {
public:
    static const PersistentClass<SteelProxyElementPatternHelper, PatternHelper> kClass;

    void addParentAtoms(Arr<Atom>& atoms) const override;
};

/// The category of a proxy of the kind.
ElementId proxyCategoryOfObjectType(GeomObjectType type);
/// Holes and contour cuts become parts of their first host, which the user has selected once they are sketched.
bool selectsNewPart(GeomObjectType type);
/// The pick of the part of the element's object under the key; null when the element shows no such part.
Owner<Pick> subelementPick(ADocument& doc, ElementId elementId, int key);

}  // namespace trabeon
