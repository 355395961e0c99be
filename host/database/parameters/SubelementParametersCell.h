// The values that a user gave to the parts of an element, where the parts themselves cannot keep them: by the part's
// key, then by the parameter.
#pragma once

#include "database/Cell.h"
#include "database/parameters/ParamSet.h"

namespace brelm {

class SubelementParametersCell : public Cell {
public:
    static const PersistentClass<SubelementParametersCell, Cell> kClass;

    const ARuntimeClass* getUniqueCellClassVirtual() const override {
        return &ARuntimeClass::of<SubelementParametersCell>();
    }

    /// The element's cell, or null.
    static const SubelementParametersCell* getCell(const Element& element);
    /// The element's cell, added when it has none; pre-touches the element.
    static SubelementParametersCell& getOrCreateCell(Element& element);

    /// Ascending; the keys of the parts that hold at least one value.
    Arr<int> getAllSubelementKeys() const;
    /// The parameters that hold a value for the part, ascending.
    Arr<ElementId> getSubelementParamIds(int key) const;
    /// `Err::NotMine` when the part holds no value for it.
    ParameterValue getSubelementParameterValue(int key, ElementId paramId) const;

    // These pre-touch the element when they change anything.
    /// Anything that is no value keeps the parameter, empty.
    Err setSubelementParameterValue(int key, ElementId paramId, const ParameterValue& value);
    void removeParameterValue_(int key, ElementId paramId);
    void removeAllParametersValues_(int key);

private:
    Map<int, ParamSet> m_values;
};

}  // namespace brelm
