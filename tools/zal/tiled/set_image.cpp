// Reading a map set's four files whole, each checked against the layout its
// .map's size asks for, so that an export keeps every byte of them.
#include "set_image.h"

#include "map_files.h"

#include <zal_map_set.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>

namespace zal::tiled {

namespace {

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole file, refused past `limit` bytes before anything is allocated.
std::variant<std::string, ReadFailure> read_whole(const std::string &name, int64_t limit) {
    const Fd f{::open(name.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0) return ReadFailure{name + ": cannot open: " + std::strerror(errno), true};
    // A directory can be opened for reading too, and only a regular file's st_size is the byte
    // count that the allocation below relies on.
    if (!S_ISREG(st.st_mode)) return ReadFailure{name + ": not a regular file", true};
    if (st.st_size > limit)
        return ReadFailure{name + ": " + std::to_string(st.st_size) + " bytes, more than a map set's file can hold"};
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    // One read may give fewer bytes than asked for, so done moves on until the size fstat gave is
    // reached.
    while (done < bytes.size()) {
        const ssize_t n = ::read(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadFailure{name + ": cannot read: " + std::strerror(errno)};
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    // If the file shrank after fstat, the zero filling past done is cut off, so the length checks
    // in read_set see what was really read.
    bytes.resize(done);
    return bytes;
}

// The size is tested first, which keeps memcmp inside an empty or short file.
bool signed_by(const std::string &bytes, const unsigned char *signature) {
    return bytes.size() >= ZAL_SIGNATURE_SIZE && std::memcmp(bytes.data(), signature, ZAL_SIGNATURE_SIZE) == 0;
}

}  // namespace

maps::MapHead SetImage::head() const {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t *>(tiles.data()), tiles.size());
    // The offset is capped at the file's length, since subspan may not start past the end: a file
    // shorter than the signature gives an empty span.
    return maps::map_head_of(bytes.subspan(std::min<size_t>(bytes.size(), ZAL_SIGNATURE_SIZE)));
}

std::variant<SetImage, ReadFailure> read_set(const std::string &base) {
    const mapset::MapFiles files = mapset::map_files(base);
    SetImage set;
    // The real size is unknown until the .map's header is read, so every file gets the same limit:
    // the length of a .map whose max_cells cells lie in a single line.
    const int64_t largest = maps::tile_grid_length({1, static_cast<int32_t>(maps::max_cells)});
    // The members are references, so filling p.bytes in the loop fills the set itself.
    struct Part {
        const std::string &name;
        std::string &bytes;
    } parts[] = {{files.tiles, set.tiles},
                 {files.objects, set.objects},
                 {files.rooftops, set.rooftops},
                 {files.lightmaps, set.lightmaps}};
    for (Part &p : parts) {
        auto read = read_whole(p.name, largest);
        if (auto *failure = std::get_if<ReadFailure>(&read)) return std::move(*failure);
        p.bytes = std::move(std::get<std::string>(read));
    }
    const auto refuse = [](const std::string &name, const std::string &what) {
        return ReadFailure{name + ": " + what};
    };
    if (!signed_by(set.tiles, zal_map_signature)) return refuse(files.tiles, "not a map file (wrong signature)");
    // head() is used only once the whole header is known to be there.
    if (set.tiles.size() < static_cast<size_t>(maps::tile_grid_start))
        return refuse(files.tiles, "cut short in its header");
    const maps::MapSize size = set.head().size();
    if (!maps::usable(size))
        return refuse(files.tiles, "unusable size " + std::to_string(size.width) + " x " + std::to_string(size.height));
    // The length must match exactly, so surplus bytes are refused as well as missing ones;
    // to_tiled then reads width times height cells with no bounds check.
    if (static_cast<int64_t>(set.tiles.size()) != maps::tile_grid_length(size))
        return refuse(files.tiles, "holds " + std::to_string(set.tiles.size()) + " bytes, its size asks for " +
                                       std::to_string(maps::tile_grid_length(size)));
    const struct {
        const std::string &name;
        const std::string &bytes;
        const unsigned char *signature;
    } layers[] = {{files.rooftops, set.rooftops, zal_rooftop_signature},
                  {files.lightmaps, set.lightmaps, zal_lightmap_signature}};
    for (const auto &l : layers) {
        if (!signed_by(l.bytes, l.signature)) return refuse(l.name, "wrong signature");
        if (static_cast<int64_t>(l.bytes.size()) != maps::byte_layer_length(size))
            return refuse(l.name, "holds " + std::to_string(l.bytes.size()) + " bytes, the map's size asks for " +
                                      std::to_string(maps::byte_layer_length(size)));
    }
    const maps::ImageBytes image({reinterpret_cast<const uint8_t *>(set.objects.data()), set.objects.size()});
    const maps::ObjectsLump lump = maps::read_objects_lump(image);
    if (lump.wrong_magic()) return refuse(files.objects, "no lump container at byte 40");
    if (!lump.found()) return refuse(files.objects, "no \"OBJECTS \" lump");
    // The count is looked into only when there is one. A count of 5 with held at 4 is refused,
    // which is why to_tiled can use the count unchecked.
    if (!lump.count || *lump.count < 0 || lump.first() > image.length() || lump.held < *lump.count)
        return refuse(files.objects, "the \"OBJECTS \" lump does not hold its records whole");
    return set;
}

}  // namespace zal::tiled
