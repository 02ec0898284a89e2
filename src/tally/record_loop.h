// The record loop: reads the input up to the first line that is not a
// record, booking each record in the tally as it comes. It returns to its
// caller where the zero list's room is full, as a compressor returns when
// its output buffer is full.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "tally/tally_state.h"
#include "tally/zero_list.h"
#include "text/text_input.h"

namespace tally {

// Reads and books records until they end or the reader has nothing more,
// or until the room of a zero list that holds its lines is full: then it
// returns true, with the tally and the reading position current, for the
// caller to take the lines and call again to go on. Adds the lines read to
// `tally.lines` and sets `tally.end` (and `tally.read_error` on a read error,
// which ends them whatever the last piece read was). The numbers of the runs
// it settles go to `runs`, when given. It never waits.
bool read_records(text::TextInput& input, SegmentTally& tally, ZeroList& zero_list, RunSink* runs = nullptr);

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

// Reads the stretch of `input` that `task` names once more, for the runs
// that go to `runs` only, into `tally`: from the input's start
// (`from_start`: a byte order mark skipped, the tally from the start) or
// from a cut. Its zero-list lines go nowhere and its reads count for no
// progress. With `to_the_end` (the stretch goes to the end of the input),
// the last run is closed once the records end as records do. Returns
// whether a read failed.
bool read_runs_again(platform::File input, text::ReadingTask task, bool from_start, bool to_the_end,
                     SegmentTally& tally, RunSink& runs);

}  // namespace tally
