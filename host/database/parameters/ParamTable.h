// The process's table of built-in parameter definitions, and the registration through which libraries fill it:
//
//     const ParamTableInit kSpacingParams{[](ParamTable& table) {
//         table.add<ParamDefValue>(ParamId::beamSystemFixedSpacing, SpecTypeId::Length, AllowedValues::Positive);
//         table.add<ParamDefInt>(ParamId::beamSystemBeamsOfSameType).setReadOnly();
//         table.addCombo(ParamId::scheduleBaseElevation, {{0, "IDS_PROJECT"}, {1, "IDS_SHARED"}});
//     }};
//
// The host's own definitions are in HostParams.cpp.
#pragma once

#include "database/parameters/ParamDefCombo.h"

namespace brelm {

class ParamTable {
public:
    /// Runs the registrations that have not run yet.
    static const ParamTable& get();

    /// Null for an id without a definition.
    const ParamDef* findParamDef(ElementId paramId) const;

    /// A second definition of an id is reported and has no effect.
    ParamDef& addParam(Owner<ParamDef> def);
    template <class Def, class... Args>
    ParamDef& add(Args&&... args) {
        return addParam(std::make_unique<Def>(std::forward<Args>(args)...));
    }
    ParamDef& addCombo(ElementId paramId, Arr<ParamDefComboStatic::Choice> choices);

private:
    /// Runs one registration; when it throws, the definitions that it added are taken out again.
    void fillWhole(void (*fill)(ParamTable&));

    OwnerArr<ParamDef> m_defs;
    Map<ElementId, const ParamDef*> m_byId;
};

/// A static object whose function fills the table the first time the table is asked for.
class ParamTableInit {
public:
    explicit ParamTableInit(void (*fill)(ParamTable&));
};

/// The definition of a built-in parameter, or of a project or family parameter of the document; else null.
const ParamDef* getParamDef(const ADocument& doc, ElementId paramId);

}  // namespace brelm
