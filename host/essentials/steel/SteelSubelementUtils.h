// What the host asks about the parts of a steel element, answered by the steel sub-element factory through the
// element's steel cell. Every answer is neutral for an element without a steel cell, or while no factory exists.
#pragma once

#include "database/helpers/SubelementHelper.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class SteelSubelementUtils {
public:
    /// The categories that parts of steel elements may have.
    static Arr<ElementId> listPossibleSubelementCategories(const Element& element);
    static Arr<int> getSubelements(const Element& element);
    static int getSubelementKey(const Element& element, const Pick& pick);
    static Owner<Pick> getSubelementPick(const Element& element, int key);
    /// Parts live in the steel model, which copies them along with their element only.
    static bool canCopySubelement(const Element& element, int key);
    static int copySubelement(Element& element, int key);
    static ElementId getCategoryId(const Element& element, int key);
    static void listParams(const Element& element, int key, Arr<ElementId>* params);
    static void listAllParams(const Element& element, int key, Arr<ElementId>* params);
    static bool isParameterModifiable(const Element& element, int key, ElementId paramId, bool keepOtherOverrides);
    /// Null when the part has no value of it.
    static Owner<ParameterValue> getParameterValue(const Element& element, int key, ElementId paramId);
    static Err setParameterValue(Element& element, int key, ElementId paramId, const ParameterValue* value);
    static bool deleteSubelement(const Element& element, int key);
    /// Whether the model lets a user redraw the part's outline.
    static bool isSketchEditEnabled(const Element& element, int key);
    static Owner<Outline> getBoundingBox(const Element& element, int key);
    /// The GUID of the part's object; that of the element's own for key -1; the invalid GUID without one.
    static GUIDvalue getExtId(const Element& element, int key);
};

/// The sub-element helper of an element whose parts the steel model keeps, when nothing more is known of it: a
/// family instance with a steel cell has one, for the holes and cuts in it.
class SteelSubelementHelper : public SubelementHelper {
public:
    using SubelementHelper::SubelementHelper;

    Arr<ElementId> listPossibleSubelementCategories() const override;
    Arr<int> getSubelements() const override;
    int getSubelementKey(const Pick& pick) const override;
    Owner<Pick> getSubelementPick(int key) const override;
    bool canCopySubelement(int key) const override;
    ElementId getCategoryId(int key) const override;
    void listParams(int key, Arr<ElementId>* params) const override;
    void listAllParams(int key, Arr<ElementId>* params) const override;
    bool isParameterModifiable(int key, ElementId paramId, bool keepOtherOverrides) const override;
    Owner<ParameterValue> getParameterValue(int key, ElementId paramId) const override;
    /// What the part refuses goes to the values that the element keeps for its parts.
    Err setParameterValue(int key, ElementId paramId, const ParameterValue* value) override;
    bool deleteSubelement(int key) override;
    int copySubelement(int key) override;
    bool isSketchEditEnabled(int key) const override;
    PartsDisplay getHelperModeValue() const override { return PartsDisplay::computed; }
    Owner<Outline> getBoundingBox(int key) const override;
};

}  // namespace brelm
