// When a miter step is added or removed.
#pragma once

namespace trabeon {

/// Geometry steps cannot change inside a regeneration pass, so whatever runs in one defers the change until it is over.
enum class StepChange { atOnce, deferred };

}  // namespace trabeon
