// The record loop: reads the input up to the first line that is not a
// record, booking each record in the tally as it comes.
#pragma once

#include <cstdint>

#include "tally/tally_state.h"
#include "tally/zero_list.h"
#include "text/text_input.h"

namespace tally {

// What the record loop tells of its booking while it goes on, for a hook
// of the zero list's, which may run in the middle of it (the tally itself
// is then worked on in registers, and its copy in memory is stale).
struct BookingSoFar {
    // The records booked by the end of the lines being booked, at most: set
    // before each window of lines and each plain piece.
    std::int64_t records_at_most = 0;
    // The opening run alone, as opening_run_of() gives it: set once it has
    // closed, before any zero-list line of the tally's own.
    SegmentTally opening = tally_after_cut();
};

// Reads and books records until they end or the reader has nothing more.
// Adds the lines read to `tally.lines` and sets `tally.end` (and
// `tally.read_error` on a read error, which ends them whatever the last
// piece read was). Keeps `*so_far` up to date, when given.
void read_records(text::TextInput& input, SegmentTally& tally, ZeroList& zero_list, BookingSoFar* so_far = nullptr);

// After the records ended, with the reader just past the line or piece that
// ended them: reads on to the first later line or piece that has the form of
// a record (one that would have been booked, or stopped the run as out of
// range, had the records gone on) and returns its line's number, which is
// that of the line that ended them when a later piece of that line has it;
// 0 when none has.
// Reads no further than that line, nor past a Ctrl-Z. Sets
// `*first_other_line`, if still 0, to the first line read that is not blank.
// A failed read ends the look too: the caller finds it in the reader.
std::int64_t find_later_record(text::TextInput& input, std::int64_t* first_other_line);

}  // namespace tally
