// The parameters of a view, and what a template hands on.
#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "database/regeneration/Atom.h"
#include "essentials/views/DBView.h"

namespace brelm {

namespace {

// The scale is given as the whole number of model over paper: 96 or 100.
const ParamTableInit kViewParams{[](ParamTable& table) { table.add<ParamDefInt>(ParamId::viewScale, 1, 24000); }};

}  // namespace

// The view's own three parameters are appended ahead of those of the base class; whatever the
// caller already put into the list stays.
void DBView::listParams(Arr<ElementId>& ids) const {
    ids.insert(ids.end(), {ParamId::viewScale, ParamId::viewDetailLevel, ParamId::viewPhase});
    Element::listParams(ids);
}

ParameterValue DBView::getParameterValueImpl(ElementId paramId) const {
    if (paramId == ParamId::viewScale) {
        // Rounded, not truncated, because the reciprocal of a stored 1/96 may fall just short of
        // 96.
        return static_cast<int>(std::lround(1 / m_scale));
    }
    if (paramId == ParamId::viewDetailLevel) {
        return m_detailLevel;
    }
    return paramId == ParamId::viewPhase ? ParameterValue(m_phaseId) : Element::getParameterValueImpl(paramId);
}

// The values go through the public setters, so one that a setter refuses leaves as its exception
// and not as an Err.
Err DBView::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId == ParamId::viewScale) {
        // The 1.0 keeps the division out of integers, where 1 / 96 would be 0.
        setViewScale(1.0 / value.asInteger());
    } else if (paramId == ParamId::viewDetailLevel) {
        setViewDetailLevel(value.asEnum<DetailLevel>());
    } else if (paramId == ParamId::viewPhase) {
        setPhaseId(value.asElementId());
    } else {
        return Element::setParameterValueImpl(paramId, value);
    }
    return Err::Ok;
}

// The phase is listed as a parameter of the view but is not handed on, so a view keeps its own
// when a template is applied.
void DBView::listParamsForTemplateApplication(IdSet& paramIds) const {
    paramIds.insert({ParamId::viewScale, ParamId::viewDetailLevel});
}

bool DBView::templateAppliesParameter(const DBView& viewTemplate, ElementId paramId) {
    IdSet applied;
    // The call is virtual on the template, so the template's class decides what is handed on, not
    // the class of the view that receives it.
    viewTemplate.listParamsForTemplateApplication(applied);
    return applied.contains(paramId);
}

Err DBView::applyViewParameters(const DBView& viewTemplate) {
    if (templateAppliesParameter(viewTemplate, ParamId::viewScale)) {
        setViewScale(viewTemplate.m_scale);
    }
    if (templateAppliesParameter(viewTemplate, ParamId::viewDetailLevel)) {
        setViewDetailLevel(viewTemplate.m_detailLevel);
        // The levels by category replace the view's own as a whole: a category that the template
        // leaves out falls back to the view's level.
        setParameterField(*this, m_categoryDetailLevels, viewTemplate.m_categoryDetailLevels, ParamId::viewDetailLevel);
    }
    // From here on nothing asks templateAppliesParameter: discipline, hidden categories and hidden
    // classes are taken over from every template.
    setDiscipline(viewTemplate.m_discipline);
    setExclusionSet(viewTemplate.m_exclusions.excluded);
    setField(*this, m_hiddenClasses, viewTemplate.m_hiddenClasses, AtomKind::element);
    return Err::Ok;
}

}  // namespace brelm
