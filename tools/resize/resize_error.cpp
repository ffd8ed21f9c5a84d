// The failures of the resize core and their words.
#include <resize/resize_error.h>

#include <zal_maps.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace resize {

namespace {

using Kind = ResizeError::Kind;

// The system's words follow the tool's own, as in "cannot open it: Permission denied" for EACCES;
// they are copied at once, since strerror may reuse its buffer.
std::string because(const char *what, int error) { return std::string(what) + ": " + std::strerror(error); }

// The longest result is 0x with 8 digits and the closing null, 11 bytes, so 16 suffice; short
// values are not padded, so 10 gives 0xa.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%" PRIx32, value);
    return text;
}

}  // namespace

ResizeError cannot_open(const std::string &file, int error) {
    return {Kind::cannot_open, file, because("cannot open it", error), error};
}

ResizeError cannot_create(const std::string &file, int error) {
    return {Kind::cannot_create, file, because("cannot create it", error), error};
}

ResizeError wrong_signature(const std::string &file) {
    return {Kind::wrong_signature, file, "not a map file of its kind: its first 40 bytes are not its signature"};
}

// No system call failed here, so the place of the errno holds 0; the raw version goes along as a
// number beside its text.
ResizeError wrong_version(const std::string &file, uint32_t version) {
    return {Kind::wrong_version, file,
            "map version " + hex(version) + ", where this tool reads version " + hex(ZAL_MAP_VERSION), 0, version};
}

ResizeError unusable_size(const std::string &file, MapSize size) {
    ResizeError e{Kind::unusable_size, file,
                  "its header gives the size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                      "; a map is at least 1x1 and holds at most " + std::to_string(max_cells) + " cells"};
    e.size = size;
    return e;
}

ResizeError objects_too_large(const std::string &file, int64_t length) {
    return {Kind::objects_too_large, file,
            "it holds " + std::to_string(length) + " bytes; objects files of at most " + std::to_string(INT32_MAX) +
                " bytes can be resized",
            0, length};
}

ResizeError wrong_wad_magic(const std::string &file, uint32_t magic) {
    return {Kind::wrong_wad_magic, file,
            "no WAD container at byte 40: the word there is " + hex(magic) + ", not " + hex(ZAL_WAD_MAGIC), 0, magic};
}

// An error of 0 means that the system reported nothing and the bytes simply ran out; strerror
// would call that a success, so it gets words of its own.
ResizeError cannot_read(const std::string &file, int error) {
    return {Kind::cannot_read, file, error != 0 ? because("cannot read it", error) : "cut short during the run", error};
}

ResizeError cannot_write(const std::string &file, int error) {
    return {Kind::cannot_write, file, because("cannot write it", error), error};
}

// For a rename that failed once the journal was written: some outputs may already have their
// names, so the words give the command that finishes the base, while the file is the one that did
// not move.
ResizeError set_incomplete(const std::string &file, int error, const std::string &base) {
    return {Kind::set_incomplete, file,
            because("cannot move it to its name", error) + "; the map set '" + base + "' is incomplete: 'zal recover " +
                base + "' finishes it",
            error};
}

ResizeError name_too_long(const std::string &file) {
    return {Kind::name_too_long, file, "the name of its temporary is too long"};
}

ResizeError too_many_temporaries(const std::string &file) {
    return {Kind::too_many_temporaries, file, "too many temporary files at once"};
}

}  // namespace resize
