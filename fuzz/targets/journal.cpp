// Fuzz target "journal": the reader of the record of a map set's intended
// moves, and the recovery that acts on it. A journal the reader takes is
// exactly the text that would be written for its moves; no journal, taken
// or refused, is replayed onto a folder that holds none of the files it
// was written for: the recovery fails and leaves the journal where it was.
// Input: the journal file of the map set "pending", alone in its folder.
#include "harness.h"

#include "journal.h"
#include "output_names.h"

#include <resize/recovery.h>

#include <filesystem>
#include <string>

namespace fuzz {

void journal(Bytes data) {
    const auto bytes = std::as_bytes(data);
    const auto moves = resize::read_journal(bytes);
    if (moves) {
        const std::string text = resize::journal_text(*moves);
        expect(text.size() == data.size() && std::equal(text.begin(), text.end(), data.begin(), data.end(),
                                                        [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }),
               "an accepted journal is not the text written for its moves");
    }
    const std::string base = work_folder() + "/pending";
    put_file("pending.mzj", data);
    const auto pending = resize::pending_journal(base);
    expect(pending && !pending->replayable() && !resize::pending_text(base, *pending).empty(),
           "a journal without its files was found replayable");
    const resize::Recovery r = resize::recover_map_set(base);
    expect(r.failed() && r.moved == 0 && !resize::recovery_line(base, r).empty(),
           "a journal without its files was recovered");
    expect(std::filesystem::exists(resize::journal_name(base)), "a journal that was not replayed was removed");
    std::filesystem::remove(resize::journal_name(base));
}

}  // namespace fuzz
