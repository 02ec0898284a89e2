#include "platform/platform.h"

namespace platform {

bool open_input(const char* name, File* file) { return open_input(FileName{name, nullptr}, file); }

bool open_output(const char* name, File* file) { return open_output(FileName{name, nullptr}, file); }

bool same_file(const FileIdentity& a, const FileIdentity& b) {
    return a.comparable && b.comparable && a.volume == b.volume && a.index == b.index;
}

}  // namespace platform
