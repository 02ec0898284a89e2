// One contribution record, and how a line of the input becomes one.
//
// A record line holds, in this order: optional white space, the amount (an
// optional "+" or "-" touching decimal digits), optional white space, the
// mark (exactly one byte, "*" for a record), optional white space, the person
// number (written like the amount), and then anything at all. White space is
// the bytes 0x09 to 0x0D and 0x20. A number takes every digit that follows
// it, however many there are.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tally {

struct ContributionRecord {
    std::int32_t amount = 0;
    char mark = 0;
    std::int32_t person = 0;
};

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

// The longest line of the common form: "-", 10 digits, " *", 10 digits, CR LF.
inline constexpr std::size_t kLongestCommonLine = 25;

// The bytes from its start that the scan of the common form may read: a
// word at a time, it reads up to 8 bytes from where a number starts or goes
// on.
inline constexpr std::size_t kCommonScanReach = 29;

// Reads a line of the common form ("-" or nothing, 1 to 10 digits, one
// space, "*", 1 to 10 digits, LF or CR LF, both numbers within 32 bits) into
// `record`, a word at a time, and returns its length, line feed included; 0,
// with nothing read, for any other text. It reads kCommonScanReach bytes
// from `text` at most, which must be there to read; a zero byte among them
// ends the text. (Inline, in tally/common_line.h; numbers of 9 or 10 digits
// take a second step, scan_long_common_line().)
std::size_t scan_common_line(const char* text, ContributionRecord* record);

// The same scan with the same result for every text: scan_common_line()
// first, and scan_record() for every other line. It may read up to kScanPadding bytes from the end of
// the text on, which must be there to read.
ScanResult scan_padded_record(const char* text, ContributionRecord* record);

// Whether a line holds nothing but white space, up to its line feed or a
// zero byte.
bool is_blank_line(const char* text);

}  // namespace tally
