// A deliberately plain model of the whole record path: the input rules, the
// record scan and the tally, written byte at a time from the rules as the
// README states them, with no fast path and no shared code. Tests and the
// fuzzer hold the program's own reader, scanner and tally against it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "tally/tally_state.h"

namespace reference {

struct Outcome {
    bool out_of_range = false;   // the run stops with the out-of-range message
    std::int64_t last_line = 0;  // line number of the last line or piece read (0: none)
    tally::Summary summary;      // the report's figures, when there is a report
    std::int64_t records = 0;    // the records booked, when there is a report
    std::string zero_list;       // the zero list file's bytes
    bool utf16_mark = false;     // the file starts with a UTF-16 byte order mark
    // When the records end at a line that is no record: that line, and the
    // first later line that has the form of a record (0: none).
    std::int64_t records_end_line = 0;
    std::int64_t later_record_line = 0;
    // ... and the first line from that one on that is not blank (0: none);
    // and whether that line was read in pieces, the records ending at its
    // first piece or a later one.
    std::int64_t first_other_line = 0;
    tally::EndPiece end_piece = tally::EndPiece::whole_line;
    // When there is a report: the first run whose number an earlier run
    // had, the line of its first record (0: none), and how many numbers
    // more than one run had.
    std::int32_t split_person = 0;
    std::int64_t split_line = 0;
    std::int64_t split_people = 0;
    // Among the lines or pieces read up to where the records end (that one
    // included): the first that holds a CR anywhere but right before a line
    // feed; and the first line whose piece after its first was booked as a
    // record or stopped the run as out of range (0: none).
    std::int64_t cr_line = 0;
    std::int64_t long_line = 0;
};

// By person, every number the runs are booked under is one person, whose
// sum is that of all its runs; the zero list is in rising order of the
// numbers, and nothing is split.
Outcome tally_bytes(const std::string& file_bytes, bool by_person = false);

}  // namespace reference

namespace tally {

// For test messages: the seven figures in the report's order.
std::ostream& operator<<(std::ostream& out, const Summary& s);

}  // namespace tally

namespace reference {}  // namespace reference
