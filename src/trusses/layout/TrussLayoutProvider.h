// How a truss lays out its members: from the hidden instance of its type, whose computed type gives the reference
// planes, the chord and web lines, the member types and the values for the members of each kind. The provider also
// passes the family's instance parameters through to the truss, and works out the length to which the hidden instance
// is sized: the base line, or with a profile one bay.
#pragma once

#include "database/failures/PostedWarning.h"
#include "trusses/LayoutProviderBase.h"
#include "trusses/layout/TrussLayoutComputation.h"

namespace brelm {
class FamilyInstance;
class FamilySymbol;
}  // namespace brelm

namespace trabeon {

class TrussElement;

class TrussLayoutProvider : public LayoutProviderBase {
public:
    static const PersistentClass<TrussLayoutProvider, LayoutProviderBase> kClass;

    /// For a new truss: it keeps the hidden instance and its type.
    TrussLayoutProvider(ElementId symbolId, ElementId famInstId);

    int getVersion() const { return m_version; }

    // The kept instance and type

    ElementId getSymbolId() const;
    /// Pre-touches on a change.
    Err changeSymbolId(ElementId symbolId);
    bool isValidType(ElementId typeId, const ADocument& doc) const;

    // What the family says

    /// Null unless the system is a truss whose hidden instance exists.
    const FamilyInstance* getFamInst(const ElementSystemBase* system) const;
    Err getFamilyLength(const TrussElement* truss, double* length) const;
    Err getTrfTypeEnum(const TrussElement* truss, enTrfType& type) const;
    Err getUseTopBottomChordEnum(const TrussElement* truss, UseTopBottomChordEnum& bearing) const;
    /// The family's lines by kind, each running upwards (vertical webs) or towards increasing x, and its reference
    /// points and centre. Err::BadFamily when a reference plane or the family is missing.
    Err getCurvesFromFamily(const TrussElement* truss, TrussFamilyCurves& family) const;
    bool familyTopChordIsSimple(const TrussElement* truss) const;
    /// The loops of the profile's chords. Err::Failed without a profile, Err::NotOneLoop when neither makes a loop,
    /// Err::TopChordFailed or Err::BottomChordFailed when one does not.
    Err getProfile(const TrussElement* truss, Owner<CurveLoop>& bottom, Owner<CurveLoop>& top) const;
    /// The length that the hidden instance takes: the base line's, or twice the longest bearing piece of a profile.
    Err getProfLength(const TrussElement* truss, double* length) const;
    /// Gives the curve the tag that the truss's layout step has for the history.
    void setTrussTag(TrussElement* truss, GCurve* curve, int a, int b) const;

    // The provider's part of the element system

    Err updateTypeInfos(const ElementSystemBase& system, OwnerArr<ElemTypeInfo>& infos) const override;
    Err getLayout(ElementSystemBase& system, Arr<Arr<ElemSystemCurve>>& rows, bool validate) const override;
    Err getLayoutReadyAtoms(const ElementSystemBase& system, Arr<Atom>& atoms) const override;
    Err getUpdateTypeInfoAtoms(const ElementSystemBase& system, Arr<Atom>& atoms) const override;
    Err getFamilyParamsAtoms(const ElementSystemBase& system, Arr<Atom>& atoms) const override;

    Err listParams(const ElementSystemBase& system, Arr<ElementId>& ids) const override;
    bool isParameterModifiable(const ElementSystemBase& system, ElementId paramId) const override;
    bool paramNeedsRegenToUpdateOtherParams(const ElementSystemBase& system, ElementId paramId) const override;
    ParameterValue getParameterValue(const ElementSystemBase& system, ElementId paramId) const override;
    Err setParameterValue(const ElementSystemBase& system, ElementId paramId, const ParameterValue& value) override;

private:
    friend class PersistentClass<TrussLayoutProvider, LayoutProviderBase>;

    /// As an older document has it: its layout keeps the old ways.
    TrussLayoutProvider() = default;

    const FamilySymbol* getComputedType(const ElementSystemBase* system) const;
    bool isInstanceParamOfFamily(const ElementSystemBase& system, ElementId paramId) const;

    int m_version = 0;
};

/// Web ends of the truss's family that stop on nothing.
class TrussNonJoinedWebsWarning : public PostedWarning {
public:
    static const PersistentClass<TrussNonJoinedWebsWarning, PostedWarning> kClass;

    TrussNonJoinedWebsWarning() = default;
    explicit TrussNonJoinedWebsWarning(ElementId trussId) : m_id(trussId) {}

    WarningType getWarningType() const override;
    int internalCompare(const PostedWarning& other) const override;
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& parents) const override;

private:
    ElementId m_id;
};

}  // namespace trabeon
