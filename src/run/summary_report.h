// The summary report: five lines from the final tally.
#pragma once

#include "tally/tally_state.h"
#include "text/text_output.h"

namespace run {

// Writes the five lines. Flushing and closing the file is the caller's part.
void write_summary_report(text::TextOutput& report, const tally::Summary& summary);

}  // namespace run
