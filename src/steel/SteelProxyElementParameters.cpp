// The parameters that the steel fabrication model gives its plates, bolts, anchors, welds and other loose parts, as
// steel proxy elements show them. The model knows them by number and gives them their meaning; here they get only how
// they are shown and what they accept.

#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "shared/Trabeon.h"

namespace trabeon {
namespace {

constexpr bool kReadOnly = true;

struct SteelProxyParams {
    ParamTable& table;

    void value(ElementId id, SpecTypeId quantity, AllowedValues allowed, bool readOnly = false) {
        table.add<ParamDefValue>(id, quantity, allowed).setReadOnly(readOnly);
    }
    void positiveInteger(ElementId id) { table.add<ParamDefInt>(id, 1, std::numeric_limits<int>::max()); }
    void text(ElementId id, bool readOnly = false) { table.add<ParamDefString>(id).setReadOnly(readOnly); }
    void yesNo(ElementId id) { table.add<ParamDefYesNo>(id); }
    void singleElementButton(ElementId id) { table.add<ParamDefButton>(id).setAllowMultipleElems(false); }
};

const ParamTableInit kSteelProxyElementParams{[](ParamTable& table) {
    SteelProxyParams add{table};
    add.value(ParamId::steelThickness, SpecTypeId::Length, AllowedValues::Positive);
    add.value(ParamId::steelProperty(117), SpecTypeId::Length, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::steelProperty(118), SpecTypeId::Length, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::steelProperty(119), SpecTypeId::Length, AllowedValues::Signed);
    add.yesNo(ParamId::steelProperty(120));
    add.yesNo(ParamId::steelProperty(121));
    add.value(ParamId::steelProperty(135), SpecTypeId::Mass, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::weight, SpecTypeId::Mass, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::surfaceArea, SpecTypeId::Area, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::exactWeight, SpecTypeId::Mass, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::steelMemberLength, SpecTypeId::Length, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::steelProperty(132), SpecTypeId::Mass, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::steelProperty(134), SpecTypeId::Mass, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::steelProperty(19), SpecTypeId::Length, AllowedValues::Positive);
    add.value(ParamId::steelProperty(20), SpecTypeId::Length, AllowedValues::Signed);
    add.value(ParamId::steelProperty(21), SpecTypeId::Angle, AllowedValues::Signed);
    add.value(ParamId::steelProperty(22), SpecTypeId::Angle, AllowedValues::Signed);
    add.value(ParamId::steelProperty(23), SpecTypeId::Length, AllowedValues::Signed);
    add.value(ParamId::steelProperty(26), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(27), SpecTypeId::Length, AllowedValues::Signed);
    add.value(ParamId::steelProperty(28), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.yesNo(ParamId::steelProperty(29));
    add.value(ParamId::steelProperty(32), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(33), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.yesNo(ParamId::steelProperty(35));
    add.value(ParamId::steelProperty(36), SpecTypeId::Length, AllowedValues::Signed);
    add.text(ParamId::steelProperty(37));
    add.value(ParamId::steelProperty(40), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(41), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(42), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(44), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.text(ParamId::steelProperty(45));
    add.value(ParamId::steelProperty(48), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(49), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(50), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.positiveInteger(ParamId::steelProperty(51));
    add.positiveInteger(ParamId::steelProperty(52));
    add.value(ParamId::steelProperty(53), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(54), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(55), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(56), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(57), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(58), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(59), SpecTypeId::Length, AllowedValues::Positive);
    add.positiveInteger(ParamId::steelProperty(60));
    add.value(ParamId::steelProperty(61), SpecTypeId::Length, AllowedValues::Positive);
    add.singleElementButton(ParamId::steelProperty(101));
    add.value(ParamId::steelProperty(63), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.yesNo(ParamId::steelProperty(64));
    add.value(ParamId::steelProperty(65), SpecTypeId::Length, AllowedValues::Positive);
    add.value(ParamId::steelProperty(66), SpecTypeId::Angle, AllowedValues::Signed);
    add.value(ParamId::steelProperty(68), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(69), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(70), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.yesNo(ParamId::steelProperty(71));
    add.value(ParamId::steelProperty(72), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.text(ParamId::steelProperty(74));
    add.value(ParamId::steelProperty(75), SpecTypeId::Angle, AllowedValues::Signed);
    add.value(ParamId::steelProperty(76), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.yesNo(ParamId::steelProperty(77));
    add.text(ParamId::steelProperty(136), kReadOnly);
    add.value(ParamId::steelProperty(137), SpecTypeId::Length, AllowedValues::Unrestricted, kReadOnly);
    add.value(ParamId::steelProperty(138), SpecTypeId::Length, AllowedValues::Unrestricted, kReadOnly);
    add.value(ParamId::steelProperty(139), SpecTypeId::Area, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::steelProperty(140), SpecTypeId::Volume, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::steelProperty(141), SpecTypeId::Mass, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::steelProperty(142), SpecTypeId::Mass, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::steelProperty(143), SpecTypeId::Area, AllowedValues::Positive, kReadOnly);
    add.value(ParamId::steelProperty(144), SpecTypeId::Number, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(79), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(80), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(81), SpecTypeId::Length, AllowedValues::Unrestricted);
    add.value(ParamId::steelProperty(82), SpecTypeId::Length, AllowedValues::Signed);
    add.value(ParamId::steelProperty(83), SpecTypeId::Angle, AllowedValues::Signed);
    add.value(ParamId::steelProperty(84), SpecTypeId::Angle, AllowedValues::Signed);
    add.value(ParamId::steelProperty(85), SpecTypeId::Angle, AllowedValues::Signed);
    add.yesNo(ParamId::steelProperty(86));
    add.text(ParamId::steelProperty(146), kReadOnly);
    add.value(ParamId::steelProperty(147), SpecTypeId::Length, AllowedValues::Unrestricted, kReadOnly);
    add.value(ParamId::steelProperty(148), SpecTypeId::Volume, AllowedValues::Positive, kReadOnly);
}};

}  // namespace
}  // namespace trabeon
