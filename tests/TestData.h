#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// Test data from outside the project (the JSON parsing suite, PngSuite, the scanned bunny) is not
// in the repository: it sits in ../shared/testdata beside the checkout, or wherever the
// SHINEBOX_TESTDATA_DIR cache variable points. A test that needs it skips, naming what is missing,
// when it is not there.
namespace TestData {

inline std::filesystem::path Path(const std::string& relative) {
    return std::filesystem::path(SHINEBOX_TESTDATA_DIR) / relative;
}

inline bool Has(const std::string& relative) {
    return std::filesystem::exists(Path(relative));
}

inline std::string Missing(const std::string& relative) {
    return "skipped: the shared test data " + Path(relative).string() +
           " is missing (../shared/testdata beside the checkout, or -DSHINEBOX_TESTDATA_DIR=...)";
}

}  // namespace TestData

// Skips the current test when `relative` (a file or folder of the shared test data) is missing.
#define SKIP_WITHOUT_TESTDATA(relative)                    \
    do {                                                   \
        if (!::TestData::Has(relative)) {                  \
            GTEST_SKIP() << ::TestData::Missing(relative); \
        }                                                  \
    } while (0)
