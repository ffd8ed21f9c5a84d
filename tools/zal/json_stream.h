// Writing a large JSON document piece by piece, laid out as dump(2) lays it
// out whole: the members around a long array are written first and last,
// and the array's items one at a time (an item may hold a long array of its
// own), so that the document is never held.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <string_view>

namespace zal {

// value.dump(2) as it stands `depth` levels deep: its lines after the first
// indented by 2 × depth spaces.
std::string dump_at(const nlohmann::ordered_json &value, int depth);

// dump_at of an object (not empty), without its closing brace: its last
// member is the end, so that more members can follow.
std::string open_object(const nlohmann::ordered_json &object, int depth);

// The members of object as more members of an object open_object began at
// `depth`, each after a comma, and the closing brace.
std::string close_object(const nlohmann::ordered_json &object, int depth);

// An array member whose items are written as they come.
class StreamedArray {
public:
    // For an array `depth` levels deep.
    StreamedArray(std::FILE *out, int depth) : out_(out), depth_(depth) {}
    // Writes `,"key": [` after the member before it.
    void open(std::string_view key);
    void add(const nlohmann::ordered_json &item);
    // Begins an item that the caller writes, laid out `depth + 1` levels deep.
    void begin_item();
    void close();  // writes the closing bracket

private:
    std::FILE *out_;
    int depth_;
    bool empty_ = true;
};

// Writes text to out whole.
void put(std::FILE *out, std::string_view text);

}  // namespace zal
