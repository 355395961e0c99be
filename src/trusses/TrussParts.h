// The parts of a truss that its layout defines: the layout provider, the type infos of chords and webs, and the
// geometry steps that lay the members out. The truss makes them through these when it is created.
#pragma once

#include "trusses/ElemTypeInfo.h"
#include "trusses/LayoutProviderBase.h"

namespace brelm {
class GRep;
class GeomStep;
struct Trf;
}  // namespace brelm

namespace trabeon {

Owner<LayoutProviderBase> newTrussLayoutProvider(ElementId trussTypeId, ElementId layoutFamilyInstanceId);
/// For the top and bottom chords.
Owner<ElemTypeInfo> newTrussChordInfo(ElementTypeKey kind, ElementId symbolId);
/// For the two kinds of web.
Owner<ElemTypeInfo> newTrussWebInfo(ElementTypeKey kind, ElementId symbolId);
/// The step that lays out the members, first in the truss's list of geometry steps.
Owner<GeomStep> newTrussGStep();
/// The step that keeps the members that the user drew, second in that list.
Owner<GeomStep> newTrussUserDefinedMembersGStep();

class TrussElement;

/// Adds the truss's stick and member curves to its model graphics.
void copyCurvesToGRep(const TrussElement& truss, GRep& gRep);
/// Moves the member curves that the layout step keeps. The truss is pre-touched.
void transformLaidOutCurves(TrussElement& truss, const Trf& trf);

}  // namespace trabeon
