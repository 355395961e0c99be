/*
 * Defines the shared factory pointer, null until setFactory is given one.
 */
#include "essentials/steel/SteelSubelementFactory.h"

namespace brelm {

SteelSubelementFactory* SteelSubelementFactory::s_factory = nullptr;

}  // namespace brelm
