/*
 * Decides for each kind of analytical warning when two are the same, what message is shown and
 * whether the finding still holds. A warning stores ids and no pointers, so the models are looked
 * up in the document at each call and may be gone by then. Where it can, isStillValid() repeats
 * the test that raised the warning, and it also asks the base class. The elements whose change can
 * alter that answer are named by addDeletionParents() and addValidityParents(), so a new condition
 * in isStillValid() may need a new parent there. Building a message is not free of effects: for
 * unsupported members and support cycles it also raises a count in the document.
 */
#include "analytical/checks/AnalyticalWarnings.h"

#include <algorithm>
#include <tuple>

#include "analysis/AnalyticalModel.h"
#include "analytical/checks/CheckSettings.h"
#include "analytical/checks/ConsistencyChecks.h"
#include "analytical/checks/ElementFilters.h"
#include "analytical/checks/ElementIntersection.h"
#include "analytical/checks/WarningCounts.h"
#include "analytical/supports/SupportLookup.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/floors/Floor.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/units/Formatting.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/PersistentClass.h"
#include "foundation/Resources.h"
#include "module/TrabeonFailures.h"
#include "settings/StructuralSettings.h"

const brelm::FailureDefinition brelm::StructuralAssetFailures::StructuralMaterialAssetInvalid{
    "8AF8BDEE-BDC3-44FD-8D7B-99DFFF8194B9", FailureSeverity::warning, "String_Structural_StructuralAssetInvalid"};

namespace trabeon {
namespace {

// Holds the text under the same key that StructuralMaterialAssetInvalid names, so the two must
// change together.
const ResourceTable kAnalyticalWarningTexts{
    {"String_Structural_StructuralAssetInvalid",
     "The material of this member lacks the physical properties that a structural analysis needs."},
};

// The first argument serves to deduce the class, which lets a caller write ofSameClass(*this,
// other). Comparing warnings of different classes breaks an invariant, and the test stands before
// the pointer is used.
template <class Warning>
const Warning& ofSameClass(const Warning&, const PostedWarning& other) {
    const auto* same = dynamic_cast<const Warning*>(&other);
    requireInvariant(same != nullptr);
    return *same;
}

FailureMessage messageShowing(const FailureDefinition& definition, IdSet ids) {
    return FailureMessage(definition).setRefsToShow(std::move(ids));
}

/// Null for what is no analytical model, or takes no part in the checks.
const AnalyticalModel* findCheckedModel(const ADocument& doc, ElementId id) {
    return AnalyticalUtil::isValidForAnalyticalChecks(doc, id) ? doc.get<AnalyticalModel>(id) : nullptr;
}

/// A member holds the joins of its model, and the switch that takes it out of the checks.
void addMemberOfModel(const ADocument& doc, ElementId modelId, IdSet& parents) {
    // An id that no longer leads to an analytical model adds no parent.
    if (const auto* model = doc.get<AnalyticalModel>(modelId)) {
        parents.insert(model->getElementId());
    }
}

// The tolerances and the switch for support chains come from this element, so a warning that
// depends on them must be looked at again when it changes.
void addStructuralSettings(const ADocument& doc, IdSet& parents) {
    if (const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc)) {
        parents.insert(settings->getId());
    }
}

}  // namespace

// Beam and slab

const PersistentClass<AnalyticalBeamSlabWarning, PostedWarning> AnalyticalBeamSlabWarning::kClass{
    "AnalyticalBeamSlabWarning",
    Version{1},
    {
        field("m_beamId", &AnalyticalBeamSlabWarning::m_beamId),
        field("m_slabId", &AnalyticalBeamSlabWarning::m_slabId),
    }};

// Beam and slab have fixed roles, so the pair is compared as it stands: beam 5 in slab 7 comes
// before beam 5 in slab 9, and beam 7 in slab 5 is another warning.
int AnalyticalBeamSlabWarning::internalCompare(const PostedWarning& other) const {
    const auto& that = ofSameClass(*this, other);
    return compareValues(std::tie(m_beamId, m_slabId), std::tie(that.m_beamId, that.m_slabId));
}

std::optional<FailureMessage> AnalyticalBeamSlabWarning::createBasicFailureMessage(ADocument&) const {
    return messageShowing(AnalyticalModelFailures::AnalyticalBeamSlabWarning, {m_beamId, m_slabId});
}

bool AnalyticalBeamSlabWarning::isStillValid(const ADocument& doc) const {
    const AnalyticalModel* slabModel = findCheckedModel(doc, m_slabId);
    const AnalyticalModel* beamModel = findCheckedModel(doc, m_beamId);
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    // A deleted model, one taken out of the checks, or missing settings all end the warning, and
    // the pointers are used below without further tests.
    if (!slabModel || !beamModel || !settings) {
        return false;
    }
    const auto* floor = dynamic_cast<const Floor*>(slabModel->getMember());
    const auto* beam = dynamic_cast<const FamilyInstance*>(beamModel->getMember());
    // The same setting that ConsistencyRun passes to checkBeamSlab(), so both judge the pair
    // alike.
    const double tolerance = settings->getAnalyticalModelDiscrepancyTolerance();
    return floor && beam && AnalyticalUtil::checkBeamSlab(*slabModel, *beamModel, *floor, *beam, tolerance) &&
           PostedWarning::isStillValid(doc);
}

void AnalyticalBeamSlabWarning::addValidityParents(const ADocument& doc, IdSet& parents) const {
    addMemberOfModel(doc, m_beamId, parents);
    addMemberOfModel(doc, m_slabId, parents);
    addStructuralSettings(doc, parents);
}

// Gap

const PersistentClass<AnalyticalGapWarning, PostedWarning> AnalyticalGapWarning::kClass{
    "AnalyticalGapWarning",
    Version{1},
    {
        field("m_elem1", &AnalyticalGapWarning::m_elem1),
        field("m_elem2", &AnalyticalGapWarning::m_elem2),
    }};

// Sorts each pair before comparing, so that a gap found from either end is one warning: (7, 3) and
// (3, 7) both become (3, 7) and give 0. std::minmax returns references here, which is fine because
// they refer to members that outlive the call.
int AnalyticalGapWarning::internalCompare(const PostedWarning& other) const {
    const auto& that = ofSameClass(*this, other);
    return compareValues(std::minmax(m_elem1, m_elem2), std::minmax(that.m_elem1, that.m_elem2));
}

std::optional<FailureMessage> AnalyticalGapWarning::createBasicFailureMessage(ADocument&) const {
    return messageShowing(AnalyticalModelFailures::AnalyticalGapWarning, {m_elem1, m_elem2});
}

bool AnalyticalGapWarning::isStillValid(const ADocument& doc) const {
    const AnalyticalModel* first = findCheckedModel(doc, m_elem1);
    const AnalyticalModel* second = findCheckedModel(doc, m_elem2);
    // The join may be recorded on one side alone, so both are asked. Once neither model is joined
    // to the other, a distance between them is no gap.
    if (!first || !second || !(first->hasStructuralJoinTo(*second) || second->hasStructuralJoinTo(*first))) {
        return false;
    }
    const double tolerance = AnalyticalUtil::getAnalyticalPhysicalDiscrepancyTolerance(doc);
    // The sense is the reverse of the beam and slab warning: the finding holds as long as the
    // intersection test fails.
    return PostedWarning::isStillValid(doc) && !AnalyticalUtil::checkAnalyticalIntersection(*first, *second, tolerance);
}

void AnalyticalGapWarning::addValidityParents(const ADocument& doc, IdSet& parents) const {
    addMemberOfModel(doc, m_elem1, parents);
    addMemberOfModel(doc, m_elem2, parents);
    addStructuralSettings(doc, parents);
}

// One model

const PersistentClass<AnalyticalModelWarning, PostedWarning> AnalyticalModelWarning::kClass{
    "AnalyticalModelWarning",
    Version{1},
    {
        field("m_elemId", &AnalyticalModelWarning::m_elemId),
        field("m_type", &AnalyticalModelWarning::m_type),
    }};

// Leaves m_type out, so two findings on model 12 give 0 even if one is about its material and the
// other about its support. The result tells warnings apart within one type.
int AnalyticalModelWarning::internalCompare(const PostedWarning& other) const {
    return compareValues(m_elemId, ofSameClass(*this, other).m_elemId);
}

std::optional<FailureMessage> AnalyticalModelWarning::createBasicFailureMessage(ADocument& doc) const {
    switch (m_type) {
        // Shows no element, because m_elemId is the set tracker here and not a model.
        case WarningType::modelInstability: return FailureMessage(AnalyticalModelFailures::AnalyticalModelInstability);
        case WarningType::memberInstability:
            return messageShowing(AnalyticalModelFailures::AnalyticalMemberInstability, {m_elemId});
        case WarningType::mayNotBeSupported:
            // Counted here and not where the warning is raised, so a further call for the message
            // counts again.
            AnalyticalUtil::incrementWarningCount(doc, m_type);
            return messageShowing(AnalyticalModelFailures::StructuralElementMayNotBeSupported, {m_elemId});
        case WarningType::analyticalDiscrepancy: {
            // The message quotes the tolerance, written in the length units of the document.
            const double tolerance = AnalyticalUtil::getAnalyticalPhysicalDiscrepancyTolerance(doc);
            return messageShowing(AnalyticalModelFailures::AnalyticalDiscrepancyWarning, {m_elemId})
                .setMessageString(formatLength(doc.getAUnits(), tolerance));
        }
        case WarningType::invalidStructuralMaterialAsset:
            return messageShowing(StructuralAssetFailures::StructuralMaterialAssetInvalid, {m_elemId});
        // The types left over belong to other warning classes, or have no message.
        default: return std::nullopt;
    }
}

bool AnalyticalModelWarning::isStillValid(const ADocument& doc) const {
    // The instability of the whole structure is exempt, since its id is the set tracker's and
    // would not pass as a checked model.
    if (m_type != WarningType::modelInstability && !AnalyticalUtil::isValidForAnalyticalChecks(doc, m_elemId)) {
        return false;
    }
    const auto* model = doc.get<AnalyticalModel>(m_elemId);
    // Two types can be tested again from the model alone. The others are not recomputed here and
    // stay until a check withdraws them or the base class finds them invalid. A missing model does
    // not count as mended.
    const bool mended =
        model && ((m_type == WarningType::invalidStructuralMaterialAsset && model->isValidStructuralMaterialAsset()) ||
                  (m_type == WarningType::memberInstability && !model->isLocallyUnstable()));
    return !mended && PostedWarning::isStillValid(doc);
}

void AnalyticalModelWarning::addValidityParents(const ADocument& doc, IdSet& parents) const {
    addMemberOfModel(doc, m_elemId, parents);
    const auto* model = doc.get<AnalyticalModel>(m_elemId);
    // The material can be changed through the type of the member as well as through the material
    // element, so both become parents.
    if (m_type == WarningType::invalidStructuralMaterialAsset && model && model->getMember()) {
        parents.insert({model->getMember()->getTypeId(), model->getStructuralMaterialId()});
    }
}

// Support cycle

const PersistentClass<AnalyticalSupportCycleWarning, PostedWarning> AnalyticalSupportCycleWarning::kClass{
    "AnalyticalSupportCycleWarning",
    Version{1},
    {field("m_supportChain", &AnalyticalSupportCycleWarning::m_supportChain)}};

int AnalyticalSupportCycleWarning::internalCompare(const PostedWarning& other) const {
    const IdSet& chain = ofSameClass(*this, other).m_supportChain;
    // Size decides first and the ids break a tie: {8, 9} comes before {1, 2, 3} although its first
    // id is greater.
    const int bySize = compareValues(m_supportChain.size(), chain.size());
    return bySize != 0 ? bySize : compareValues(m_supportChain, chain);
}

std::optional<FailureMessage> AnalyticalSupportCycleWarning::createBasicFailureMessage(ADocument& doc) const {
    AnalyticalUtil::incrementWarningCount(doc, WarningType::supportCycle);
    return messageShowing(AnalyticalModelFailures::AnalyticalSupportCycleWarning, m_supportChain);
}

void AnalyticalSupportCycleWarning::addDeletionParents(IdSet& parents) const {
    parents.insert(m_supportChain.begin(), m_supportChain.end());
}

bool AnalyticalSupportCycleWarning::isStillValid(const ADocument& doc) const {
    // The test for an empty chain must come before chainCloses(), which reads the first id without
    // asking.
    return AnalyticalUtil::isSupportChainEnabled(doc) && !m_supportChain.empty() && chainCloses(doc) &&
           PostedWarning::isStillValid(doc);
}

/// The members are already among the elements it is filed under, and a change of their records is noted for them.
void AnalyticalSupportCycleWarning::addValidityParents(const ADocument& doc, IdSet& parents) const {
    addStructuralSettings(doc, parents);
}

/// Walks from the first member to its first supporter that is still unvisited, and so on through all of them.
bool AnalyticalSupportCycleWarning::chainCloses(const ADocument& doc) const {
    // Take {1, 2, 3}, where 1 rests on 2, 2 on 3 and 3 on 1. The walk goes 1, 2, 3, which empties
    // the remaining ids, and it closes because 1 supports 3. A chain of one member closes only if
    // that member supports itself.
    const ElementId start = *m_supportChain.begin();
    IdSet remaining = m_supportChain;
    for (ElementId current = start;;) {
        const Element* element = doc.getElement(current);
        const AnalyticalSupportData* data = element ? AnalyticalUtil::getAnalyticalSupportData(*element) : nullptr;
        // A deleted member, or one without support data, breaks the ring.
        if (!data) {
            return false;
        }
        const IdSet supporters = data->getSupportingElements();
        // Erased before the next supporter is sought, so no member is visited twice and the loop
        // ends after at most as many rounds as the chain has members.
        remaining.erase(current);
        if (remaining.empty()) {
            return supporters.contains(start);
        }
        const auto next =
            std::ranges::find_if(supporters, [&remaining](ElementId id) { return remaining.contains(id); });
        if (next == supporters.end()) {
            return false;
        }
        current = *next;
    }
}

}  // namespace trabeon
