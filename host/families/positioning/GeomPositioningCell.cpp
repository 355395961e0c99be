/*
 * Keeps how a member's section sits on its location line and how far its ends reach, and links
 * these values to parameter ids. Reads and writes by id go through one lookup that turns an id
 * into an end and a column, then through the getters and setters by end. A setter that changes a
 * value touches the atom of the matching parameter and that of the insertion curve, then has the
 * instance update its placement. The same id tables feed the lists of regeneration atoms at the
 * bottom, so rows, columns and ids must stay in step.
 */
#include "families/positioning/GeomPositioningCell.h"

#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"

namespace brelm {

// Names all seven data members of the cell; a member added to the class needs its entry here too.
const PersistentClass<GeomPositioningCell, Cell> GeomPositioningCell::kClass{
    "GeomPositioningCell",
    Version{1},
    {
        field("m_yzJustification", &GeomPositioningCell::m_yzJustification),
        field("m_yJustification", &GeomPositioningCell::m_yJustification),
        field("m_zJustification", &GeomPositioningCell::m_zJustification),
        field("m_yOffset", &GeomPositioningCell::m_yOffset),
        field("m_zOffset", &GeomPositioningCell::m_zOffset),
        field("m_extension", &GeomPositioningCell::m_extension),
        field("m_cutback", &GeomPositioningCell::m_cutback),
    }};

namespace {

// The end row must directly follow the start row, because setJustificationField adds the slot, 0
// or 1, to kStartRow.
enum JustificationRow { kUniformRow, kStartRow, kEndRow };
// In the order of the ids within a row of kJustificationParams.
enum JustificationColumn { kYJustificationColumn, kYOffsetColumn, kZJustificationColumn, kZOffsetColumn };

constexpr ElementId kJustificationParams[3][4] = {
    {ParamId::yJustification, ParamId::yOffset, ParamId::zJustification, ParamId::zOffset},
    {ParamId::startYJustification, ParamId::startYOffset, ParamId::startZJustification, ParamId::startZOffset},
    {ParamId::endYJustification, ParamId::endYOffset, ParamId::endZJustification, ParamId::endZOffset},
};
// Indexed by end, 0 or 1, like the cutbacks below.
constexpr ElementId kExtensionParams[2] = {ParamId::startExtension, ParamId::endExtension};
constexpr ElementId kCutbackParams[2] = {ParamId::startJoinCutback, ParamId::endJoinCutback};

// Which stored value a parameter id stands for.
struct JustificationParam {
    int end;
    int column;
};

// The uniform row and the start row both lead to end 0, since both read the same stored value. For
// example, endZOffset is found in row 2, column 3, and gives end 1 with the column of the z
// offset. An id outside the table gives nothing, which lets the callers go on to their other
// parameters.
std::optional<JustificationParam> findJustificationParam(ElementId paramId) {
    // Two further ids for the z offset of end 0; they are not in the table, so they are matched
    // before the search.
    if (paramId == ParamId::beamZOffset || paramId == ParamId::beamSystemElevation) {
        return JustificationParam{0, kZOffsetColumn};
    }
    for (const int row : {kUniformRow, kStartRow, kEndRow}) {
        for (int column = 0; column < 4; ++column) {
            if (kJustificationParams[row][column] == paramId) {
                return JustificationParam{row == kEndRow ? 1 : 0, column};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// Touches the atoms before the placement is updated. A cell without an element still touches them
// but has no placement to update.
void GeomPositioningCell::updateInstance(ElementId changedParamId) {
    markParameterTouched(changedParamId);
    markAtomTouched(AtomKind::insertionCurve);
    if (auto* instance = static_cast<FamilyInstance*>(getElement())) {
        instance->updatePlacement();
    }
}

// Writes through slot(), so while the justification is uniform a value given for end 1 lands in
// index 0. The touched parameter follows the mode as well: setYOffset(1, 0.5) touches yOffset
// while uniform, and endYOffset while independent. An equal value touches nothing and starts no
// update.
template <class Value>
void GeomPositioningCell::setJustificationField(std::array<Value, 2>& field, int end, Value value, int column) {
    if (setField(*this, field[slot(end)], value)) {
        const int row = m_yzJustification == YZJustification::Uniform ? kUniformRow : kStartRow + slot(end);
        updateInstance(kJustificationParams[row][column]);
    }
}

void GeomPositioningCell::setYZJustification(YZJustification justification) {
    if (!setField(*this, m_yzJustification, justification)) {
        return;
    }
    // While uniform, the setters write index 0 alone, so index 1 may hold old values. Without
    // these copies, turning independent would bring those back and move the end of the member. The
    // copies also run on turning uniform, so the end's own values are lost then.
    m_yJustification[1] = m_yJustification[0];
    m_zJustification[1] = m_zJustification[0];
    m_yOffset[1] = m_yOffset[0];
    m_zOffset[1] = m_zOffset[0];
    updateInstance(ParamId::yzJustification);
}

void GeomPositioningCell::setYJustification(int end, YJustification justification) {
    setJustificationField(m_yJustification, end, justification, kYJustificationColumn);
}

void GeomPositioningCell::setZJustification(int end, ZJustification justification) {
    setJustificationField(m_zJustification, end, justification, kZJustificationColumn);
}

void GeomPositioningCell::setYOffset(int end, double offset) {
    setJustificationField(m_yOffset, end, offset, kYOffsetColumn);
}

void GeomPositioningCell::setZOffset(int end, double offset) {
    setJustificationField(m_zOffset, end, offset, kZOffsetColumn);
}

void GeomPositioningCell::setExtension(int end, double extension) {
    // Indexed by the end itself and not by slot(): extensions and cutbacks stay separate for the
    // two ends even while the justification is uniform.
    if (setField(*this, m_extension[end != 0], extension)) {
        updateInstance(kExtensionParams[end != 0]);
    }
}

void GeomPositioningCell::setCutback(int end, double cutback) {
    if (setField(*this, m_cutback[end != 0], cutback)) {
        updateInstance(kCutbackParams[end != 0]);
    }
}

// A justification other than Origin counts as a shift even if its line happens to pass through the
// origin. While uniform, both calls look at the values of end 0.
bool GeomPositioningCell::shiftsSection() const {
    const auto shifts = [this](int end) {
        return getYJustification(end) != YJustification::Origin || getZJustification(end) != ZJustification::Origin ||
               getYOffset(end) != 0 || getZOffset(end) != 0;
    };
    return shifts(0) || shifts(1);
}

// The chosen line of the section must land on the location line, so its coordinate is subtracted
// from the offset. With up from -1 to 1, Top and a z offset of 0.25, the result is 0.25 - 1 =
// -0.75: the origin lies 0.75 below the line. The first component is 0 because nothing here moves
// the section along the member.
XYZ GeomPositioningCell::getShift(int end, const Interval& across, const Interval& up) const {
    // Both enumerations count the high side, the middle, the origin and the low side.
    const auto lineOf = [](auto justification, const Interval& range) {
        // The remainder keeps the index inside the four entries whatever number the enumeration
        // holds.
        return std::array{range.high, range.middle(), 0.0, range.low}[static_cast<unsigned>(justification) % 4];
    };
    return {0, getYOffset(end) - lineOf(getYJustification(end), across),
            getZOffset(end) - lineOf(getZJustification(end), up)};
}

const ARuntimeClass* GeomPositioningCell::getUniqueCellClassVirtual() const {
    return &ARuntimeClass::of<GeomPositioningCell>();
}

void GeomPositioningCell::listParams(Arr<ElementId>& ids) const {
    if (GeomPosUtil::isParameterizedJoinCutbackEnabledForElement(*getElement())) {
        for (const int end : {0, 1}) {
            // An end offers its cutback or its extension, never both, depending on whether the
            // driver adds a cutback there.
            const bool stopsAtFace =
                static_cast<FamilyInstance*>(getElement())->getFamInstCurveDriver()->getAddCutback(end);
            ids.push_back(stopsAtFace ? kCutbackParams[end] : kExtensionParams[end]);
        }
    }
    if (!GeomPos::isGeomJustificationEnabled()) {
        ids.insert(ids.end(), {ParamId::beamZJustification, ParamId::beamZOffset});
        return;
    }
    ids.push_back(ParamId::yzJustification);
    for (const int row : {kUniformRow, kStartRow, kEndRow}) {
        // True for the uniform row while uniform, and for the start and end rows while
        // independent.
        if ((row == kUniformRow) == (m_yzJustification == YZJustification::Uniform)) {
            ids.insert(ids.end(), std::begin(kJustificationParams[row]), std::end(kJustificationParams[row]));
        }
    }
}

// Answers by id whatever listParams would show at the moment. While uniform, the ids of the end
// row therefore give the values of end 0.
ParameterValue GeomPositioningCell::getParameterValue(ElementId paramId) const {
    if (const std::optional<JustificationParam> param = findJustificationParam(paramId)) {
        switch (param->column) {
            case kYJustificationColumn: return getYJustification(param->end);
            case kYOffsetColumn: return getYOffset(param->end);
            case kZJustificationColumn: return getZJustification(param->end);
            default: return getZOffset(param->end);
        }
    }
    for (const int end : {0, 1}) {
        if (paramId == kExtensionParams[end] || paramId == kCutbackParams[end]) {
            return paramId == kExtensionParams[end] ? getExtension(end) : getCutback(end);
        }
    }
    if (paramId == ParamId::beamZJustification) {
        const auto& driver = *static_cast<FamilyInstance*>(getElement())->getFamInstCurveDriver();
        // A z offset at the start fits none of the named positions, so it reads as Other; without
        // one the driver's own setting is reported.
        return getZOffset(0) != 0 ? BeamVJustification::Other : driver.getBeamVJustification();
    }
    return paramId == ParamId::yzJustification ? ParameterValue(m_yzJustification) : Err::NotMine;
}

// Ok means that the id belongs to this cell, not that a value changed. The setters decide that and
// do the updating.
Err GeomPositioningCell::setParameterValue(ElementId paramId, const ParameterValue& value) {
    if (const std::optional<JustificationParam> param = findJustificationParam(paramId)) {
        switch (param->column) {
            case kYJustificationColumn: setYJustification(param->end, value.asEnum<YJustification>()); break;
            case kYOffsetColumn: setYOffset(param->end, value.asDouble()); break;
            case kZJustificationColumn: setZJustification(param->end, value.asEnum<ZJustification>()); break;
            default: setZOffset(param->end, value.asDouble());
        }
    } else if (paramId == kExtensionParams[0] || paramId == kExtensionParams[1]) {
        // The comparison doubles as the end: false is 0 and true is 1.
        setExtension(paramId == kExtensionParams[1], value.asDouble());
    } else if (paramId == kCutbackParams[0] || paramId == kCutbackParams[1]) {
        setCutback(paramId == kCutbackParams[1], value.asDouble());
    } else if (paramId == ParamId::yzJustification) {
        setYZJustification(value.asBool() ? YZJustification::Independent : YZJustification::Uniform);
    } else if (paramId == ParamId::beamZJustification) {
        // "Other" hangs the top at the offset.
        const auto wanted = value.asEnum<BeamVJustification>();
        setZJustification(0, wanted == BeamVJustification::Center   ? ZJustification::Center
                             : wanted == BeamVJustification::Bottom ? ZJustification::Bottom
                                                                    : ZJustification::Top);
        // A named position clears the offset, because getParameterValue would report Other for any
        // offset that is not 0.
        setZOffset(0, wanted == BeamVJustification::Other ? getZOffset(0) : 0);
    } else {
        return Err::NotMine;
    }
    return Err::Ok;
}

// Appends thirteen atoms, the mode and the twelve ids of the table, whatever the mode is now, so
// the list needs no change when the mode switches.
void ComputeInsertionCurveRegenStep::getJustificationParamsAtoms(ElementId memberId, Arr<Atom>& atoms) {
    atoms.push_back(Atom::parameter(memberId, ParamId::yzJustification));
    for (const auto& row : kJustificationParams) {
        for (const ElementId paramId : row) {
            atoms.push_back(Atom::parameter(memberId, paramId));
        }
    }
}

void ComputeInsertionCurveRegenStep::getExtensionParamsAtoms(ElementId memberId, Arr<Atom>& atoms, bool end0,
                                                             bool end1) {
    for (const int end : {0, 1}) {
        if (!(end == 0 ? end0 : end1)) {
            continue;
        }
        // Both are listed because either may count at an end, depending on whether it stops at a
        // face.
        atoms.push_back(Atom::parameter(memberId, kExtensionParams[end]));
        atoms.push_back(Atom::parameter(memberId, kCutbackParams[end]));
    }
}

}  // namespace brelm
