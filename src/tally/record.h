// One contribution record: the three fields of a record line, as the scans
// of a line fill them in and the tally books them.
#pragma once

#include <cstdint>

namespace tally {

struct ContributionRecord {
    std::int32_t amount = 0;
    char mark = 0;
    std::int32_t person = 0;
};

}  // namespace tally
