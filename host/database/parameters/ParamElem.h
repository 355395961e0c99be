// Parameters that a user defines. Each is an element, and its id is the parameter's id.
#pragma once

#include "database/Element.h"
#include "database/parameters/ParamDef.h"

namespace brelm {

/// The values are stored.
enum class ParamKind { Measured, Integer, YesNo, Text, Material };

struct ParamDescription {
    AString name;
    ParamKind kind = ParamKind::Measured;
    /// Of a measured one.
    SpecTypeId specType = SpecTypeId::Length;
};

class ParamElem : public Element {
public:
    static const PersistentClass<ParamElem, Element> kClass;

    ParamElem() = default;
    /// Throws ArgumentException for an empty name.
    explicit ParamElem(ParamDescription description);

    AString getName() const override { return m_name; }
    const ParamDef& getParamDef() const;
    virtual bool isUserModifiable() const { return true; }

    bool retainAsParentInCutting() const override { return true; }
    RejectedViewRules getRejectedViewRules() const override;

private:
    AString m_name;
    ParamKind m_kind = ParamKind::Measured;
    SpecTypeId m_specType = SpecTypeId::Length;
    mutable Owner<ParamDef> m_def;
};

/// A parameter of one family, which keeps its values.
class ParamElemFamily : public ParamElem {
public:
    static const PersistentClass<ParamElemFamily, ParamElem> kClass;

    using ParamElem::ParamElem;
};

/// A parameter that every element of some categories has, types apart. It is empty until it is set.
class ParamElemProject : public ParamElem {
public:
    static const PersistentClass<ParamElemProject, ParamElem> kClass;

    ParamElemProject() = default;
    ParamElemProject(ParamDescription description, IdSet categoryIds)
        : ParamElem(std::move(description)), m_categoryIds(std::move(categoryIds)) {}

    bool isBoundTo(ElementId categoryId) const { return m_categoryIds.contains(categoryId); }
    bool appliesTo(const Element& element) const;

private:
    IdSet m_categoryIds;
};

/// A project parameter that another program has defined, and may keep the user from changing.
class ParamElemExternal : public ParamElemProject {
public:
    static const PersistentClass<ParamElemExternal, ParamElemProject> kClass;

    ParamElemExternal() = default;
    ParamElemExternal(ParamDescription description, IdSet categoryIds, bool userModifiable)
        : ParamElemProject(std::move(description), std::move(categoryIds)), m_userModifiable(userModifiable) {}

    bool isUserModifiable() const override { return m_userModifiable; }

private:
    bool m_userModifiable = true;
};

/// The first of the element's project and family parameters that has the name; else the invalid id.
ElementId findParamByName(const Element& element, const AString& name);

}  // namespace brelm
