#include "beam_systems/JoistSystemGridLinesGStep.h"

#include "beam_systems/JoistSystem.h"

namespace trabeon {

const PersistentClass<JoistSystemGridLinesGStep, GeomStep> JoistSystemGridLinesGStep::kClass{
    "JoistSystemGridLinesGStep",
    Version{6},
    {
        field("m_numLines", &JoistSystemGridLinesGStep::m_numLines),
        field("m_pGridLines", &JoistSystemGridLinesGStep::m_pGridLines),
    }};

void JoistSystemGridLinesGStep::getNonBRepGeomPtrs(Arr<const GNode*>& nodes) const {
    for (const Owner<GCurve>& curve : m_pGridLines) {
        nodes.push_back(curve.get());
    }
}

XYZ JoistSystemGridLinesGStep::getGridLinesDirection(const XYZ& normal) const {
    if (m_pGridLines.empty()) {
        return {};
    }
    const XYZ first = m_pGridLines.back()->evaluateDerivatives(m_pGridLines.back()->rawParam(0)).first;
    return (first - normal * first.dot(normal)).unit();
}

void JoistSystemGridLinesGStep::getParents(Arr<Atom>& /*parents*/) const {}

Err JoistSystemGridLinesGStep::regen(Element& /*element*/) {
    return Err::Ok;
}

void JoistSystemGridLinesGStep::clearGridLines() {
    m_pGridLines.clear();
}

}  // namespace trabeon
