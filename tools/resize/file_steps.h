// The steps inside the core that open old files, check the signatures of
// the grid files (.map, .mz2, .mz3) and write new ones; each fails by
// unwinding (failed.h), so only the core's public functions call them.
#pragma once

#include <resize/input_file.h>
#include <resize/layer_file.h>
#include <resize/map_size.h>
#include <resize/old_layer.h>

#include <zal_maps.h>

#include <string>

namespace resize {

// The file opened, failing with cannot_open.
Stream open_input(const std::string &name);

// Reads the 40 bytes at the start and fails with wrong_signature unless they
// are signature.
void check_signature(IFILE *stream, const unsigned char *signature, const std::string &name);

// The signature, the header, then the old tiles cut or extended to the
// header's size.
void save_map(const std::string &name, const WORLD &header, const OldLayer &old, Offsets at);

// The old layer of an open file; fails on a wrong signature.
OldLayer open_layer(const LayerKind &kind, Stream in, const std::string &name, MapSize size);

// The signature, then the old layer's cells cut or extended to the new size.
void save_layer(const LayerKind &kind, const std::string &name, const OldLayer &old, MapSize size, Offsets at);

}  // namespace resize
