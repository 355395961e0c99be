#include "database/helpers/PatternHelper.h"

namespace brelm {

const PersistentClass<PatternHelper, Cell> PatternHelper::kClass{"PatternHelper", Version{0}, {}};

const PatternHelper* Element::getPatternHelper() const {
    return getCell<PatternHelper>();
}

}  // namespace brelm
