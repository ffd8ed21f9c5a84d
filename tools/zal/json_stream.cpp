// Piecewise JSON output laid out as nlohmann's dump(2).
#include "json_stream.h"

namespace zal {

namespace {

// Produces JSON text in fragments that join into one document. open_object stops after an object's
// last member, so StreamedArray::open and close_object can both start with a comma; the caller
// keeps that order and closes the array before the object around it.
std::string indent(int depth) { return std::string(static_cast<std::size_t>(2 * depth), ' '); }

}  // namespace

void put(std::FILE *out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

std::string dump_at(const nlohmann::ordered_json &value, int depth) {
    const std::string whole = value.dump(2);
    // At depth 2 each line after the first gains four spaces: a member dumped at two stands at
    // six, the closing brace at four.
    const std::string margin = "\n" + indent(depth);
    std::string out;
    out.reserve(whole.size() + whole.size() / 4);
    // A dumped string never holds a raw line end, so every one starts a line.
    std::size_t from = 0;
    for (std::size_t end; (end = whole.find('\n', from)) != std::string::npos; from = end + 1) {
        out.append(whole, from, end - from);
        out += margin;
    }
    out.append(whole, from);
    return out;
}

std::string open_object(const nlohmann::ordered_json &object, int depth) {
    std::string text = dump_at(object, depth);
    // An empty object dumps as {} with no line end, and resize would throw on the npos from rfind.
    text.resize(text.rfind('\n'));  // drop the line of the closing brace
    return text;
}

std::string close_object(const nlohmann::ordered_json &object, int depth) {
    std::string text;
    for (const auto &[key, value] : object.items())
        text += ",\n" + indent(depth + 1) + nlohmann::ordered_json(key).dump() + ": " + dump_at(value, depth + 1);
    return text + "\n" + indent(depth) + "}";
}

void StreamedArray::open(std::string_view key) {
    put(out_, ",\n" + indent(depth_) + nlohmann::ordered_json(key).dump() + ": [");
}

void StreamedArray::add(const nlohmann::ordered_json &item) {
    begin_item();
    put(out_, dump_at(item, depth_ + 1));
}

void StreamedArray::begin_item() {
    put(out_, (empty_ ? "\n" : ",\n") + indent(depth_ + 1));
    empty_ = false;
}

// Without items the bracket follows directly, giving [] as dump(2) does.
void StreamedArray::close() { put(out_, empty_ ? "]" : "\n" + indent(depth_) + "]"); }

}  // namespace zal
