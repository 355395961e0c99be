// The parameters of a wall.
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "essentials/datums/Level.h"

namespace brelm {

void VWall::listParams(Arr<ElementId>& ids) const {
    using namespace ParamId;
    ids.insert(ids.end(), {baseLevel, baseOffset, topLevel, topOffset, wallHeight, instanceLength, thickness,
                           wallIsStructural, wallStructuralUsage});
    HostObj::listParams(ids);
}

ParameterValue VWall::getParameterValueImpl(ElementId paramId) const {
    switch (paramId.value()) {
        case ParamId::baseLevel.value(): return m_extent.baseLevelId;
        case ParamId::baseOffset.value(): return m_extent.baseOffset;
        case ParamId::topLevel.value(): return m_extent.topLevelId;
        case ParamId::topOffset.value(): return m_extent.topOffset;
        // This is the height in effect, which a top level or an attached floor may set.
        // `m_extent.height` can differ from it, as it counts only without either.
        case ParamId::wallHeight.value(): return getHeight();
        case ParamId::instanceLength.value(): return m_driver.getLength();
        case ParamId::thickness.value(): return m_width;
        case ParamId::wallIsStructural.value(): return isStructural();
        case ParamId::wallStructuralUsage.value(): return m_usage;
        default: return HostObj::getParameterValueImpl(paramId);
    }
}

Err VWall::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId == ParamId::wallIsStructural) {
        setStructural(value.asBool());
        return Err::Ok;
    }
    if (paramId == ParamId::wallStructuralUsage) {
        const auto usage = value.asEnum<StructuralWallUsage>();
        // The enum is built from a plain number, so values outside 0 to 3 are turned away before
        // they reach the field.
        if (usage < StructuralWallUsage::NonBearing || usage > StructuralWallUsage::Combined) {
            return Err::BadArguments;
        }
        setWallStructuralUsage(usage);
        return Err::Ok;
    }
    const Err result = setExtentParameter(paramId, value);
    // `NotMine` means that nothing was changed and the base class may try. Any other success has
    // altered the extent, so heights and width are derived again.
    if (result == Err::NotMine) {
        return HostObj::setParameterValueImpl(paramId, value);
    }
    return failed(result) ? result : makeConsistent();
}

Err VWall::setExtentParameter(ElementId paramId, const ParameterValue& value) {
    const bool isLevel = getDocument().get<Level>(value.asElementId()) != nullptr;
    switch (paramId.value()) {
        case ParamId::baseLevel.value():
            if (!isLevel) {
                return Err::BadArguments;
            }
            setField(*this, m_extent.baseLevelId, value.asElementId());
            return Err::Ok;
        case ParamId::topLevel.value():
            // An invalid id is accepted here, unlike for the base level: it removes the top level
            // and leaves the wall to its own height.
            if (!isLevel && value.asElementId().isValid()) {
                return Err::BadArguments;
            }
            // `getHeight` still gives the height from before the change, since `makeConsistent`
            // runs only after this returns. Taking the level away from a wall with base 9 and top
            // 19.5 stores 10.5, and the top stays at 19.5.
            if (setField(*this, m_extent.topLevelId, value.asElementId())) {
                m_extent.height = getHeight();
            }
            return Err::Ok;
        case ParamId::baseOffset.value(): setField(*this, m_extent.baseOffset, value.asDouble()); return Err::Ok;
        case ParamId::topOffset.value(): setField(*this, m_extent.topOffset, value.asDouble()); return Err::Ok;
        case ParamId::wallHeight.value(): setField(*this, m_extent.height, value.asDouble()); return Err::Ok;
        default: return Err::NotMine;
    }
}

bool VWall::isParameterModifiableImpl(ElementId paramId) const {
    // A floor or a profile decides the top, so neither top offset nor height can then be edited.
    // Otherwise exactly one of them can: the offset with a top level, the height without.
    const bool topIsFree = !isJoinedToAnElem(WallEdge::Top) && !hasElevationSketch();
    switch (paramId.value()) {
        case ParamId::baseOffset.value(): return !isJoinedToAnElem(WallEdge::Base);
        case ParamId::topOffset.value(): return topIsFree && m_extent.topLevelId.isValid();
        case ParamId::wallHeight.value(): return topIsFree && !m_extent.topLevelId.isValid();
        default: return HostObj::isParameterModifiableImpl(paramId);
    }
}

void VWall::getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const {
    // Both values are worked out from the path and the derived heights rather than stored as
    // entered, so whatever shows them has to follow `curve`.
    if (paramId == ParamId::wallHeight || paramId == ParamId::instanceLength) {
        atoms.emplace_back(AtomKind::curve, getId());
    } else {
        HostObj::getParameterValueAtoms(paramId, atoms);
    }
}

}  // namespace brelm
