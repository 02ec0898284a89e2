// What the program should write, filled in by plain text replacement on the
// message table, independently of the program's own formatter.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tally/tally_state.h"

namespace testing_support {

// `text` with each line feed turned into CR LF.
std::string crlf(const std::string& text);

// A console message: %s replaced by `name`, %ld by `number`, CR LF line ends.
std::string message(const std::string& format, const std::string& name = "", long long number = 0);

// One of the three argument messages followed by the usage line.
std::string usage(const char* first_line);

// A message with each %s, %d and %ld replaced by the next of `values` in
// turn, CR LF line ends.
std::string filled(const std::string& format, std::initializer_list<std::string> values);
std::string filled(const std::string& format, const std::vector<std::string>& values);

// Stands, in what standard error should hold, for the system's own words
// about a failure: any text that is not empty, up to the line end.
inline constexpr char kSystemWords = '\x01';

// The line on standard error that tells why the file `name` failed.
std::string reason(const std::string& name);

// The warning that the records of `name` end at line `end`, yet line `later`
// is a record.
std::string records_end_early(const std::string& name, long long end, long long later);

// The warning that no record was read from `name`, whose line `line` is the
// first that is not blank.
std::string no_records(const std::string& name, long long line);

// True when `actual` is `expected`, with each kSystemWords in `expected`
// standing for any text that is not empty, up to a line end (LF or CR LF).
bool errors_match(const std::string& expected, const std::string& actual);

// The report's figures, line by line.
struct Report {
    long long people = 0;
    long long others = 0;  // the people whose sum is not zero
    long long top_person = 0;
    long long top = 0;  // the highest total
    long long single_person = 0;
    long long single = 0;  // the highest single amount
    long long total = 0;
};

// The five report lines.
std::string report(const Report& r);
std::string report_of(const tally::Summary& s);

// What a run of the program on `input`, given as `name` (after --strict when
// `strict`), should leave, by the reference model: exit status, standard output and error, both files
// (none, where the run fails: the outputs stay as they were).
struct ExpectedRun {
    int status;
    std::string output;
    std::string zero_list;
    std::string report;
    std::string errors;
    bool outputs_written = true;
};
ExpectedRun expected_run(const std::string& input, const std::string& name = "in", bool strict = false,
                         bool by_person = false);

}  // namespace testing_support
