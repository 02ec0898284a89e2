// Comparing outputs that may be megabytes long. GoogleTest's own message for
// two unequal strings is a line diff of both, which on a zero list of
// millions of lines takes more memory than a test machine has; these say
// where the two part and nothing more, so a test reads
// EXPECT_EQ(first_difference(expected, actual), "").
#pragma once

#include <map>
#include <string>

namespace testing_support {

// "" when the two are equal; else both sizes, the number of the first line
// (from 1) where they differ, and that line with the one before it, each
// cut to a couple of hundred bytes.
std::string first_difference(const std::string& expected, const std::string& actual);

// The same for the files of a folder, by name: "" when they are equal.
std::string files_difference(const std::map<std::string, std::string>& expected,
                             const std::map<std::string, std::string>& actual);

}  // namespace testing_support
