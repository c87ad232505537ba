#pragma once
// Names a parameterised case by its `name` member, in test names and in
// failure messages.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qbtest {

// For INSTANTIATE_TEST_SUITE_P: the case's `name` becomes the test's name.
struct ByName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// Cases print as their names; a file brings it in with
// `using qbtest::operator<<;` in the namespace of its case types.
template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
    return os << c.name;
}

} // namespace qbtest
