// Messages for a person: standard output and standard error, each written
// in the form its reader takes. A terminal whose character set is UTF-8 gets
// UTF-8 with LF line ends, a Windows console UTF-16 through the console's own
// call; anything else (a file, a pipe, any other terminal) gets the Shift_JIS
// bytes of the message table with CR LF line ends, exactly as batch files
// and scripts rely on.
#pragma once

#include <initializer_list>

#include "platform/platform.h"
#include "text/text_output.h"

namespace text {

struct Console {
    platform::File file;
    Form form = Form::shift_jis;
    bool terminal = false;  // a person reads it as it comes
};

// The form for a stream that is what `traits` says.
Form form_for(const platform::StreamTraits& traits);

Console console_on(platform::File stream);

// Writes one message of the table in text/messages.h, at once and in one
// piece. False, with the system's code, when it could not be written.
bool write_message(const Console& console, const char* message, std::initializer_list<FormatArg> args = {});

// For a message put together from more than one piece: starts `out` on the
// console in the form the message's text will take, and returns that text.
const char* start_message(TextOutput& out, const Console& console, const char* message);

}  // namespace text
