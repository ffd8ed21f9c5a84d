// PNG writing. libpng reports errors by longjmp to the setjmp of the call
// that failed, so each call into it sits in a function of its own with no
// objects that need destroying. The file is an atomic one of the support
// library's: an interrupt removes its temporary (interrupts.h).
#include "png_file.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

namespace zal::mapset {

namespace {

void png_message(png_structp png, png_const_charp message) {
    auto *error = static_cast<std::string *>(png_get_error_ptr(png));
    if (error->empty()) *error = message;
    png_longjmp(png, 1);
}

void png_warning_ignored(png_structp, png_const_charp) {}

}  // namespace

PngFile::PngFile(const std::string &path, uint32_t width, uint32_t height)
    : path_(path), out_(path, path + ".tmp-XXXXXX", duvazav::new_file_mode()) {
    if (out_.registered() != duvazav::temporaries::Added::yes) {
        error_ = "cannot create " + path + ": its temporary can't be registered for removal";
        return;
    }
    if (!out_.is_open()) {
        error_ = "cannot create " + path + ": " + std::strerror(out_.error());
        return;
    }
    // libpng writes through a stream of its own; the temporary's descriptor
    // stays for the sync.
    const int fd = dup(out_.fd());
    file_ = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!file_) {
        if (fd >= 0) close(fd);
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

void PngFile::row(std::span<const uint8_t> rgb) {
    if (error_.empty() && !write_row(rgb) && error_.empty()) error_ = "cannot write a row";
}

std::optional<std::string> PngFile::finish() {
    if (error_.empty() && !end() && error_.empty()) error_ = "cannot end the PNG image";
    if (error_.empty()) {
        FILE *file = static_cast<FILE *>(std::exchange(file_, nullptr));
        const bool written = std::fflush(file) == 0;
        if (std::fclose(file) != 0 || !written)
            error_ = "cannot write " + path_ + ": " + std::strerror(errno);
        else if (const int error = out_.commit())
            error_ = "cannot put " + path_ + " in place: " + std::strerror(error);
    }
    if (error_.empty()) return std::nullopt;
    return error_.starts_with("cannot") ? error_ : "cannot write " + path_ + ": " + error_;
}

}  // namespace zal::mapset
