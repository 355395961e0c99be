// Expectations on points and exceptions, for use inside EXPECT_TRUE.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "geometry/XYZ.h"

namespace brelm {

inline testing::AssertionResult isNear(const XYZ& actual, const XYZ& expected, double tolerance = 1e-6) {
    if ((actual - expected).length() <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actual << " is not " << expected;
}

/// Whether the action throws an exception of this class whose message holds the text.
template <class Exception>
testing::AssertionResult throws(const std::function<void()>& action, std::string_view text = {}) {
    try {
        action();
    } catch (const Exception& exception) {
        if (std::string_view(exception.what()).find(text) != std::string_view::npos) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "threw \"" << exception.what() << "\"";
    } catch (const std::exception& exception) {
        return testing::AssertionFailure() << "threw another class: \"" << exception.what() << "\"";
    }
    return testing::AssertionFailure() << "threw nothing";
}

}  // namespace brelm
