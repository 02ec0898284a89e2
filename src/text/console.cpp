#include "text/console.h"

namespace text {

Form form_for(const platform::StreamTraits& traits) {
    if (traits.console) return Form::utf16_console;
    if (traits.terminal && !traits.shift_jis_locale) return Form::utf8;
    return Form::shift_jis;
}

Form form_for_people(const platform::StreamTraits& traits) {
    if (traits.console) return Form::utf16_console;
    if (!traits.utf8_locale) return Form::shift_jis;
    return traits.crlf_line_ends ? Form::utf8_crlf : Form::utf8;
}

Console console_on(platform::File stream) {
    platform::StreamTraits traits = platform::stream_traits(stream);
    return {stream, form_for(traits), traits.terminal, false};
}

Console console_for_people(platform::File stream) {
    platform::StreamTraits traits = platform::stream_traits(stream);
    return {stream, form_for_people(traits), traits.terminal, !platform::user_reads_japanese()};
}

const char* start_message(TextOutput& out, const Console& console, const Message& message) {
    start_output(out, console.file, console.form);
    // English is ASCII: the same bytes in every form, but the line ends.
    if (console.english && message.english != nullptr) return message.english;
    return console.form == Form::shift_jis ? message.shift_jis : message.utf8;
}

bool write_message(const Console& console, const Message& message, std::initializer_list<FormatArg> args) {
    TextOutput out;
    write_format(out, start_message(out, console, message), args);
    return flush_output(out);
}

}  // namespace text
