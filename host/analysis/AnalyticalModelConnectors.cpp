// The connectors at the ends of an analytical member: they follow its line, and tell match making when they are new
// and when they have moved.

#include "analysis/AnalyticalModelStick.h"
#include "database/ADocument.h"
#include "database/regeneration/RegenStep.h"
#include "geometry/Tolerances.h"
#include "geometry/curves/GCurve.h"

namespace brelm {

namespace {

class ConnectorsFollowLineStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    std::size_t getPlainSize() const override { return sizeof(ConnectorsFollowLineStep); }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            parents->push_back({AtomKind::analyticalGeometry, getElementId(), AnalyticalModel::kAdjustedGeometryIndex});
            return Err::Ok;
        }
        auto* model = doc.get<AnalyticalModelStick>(getElementId());
        if (!model || !model->placeConnectors()) {
            setStepDidNothing();
        }
        return Err::Ok;
    }
};

/// Changes when the model is new, and only then: it computes nothing and has no parents, and so keeps nothing but its
/// atom, as a pass makes one for each member's model that it reaches and lets go of nearly all of them unrun.
class ConnectorsAddedStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    std::size_t getPlainSize() const override { return sizeof(ConnectorsAddedStep); }
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }

    Err executeOrGetParents(ADocument& /*doc*/, Arr<Atom>* /*parents*/) override { return Err::Ok; }
};

}  // namespace

void AnalyticalModelStick::moveEnd(int end, const XYZ& delta) {
    setOffset(selectorOfEnd(end), getOffset(selectorOfEnd(end)) + delta);
}

bool AnalyticalModelStick::placeConnectors() {
    const GCurve* line = getCurve();
    if (!m_oConnectorManager || !line) {
        return false;
    }
    bool moved = false;
    for (const int end : {0, 1}) {
        const Connector* connector = m_oConnectorManager->getConnector(end);
        if (connector && vecDist(connector->getOrigin(getDocument()), line->getEnd(end)) > kEpsilon) {
            // Only where the connector lies; letting go of partners below pre-touches by itself.
            preTouchGeometry();
            m_oConnectorManager->getConnectorForWrite(end)->setOrigin(line->getEnd(end));
            moved = true;
        }
    }
    if (moved) {
        for (const ElementId partner : m_oConnectorManager->disconnectMovedApart(getDocument(), kConnectedDistance)) {
            getDocument().markAtomTouched({AtomKind::connectorsMoved, partner});
        }
    }
    return moved;
}

void AnalyticalModelStick::bindParts() {
    AnalyticalModel::bindParts();
    if (m_oConnectorManager) {
        m_oConnectorManager->bindTo(getId());
    }
}

void AnalyticalModelStick::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    AnalyticalModel::getDetermRegenSteps(steps);
    if (m_oConnectorManager) {
        steps.push_back(std::make_unique<ConnectorsAddedStep>(AtomKind::connectorsAdded, getId()));
        steps.push_back(std::make_unique<ConnectorsFollowLineStep>(AtomKind::connectorsMoved, getId()));
    }
}

void AnalyticalModelStick::getAllAtoms(Arr<Atom>& atoms) const {
    AnalyticalModel::getAllAtoms(atoms);
    if (m_oConnectorManager) {
        atoms.insert(atoms.end(), {{AtomKind::connectorsAdded, getId()}, {AtomKind::connectorsMoved, getId()}});
    }
}

}  // namespace brelm
