// The findings of the analytical checks, as warnings that the document keeps for as long as they hold. They name
// analytical models, never physical members.
#pragma once

#include "database/failures/PostedWarning.h"
#include "shared/Trabeon.h"

namespace brelm::StructuralAssetFailures {
extern const FailureDefinition StructuralMaterialAssetInvalid;
}

namespace trabeon {

/// A beam lies in a slab, and its analytical line does not lie in the analytical slab.
class AnalyticalBeamSlabWarning : public PostedWarning {
public:
    static const PersistentClass<AnalyticalBeamSlabWarning, PostedWarning> kClass;

    AnalyticalBeamSlabWarning() = default;
    AnalyticalBeamSlabWarning(ElementId beamId, ElementId slabId) : m_beamId(beamId), m_slabId(slabId) {}

    WarningType getWarningType() const override { return WarningType::analyticalBeamSlab; }
    int internalCompare(const PostedWarning& other) const override;
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& parents) const override { parents.insert({m_beamId, m_slabId}); }
    bool isStillValid(const ADocument& doc) const override;
    void addValidityParents(const ADocument& doc, IdSet& parents) const override;

private:
    ElementId m_beamId;
    ElementId m_slabId;
};

/// Two members are joined, and their models do not meet. The order of the two does not matter.
class AnalyticalGapWarning : public PostedWarning {
public:
    static const PersistentClass<AnalyticalGapWarning, PostedWarning> kClass;

    AnalyticalGapWarning() = default;
    AnalyticalGapWarning(ElementId elem1, ElementId elem2) : m_elem1(elem1), m_elem2(elem2) {}

    WarningType getWarningType() const override { return WarningType::analyticalGap; }
    int internalCompare(const PostedWarning& other) const override;
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& parents) const override { parents.insert({m_elem1, m_elem2}); }
    bool isStillValid(const ADocument& doc) const override;
    void addValidityParents(const ADocument& doc, IdSet& parents) const override;

private:
    ElementId m_elem1;
    ElementId m_elem2;
};

/// A finding on one model: it is unstable, may not be supported, strays from its member or has an unusable material.
/// The instability of the whole structure names the set tracker.
class AnalyticalModelWarning : public PostedWarning {
public:
    static const PersistentClass<AnalyticalModelWarning, PostedWarning> kClass;

    AnalyticalModelWarning() = default;
    AnalyticalModelWarning(ElementId elemId, WarningType type) : m_elemId(elemId), m_type(type) {}

    WarningType getWarningType() const override { return m_type; }
    int internalCompare(const PostedWarning& other) const override;
    /// Building the message of an unsupported member counts it.
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& parents) const override { parents.insert(m_elemId); }
    bool isStillValid(const ADocument& doc) const override;
    void addValidityParents(const ADocument& doc, IdSet& parents) const override;

private:
    ElementId m_elemId;
    WarningType m_type = WarningType::analyticalDiscrepancy;
};

/// Members that rest on one another in a ring.
class AnalyticalSupportCycleWarning : public PostedWarning {
public:
    static const PersistentClass<AnalyticalSupportCycleWarning, PostedWarning> kClass;

    AnalyticalSupportCycleWarning() = default;
    explicit AnalyticalSupportCycleWarning(IdSet supportChain) : m_supportChain(std::move(supportChain)) {}

    WarningType getWarningType() const override { return WarningType::supportCycle; }
    int internalCompare(const PostedWarning& other) const override;
    /// Building the message counts the cycle.
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& parents) const override;
    bool isStillValid(const ADocument& doc) const override;
    void addValidityParents(const ADocument& doc, IdSet& parents) const override;

private:
    bool chainCloses(const ADocument& doc) const;

    IdSet m_supportChain;
};

}  // namespace trabeon
