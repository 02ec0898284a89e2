// How a line of the input becomes a contribution record.
//
// A record line holds, in this order: optional white space, the amount (an
// optional "+" or "-" touching decimal digits), optional white space, the
// mark (exactly one byte, "*" for a record), optional white space, the person
// number (written like the amount), and then anything at all. White space is
// the bytes 0x09 to 0x0D and 0x20. A number takes every digit that follows
// it, however many there are.
#pragma once

#include <cstddef>

#include "tally/record.h"

namespace tally {

enum class ScanResult {
    record,        // all three fields, the mark "*", both numbers in 32 bits
    not_record,    // anything else that does not have the record's form
    out_of_range,  // the record's form, but a number outside 32 bits
};

// Scans one line. The text ends at its line feed or at a zero byte; CR bytes
// in it are passed over as if they were not there.
ScanResult scan_record(const char* text, ContributionRecord* record);

// Readable bytes that scan_padded_record() needs from the end of its text
// (its line feed or zero byte) on.
inline constexpr std::size_t kScanPadding = 16;

// The same scan with the same result for every text: scan_common_line()
// (tally/common_line.h) first, and scan_record() for every other line. It
// may read up to kScanPadding bytes from the end of the text on, which must
// be there to read.
ScanResult scan_padded_record(const char* text, ContributionRecord* record);

// Whether a line holds nothing but white space, up to its line feed or a
// zero byte.
bool is_blank_line(const char* text);

}  // namespace tally
