/*
 * Checks the definitions that the parameter table holds for the properties of steel proxies. Each
 * property number is turned into a parameter id, and a helper looks the id up and insists on the
 * class of its definition. A definition of the wrong class therefore throws before its values are
 * compared.
 */
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

// A null from the lookup stays null through the cast, so the one check covers an id without a
// definition as well as a definition of another class.
template <class Def>
const Def& definition(ElementId id) {
    const auto* def = dynamic_cast<const Def*>(ParamTable::get().findParamDef(id));
    if (!def) {
        throw std::runtime_error("no definition of this kind");
    }
    return *def;
}

/// The fixture hears of a parameter that two tables define.
class SteelParameterTables : public ModelTest {};

TEST_F(SteelParameterTables, TheParametersOfSteelProxiesAreDefinedAsTheModelShowsThem) {
    const struct {
        int number;
        SpecTypeId quantity;
        AllowedValues allowed;
        bool readOnly;
    } values[] = {
        {3, SpecTypeId::Length, AllowedValues::Positive, false},
        {117, SpecTypeId::Length, AllowedValues::Positive, true},
        {119, SpecTypeId::Length, AllowedValues::Signed, false},
        {135, SpecTypeId::Mass, AllowedValues::Positive, true},
        {125, SpecTypeId::Area, AllowedValues::Positive, true},
        {21, SpecTypeId::Angle, AllowedValues::Signed, false},
        {26, SpecTypeId::Length, AllowedValues::Unrestricted, false},
        {140, SpecTypeId::Volume, AllowedValues::Positive, true},
        {144, SpecTypeId::Number, AllowedValues::Unrestricted, false},
        {148, SpecTypeId::Volume, AllowedValues::Positive, true},
    };
    // The loop reports all its failures from the same lines, so the property number is streamed
    // along to tell the rows apart.
    for (const auto& [number, quantity, allowed, readOnly] : values) {
        const auto& def = definition<ParamDefValue>(ParamId::steelProperty(number));
        EXPECT_EQ(def.getSpecType(), quantity) << number;
        EXPECT_EQ(def.getAllowedValues(), allowed) << number;
        EXPECT_EQ(def.isReadOnly(), readOnly) << number;
    }
    for (const int number : {51, 52, 60}) {
        const auto& def = definition<ParamDefInt>(ParamId::steelProperty(number));
        EXPECT_EQ(def.getMin(), 1) << number;
        EXPECT_EQ(def.getMax(), std::numeric_limits<int>::max()) << number;
    }
    EXPECT_FALSE(definition<ParamDefButton>(ParamId::steelProperty(101)).allowsMultipleElems());
    EXPECT_TRUE(definition<ParamDefString>(ParamId::steelProperty(136)).isReadOnly());
    EXPECT_FALSE(definition<ParamDefString>(ParamId::steelProperty(37)).isReadOnly());
    // Here the lookup is the whole check: a definition of another kind makes the helper throw, the
    // expectation reports the number, and the loop goes on.
    for (const int number : {120, 121, 29, 35, 64, 71, 77, 86}) {
        EXPECT_NO_THROW(definition<ParamDefYesNo>(ParamId::steelProperty(number))) << number;
    }
}

}  // namespace
}  // namespace trabeon
