// JSON text for scripts: strings that any JSON parser takes, whatever bytes
// they were made from.
#pragma once

#include "text/text_output.h"

namespace text {

// Writes `text` as a JSON string: in quotes, with '"', '\' and the control
// bytes escaped, and each byte that is not part of well-formed UTF-8 written
// as U+FFFD.
void write_json_string(TextOutput& out, const char* text);

}  // namespace text
