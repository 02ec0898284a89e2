#include "platform/platform.h"

namespace platform {

bool same_file(const FileIdentity& a, const FileIdentity& b) {
    return a.comparable && b.comparable && a.volume == b.volume && a.index == b.index;
}

}  // namespace platform
