// A deliberately plain model of the whole record path: the input rules, the
// record scan and the tally, written byte at a time from the rules as the
// README states them, with no fast path and no shared code. Tests and the
// fuzzer hold the program's own reader, scanner and tally against it.
#pragma once

#include <cstdint>
#include <string>

namespace reference {

struct Outcome {
    bool out_of_range = false;   // the run stops with the out-of-range message
    std::int64_t last_line = 0;  // line number of the last line or piece read (0: none)
    std::int64_t people = 0;
    std::int64_t zero_people = 0;
    std::int64_t top_total = 0;
    std::int32_t top_total_person = 0;
    std::int32_t top_single = 0;
    std::int32_t top_single_person = 0;
    std::int64_t grand_total = 0;
    std::string zero_list;    // the zero list file's bytes
    bool utf16_mark = false;  // the file starts with a UTF-16 byte order mark
    // When the records end at a line that is no record: that line, and the
    // first later line that has the form of a record (0: none).
    std::int64_t records_end_line = 0;
    std::int64_t later_record_line = 0;
};

Outcome tally_bytes(const std::string& file_bytes);

}  // namespace reference
