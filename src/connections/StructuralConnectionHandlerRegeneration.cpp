// How a connection keeps in step with its members, its type, the connection settings and the fabrication model:
// dropping what it cached when its members change, telling the model of a new type or input, recreating a vanished
// object after the regeneration and fitting its input points again after the members moved.

#include "connections/ConnectedMemberGeometry.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerTracking.h"
#include "connections/StructuralConnectionRepresentorData.h"
#include "connections/StructuralConnectionSettings.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/helpers/ElementHelper.h"
#include "database/helpers/RegenHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/DoNothingStep.h"
#include "foundation/Diagnostics.h"
#include "graphics/GRep.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelModelAccess.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"

namespace trabeon {

namespace {

// Steps keep only an element id and look the connection up on each run; the result is null once
// the element is gone, so callers have to test it.
const StructuralConnectionHandler* connectionOfStep(const ADocument& doc, const RegenStep& step) {
    return doc.get<StructuralConnectionHandler>(step.getElementId());
}

/// The members changed: what was cached of the connection is dropped.
class StructuralConnectionElementsChangedStep : public DoNothingStep {
public:
    explicit StructuralConnectionElementsChangedStep(ElementId id)
        : DoNothingStep({AtomKind::connectionElementsChanged, id}) {}

    // Works in two modes, as do the other steps here: given a list, it only names the atoms it
    // depends on; given null, it does the work. Nothing may be changed in the first mode.
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            const StructuralConnectionHandler* connection = connectionOfStep(doc, *this);
            if (!connection) {
                dbgWarn("There is no connection!");
                return Err::Ok;
            }
            // Without members there is nothing to compute from, and the inputs atom below is the
            // only parent. It is added in either case, so that giving an empty connection its
            // first member still runs this step.
            if (!connection->getInputMemberIds().empty()) {
                ComputeStructuralConnectionRepresentorData data(connection->getDocument(), connection->getId());
                data.compute(parents);
            }
            parents->emplace_back(AtomKind::connectionInputs, getElementId());
            return Err::Ok;
        }
        // The cache lives in the tracking class, keyed by the connection's id and document, so the
        // entry has to be dropped explicitly.
        StructuralConnectionHandlerTracking::clearConnectionHandlerCacheEntry(getElementId(), doc);
        return Err::Ok;
    }
};

/// What the connection's dependants follow; it changes whenever its members did.
class StructuralConnectionChangedStep : public DoNothingStep {
public:
    // Has no work of its own. Its single parent is the elements-changed atom of the same
    // connection, so whatever depends on connectionChanged, such as the type validation below,
    // runs after the cached entry has been dropped.
    explicit StructuralConnectionChangedStep(ElementId id)
        : DoNothingStep({AtomKind::connectionChanged, id}, Atom{AtomKind::connectionElementsChanged, id}) {}
};

/// A fabricated connection whose object has vanished gets it back after the regeneration.
class TryToRecreateConnectionCB : public AfterExecutionCallback {
public:
    // Keeps the id instead of a pointer, because the connection may be deleted between posting and
    // running; the lookup then gives null and nothing happens.
    explicit TryToRecreateConnectionCB(ElementId id) : m_id(id) {}
    Err operator()(ADocument& doc) override {
        if (auto* connection = doc.get<StructuralConnectionHandler>(m_id)) {
            connection->recreateExternalElement();
        }
        return Err::Ok;
    }

private:
    ElementId m_id;
};

// Only decides whether the fabricated object is missing. The step sees the connection as const, so
// the repair is left to a posted callback, which fetches it for writing once the regeneration is
// done.
class StructuralConnectionValidateTypeStep : public RegenStep {
public:
    explicit StructuralConnectionValidateTypeStep(ElementId id) : RegenStep(AtomKind::connectionValidateType, id) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            parents->emplace_back(AtomKind::connectionChanged, getElementId());
            parents->emplace_back(AtomKind::definition, getElementId());
            return Err::Ok;
        }
        const StructuralConnectionHandler* connection = connectionOfStep(doc, *this);
        if (!connection) {
            dbgWarn("There is no connection!");
            return Err::Ok;
        }
        // A connection separated on purpose must not get its object back, and one that is neither
        // detailed nor custom is not expected to have any.
        if (connection->getIsDisconnectedIntentionally() || (!connection->isDetailed() && !connection->isCustom())) {
            return Err::Ok;
        }
        // A custom connection being edited keeps its object as it is until the edit ends.
        if (connection->isCustom() && StructuralConnectionCustomEditModeMgr::isBeingEdited(connection)) {
            return Err::Ok;
        }
        const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(*connection);
        // A valid id is not proof enough: it must also lead to an object that exists and reports
        // itself valid. A missing cell, an invalid id, a null object and an invalid object all
        // fall through to the callback.
        if (cell && cell->getExtId().isValid()) {
            if (const Owner<ISteelElement> object = steelObject(doc, cell->getExtId()); object && object->isValid()) {
                return Err::Ok;
            }
        }
        doc.postAfterExecutionCallback(std::make_unique<TryToRecreateConnectionCB>(connection->getId()));
        return Err::Ok;
    }
};

/// A change of the connection settings redraws only connections that have failed, whose mark follows them.
class StructuralConnectionSettingsChangedStep : public DoNothingStep {
public:
    explicit StructuralConnectionSettingsChangedStep(ElementId id)
        : DoNothingStep({AtomKind::connectionSettingsChanged, id}) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            parents->push_back(StructuralConnectionSettings::getAtomToDependOn(doc));
            return Err::Ok;
        }
        const StructuralConnectionHandler* connection = connectionOfStep(doc, *this);
        // A missing connection is a failure here, whereas the elements-changed and validation
        // steps warn and return Ok.
        if (!connection) {
            dbgWarn("No Connection Handler");
            return Err::Failed;
        }
        // Marking the step as idle keeps a settings change from spreading to the dependants of
        // connections that have not failed.
        if (!connection->getFailed()) {
            setStepDidNothing();
        }
        return Err::Ok;
    }
};

/// Tells the fabrication model that the type, its template or its parameters changed.
class StructConnectionUpdatedStep : public RegenStep {
public:
    // The type id is a copy taken when the step is built, and two of its parents are atoms of that
    // type. After a change of type the step must be built again by getDetermRegenSteps, or it
    // would go on following the old one.
    explicit StructConnectionUpdatedStep(ElementId id, ElementId typeId)
        : RegenStep(AtomKind::connectionUpdated, id), m_typeId(typeId) {
        setStepAlwaysNonConstant();
    }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            parents->emplace_back(AtomKind::connectionTemplate, m_typeId);
            parents->push_back(Atom::parameter(m_typeId, ParamId::connectionTypeDetailedParameters));
            parents->emplace_back(AtomKind::definition, getElementId());
            return Err::Ok;
        }
        const StructuralConnectionHandler* connection = connectionOfStep(doc, *this);
        // While a custom connection is being created, its template is not there yet for the model to build from.
        if (StructuralConnectionCustomEditModeMgr::isInCreationMode(&doc)) {
            return Err::Ok;
        }
        // An unplaced connection, or one without a steel cell, is not reported to the model.
        if (!connection || connection->isUnplaced() || !SteelElementCell::getSteelElementProperties(*connection)) {
            return Err::Ok;
        }
        // The callback can be null; the step then still succeeds and nobody is told.
        if (ISteelModelCallback* model = steelModelCallback()) {
            model->connectionTypeOrInputChanged(doc, connection->getId(), true);
        }
        return Err::Ok;
    }

private:
    ElementId m_typeId;
};

/// Fits the input points onto their members again once these have moved.
class StructuralConnectionHandlerPointsRegenStep : public RegenStep {
public:
    // Acts only on connections that have input points; for the others it lists no parents, so
    // moving their members does not trigger it.
    explicit StructuralConnectionHandlerPointsRegenStep(ElementId id) : RegenStep(AtomKind::connectionPoints, id) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            const StructuralConnectionHandler* connection = connectionOfStep(doc, *this);
            if (!connection || connection->getInputPoints().empty()) {
                return Err::Ok;
            }
            for (const InputMemberId& member : connection->getInputMemberIds()) {
                // Members that are no longer in the document are skipped, and only the remaining
                // ones contribute their atoms.
                if (const Element* element = doc.getElement(member.getElementId())) {
                    StructuralConnectionUtil::getStructuralElementParents(*element, *parents);
                }
            }
            return Err::Ok;
        }
        // Fetched as non-const, unlike in the other steps, because validateInputPoints works on
        // the connection itself.
        auto* connection = doc.get<StructuralConnectionHandler>(getElementId());
        // Points need members to be fitted to, so a connection that has lost all its members keeps
        // its points as they are.
        if (connection && !connection->getInputPoints().empty() && !connection->getInputMemberIds().empty()) {
            connection->validateInputPoints();
        }
        return Err::Ok;
    }
};

/// A connection in a group may have only its whole touched without the group's other instances.
class StructuralConnectionHandlerRegenHelper : public RegenHelper {
public:
    using RegenHelper::RegenHelper;

    // The base class is asked first and its consent is final. If it refuses, a grouped connection
    // may still have its element atom touched, which is the one
    // upgradeStructuralConnectionHandlerToHavePatternHelper marks, but not, say, connectionInputs.
    // Outside a group the refusal stands, with a warning.
    bool allowAtomToBeTouched(const Atom& atom) const override {
        if (RegenHelper::allowAtomToBeTouched(atom)) {
            return true;
        }
        if (getElement().getGroupId().isValid()) {
            return atom.getKind() == AtomKind::element;
        }
        dbgWarn("This function should be called for group members only.");
        return false;
    }
};

const HelperFactory<RegenHelper, StructuralConnectionHandler, StructuralConnectionHandlerRegenHelper>
    kConnectionRegenHelper;

}  // namespace

// Each step added here computes an atom that getAllAtoms also has to list, so a new step means a
// change in both methods.
void StructuralConnectionHandler::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    const ElementId id = getId();
    steps.push_back(std::make_unique<StructuralConnectionElementsChangedStep>(id));
    steps.push_back(std::make_unique<StructuralConnectionChangedStep>(id));
    steps.push_back(std::make_unique<StructuralConnectionValidateTypeStep>(id));
    steps.push_back(std::make_unique<StructuralConnectionSettingsChangedStep>(id));
    steps.push_back(std::make_unique<StructConnectionUpdatedStep>(id, m_typeId));
    steps.push_back(std::make_unique<StructuralConnectionHandlerPointsRegenStep>(id));
    Element::getDetermRegenSteps(steps);
}

void StructuralConnectionHandler::getAllAtoms(Arr<Atom>& atoms) const {
    const ElementId id = getId();
    // Seven atoms stand against six steps: connectionInputs has no step in getDetermRegenSteps and
    // serves only as a parent of the elements-changed step.
    for (const AtomKind kind :
         {AtomKind::connectionChanged, AtomKind::connectionInputs, AtomKind::connectionElementsChanged,
          AtomKind::connectionValidateType, AtomKind::connectionSettingsChanged, AtomKind::connectionUpdated,
          AtomKind::connectionPoints}) {
        atoms.emplace_back(kind, id);
    }
    Element::getAllAtoms(atoms);
}

// Builds the connection's generic shape at the end of its regeneration; asked for parents, it
// leaves the answer to Element.
Err StructuralConnectionHandler::finishOrGetParents(Arr<Atom>* parents) {
    if (parents) {
        return Element::finishOrGetParents(parents);
    }
    // These connections get no new shape, and they leave before the member check, so an unplaced
    // one without members raises no error.
    if (isUnplaced() || isTransient() || isDummy() || inCustomConnectionEditing(getDocument())) {
        return Err::Ok;
    }
    // The missing members are reported through the error handler, not the return value: the result
    // is Ok, but no shape is added.
    if (m_inputMemberIds.empty()) {
        StructuralConnectionUtil::handleError(getDocument(), StructuralConnectionErrorType::NoSingleRef, getId());
        return Err::Ok;
    }
    // The style id is stored in the connection as well as in the shape, so it has to be set before
    // the shape is filled.
    m_gStyleId = getDocument().getCategoryTable().getGStyleId(CategoryId::connectionSymbols);
    auto shape = std::make_shared<GRep>(getId(), GObjectType::ViewSpecificModel);
    shape->setGStyleId(m_gStyleId);
    makeGenericConnectionShape(*shape);
    // The pointer is moved away here, so the shape has to be complete by now.
    addGRep(std::move(shape));
    return Err::Ok;
}

// Called by TryToRecreateConnectionCB once the validation step has found the object missing.
void StructuralConnectionHandler::recreateExternalElement() {
    createExternalConnectionElement(*this, false);
}

void StructuralConnectionHandler::validateInputPoints() {
    // The ids are copied first so that the second loop does not walk m_inputPoints while
    // validatePoint works on the points; a change to that array would invalidate the loop's
    // iterator.
    Arr<GUIDvalue> ids;
    for (const ConnectionInputPoint& point : m_inputPoints) {
        ids.push_back(point.getId());
    }
    for (const GUIDvalue& id : ids) {
        validatePoint(id);
    }
}

}  // namespace trabeon
