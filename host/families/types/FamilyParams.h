// The parameters of a family with one value each: the family's defaults, or those of one type.
#pragma once

#include "database/parameters/ParamSet.h"
#include "families/definition/Formula.h"

namespace brelm {

struct FamilyParam {
    static const PersistentClass<FamilyParam> kClass;

    ElementId id;
    /// What formulas call it.
    AString name;
    /// Each instance has its own value; a type only gives the first.
    bool isInstance = false;
};

/// Knows no owner, so whoever holds it pre-touches before a change.
class FamilyParams {
public:
    static const PersistentClass<FamilyParams> kClass;

    const Arr<FamilyParam>& listFamParams() const { return m_params; }
    /// The invalid id when there is no parameter of that name.
    ElementId lookup(const AString& name) const;
    bool has(ElementId paramId) const { return m_values.has(paramId); }
    bool isInstanceParam(ElementId paramId) const;
    /// `Err::NotMine` for a parameter that is not there.
    ParameterValue getParam(ElementId paramId) const { return m_values.getParameterValue(paramId); }
    ParameterValue getNamedParam(const AString& name) const { return getParam(lookup(name)); }
    const ParamSet& getValues() const { return m_values; }
    /// Adds the numbers to those that formulas are evaluated with, replacing any of the same name.
    void addFormulaValues(FormulaValues& values) const;

    void addParam(FamilyParam param, const ParameterValue& value);
    /// Does nothing for a parameter that is not there.
    void setParam(ElementId paramId, const ParameterValue& value);
    void deleteParam(ElementId paramId);

private:
    Arr<FamilyParam> m_params;
    ParamSet m_values;
};

}  // namespace brelm
