/*
 * Marks the stored atom as touched when run, then answers Ok.
 */
#include "database/regeneration/AfterExecutionCallback.h"

#include "database/ADocument.h"

namespace brelm {

Err TouchAtomCallback::operator()(ADocument& doc) {
    doc.markAtomTouched(m_atom);
    return Err::Ok;
}

}  // namespace brelm
