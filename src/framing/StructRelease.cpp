/*
 * Keeps the release of one member end and writes it either into a bare object or into one that
 * belongs to an element. Setters pass through a common `set`, which with an owner also names the
 * parameter that shows the value. The owner's category and the stored end flag select that
 * parameter, so the flag has to be right before a setter is called. Choosing a release type
 * rewrites the six flags as well.
 */
#include "framing/StructRelease.h"

#include <array>

#include "database/Element.h"
#include "database/Setter.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"

namespace trabeon {

const PersistentClass<StructRelease, AObject> StructRelease::kClass{
    "StructRelease",
    Version{2},
    {
        field("m_releaseType", &StructRelease::m_releaseType),
        field("m_Fx", &StructRelease::m_Fx),
        field("m_Fy", &StructRelease::m_Fy),
        field("m_Fz", &StructRelease::m_Fz),
        field("m_Mx", &StructRelease::m_Mx),
        field("m_My", &StructRelease::m_My),
        field("m_Mz", &StructRelease::m_Mz),
        field("m_bTopOrStart", &StructRelease::m_bTopOrStart),
    }};

namespace {

/// The type, the three forces and the three moments.
std::array<ElementId, 7> releaseParamsOf(const Element& owner, bool isTopOrStart) {
    using namespace ParamId;
    // Columns have a top and a base where other members have a start and an end, hence four lists.
    // Their order must match the Field enum, because `set` uses the field as an index: mx is 4,
    // and entry 4 of each list is the Mx parameter.
    const bool isColumn = owner.getCategoryId() == CategoryId::analyticalColumns;
    if (isColumn && isTopOrStart) {
        return {topReleaseType, topReleaseFx, topReleaseFy, topReleaseFz, topReleaseMx, topReleaseMy, topReleaseMz};
    }
    if (isColumn) {
        return {baseReleaseType, baseReleaseFx, baseReleaseFy, baseReleaseFz,
                baseReleaseMx,   baseReleaseMy, baseReleaseMz};
    }
    if (isTopOrStart) {
        return {startReleaseType, startReleaseFx, startReleaseFy, startReleaseFz,
                startReleaseMx,   startReleaseMy, startReleaseMz};
    }
    return {endReleaseType, endReleaseFx, endReleaseFy, endReleaseFz, endReleaseMx, endReleaseMy, endReleaseMz};
}

}  // namespace

template <class Value>
void StructRelease::set(Element* owner, Field field, Value& stored, Value value) {
    // Without an owner there is no parameter to report, so the value is simply stored.
    if (owner) {
        setParameterField(*owner, stored, value, releaseParamsOf(*owner, m_bTopOrStart)[static_cast<int>(field)]);
    } else {
        stored = value;
    }
}

// All six flags carry a value here, so passing the result to setRelease as user-defined overwrites
// every one of them.
std::pair<StructReleaseType, ReleaseFlags> StructRelease::getRelease() const {
    return {m_releaseType, {m_Fx, m_Fy, m_Fz, m_Mx, m_My, m_Mz}};
}

void StructRelease::setFx(Element* owner, bool released) {
    set(owner, Field::fx, m_Fx, released);
}

void StructRelease::setFy(Element* owner, bool released) {
    set(owner, Field::fy, m_Fy, released);
}

void StructRelease::setFz(Element* owner, bool released) {
    set(owner, Field::fz, m_Fz, released);
}

void StructRelease::setMx(Element* owner, bool released) {
    set(owner, Field::mx, m_Mx, released);
}

void StructRelease::setMy(Element* owner, bool released) {
    set(owner, Field::my, m_My, released);
}

void StructRelease::setMz(Element* owner, bool released) {
    set(owner, Field::mz, m_Mz, released);
}

// A flag without a value is set to what it already holds, and so still passes through its setter
// and the owner.
void StructRelease::setFlags(Element* owner, const ReleaseFlags& flags) {
    setFx(owner, flags.fx.value_or(m_Fx));
    setFy(owner, flags.fy.value_or(m_Fy));
    setFz(owner, flags.fz.value_or(m_Fz));
    setMx(owner, flags.mx.value_or(m_Mx));
    setMy(owner, flags.my.value_or(m_My));
    setMz(owner, flags.mz.value_or(m_Mz));
}

void StructRelease::setRelease(Element* owner, StructReleaseType type, const ReleaseFlags& flags) {
    const auto freeing = [](bool torsion, bool bending) {
        // Forces stay carried for the three fixed kinds of release, and both bending moments share
        // one value.
        return ReleaseFlags{false, false, false, torsion, bending, bending};
    };
    set(owner, Field::type, m_releaseType, type);
    switch (type) {
        case StructReleaseType::Fixed: return setFlags(owner, freeing(false, false));
        // At the start or top this gives mx false, my and mz true; at the end or bottom all three
        // are true.
        case StructReleaseType::Pinned: return setFlags(owner, freeing(!m_bTopOrStart, true));
        case StructReleaseType::Bendingmoment: return setFlags(owner, freeing(false, true));
        case StructReleaseType::UserDefined: return setFlags(owner, flags);
    }
}

}  // namespace trabeon
