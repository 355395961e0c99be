// What the host asks about the extension and mitering of member ends.

#include "columns/ColumnExtension.h"
#include "database/regeneration/AtomKind.h"
#include "families/instances/FamilyInstance.h"
#include "framing/StructFramUserData.h"
#include "framing/joins/ExtensionDecision.h"
#include "framing/joins/FadedElementsController.h"
#include "framing/joins/JoinStatusUtil.h"
#include "framing/miters/BeamMiterGStep.h"
#include "framing/miters/MiterGeometry.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

bool DLLAccess_TrabeonImpl::isExtendedAtEnd(const FamilyInstance& instance, int end, bool beamsOnly) {
    if (instance.getStructType() == StructType::Beam) {
        return isBeamExtendedAtEnd(instance, end);
    }
    // `beamsOnly` bears on columns alone and makes them answer false. A brace or any other type is
    // false either way.
    return instance.getStructType() == StructType::Column && !beamsOnly && isColumnExtendedAtEnd(instance, end);
}

// Calls only the setter of the extension flag, where setBeamExtensionStatus would also write the
// other three flags and the miter step. Types other than beam and column are ignored.
void DLLAccess_TrabeonImpl::setExtendAtEnd(FamilyInstance& instance, int end, bool extend) {
    if (instance.getStructType() == StructType::Beam) {
        setBeamExtendAtEnd(instance, end, extend);
    } else if (instance.getStructType() == StructType::Column) {
        setColumnExtendAtEnd(instance, end, extend);
    }
}

void DLLAccess_TrabeonImpl::setDefaultExtensionStatus(FamilyInstance& instance, int end) {
    JoinStatusUtil::setDefaultExtensionStatus(instance, end, StepChange::atOnce);
}

Err DLLAccess_TrabeonImpl::adjustBeamExtensionStatus(FamilyInstance& beam, int end) {
    // The qualified name is needed: inside the class the plain name finds this member, which hides
    // the free function. The same holds for getBeamMiterLine.
    return trabeon::adjustBeamExtensionStatus(beam, end, DecisionTime::onRequest);
}

void DLLAccess_TrabeonImpl::copyBeamExtensionStatus(const FamilyInstance& source, FamilyInstance& target) {
    // Beams of different types are left as they are, with no error given.
    if (source.getTypeId() != target.getTypeId()) {
        return;
    }
    for (const int end : {0, 1}) {
        // The source's partner belongs to its own join and is not passed on, so a miter step that
        // the target has at this end is removed.
        JoinStatusUtil::setBeamExtensionStatus(target, end, JoinStatusUtil::getBeamExtensionStatus(source, end),
                                               StepChange::atOnce);
    }
}

bool DLLAccess_TrabeonImpl::isBeamExtensionAtomType(const Element&, AtomKind kind) {
    return kind == AtomKind::endExtended || kind == AtomKind::endSymbolicExtended || kind == AtomKind::endMiterLocked;
}

Err DLLAccess_TrabeonImpl::getBeamMiterLine(const FamilyInstance& beam, int end, const FamilyInstance& other,
                                            int otherEnd, std::array<XYZ, 2>& line) {
    return trabeon::getBeamMiterLine(beam, end, other, otherEnd, line);
}

void DLLAccess_TrabeonImpl::removeMiterGSteps(Element& beam, const IdPredicate& isPartner) {
    for (const int end : {0, 1}) {
        // Looked up afresh for each end, so a removal at end 0 leaves no stale pointer for end 1.
        // Only the step is removed here; the flags of the end are not written.
        const BeamMiterGStep* step = BeamMiterGStep::getBeamMiterGStep(beam, end);
        if (step && isPartner(step->getOtherInfoAtMiter().id)) {
            BeamMiterGStep::removeBeamMiterGStep(beam, end, StepChange::atOnce);
        }
    }
}

bool DLLAccess_TrabeonImpl::isFadedElement(const Element& element) {
    // The mode must be tested as well, because the controller calls every id faded while its set
    // is empty. Without that test, all elements would fade outside the mode.
    return !element.isTransient() && isInFadedElementsEditMode() &&
           FadedElementsController::isFadedElement(element.getId());
}

bool DLLAccess_TrabeonImpl::isInFadedElementsEditMode() {
    return FadedElementsController::isInEditMode();
}

}  // namespace trabeon
