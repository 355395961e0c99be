// A value written alone as a file holds it, and read back alone, for the tests of how a container is saved.
#pragma once

#include "foundation/persistence/FieldType.h"

namespace brelm {

template <class T>
AString archived(const T& value) {
    ArchiveWriter out;
    fields::writeValue(out, value);
    AString bytes;
    out.finish(bytes);
    return bytes;
}

template <class T>
T readBack(const AString& bytes) {
    ArchiveReader in(bytes);
    T value;
    fields::readValue(in, value);
    in.finish();
    return value;
}

}  // namespace brelm
