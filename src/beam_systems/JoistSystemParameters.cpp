// The beam system's settings as parameters of the element, and the spacing that its beams have.
#include <cmath>

#include "beam_systems/BeamSystemParamDefs.h"
#include "beam_systems/JoistSystem.h"
#include "beam_systems/LineSystem.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/AtomKind.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/Sketch.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "geometry/Tolerances.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

// The texts for the keys that the two combos below name, so a key has to be spelled the same in
// both places.
const ResourceTable kJoistSystemParamTexts{
    {"IDS_SPACING_BEGIN_SPACING_JUSTIFY", "Beginning"},  {"IDS_SPACING_END_SPACING_JUSTIFY", "End"},
    {"IDS_SPACING_CENTER_SPACING_JUSTIFY", "Center"},    {"String_Structural_DirectionCurveJustify", "Direction Line"},
    {"IDS_SPACING_LAYOUT_FIXED_DIST", "Fixed Distance"}, {"IDS_SPACING_LAYOUT_EQUAL_SPACE", "Fixed Number"},
    {"IDS_SPACING_LAYOUT_MAX_SPACE", "Maximum Spacing"}, {"String_Structural_SpacingLayoutClearSpace", "Clear Spacing"},
};

// Each combo ties an enumerator to its text. The enumerator is the integer that
// getParameterValueImpl answers and setParameterValueImpl passes on, so the entries must follow
// the enumerators and not their place in the list.
const ParamTableInit kJoistSystemParams{[](ParamTable& table) {
    table.addCombo(ParamId::beamSystemJustification,
                   {{JoistSystem::Begin, "IDS_SPACING_BEGIN_SPACING_JUSTIFY"},
                    {JoistSystem::End, "IDS_SPACING_END_SPACING_JUSTIFY"},
                    {JoistSystem::Center, "IDS_SPACING_CENTER_SPACING_JUSTIFY"},
                    {JoistSystem::DirectionCurve, "String_Structural_DirectionCurveJustify"}});
    table.addCombo(ParamId::beamSystemLayoutRule,
                   {{JoistSystem::FixedDistance, "IDS_SPACING_LAYOUT_FIXED_DIST"},
                    {JoistSystem::FixedNumber, "IDS_SPACING_LAYOUT_EQUAL_SPACE"},
                    {JoistSystem::MaximumSpacing, "IDS_SPACING_LAYOUT_MAX_SPACE"},
                    {JoistSystem::ClearSpacing, "String_Structural_SpacingLayoutClearSpace"}});
    table.add<ParamDefFamSym>(ParamId::beamSystemBeamType, CategoryId::structuralFraming, "IDS_DEFAULT");
    table
        .add<ParamDefJoistSysTypeNoFamName>(ParamId::beamSystemBeamTypeName, CategoryId::structuralFraming,
                                            "IDS_DEFAULT")
        .setReadOnly();
    table.add<ParamDefJoistSystemTagNewMemViewCombo>(ParamId::beamSystemTaggingView);
}};

// The number of lines takes any 32-bit value and the clear spacing any length: the layout refuses what it cannot lay.
const ParamTableInit kJoistSystemValueParams{[](ParamTable& table) {
    table.add<ParamDefInt>(ParamId::beamSystemNumberOfLines);
    // Read-only because it is calculated on each request, as is the number of beams of the same
    // type below. setParameterValueImpl has no branch for either.
    table.add<ParamDefValue>(ParamId::beamSystemCenterlineSpacing, SpecTypeId::Length).setReadOnly();
    table.add<ParamDefInt>(ParamId::beamSystemBeamsOfSameType).setReadOnly();
    table.add<ParamDefYesNo>(ParamId::beamSystemIs3D);
    table.add<ParamDefValue>(ParamId::beamSystemMaximumSpacing, SpecTypeId::Length, AllowedValues::Positive);
    table.add<ParamDefValue>(ParamId::beamSystemFixedSpacing, SpecTypeId::Length, AllowedValues::Positive);
    table.add<ParamDefValue>(ParamId::beamSystemClearSpacing, SpecTypeId::Length);
}};

// None of JoistSystem's own parameter methods below handles this one.
const ParamTableInit kSketchLineParams{[](ParamTable& table) { table.add<ParamDefYesNo>(ParamId::definesSlope); }};

constexpr double kSameWidth = 0.0005233832795;

// The extent of the box along y: from -0.25 to 0.25 gives 0.5. An empty box gives no value rather
// than 0, so that calcCenterlineSpacing can tell an unknown width from a real one.
std::optional<double> symbolWidth(const FamilySymbol& symbol) {
    const Outline& box = symbol.getBBox();
    if (box.isEmpty()) {
        return std::nullopt;
    }
    return box.max.y - box.min.y;
}

}  // namespace

// Spacing

ElementId JoistSystem::getRuleValueParam(int rule) {
    // An unknown rule gives kInvalidId, so callers that pass a stored rule test the answer with
    // isValid() before using it.
    switch (rule) {
        case FixedDistance: return ParamId::beamSystemFixedSpacing;
        case FixedNumber: return ParamId::beamSystemNumberOfLines;
        case MaximumSpacing: return ParamId::beamSystemMaximumSpacing;
        case ClearSpacing: return ParamId::beamSystemClearSpacing;
        default: return kInvalidId;
    }
}

// The stored spacing that belongs to the current rule. FixedNumber has none, so it answers a
// constant without a warning: the layout asks under each rule and passes the number of lines
// alongside. An unknown rule gets the same constant, but with a warning.
double JoistSystem::getApprSpacing() const {
    switch (m_layoutRule) {
        case FixedDistance: return m_spacing;
        case MaximumSpacing: return m_maximumSpacing;
        case ClearSpacing: return m_clearSpacing;
        case FixedNumber: return 6.0;
        default: dbgWarn("getApprSpacing() is being called with a non-spacing layout rule"); return 6.0;
    }
}

// Goes through the same LineSystem call as the grid line step, with the system's own flip setting,
// so that the spacing is measured along the direction in which the lines are laid.
Err JoistSystem::getSpanAndShift(XYZ& origin, XYZ& lineDir, XYZ& spacingDir) const {
    return LineSystem::getSpanAndShift(*this, m_flipShiftDir, origin, lineDir, spacingDir);
}

// Works out the distance between neighbouring lines without changing the system. The early error
// returns leave spacing untouched, while the last one sets it even along with an error, so callers
// have to look at the code first.
Err JoistSystem::calcCenterlineSpacing(double& spacing) const {
    // A fixed distance is its own answer. It needs no sketch, so it is given even when the
    // boundary has no valid loops.
    if (m_layoutRule == FixedDistance) {
        spacing = m_spacing;
        return Err::Ok;
    }
    // This test relies on FixedDistance being the lowest and ClearSpacing the highest of the rule
    // values. A new rule outside that range would be refused here.
    if (m_layoutRule < FixedDistance || m_layoutRule > ClearSpacing) {
        dbgWarn("Invalid layout rule");
        return Err::NotFound;
    }
    const ADocument& doc = getDocument();
    std::optional<double> width;
    if (m_layoutRule == ClearSpacing) {
        // Beams of different widths stand at different distances, so there is no one spacing to tell.
        ElementId firstSymbol;
        for (const HeldBeam& held : m_heldBeams) {
            const auto* beam = doc.get<FamilyInstance>(held.getBeamId());
            if (!beam) {
                continue;
            }
            const FamilySymbol& symbol = beam->getComputedSymbol();
            const std::optional<double> beamWidth = symbolWidth(symbol);
            // The first beam found sets the width that the others are compared with. If its box is
            // empty there is nothing to compare, and no spacing is told.
            if (!width) {
                if (!beamWidth) {
                    return Err::NotFound;
                }
                width = beamWidth;
                firstSymbol = symbol.getId();
            } else if (symbol.getId() != firstSymbol && (!beamWidth || std::abs(*beamWidth - *width) > kSameWidth)) {
                return Err::NotFound;
            }
        }
    }
    XYZ origin;
    XYZ lineDir;
    XYZ spacingDir;
    if (failed(getSpanAndShift(origin, lineDir, spacingDir))) {
        return Err::Failed;
    }
    OwnerArr<CurveLoop> loops;
    // Only reads: a sketch that would need repair is measured as it would be repaired.
    if (const Err error = LineSystem::getCurveLoops(*this, nullptr, loops, false, false); failed(error)) {
        dbgWarn("getCurveLoops() failed in calcCenterlineSpacing");
        return error;
    }
    // The other rules accept mixed widths and take the first one known; a beam with an empty box
    // leaves width unset and the search goes on. Under clear spacing, width is still unset here
    // only if no beam was found, so this loop finds none either and 0 is used below.
    if (!width) {
        for (const HeldBeam& held : m_heldBeams) {
            if (const auto* beam = doc.get<FamilyInstance>(held.getBeamId())) {
                if ((width = symbolWidth(beam->getComputedSymbol()))) {
                    break;
                }
            }
        }
    }
    const TessellationTols tols{JoistSystem::kTessellationTolerance, TessellationTols{}.maxTurn};
    // Center is passed whatever the system's own justification is. Only the spacing is read from
    // the result, not where the lines stand.
    const LineSystemLayoutRule rule(static_cast<LineSystem::RuleType>(m_layoutRule), LineSystem::Center,
                                    getApprSpacing(), m_numberOfLines);
    LineSystemSpacing result;
    // The limits at versions 3 and 4 match those in layOutLines of the grid line step. Change them
    // together, or the spacing shown could differ from the one laid.
    const Err error = computeLineSystemSpacing(loops, origin, spacingDir, m_version >= 3 ? &tols : nullptr, rule,
                                               width.value_or(0.0), m_version <= 4, result);
    spacing = result.spacing;
    return error;
}

// True only with a sketch whose normal runs along the z axis, that is, a horizontal one.
// listParams offers the elevation on this condition.
bool JoistSystem::canChangeJoistSystemHeight() const {
    const Sketch* sketch = getSketch();
    return sketch && vecsAreParallel(sketch->getNorm(), kZAxis) != 0;
}

bool JoistSystem::hasNonDummyWorkPlane() const {
    const Sketch* sketch = getSketch();
    const auto* plane = sketch ? getDocument().get<SketchPlane>(sketch->getSketchPlaneId()) : nullptr;
    // A valid reference id is enough; the element behind it is not looked up, unlike in
    // getLevelOfSketch.
    return plane && plane->getRefElemId().isValid();
}

ElementId JoistSystem::getLevelOfSketch() const {
    const Sketch* sketch = getSketch();
    const auto* plane = sketch ? getDocument().get<SketchPlane>(sketch->getSketchPlaneId()) : nullptr;
    const Element* reference = plane ? plane->getRefElem() : nullptr;
    // A plane that refers to something other than a level gives kInvalidId, just like a missing
    // sketch, plane or reference. isParameterModifiableImpl uses this to decide whether the 3D
    // setting can be changed.
    return dynamic_cast<const Level*>(reference) ? reference->getId() : kInvalidId;
}

// Parameters

void JoistSystem::listParams(Arr<ElementId>& ids) const {
    ids.push_back(ParamId::beamSystemLayoutRule);
    // Only the value of the current rule is listed, so a system under FixedNumber shows its number
    // of lines and none of the three settable spacings. listAdditionalParamsToCopy supplies the
    // others.
    if (const ElementId ruleParam = JoistSystem::getRuleValueParam(m_layoutRule); ruleParam.isValid()) {
        ids.push_back(ruleParam);
    }
    ids.push_back(ParamId::beamSystemCenterlineSpacing);
    ids.push_back(ParamId::beamSystemJustification);
    ids.push_back(ParamId::beamSystemBeamType);
    ids.push_back(ParamId::beamSystemIs3D);
    if (!isTransient()) {
        ids.push_back(ParamId::beamSystemTaggingView);
    }
    if (canChangeJoistSystemHeight()) {
        ids.push_back(ParamId::beamSystemElevation);
    }
    JoistSystemBase::listParams(ids);
}

// Adds the two parameters that listParams above does not list itself: the name of the beam type
// and the elevation of the work plane.
void JoistSystem::listAllParams(Arr<ElementId>& ids) const {
    JoistSystemBase::listAllParams(ids);
    ids.push_back(ParamId::beamSystemBeamTypeName);
    ids.push_back(ParamId::workPlaneElevation);
}

// Names the values of the three rules not in use, which listParams leaves out, so that a copy can
// carry them too. Under FixedNumber these are the fixed, maximum and clear spacing.
void JoistSystem::listAdditionalParamsToCopy(Arr<ElementId>& ids) const {
    for (const int rule : {FixedDistance, FixedNumber, MaximumSpacing, ClearSpacing}) {
        if (rule != m_layoutRule) {
            ids.push_back(getRuleValueParam(rule));
        }
    }
    JoistSystemBase::listAdditionalParamsToCopy(ids);
}

ParameterValue JoistSystem::getParameterValueImpl(ElementId paramId) const {
    if (paramId == ParamId::beamSystemLayoutRule) {
        return m_layoutRule;
    }
    if (paramId == ParamId::beamSystemJustification) {
        return m_justification;
    }
    if (paramId == ParamId::beamSystemNumberOfLines) {
        return m_numberOfLines;
    }
    if (paramId == ParamId::beamSystemBeamsOfSameType) {
        return numHeldBeamsWithSameType();
    }
    if (paramId == ParamId::beamSystemIs3D) {
        return m_b3D;
    }
    if (paramId == ParamId::beamSystemCenterlineSpacing) {
        double spacing = 0;
        // Whatever the reason for the failure, the reader gets NotFound. Mixed beam widths and a
        // broken sketch look the same from here.
        return succeeded(calcCenterlineSpacing(spacing)) ? ParameterValue(spacing) : ParameterValue(Err::NotFound);
    }
    if (paramId == ParamId::beamSystemClearSpacing) {
        return m_clearSpacing;
    }
    if (paramId == ParamId::beamSystemMaximumSpacing) {
        return m_maximumSpacing;
    }
    if (paramId == ParamId::beamSystemFixedSpacing) {
        return m_spacing;
    }
    if (paramId == ParamId::beamSystemElevation) {
        return m_elevation;
    }
    // Both parameters answer the same type id; they differ in their definitions, where the name is
    // read-only.
    if (paramId == ParamId::beamSystemBeamType || paramId == ParamId::beamSystemBeamTypeName) {
        return m_newBeamType;
    }
    if (paramId == ParamId::beamSystemTaggingView) {
        return m_viewId;
    }
    if (paramId == ParamId::workPlaneElevation) {
        const Sketch* sketch = getSketch();
        if (!sketch) {
            dbgWarn("Beam System is not associated with any Work Plane. Is it correct?");
            return Err::Failed;
        }
        const auto* plane = getDocument().get<SketchPlane>(sketch->getSketchPlaneId());
        if (!plane) {
            dbgWarn("Work Plane ID in Beam System point to invalid element");
            return Err::Failed;
        }
        // A plane without a reference has no elevation to tell. This is the same condition under
        // which hasNonDummyWorkPlane answers false.
        if (!plane->getRefElemId().isValid()) {
            return Err::NotFound;
        }
        // Only a horizontal plane has one height. The absolute value admits a plane that faces
        // down: z = -1 passes, while a tilted plane with z = 0.8 gives NoValue.
        if (scalarAlmostEqual(std::abs(plane->getZVector().z), 1.0)) {
            return plane->getOrigin().z;
        }
        return Err::NoValue;
    }
    return JoistSystemBase::getParameterValueImpl(paramId);
}

// Hands each value to the setter of its member instead of writing the member here. Parameters
// without a branch go to the base class, the calculated ones among them.
Err JoistSystem::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId == ParamId::beamSystemLayoutRule) {
        setLayoutRule(value.asInteger());
    } else if (paramId == ParamId::beamSystemJustification) {
        setJustification(value.asInteger());
    } else if (paramId == ParamId::beamSystemNumberOfLines) {
        setNumberOfLines(value.asInteger());
    } else if (paramId == ParamId::beamSystemIs3D) {
        set3D(value.asInteger() != 0);
    } else if (paramId == ParamId::beamSystemMaximumSpacing) {
        setMaximumSpacing(value.asDouble());
    } else if (paramId == ParamId::beamSystemClearSpacing) {
        setClearSpacing(value.asDouble());
    } else if (paramId == ParamId::beamSystemFixedSpacing) {
        setFixedSpacing(value.asDouble());
    } else if (paramId == ParamId::beamSystemBeamType) {
        setNewBeamType(value.asElementId());
    } else if (paramId == ParamId::beamSystemTaggingView) {
        setTaggingViewId(value.asElementId());
    } else if (paramId == ParamId::beamSystemElevation) {
        // A difference of up to 1e-9 is taken for rounding and does not reach setElevation: going
        // from 3 to 3.0000000001 changes nothing.
        if (std::abs(value.asDouble() - m_elevation) > 1e-9) {
            setElevation(value.asDouble());
        }
    } else {
        return JoistSystemBase::setParameterValueImpl(paramId, value);
    }
    return Err::Ok;
}

bool JoistSystem::isParameterModifiableImpl(ElementId paramId) const {
    if (paramId == ParamId::beamSystemJustification) {
        // Justification can be changed under FixedDistance and ClearSpacing only. listParams still
        // lists it under the other rules, where it can be read but not edited.
        return m_layoutRule != FixedNumber && m_layoutRule != MaximumSpacing;
    }
    if (paramId == ParamId::beamSystemIs3D) {
        // The 3D setting is open to change only while the sketch lies on a plane that refers to a
        // level.
        return getLevelOfSketch().isValid();
    }
    return JoistSystemBase::isParameterModifiableImpl(paramId);
}

void JoistSystem::getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const {
    // Each of these four is represented by its own parameter atom, the same kind that the grid
    // line step names among its parents. The return keeps the base class from adding atoms of its
    // own.
    if (paramId == ParamId::beamSystemElevation || paramId == ParamId::beamSystemMaximumSpacing ||
        paramId == ParamId::beamSystemFixedSpacing || paramId == ParamId::beamSystemClearSpacing) {
        atoms.push_back(Atom::parameter(getId(), paramId));
        return;
    }
    JoistSystemBase::getParameterValueAtoms(paramId, atoms);
}

// Tells which inputs the calculated centerline spacing depends on, following the branches of
// calcCenterlineSpacing. The rule is named in each case, since changing it changes which of the
// other inputs count.
void JoistSystem::getAtomsMappedToParameters(Map<ElementId, Arr<Atom>>& atoms) const {
    Arr<Atom>& spacing = atoms[ParamId::beamSystemCenterlineSpacing];
    spacing.push_back(Atom::parameter(getId(), ParamId::beamSystemLayoutRule));
    switch (m_layoutRule) {
        // No sketch atom is needed here, because calcCenterlineSpacing answers the stored distance
        // without looking at the boundary.
        case FixedDistance: spacing.push_back(Atom::parameter(getId(), ParamId::beamSystemFixedSpacing)); break;
        case FixedNumber:
            spacing.push_back(Atom::parameter(getId(), ParamId::beamSystemNumberOfLines));
            // The spacing that a given number of lines leads to depends on the shape of the
            // boundary, so the sketch's curves count as well; the same goes for a maximum spacing
            // below.
            spacing.push_back(Sketch::getAbsorbedCurvesAtom(m_sketchId));
            break;
        case MaximumSpacing:
            spacing.push_back(Atom::parameter(getId(), ParamId::beamSystemMaximumSpacing));
            spacing.push_back(Sketch::getAbsorbedCurvesAtom(m_sketchId));
            break;
        case ClearSpacing:
            spacing.push_back(Atom::parameter(getId(), ParamId::beamSystemClearSpacing));
            spacing.push_back(Atom::parameter(getId(), ParamId::beamSystemBeamType));
            // Under clear spacing the beams' widths decide both the distance and whether there is
            // a single one to tell, so each beam that exists is named. A held beam without a valid
            // id has no element to depend on and is passed over.
            for (const HeldBeam& held : m_heldBeams) {
                if (held.getBeamId().isValid()) {
                    spacing.emplace_back(AtomKind::definition, held.getBeamId());
                }
            }
            break;
        default: break;
    }
    JoistSystemBase::getAtomsMappedToParameters(atoms);
}

}  // namespace trabeon
