// Where a document keeps its units: in one element, so that a change is undone and has atoms like any other.
#pragma once

#include "database/AppInfo.h"
#include "database/Element.h"
#include "database/regeneration/Atom.h"
#include "database/units/AUnits.h"

namespace brelm {

class UnitsElem : public Element {
public:
    static const PersistentClass<UnitsElem, Element> kClass;

    explicit UnitsElem(UnitSystem system = UnitSystem::Imperial) : m_units(system) {}

    const AUnits& getUnits() const { return m_units; }
    /// Touches the format atom of each kind of quantity that now reads differently; of all, if the system changes.
    void setUnits(const AUnits& units);

    AString getName() const override { return "Project Units"; }
    bool canBeDeleted() const override { return false; }
    RejectedViewRules getRejectedViewRules() const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;

private:
    AUnits m_units;
};

class UnitsTracking : public AppInfo {
public:
    static const PersistentClass<UnitsTracking, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::unitsTracking;

    explicit UnitsTracking(ElementId unitsElemId = {}) : m_unitsElemId(unitsElemId) {}

    AppInfoType getInfoType() const override { return kInfoType; }

    /// The invalid id in a document that has not been given units; such a one is imperial.
    static ElementId getUnitsElemId(const ADocument& doc);
    /// The parent of whatever shows quantities of this kind as text.
    static Atom getFormatAtom(const ADocument& doc, SpecTypeId specType);

private:
    ElementId m_unitsElemId;
};

}  // namespace brelm
