// The plain checker the link checker is timed against: the same rules, as
// simply as they can be written. Each file is read whole, names go into an
// unordered_set (whole names) and a sorted vector (leading parts), and each
// file's error count is printed, so that a run can be checked against
// pagelint's before it is timed.
//   plain_checker FILE...     prints "FILE ERRORS" a line
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

void fold_into(std::string &out, std::string_view text) {
    out.assign(text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

std::string folded(std::string_view text) {
    std::string out;
    fold_into(out, text);
    return out;
}

bool leads(std::string_view part, std::string_view whole) {
    return part.size() <= whole.size() && whole.compare(0, part.size(), part) == 0;
}

struct Names {
    std::unordered_set<std::string> whole;
    std::vector<std::string> sorted;

    mutable std::string key;  // reused, so that a lookup allocates nothing

    bool accepts(std::string_view target) const {
        fold_into(key, target);
        if (leads(key, "exit") || whole.count(key) != 0) return true;
        const auto next = std::lower_bound(sorted.begin(), sorted.end(), key);
        return next != sorted.end() && leads(key, *next);
    }
};

template <class Visit> void each_line(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const size_t length = end == std::string_view::npos ? text.size() : end + 1;
        visit(text.substr(0, length));
        text.remove_prefix(length);
    }
}

constexpr std::string_view links[] = {"[goto=\"", "[linkto=\"", "[nextpage=\"", "[append=\""};

long check(std::string_view text) {
    Names names;
    long errors = 0;
    bool any_page = false;
    each_line(text, [&](std::string_view line) {
        if (line.find("[page=\"") == std::string_view::npos) return;
        any_page = true;
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (close == open) {
            ++errors;
            return;
        }
        names.whole.insert(folded(line.substr(open + 1, close - open - 1)));
    });
    if (!any_page) return -1;
    names.sorted.assign(names.whole.begin(), names.whole.end());
    std::sort(names.sorted.begin(), names.sorted.end());

    long count = 0;  // links of the current page
    each_line(text, [&](std::string_view line) {
        if (line.find("[page=\"") != std::string_view::npos) count = 0;
        if (line.find("[endpage]") != std::string_view::npos && count == 0) ++errors;
        for (const std::string_view tag : links) {
            const size_t at = line.find(tag);
            if (at == std::string_view::npos) continue;
            ++count;
            const std::string_view rest = line.substr(at + tag.size());
            const size_t close = rest.rfind('"');
            if (close == std::string_view::npos || !names.accepts(rest.substr(0, close))) ++errors;
            return;
        }
        if (line.find("random_page=\"") != std::string_view::npos) ++count;
    });
    return errors;
}

}  // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary | std::ios::ate);
        std::string text(static_cast<size_t>(in.tellg()), '\0');
        in.seekg(0).read(text.data(), static_cast<std::streamsize>(text.size()));
        std::printf("%s %ld\n", argv[i], check(text));
    }
    return 0;
}
