// The steps that keep attached elements where their grids and columns put them: a column or footing follows the
// crossing of its grids, each end of a slanted column its own grids, a grid that no longer reaches the element is let
// go, and an element keeps only the grids of the location mark that the user chose.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace brelm {
class Element;
}  // namespace brelm

namespace trabeon {

/// Null, after a debug warning, where the element or its attachment is missing.
Owner<RegenStep> makeGridAttachStep(const Element& element, int attIndex);
Owner<RegenStep> makeSlantedColumnGridAttachStep(const Element& element, int end);
Owner<RegenStep> makeUpdateForGridExtentsStep(const Element& element, int attIndex, int refIndex);
Owner<RegenStep> makeColumnAttachStep(const Element& footing, int attIndex);
Owner<RegenStep> createElementGridAttCheckStep(ElementId elementId);

/// A column or a footing on the crossing of its grids.
class GridAttachStep final : public RegenStep {
public:
    GridAttachStep(const Atom& atom, int attIndex) : RegenStep(atom), m_attIndex(attIndex) {}

    std::size_t getPlainSize() const override { return sizeof(GridAttachStep); }

    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override;
    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;

private:
    int m_attIndex;
};

/// An analytical node on the crossing of its grids. It moves the node after regeneration.
class AnalyticalNodeGridAttachStep final : public RegenStep {
public:
    AnalyticalNodeGridAttachStep(const Atom& atom, int attIndex) : RegenStep(atom), m_attIndex(attIndex) {}

    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;

private:
    int m_attIndex;
};

/// One end of a slanted column on its grids; the index of its atom is the end.
class SlantedColumnGridAttachStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override;
    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Lets go of a grid that no longer reaches the element, in plan or in height.
class UpdateForGridExtentsStep final : public RegenStep {
public:
    UpdateForGridExtentsStep(const Atom& atom, int attIndex, int refIndex)
        : RegenStep(atom), m_attIndex(attIndex), m_refIndex(refIndex) {}

    std::size_t getPlainSize() const override { return sizeof(UpdateForGridExtentsStep); }

    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override;
    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;

private:
    int m_attIndex;
    int m_refIndex;
};

/// Keeps only the grids of the intersection that the user chose for the location mark.
class ElementGridAttCheckRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }
};

/// A footing under its column.
class ColumnAttachStep final : public RegenStep {
public:
    ColumnAttachStep(const Atom& atom, int attIndex) : RegenStep(atom), m_attIndex(attIndex) {}

    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;

private:
    int m_attIndex;
};

}  // namespace trabeon
