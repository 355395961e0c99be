// The analyze-as parameter, which a beam or brace shows on behalf of its analytical model.
#pragma once

#include "building/AnalyzesAsType.h"
#include "database/parameters/ParameterValue.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

/// `Err::NotMine` for a member that takes part in analysis and has no model.
ParameterValue getFramingAnalyzeAs(const FamilyInstance& member);
/// A value that the kind of member cannot take becomes its default. Without a model nothing happens, which is no error.
Err setFramingAnalyzeAs(FamilyInstance& member, AnalyzesAsType value);

}  // namespace trabeon
