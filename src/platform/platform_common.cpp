/*
 * Decides by plain comparison, without system calls, whether a name means Shift_JIS and whether
 * two identities mean one file.
 */
#include "platform/platform.h"

#include <cstring>
#include <initializer_list>

namespace platform {

bool names_shift_jis(const char* name) {
    if (name == nullptr) return false;
    // A locale name's character set stands between its '.' and any '@'.
    const char* dot = std::strchr(name, '.');
    // With no '.', the whole name is folded: "Shift_JIS" becomes "shiftjis", as "ja_JP.SJIS"
    // becomes "sjis".
    const char* start = dot != nullptr ? dot + 1 : name;
    char folded[16];
    std::size_t length = 0;
    for (const char* p = start; *p != '\0' && *p != '@'; ++p) {
        char c = *p;
        if (c == '-' || c == '_') continue;
        // Keeps room for the terminator; past 15 characters no known name can match.
        if (length + 1 == sizeof folded) return false;
        folded[length++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    folded[length] = '\0';
    for (const char* known : {"shiftjis", "sjis", "cp932", "windows31j", "mskanji"}) {
        if (std::strcmp(folded, known) == 0) return true;
    }
    return false;
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
    bool same_id =
        a.comparable && b.comparable && a.volume == b.volume && a.index == b.index && a.index_high == b.index_high;
    // Without the zero test, two files with unknown paths would count as one.
    return same_id || (a.final_path_hash != 0 && a.final_path_hash == b.final_path_hash);
}

}  // namespace platform
