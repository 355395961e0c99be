// The phases of a project, in the order of time. An element is built in one phase and may be demolished in a later.
#pragma once

#include "database/Element.h"

namespace brelm {

class ProjectPhase : public Element {
public:
    static const PersistentClass<ProjectPhase, Element> kClass;

    ProjectPhase() = default;
    ProjectPhase(ADocument& doc, AString name) : Element(doc), m_name(std::move(name)) {}

    AString getName() const override { return m_name; }
    bool canBeDeleted() const override { return false; }
    bool retainAsParentInCutting() const override { return true; }
    /// One that comes along from another project becomes the last.
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;

private:
    AString m_name;
};

/// What an element is in a given phase.
enum class PhaseStatus { Unphased, Past, Existing, Demolished, New, Temporary, Future };

class AllProjectPhases : public Element {
public:
    static const PersistentClass<AllProjectPhases, Element> kClass;

    /// Null in a family document.
    static const AllProjectPhases* getAllProjectPhasesElement(const ADocument& doc);

    using Element::Element;

    /// The earliest first.
    const Arr<ElementId>& getPhaseIds() const { return m_phaseIds; }
    /// -1 for an id that is no phase of the project.
    int getPhaseIndex(ElementId phaseId) const;
    /// Adds a phase after all others. Throws ArgumentException for a name that is empty or taken.
    ProjectPhase& addPhase(const AString& name);
    PhaseStatus getStatus(const Element& element, ElementId phaseId) const;

    AString getName() const override { return "Phases"; }
    bool canBeDeleted() const override { return false; }

private:
    friend class ProjectPhase;

    void listPhase(ElementId phaseId);

    Arr<ElementId> m_phaseIds;
};

/// Whether there is a phase in which both stand, if only to be demolished in it. True in a document without phases.
bool elemsCoexist(const Element& first, const Element& second);
/// The same, for a caller that asks about many pairs and has looked up the document's phases once (null for none).
bool elemsCoexist(const AllProjectPhases* phases, const Element& first, const Element& second);

/// The phase of the active view, or else the last; -1 in a document without phases.
ElementId getPhaseForNewElements(const ADocument& doc);

}  // namespace brelm
