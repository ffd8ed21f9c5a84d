// Old map files opened for reading through the engine's streams, closed with
// their owner, and the signature check of the files that have one.
#pragma once

#include <duvazav.h>

#include <memory>
#include <string>

struct StreamCloser {
    void operator()(IFILE *stream) const { iclose(stream); }
};
using Stream = std::unique_ptr<IFILE, StreamCloser>;

// Ends the run in the panic of a file that can't be opened, naming it.
inline Stream open_input(const std::string &name) { return Stream(iopen(name.c_str())); }

// Reads the 40 bytes at the start and ends the run unless they are signature.
void check_signature(IFILE *stream, const unsigned char *signature, const std::string &name);
