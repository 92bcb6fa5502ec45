// Names a parameterised test after its case's `name` field, and prints a case
// by that name in failure messages instead of as raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmora::testing {

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const
    {
        return param.param.name;
    }
};

// Bring into a test's namespace with `using testing::PrintTo;`.
template <class Case>
requires requires(const Case& c)
{
    std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

}  // namespace velmora::testing
