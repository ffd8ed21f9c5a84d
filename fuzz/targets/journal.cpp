// Fuzz target "journal": the reader of the record of a map set's intended
// moves, and the recovery that acts on it. A journal the reader takes is
// exactly the text that would be written for its moves; one it refuses
// makes the recovery fail and leaves the journal where it was.
// Input: the journal file.
#include "harness.h"

#include "journal.h"
#include "output_names.h"
#include "recovery.h"

#include <filesystem>
#include <string>

namespace fuzz {

void journal(Bytes data) {
    const auto bytes = std::as_bytes(data);
    const auto moves = read_journal(bytes);
    if (moves) {
        const std::string text = journal_text(*moves);
        expect(text.size() == data.size() && std::equal(text.begin(), text.end(), data.begin(), data.end(),
                                                         [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }),
               "an accepted journal is not the text written for its moves");
    }
    const std::string base = work_folder() + "/set";
    put_file("set.mzj", data);
    const Recovery r = recover_map_set(base);
    expect(moves || !r.failure.empty(), "a refused journal was recovered");
    expect(moves || std::filesystem::exists(journal_name(base)), "a refused journal was removed");
    std::filesystem::remove(journal_name(base));
}

}  // namespace fuzz
