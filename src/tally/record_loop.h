// The record loop: reads the input up to the first line that is not a
// record, booking each record in the tally as it comes.
#pragma once

#include "tally/tally_state.h"
#include "tally/zero_list.h"
#include "text/text_input.h"

namespace tally {

// Reads and books records until they end or the reader has nothing more.
// Adds the lines read to `tally.lines` and sets `tally.end`.
void read_records(text::TextInput& input, SegmentTally& tally, ZeroList& zero_list);

}  // namespace tally
