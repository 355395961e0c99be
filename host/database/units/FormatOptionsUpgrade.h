// Format options that elements keep of their own are brought forward when an older file opens. An element class that
// keeps some registers a `FormatOptionsUpgradeHelper`; the host hands it the upgrader, which changes a copy in place.
#pragma once

#include <functional>

#include "database/helpers/ElementHelper.h"

namespace brelm {

class FormatOptions;
class ParamDefValue;

class FormatOptionsUpgradeHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// Brings forward, in place, format options of the values that `definition` describes.
    using FormatUpgrader = std::function<void(const ParamDefValue& definition, FormatOptions& options)>;

    /// Offers each of the element's format options to `upgrader`, and stores those that it changed.
    virtual void upgrade(const FormatUpgrader& upgrader) = 0;
};

/// What an older version could store and this one cannot show: a unit that does not measure the values, or an
/// accuracy that is not a positive number. Such options leave the format to the document again.
void upgradeStoredFormatOptions(const ParamDefValue& definition, FormatOptions& options);

}  // namespace brelm
