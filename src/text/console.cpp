#include "text/console.h"

#include "text/messages.h"

namespace text {

Form form_for(const platform::StreamTraits& traits) {
    if (traits.console) return Form::utf16_console;
    if (traits.terminal && !traits.shift_jis_locale) return Form::utf8;
    return Form::shift_jis;
}

Form form_for_people(const platform::StreamTraits& traits) {
    if (traits.console) return Form::utf16_console;
    if (!traits.utf8_locale) return Form::shift_jis;
#ifdef _WIN32
    return Form::utf8_crlf;  // Windows text ends its lines in CR LF
#else
    return Form::utf8;
#endif
}

Console console_on(platform::File stream) {
    platform::StreamTraits traits = platform::stream_traits(stream);
    return {stream, form_for(traits), traits.terminal, false};
}

Console console_for_people(platform::File stream) {
    platform::StreamTraits traits = platform::stream_traits(stream);
    return {stream, form_for_people(traits), traits.terminal, !platform::user_reads_japanese()};
}

const char* start_message(TextOutput& out, const Console& console, const char* message) {
    // English is ASCII: the same bytes in every form, but the line ends.
    const char* english = console.english ? english_form(message) : nullptr;
    if (english != nullptr) {
        start_output(out, console.file, console.form);
        return english;
    }
    const char* utf8 = console.form == Form::shift_jis ? nullptr : utf8_form(message);
    // A message without a UTF-8 text goes out as its bytes.
    start_output(out, console.file, utf8 == nullptr ? Form::shift_jis : console.form);
    return utf8 == nullptr ? message : utf8;
}

bool write_message(const Console& console, const char* message, std::initializer_list<FormatArg> args) {
    TextOutput out;
    write_format(out, start_message(out, console, message), args);
    return flush_output(out);
}

}  // namespace text
