// What the program should write, filled in by plain text replacement on the
// message table, independently of the program's own formatter.
#pragma once

#include <string>

#include "tally/tally_state.h"

namespace testing_support {

// A console message: %s replaced by `name`, %ld by `number`, CR LF line ends.
std::string message(const std::string& format, const std::string& name = "", long long number = 0);

// One of the three argument messages followed by the usage line.
std::string usage(const char* first_line);

struct Report {
    long long people, others, top_total_person, top_total, top_single_person, top_single, grand_total;
};

// The five report lines.
std::string report(const Report& r);
std::string report_of(const tally::Summary& s);

// What a run of the program on `input` (as the file "in") should leave, by
// the reference model: exit status, standard output and both files.
struct ExpectedRun {
    int status;
    std::string output;
    std::string zero_list;
    std::string report;
};
ExpectedRun expected_run(const std::string& input);

}  // namespace testing_support
