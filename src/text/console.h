// Messages for a person: standard output and standard error, each written
// in the form its reader takes.
//
// The format's messages on standard output, which batch files and scripts
// read, are the Shift_JIS bytes of the message table with CR LF line ends,
// unless a person reads them: a terminal whose character set is UTF-8 gets
// UTF-8 with LF line ends, a Windows console UTF-16 through the console's own
// call.
//
// What only a person reads (warnings, reasons, progress, the help) is in the
// user's language and character set wherever it goes: Japanese for a reader
// of Japanese, English for everyone else; on Linux UTF-8 unless the locale
// names Shift_JIS, to a terminal, a file or a pipe alike; on Windows UTF-16
// to a console and the ANSI code page's bytes to anything else: Shift_JIS
// (that of Japanese Windows), or UTF-8 with CR LF where the system uses
// UTF-8 as its ANSI code page.
#pragma once

#include <initializer_list>

#include "platform/platform.h"
#include "text/messages.h"
#include "text/text_output.h"

namespace text {

struct Console {
    platform::File file;
    Form form = Form::shift_jis;
    bool terminal = false;  // a person reads it as it comes
    bool english = false;   // messages that have an English text are written in English
};

// The form for the format's messages on a stream that is what `traits` says.
Form form_for(const platform::StreamTraits& traits);

// The form for a person's messages on such a stream.
Form form_for_people(const platform::StreamTraits& traits);

// A stream for the format's messages (standard output).
Console console_on(platform::File stream);

// A stream for what a person reads: standard error, and standard output for
// the help and the version.
Console console_for_people(platform::File stream);

// Writes one message of text/messages.h, at once and in one piece. False,
// with the system's code, when it could not be written.
bool write_message(const Console& console, const Message& message, std::initializer_list<FormatArg> args = {});

// For a message put together from more than one piece: starts `out` on the
// console in the form the message's text will take, and returns that text.
const char* start_message(TextOutput& out, const Console& console, const Message& message);

}  // namespace text
