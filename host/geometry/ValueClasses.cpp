// The field tables of geometry's plain values, which any persistent class may hold.
#include "foundation/PersistentClass.h"
#include "geometry/Envelope.h"
#include "geometry/Outline.h"
#include "geometry/Trf.h"

namespace brelm {
namespace {

// These objects are local to this file, so no other file can name them. The quoted field names are
// separate from the C++ members: renaming a member leaves its string unchanged.
const PersistentClass<XYZ> kXYZClass{"XYZ", {field("x", &XYZ::x), field("y", &XYZ::y), field("z", &XYZ::z)}};
const PersistentClass<UV> kUVClass{"UV", {field("u", &UV::u), field("v", &UV::v)}};
const PersistentClass<Interval> kIntervalClass{"Interval",
                                               {field("low", &Interval::low), field("high", &Interval::high)}};
// The three axes form one field, the whole array, so their order in it matters.
const PersistentClass<Trf> kTrfClass{"Trf", {field("origin", &Trf::origin), field("basis", &Trf::basis)}};
const PersistentClass<Outline> kOutlineClass{"Outline", {field("min", &Outline::min), field("max", &Outline::max)}};
const PersistentClass<Envelope> kEnvelopeClass{"Envelope",
                                               {field("min", &Envelope::min), field("max", &Envelope::max)}};

}  // namespace
}  // namespace brelm
