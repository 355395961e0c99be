// How the host treats the parts of an element as sub-elements of their own: which parts there are, how a pick names
// one, their categories and parameters, and whether they may be copied, deleted, redrawn or given another type. An
// element without parts has no such helper. The base answers for an element that has none, keeps the values of
// project and shared parameters that a user gives to a part in the element's `SubelementParametersCell`, and refuses
// all the rest.
#pragma once

#include "database/helpers/ElementHelper.h"
#include "database/regeneration/Atom.h"
#include "foundation/Err.h"
#include "geometry/Outline.h"

namespace brelm {

class ParameterValue;
class Pick;

/// How the host shows an element's parts.
enum class PartsDisplay {
    hidden = 0,
    /// As parts that the element computes.
    computed = 2,
};

class SubelementHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// The helper registered for the element's class, or null: then the element has no parts.
    static Owner<SubelementHelper> createHelper(const Element& element);
    /// Whether the pick names a part rather than the element or its geometry.
    static bool isSubelement(const Pick& pick);
    /// The category of the element's part; the element's own for key -1; invalid without a helper or such a part.
    static ElementId getCategoryId(const Element& element, int key);
    /// The same for the part that the pick names.
    static ElementId getCategoryId(const ADocument& doc, const Pick& pick);

    /// The categories that the element's parts may have.
    virtual Arr<ElementId> listPossibleSubelementCategories() const { return {}; }
    /// The keys of the element's parts.
    virtual Arr<int> getSubelements() const { return {}; }
    /// The key of the part that the pick names, or -1.
    virtual int getSubelementKey(const Pick& /*pick*/) const { return -1; }
    /// Null when there is no such part.
    virtual Owner<Pick> getSubelementPick(int key) const;
    /// Whether the parts may be picked, changed and deleted now.
    virtual bool areSubelementsEnabled() const { return true; }
    virtual bool canCopySubelement(int /*key*/) const { return false; }
    /// Invalid for a key without a part.
    virtual ElementId getCategoryId(int /*key*/) const { return kInvalidId; }

    // Parameters of a part. The base knows the values that the cell keeps.
    /// Appends the parameters that the part shows, once each.
    virtual void listParams(int key, Arr<ElementId>* params) const;
    /// As `listParams`, with those that only schedules read.
    virtual void listAllParams(int key, Arr<ElementId>* params) const;
    /// `keepOtherOverrides` tells a part that shares the parameter with others whether the others keep theirs.
    virtual bool isParameterModifiable(int key, ElementId paramId, bool keepOtherOverrides) const;
    /// Null when the part has no value of it.
    virtual Owner<ParameterValue> getParameterValue(int key, ElementId paramId) const;
    /// `Err::NotMine` for a parameter that is neither a project nor a shared one.
    virtual Err setParameterValue(int key, ElementId paramId, const ParameterValue* value);
    void removeParameterValue(int key, ElementId paramId);
    void removeAllParameterValues(int key);

    // Types of a part
    virtual ElementId getTypeId(int /*key*/) const { return kInvalidId; }
    virtual Err setTypeId(int /*key*/, ElementId /*typeId*/) { return Err::NotMine; }
    virtual bool isTypeAllowed(int /*key*/, const Element& /*candidateType*/) const { return false; }

    /// Appends the atoms that a change of a part's parameter touches.
    virtual Err getParameterChangeAtoms(Arr<Atom>* /*atoms*/) const { return Err::Ok; }
    virtual bool deleteSubelement(int /*key*/) { return false; }
    /// The key of the copy, or -1.
    virtual int copySubelement(int /*key*/) { return -1; }
    /// Whether a user may redraw the part's outline in a sketch.
    virtual bool isSketchEditEnabled(int /*key*/) const { return false; }
    /// How the host shows the parts.
    virtual PartsDisplay getHelperModeValue() const { return PartsDisplay::hidden; }
    /// Whether the parts may be picked in a schedule.
    virtual bool isHelperFlagSet() const { return false; }
    /// Null for a part without a box.
    virtual Owner<Outline> getBoundingBox(int /*key*/) const { return nullptr; }
};

/// Whether an element appears in schedules, and under which category.
class ScheduleHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// The helper registered for the element's class, or null.
    static Owner<ScheduleHelper> createHelper(const Element& element);

    virtual bool isSchedulable() const { return false; }
    /// Whether its parts stay out of schedules of its category.
    virtual bool dontScheduleSubelements() const { return false; }
    virtual ElementId getScheduleCategoryId() const { return getElement().getCategoryId(); }
};

}  // namespace brelm
