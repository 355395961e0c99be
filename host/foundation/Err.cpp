#include "foundation/Err.h"

#include <ostream>

namespace brelm {

std::ostream& operator<<(std::ostream& out, Err err) {
    return out << "Err " << static_cast<int>(err);
}

}  // namespace brelm
