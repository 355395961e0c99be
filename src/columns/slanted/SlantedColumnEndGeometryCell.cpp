/*
 * Stores the cut style, extension and uncut flag by end and exposes style and extension as element
 * parameters. Parameter writes go through the same setters as direct calls, so both report the
 * change under the matching parameter id. The uncut flag is no parameter; it reports through the
 * end geometry atom on which the cut steps depend. `setUpSlantedColumnEndGeometry` ties the cell
 * to those steps and has to run before callers rely on either.
 */
#include "columns/slanted/SlantedColumnEndGeometryCell.h"

#include "columns/slanted/CutSlantedColumnEndHpr.h"
#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "database/regeneration/Atom.h"
#include "essentials/drivers/EndInfo.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"

namespace trabeon {

const PersistentClass<SlantedColumnEndGeometryCell, Cell> SlantedColumnEndGeometryCell::kClass{
    "SlantedColumnEndGeometryCell",
    {
        field("m_cutExtension", &SlantedColumnEndGeometryCell::m_cutExtension),
        field("m_cutStyle", &SlantedColumnEndGeometryCell::m_cutStyle),
        field("m_version", &SlantedColumnEndGeometryCell::m_version),
        field("m_endUncut", &SlantedColumnEndGeometryCell::m_endUncut),
    }};

namespace {

// By end.
constexpr std::array kCutStyleParams{ParamId::baseCutStyle, ParamId::topCutStyle};
// Base before top, as in the style array: the setters and the parameter lookups use the end number
// as index into both.
constexpr std::array kCutExtensionParams{ParamId::baseCutExtension, ParamId::topCutExtension};

const ResourceTable kCutStyleTexts{
    {"String_Structural_SlantedColumnCutStylePerpendicular", "Perpendicular"},
    {"String_Structural_SlantedColumnCutStyleHorizontal", "Horizontal"},
    {"String_Structural_SlantedColumnCutStyleVertical", "Vertical"},
};

// The combo entries carry the enum values that are stored in the cell, so renumbering the enum
// would change the meaning of stored styles.
const ParamTableInit kCutStyleDefinitions{[](ParamTable& table) {
    for (const ElementId paramId : {ParamId::topCutStyle, ParamId::baseCutStyle}) {
        table.addCombo(paramId,
                       {{SlantedColumnCutStyle::Perpendicular, "String_Structural_SlantedColumnCutStylePerpendicular"},
                        {SlantedColumnCutStyle::Horizontal, "String_Structural_SlantedColumnCutStyleHorizontal"},
                        {SlantedColumnCutStyle::Vertical, "String_Structural_SlantedColumnCutStyleVertical"}});
    }
}};

}  // namespace

SlantedColumnCutStyle SlantedColumnEndGeometryCell::getCutStyle(int end) const {
    // The range check protects the array access; a number that is no end reads as a perpendicular
    // cut.
    return isEndIndex(end) ? m_cutStyle[end] : SlantedColumnCutStyle::Perpendicular;
}

void SlantedColumnEndGeometryCell::setCutStyle(int end, SlantedColumnCutStyle style) {
    if (isEndIndex(end)) {
        setParameterField(*this, m_cutStyle[end], style, kCutStyleParams[end]);
    }
}

void SlantedColumnEndGeometryCell::setCutExtension(int end, double extension) {
    if (isEndIndex(end)) {
        setParameterField(*this, m_cutExtension[end], extension, kCutExtensionParams[end]);
    }
}

bool SlantedColumnEndGeometryCell::isEndUncut(int end) const {
    // The test for a valid end comes first, as the array must not be read with any other index.
    return !isEndIndex(end) || m_endUncut[end];
}

void SlantedColumnEndGeometryCell::setEndUncut(int end, bool uncut) {
    if (isEndIndex(end)) {
        // The atom carries the end number, so a change at the top is reported for the top and not
        // for the base.
        setField(*this, m_endUncut[end], uncut, AtomKind::columnEndGeometry, end);
    }
}

void SlantedColumnEndGeometryCell::keepOldBeamCuts() {
    // New cells start at version 1. Setting 0 makes `keepsOldBeamCuts` true for the whole cell,
    // thus for both ends, even if a beam drives just one.
    setField(*this, m_version, kOldBeamCutsVersion);
}

const FamilyInstance* SlantedColumnEndGeometryCell::getColumn() const {
    return dynamic_cast<const FamilyInstance*>(getElement());
}

const ARuntimeClass* SlantedColumnEndGeometryCell::getUniqueCellClassVirtual() const {
    return &ARuntimeClass::of<SlantedColumnEndGeometryCell>();
}

void SlantedColumnEndGeometryCell::getAllAtoms(Arr<Atom>& atoms) const {
    // Adds four atoms, two styles and then two extensions. The uncut flag is not among them.
    for (const auto& paramIds : {kCutStyleParams, kCutExtensionParams}) {
        for (const ElementId paramId : paramIds) {
            atoms.push_back(Atom::parameter(getElementId(), paramId));
        }
    }
}

ParameterValue SlantedColumnEndGeometryCell::getParameterValue(ElementId paramId) const {
    for (const int end : {kBaseEnd, kTopEnd}) {
        // A cell that lies on no family instance answers `NotMine` even for its own parameters.
        if (paramId == kCutStyleParams[end] && getColumn()) {
            return m_cutStyle[end];
        }
        if (paramId == kCutExtensionParams[end] && getColumn()) {
            return m_cutExtension[end];
        }
    }
    return Err::NotMine;
}

Err SlantedColumnEndGeometryCell::setParameterValue(ElementId paramId, const ParameterValue& value) {
    for (const int end : {kBaseEnd, kTopEnd}) {
        // A value of the wrong type is not converted: a double offered for a style falls through
        // to `NotMine` and leaves the cell unchanged.
        if (paramId == kCutStyleParams[end] && value.isInteger() && getColumn()) {
            // The integer is not checked against the enum. A stored 7, for example, is turned down
            // later, when `cutEndByStyle` finds no such style and fails.
            setCutStyle(end, value.asEnum<SlantedColumnCutStyle>());
            return Err::Ok;
        }
        if (paramId == kCutExtensionParams[end] && value.isDouble() && getColumn()) {
            setCutExtension(end, value.asDouble());
            return Err::Ok;
        }
    }
    return Err::NotMine;
}

// An attached end lies where its attachment puts it.
bool SlantedColumnEndGeometryCell::isParameterModifiable(ElementId paramId) const {
    for (const int end : {kBaseEnd, kTopEnd}) {
        if ((paramId == kCutStyleParams[end] || paramId == kCutExtensionParams[end]) && getColumn()) {
            // Style and extension are locked together, end by end: with the top attached, both top
            // parameters are fixed while the base ones depend on the base's own attachment.
            return !(end == kTopEnd ? getColumn()->topIsAttachedAndActive(true)
                                    : getColumn()->bottomIsAttachedAndActive(true));
        }
    }
    // Parameters that are not this cell's are not blocked here.
    return true;
}

Err SlantedColumnEndGeometryCell::getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const {
    // Answers for the two extensions; the styles get `NotMine` here although `getAllAtoms` lists
    // them.
    if (paramId != ParamId::baseCutExtension && paramId != ParamId::topCutExtension) {
        return Err::NotMine;
    }
    atoms.push_back(Atom::parameter(getElementId(), paramId));
    return Err::Ok;
}

SlantedColumnEndGeometryCell* setUpSlantedColumnEndGeometry(FamilyInstance& column) {
    // Checked before anything is added, so a column that is turned away gets neither cell nor
    // steps.
    if (!column.getStructColumnCurveDriver()) {
        dbgWarn("Slanted column without a curve driver?");
        return nullptr;
    }
    auto* cell = column.getCellForWrite<SlantedColumnEndGeometryCell>();
    // An existing cell is kept with its styles, extensions and flags, so a repeated call does not
    // reset what was set on the column.
    if (!cell) {
        cell = &column.addCell(std::make_unique<SlantedColumnEndGeometryCell>());
    }
    for (const int end : {kBaseEnd, kTopEnd}) {
        CutStructureWithPlaneGStep::addCutStructureWithPlaneGStep(column, CutSlantedColumnEndHpr::cutterOf(end), end,
                                                                  std::make_unique<CutSlantedColumnEndHpr>());
        // Touched on every call, even if the cell was already there, because `addStepParents`
        // makes this atom a parent of the end's step.
        column.markAtomTouched(AtomKind::columnEndGeometry, end);
    }
    return cell;
}

}  // namespace trabeon
