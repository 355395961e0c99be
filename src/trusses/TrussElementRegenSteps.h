// The truss's own regeneration steps: they unjoin ends on request, refresh the member types from the truss family,
// create and remove chords, keep the chords' justification in line with the bearing chord, move the truss by changes of
// its bearing offset, record how far unpinned members were moved from their layout places, and warn when trusses of
// different types share an engineering type.
#pragma once

#include "database/failures/PostedWarning.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"
#include "trusses/ElementTypeKey.h"

namespace trabeon {

class TrussUnjoinEndsStep : public RegenStep {
public:
    explicit TrussUnjoinEndsStep(ElementId trussId);
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

class TrussElemTypeInfosRegenStep : public RegenStep {
public:
    explicit TrussElemTypeInfosRegenStep(ElementId trussId);
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// One for each chord, which its atom names by its key.
class TrussCreateRemoveChordRegenStep : public RegenStep {
public:
    TrussCreateRemoveChordRegenStep(ElementId trussId, ElementTypeKey chord);
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

class TrussBearingVertJustAdjustStep : public RegenStep {
public:
    explicit TrussBearingVertJustAdjustStep(ElementId trussId);
    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

class TrussBearingOffsetAdjustStep : public RegenStep {
public:
    explicit TrussBearingOffsetAdjustStep(ElementId trussId);
    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

class TrussUnpinnedMemberTrackingStep : public RegenStep {
public:
    explicit TrussUnpinnedMemberTrackingStep(ElementId trussId);
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

class TrussCheckEngineeringTypeStep : public RegenStep {
public:
    explicit TrussCheckEngineeringTypeStep(ElementId trussId);
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Lets go of what one end of the truss is joined to.
class UnjoinTrussEndCB : public AfterExecutionCallback {
public:
    UnjoinTrussEndCB(ElementId trussId, int end) : m_trussId(trussId), m_end(end) {}
    Err operator()(ADocument& doc) override;

private:
    ElementId m_trussId;
    int m_end;
};

/// Stands while trusses of at least two types share the engineering type.
class TrussDuplicateEngineeringTypeWarning : public PostedWarning {
public:
    static const PersistentClass<TrussDuplicateEngineeringTypeWarning, PostedWarning> kClass;

    TrussDuplicateEngineeringTypeWarning() = default;
    explicit TrussDuplicateEngineeringTypeWarning(AString engType) : m_engType(std::move(engType)) {}

    const AString& getEngType() const { return m_engType; }
    WarningType getWarningType() const override { return WarningType::trussDuplicateEngineeringType; }
    int internalCompare(const PostedWarning& other) const override;
    std::size_t getCompareHash() const override { return std::hash<AString>{}(m_engType); }
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& /*parents*/) const override {}
    bool isStillValid(const ADocument& doc) const override;

private:
    AString m_engType;
};

/// Whether trusses of at least two types have the engineering type; then `ids`, if given, receives them all.
bool findTrussesWithEngineeringType(const ADocument& doc, const AString& engType, IdSet* ids = nullptr);

}  // namespace trabeon
