// Fuzz target "pagelint": the link checker on an arbitrary script, read from
// a file into pagelint's fixed report, and held in memory with every rule on
// into a sink that reads every field; then the document index.
#include "harness.h"

#include "check_core.h"
#include "fixed_report.h"

namespace fuzz {

namespace {

// Touches what each event carries, so that the sanitizers see every byte.
class Reader final : public pagelint::CheckSink {
public:
    void begin_file(std::string_view file) override { sum_ += file.size(); }
    void unreadable(const pagelint::ReadFailure &failure) override { sum_ += static_cast<std::size_t>(failure.error); }
    void no_pages() override { ++sum_; }
    void finding(const pagelint::Finding &f) override {
        sum_ += pagelint::message_of(f).size() + f.columns.end - f.columns.begin + f.page.value_or("").size();
        for (const auto &r : f.related) sum_ += r.message.size() + r.columns.end;
        for (const auto &x : f.fixes) sum_ += x.replacement.size() + x.columns.end;
    }
    void end_file(const pagelint::FileTotals &totals) override {
        sum_ += static_cast<std::size_t>(totals.errors + totals.warnings + totals.lines + totals.pages);
    }
    void fatal(pagelint::Fatal) override { ++sum_; }
    std::size_t sum_ = 0;
};

}  // namespace

void pagelint(Bytes data) {
    const std::string name = put_file("script.txt", data);
    guarded([&] {
        pagelint::FixedReport report;
        pagelint::check_file(name, pagelint::RuleSet::legacy(), report);
        const std::string_view text(reinterpret_cast<const char *>(data.data()), data.size());
        Reader reader;
        pagelint::check_text("script.txt", text, pagelint::RuleSet::standard(), reader);
        const pagelint::ScriptIndex index = pagelint::build_index(text);
        for (const auto &link : index.links)
            for (const std::size_t page : index.pages_of(link)) reader.sum_ += index.pages[page].name.size();
    });
}

}  // namespace fuzz
