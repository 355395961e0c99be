// Finds the supports of a member, and those among them that stand at the same time as it does.
#pragma once

#include "analytical/supports/AnalyticalSupportData.h"

namespace brelm {
class AllProjectPhases;
class Atom;
class Element;
class RegenStepRepository;
}  // namespace brelm

namespace trabeon::AnalyticalUtil {

/// What the support tracker holds under the element's id, or else under that of its model. Null for nothing.
const AnalyticalSupportData* getAnalyticalSupportData(const Element& element);
/// The same for writing. When the tracker holds nothing it makes an entry for the model, never for the member.
AnalyticalSupportData* getAnalyticalSupportDataFW(Element& element);

/// Copies of the records whose supporters exist and coexist with the element.
SupportInfos analyticalFilterSupportsByPhase(const ADocument& doc, ElementId id, const SupportInfos& infos);
/// The same of the records that the tracker holds under the id.
SupportInfos analyticalGetPhaseFilteredSupports(const ADocument& doc, ElementId id);

/// Whether two lifetimes overlap. What is demolished in a phase overlaps what is built in it. Without `phases` those
/// of the document count, and in a document without any nothing overlaps.
bool analyticalPhasesOverlap(ElementId createdPhaseId, ElementId demolishedPhaseId, const Element& other,
                             const AllProjectPhases* phases = nullptr);
bool analyticalPhasesOverlap(const Element& first, const Element& second, const AllProjectPhases* phases = nullptr);

/// What the structural data of members ask from `propagateStep`. The trackers' own steps do all support work, so it
/// never adds any.
inline bool propagateStepsForSupport(const Element&, const Atom&, RegenStepRepository&) {
    return false;
}

}  // namespace trabeon::AnalyticalUtil
