// The catalogue of a steel fabrication model: the values that its parameters may take, such as bolt grades or weld
// kinds, and how each is shown to a user.
#pragma once

#include <cstdint>

#include "foundation/Containers.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class ADocument;

/// Which catalogue a steel parameter draws from. The values are the model's; the host only passes them on.
enum class SteelElementParamType : std::int32_t {};

class ISteelModelLibrary {
public:
    virtual ~ISteelModelLibrary() = default;

    /// The text keys that the objects of the GUIDs may take for a parameter of this type, in the order shown.
    virtual Arr<AString> getKeys(SteelElementParamType type, ADocument& doc, const Arr<GUIDvalue>& objects) = 0;
    /// The same for a type whose keys are integers.
    virtual Arr<int> getIntKeys(SteelElementParamType type, ADocument& doc, const Arr<GUIDvalue>& objects) = 0;
    /// What a user reads for the key; empty for a key that the type does not have.
    virtual AString getParamDescription(SteelElementParamType type, const AString& key) = 0;
    virtual AString getParamDescription(SteelElementParamType type, int key) = 0;
};

}  // namespace brelm
