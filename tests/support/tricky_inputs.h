// Inputs at the edges of the reading and scanning rules, for the tests that
// hold two ways of reading the same bytes against each other.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Line ends and CRs in every place, Ctrl-Z and zero bytes, numbers at and
// past their limits, lines about the piece limit, and records that straddle
// the end of the reader's first block.
std::vector<std::string> tricky_inputs();

}  // namespace testing_support
