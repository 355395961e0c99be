// How one end of a member is released for analysis: which of its three forces and three moments it does not carry.
// Older documents kept these in the structural data of beams, braces and columns; the analytical model holds them now.
#pragma once

#include <optional>

#include "foundation/PersistentClass.h"
#include "shared/Trabeon.h"

namespace brelm {
class Element;
}

namespace trabeon {

enum class StructReleaseType { Fixed = 0, Pinned = 1, Bendingmoment = 2, UserDefined = 3 };

/// Those without a value stay as they are.
struct ReleaseFlags {
    std::optional<bool> fx = {}, fy = {}, fz = {}, mx = {}, my = {}, mz = {};
};

/// It does not know its element. A setter that is given one pre-touches it, and touches the matching parameter.
class StructRelease : public AObject {
public:
    static const PersistentClass<StructRelease, AObject> kClass;

    StructRelease() = default;
    explicit StructRelease(bool isTopOrStart) : m_bTopOrStart(isTopOrStart) {}

    StructReleaseType release() const { return m_releaseType; }
    bool fx() const { return m_Fx; }
    bool fy() const { return m_Fy; }
    bool fz() const { return m_Fz; }
    bool mx() const { return m_Mx; }
    bool my() const { return m_My; }
    bool mz() const { return m_Mz; }
    /// The type and all six flags, as `setRelease` takes them.
    std::pair<StructReleaseType, ReleaseFlags> getRelease() const;

    void setFx(Element* owner, bool released);
    void setFy(Element* owner, bool released);
    void setFz(Element* owner, bool released);
    void setMx(Element* owner, bool released);
    void setMy(Element* owner, bool released);
    void setMz(Element* owner, bool released);
    /// The type decides the flags; only a user-defined one takes `flags`. Unlike the default release, a pinned bottom
    /// or end frees the torsion.
    void setRelease(Element* owner, StructReleaseType type, const ReleaseFlags& flags = {});

private:
    enum class Field { type, fx, fy, fz, mx, my, mz };

    template <class Value>
    void set(Element* owner, Field field, Value& stored, Value value);
    void setFlags(Element* owner, const ReleaseFlags& flags);

    StructReleaseType m_releaseType = StructReleaseType::Pinned;
    bool m_Fx = false;
    bool m_Fy = false;
    bool m_Fz = false;
    bool m_Mx = false;
    bool m_My = true;
    bool m_Mz = true;
    bool m_bTopOrStart = false;
};

}  // namespace trabeon
