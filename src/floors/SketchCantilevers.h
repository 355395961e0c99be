// Turns the loops of a floor's sketch into those of its slab or its deck, whose edges stand off the drawn curves by
// their cantilevers.
#pragma once

#include "database/failures/FailureDefinition.h"
#include "database/failures/FailureResolution.h"
#include "geometry/loops/CurveLoop.h"
#include "shared/Trabeon.h"

namespace brelm {
class Sketch;

namespace SlabFailures {
extern const FailureDefinition CantileverValueTooBig;
}
}  // namespace brelm

namespace trabeon {

enum class Cantilever { Concrete, Steel };

/// What becomes of a cantilever that is too big for the outline.
enum class OnCantileverFailure {
    Post,   ///< `SlabFailures::CantileverValueTooBig` is posted, and the answer is `Err::Ok` without any loop.
    Quiet,  ///< The answer is `kCantileverTooBig`.
};

inline constexpr Err kCantileverTooBig{25};

/// Appends a closed loop for each of the sketch's, whose curves keep their tags. Lines that close gaps get the tags
/// after the highest of their own loop. `Err::Failed` for a sketch without loops.
Err applySketchCantilevers(const Sketch& sketch, OwnerArr<CurveLoop>& loops, Cantilever cantilever,
                           OnCantileverFailure onFailure);

/// Sets both cantilevers of every edge of the floor to zero.
class RemoveAllCantelevers : public FailureResolution {
public:
    explicit RemoveAllCantelevers(ElementId floorId) : m_floorId(floorId) {}

    Err execute(ADocument& doc) override;

private:
    ElementId m_floorId;
};

}  // namespace trabeon
