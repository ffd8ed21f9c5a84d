// Identities of files, from lstat, and what tells two apart.
#include "file_identity.h"

#include <cerrno>

namespace resize {

FileIdentity identity_of(const struct stat &st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

FileState file_state(const std::string &name) {
    struct stat st;
    // Only ENOENT counts as missing; any other failure, such as EACCES on a folder, gives unknown
    // and keeps its errno. exists() is false for both, so kind must tell them apart.
    if (lstat(name.c_str(), &st) != 0) return {errno == ENOENT ? FileState::missing : FileState::unknown, {}, errno};
    return {S_ISREG(st.st_mode) ? FileState::regular : FileState::other, identity_of(st), 0};
}

std::string how_it_differs(const FileIdentity &now, const FileIdentity &recorded) {
    if (now.device != recorded.device || now.inode != recorded.inode) return "another file";
    if (now.size != recorded.size)
        return "now " + std::to_string(now.size) + " bytes where it had " + std::to_string(recorded.size);
    // Only the times are left to differ here; equal identities would get this answer too, so
    // compare with == first.
    return "modified since";
}

}  // namespace resize
