// The names of what a Tiled map keeps of a map set beyond its layers and
// objects, and the order the set's files are put together in from them.
// Tiled gives properties back sorted by name, so nothing rests on order.
#pragma once

namespace zal::tiled::keep {

// The .map: its version word (8 hex digits: an int property would turn
// negative) and its bytes from 52 to 191 (the reserved and kept words and
// the trailing block), base64.
inline constexpr char version[] = "zal.map.version";
inline constexpr char header[] = "zal.map.header";
// The .mz1 is made of, in this order: objects.head (base64: the leading
// area and the container up to the "OBJECTS " lump), the record count (the
// objects layer's objects), objects.word (8 hex digits: the word after the
// count), one 252-byte record per object in the layer's order, and
// objects.tail (base64: everything after the last record). objects.count is
// the count when exported: offsets past the records move with it.
inline constexpr char objects_head[] = "zal.objects.head";
inline constexpr char objects_word[] = "zal.objects.word";
inline constexpr char objects_tail[] = "zal.objects.tail";
inline constexpr char objects_count[] = "zal.objects.count";
inline constexpr char order[] = "zal.order";
inline constexpr char order_text[] =
    "map: signature, zal.map.version, width, height, zal.map.header, tiles layer; "
    "mz1: zal.objects.head, count, zal.objects.word, zal.record of each object in layer order, zal.objects.tail; "
    "mz2: signature, roofs layer; mz3: signature, light layer";

// Each object's whole stored entry (the 220-byte record and the 32 bytes
// after it), base64, and its object_id as an int.
inline constexpr char record[] = "zal.record";
inline constexpr char object_id[] = "object_id";

}  // namespace zal::tiled::keep
