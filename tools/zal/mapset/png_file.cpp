// PNG writing. libpng reports errors by longjmp to the setjmp of the call
// that failed, so each call into it sits in a function of its own with no
// objects that need destroying. The temporary is the resizer's kind: an
// interrupt removes it (interrupts.h).
#include "png_file.h"

#include "interrupts.h"
#include "output_names.h"
#include "temporaries.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zal::mapset {

namespace {

void png_message(png_structp png, png_const_charp message) {
    auto *error = static_cast<std::string *>(png_get_error_ptr(png));
    if (error->empty()) *error = message;
    png_longjmp(png, 1);
}

void png_warning_ignored(png_structp, png_const_charp) {}

}  // namespace

PngFile::PngFile(const std::string &path, uint32_t width, uint32_t height) : path_(path) {
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    int fd = -1;
    bool registered = true;
    {
        const resize::InterruptsWait wait;  // until an interrupt knows to remove it
        fd = mkstemp(name.data());
        if (fd >= 0 && resize::temporaries::add(name.data()) != resize::temporaries::Added::yes) {
            registered = false;
            close(fd);
            std::remove(name.data());
            fd = -1;
        }
    }
    if (fd < 0) {
        error_ = "cannot create " + path + ": " +
                 (registered ? std::strerror(errno) : "its temporary can't be registered for removal");
        return;
    }
    temporary_ = name.data();
    // mkstemp makes the file private; a picture gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        close(fd);
        error_ = "cannot write " + path;
        return;
    }
    if (!start(width, height) && error_.empty()) error_ = "cannot start the PNG image";
}

PngFile::~PngFile() {
    if (png_) {
        auto png = static_cast<png_structp>(png_);
        auto info = static_cast<png_infop>(info_);
        png_destroy_write_struct(&png, &info);
    }
    if (file_) std::fclose(static_cast<FILE *>(file_));
    if (temporary_.empty()) return;
    std::remove(temporary_.c_str());
    resize::temporaries::forget(temporary_);
}

bool PngFile::start(uint32_t width, uint32_t height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, png_message, png_warning_ignored);
    if (!png) return false;
    png_ = png;
    png_infop info = png_create_info_struct(png);
    if (!info) return false;
    info_ = info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, static_cast<FILE *>(file_));
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The fastest level and one filter (rows repeat at scales above 1): an
    // 8192 x 8192 picture takes 8 s instead of 26, and is 4% larger.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    return true;
}

bool PngFile::write_row(std::span<const uint8_t> rgb) {
    auto png = static_cast<png_structp>(png_);
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_row(png, rgb.data());
    return true;
}

bool PngFile::end() {
    auto png = static_cast<png_structp>(png_);
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_end(png, static_cast<png_infop>(info_));
    return true;
}

void PngFile::put_in_place() {
    {
        const resize::InterruptsWait wait;  // the name is forgotten as it goes
        if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
            error_ = "cannot put " + path_ + " in place: " + std::strerror(errno);
            return;
        }
        resize::temporaries::forget(temporary_);
        temporary_.clear();
    }
    // The picture lasts only once its folder's new entry does.
    if (!resize::sync_folder(resize::folder_of(path_)))
        error_ = "cannot sync the folder of " + path_ + ": " + std::strerror(errno);
}

void PngFile::row(std::span<const uint8_t> rgb) {
    if (error_.empty() && !write_row(rgb) && error_.empty()) error_ = "cannot write a row";
}

std::optional<std::string> PngFile::finish() {
    if (error_.empty() && !end() && error_.empty()) error_ = "cannot end the PNG image";
    if (error_.empty()) {
        FILE *file = static_cast<FILE *>(file_);
        file_ = nullptr;
        const bool written = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
        if (std::fclose(file) != 0 || !written)
            error_ = "cannot write " + path_ + ": " + std::strerror(errno);
        else
            put_in_place();
    }
    if (error_.empty()) return std::nullopt;
    return error_.starts_with("cannot") ? error_ : "cannot write " + path_ + ": " + error_;
}

}  // namespace zal::mapset
