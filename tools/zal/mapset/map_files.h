// The four files of a map set and their opening for reading through the
// engine's streams, with a file that is missing or unreadable given back as
// none instead of ending the run.
#pragma once

#include <duvazav.h>
#include <duvazav_stream.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace zal::mapset {

struct MapFiles {
    std::string tiles;      // BASE.map
    std::string objects;    // BASE.mz1
    std::string rooftops;   // BASE.mz2
    std::string lightmaps;  // BASE.mz3
};

// BASE or BASE.map (in any letter case) names the set.
MapFiles map_files(std::string base);

using duvazav::Stream;

// A regular file that can be read, opened with iopen; none otherwise.
std::optional<Stream> open_map_file(const std::string &name);

// Reads the stream's bytes from that position into out, as far as the file
// holds them; returns how many were read.
size_t read_bytes(IFILE *stream, int64_t position, std::span<uint8_t> out);

// Calls on_cells(first_cell, raw_bytes) for the cells of a layer that
// begins at byte `first` and has `cells` cells of `cell_bytes` bytes, in
// blocks, up to the end of the file; returns how many whole cells it read.
template <typename OnCells>
int64_t scan_cells(IFILE *stream, int64_t first, int64_t cells, int cell_bytes, OnCells &&on_cells) {
    constexpr int64_t block_cells = 1 << 18;
    std::unique_ptr<uint8_t[]> block(new uint8_t[static_cast<size_t>(block_cells * cell_bytes)]);
    int64_t done = 0;
    while (done < cells) {
        const int64_t want = std::min(block_cells, cells - done);
        const size_t got = read_bytes(stream, first + done * cell_bytes,
                                      std::span(block.get(), static_cast<size_t>(want * cell_bytes)));
        const int64_t whole = static_cast<int64_t>(got) / cell_bytes;
        if (whole > 0) on_cells(done, std::span<const uint8_t>(block.get(), static_cast<size_t>(whole * cell_bytes)));
        done += whole;
        if (whole < want) break;
    }
    return done;
}

}  // namespace zal::mapset
