// The map header record of the .map file and the three layer signatures.
#include <zal_maps.h>

namespace {

constexpr int reserved_words = 6;

}  // namespace

extern "C" {

const unsigned char zal_map_signature[ZAL_SIGNATURE_SIZE] = "On 25 November '97 an F15 was murdered\x1a";
const unsigned char zal_rooftop_signature[ZAL_SIGNATURE_SIZE] = "Two F16s were murdered on 7,8 Jan 1998\x1a";
const unsigned char zal_lightmap_signature[ZAL_SIGNATURE_SIZE] = "Weep for the MiG29s murdered in Kosovo\x1a";

void read_WORLD(WORLD *header, IFILE *stream) {
    header->version = static_cast<uint32_t>(igetl_reverse(stream));
    header->width = igetl_native(stream);
    header->height = igetl_native(stream);
    for (int i = 0; i < reserved_words; ++i) igetl_native(stream);  // the layer references' places
    for (int32_t &word : header->kept) word = igetl_native(stream);
    iread(header->trailing, sizeof header->trailing, stream);
}

void write_WORLD(WORLD *header, IFILE *stream) {
    iputl_reverse(static_cast<int32_t>(header->version), stream);
    iputl_native(header->width, stream);
    iputl_native(header->height, stream);
    for (int i = 0; i < reserved_words; ++i) iputl_native(0, stream);
    for (int32_t word : header->kept) iputl_native(word, stream);
    iwrite(header->trailing, sizeof header->trailing, stream);
}

}  // extern "C"
