// PCX run-length decoding in pieces: the coded bytes may come a block at a
// time and the output a row at a time, with runs going on across both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zal::loaders {

class PcxRle {
public:
    // Decodes from the front of coded into out and drops the coded bytes it
    // used; stops when out is full or coded is used up. Returns the count of
    // bytes decoded into out; the bytes of out after them may have been
    // written too and are to be decoded into by the next call.
    size_t decode(std::span<const uint8_t> &coded, std::span<uint8_t> out);

    // Fills out as if the coded bytes went on with zeros: the run under way
    // ends (with 0 if its value byte never came) and zeros follow.
    void finish_with_zeros(std::span<uint8_t> out);

private:
    size_t run_ = 0;  // bytes of value_ still to write
    uint8_t value_ = 0;
    size_t waiting_ = 0;  // length of a run whose value byte comes next
    bool has_waiting_ = false;
};

}  // namespace zal::loaders
