// An 8-bit RGB PNG file written row by row with libpng. The file appears
// under its name only once it is complete and synced; until then it is a
// temporary file beside it, removed if the writing fails or is interrupted.
#pragma once

#include <duvazav_files.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zal::mapset {

class PngFile {
public:
    PngFile(const std::string &path, uint32_t width, uint32_t height);
    ~PngFile();
    PngFile(const PngFile &) = delete;
    PngFile &operator=(const PngFile &) = delete;

    // width x 3 bytes; ignored once the writing has failed.
    void row(std::span<const uint8_t> rgb);
    // Ends the image and puts the file in place; a message when any step failed.
    std::optional<std::string> finish();

private:
    bool start(uint32_t width, uint32_t height);
    bool write_row(std::span<const uint8_t> rgb);
    bool end();

    std::string path_;
    duvazav::AtomicFile out_;
    std::string error_;
    void *file_ = nullptr;  // FILE *
    void *png_ = nullptr;   // png_structp
    void *info_ = nullptr;  // png_infop
};

}  // namespace zal::mapset
