// Every seed and every input that ever crashed a fuzz target goes through that
// target's function again: a crash, a sanitizer report or a broken promise
// fails the test; a panic (status 1) is the engine refusing the file.
#include "harness.h"

#include "testkit.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Target {
    const char *name;
    void (*run)(fuzz::Bytes);
};

void PrintTo(const Target &target, std::ostream *os) { *os << target.name; }

constexpr Target targets[] = {
    {"objects", fuzz::objects}, {"grid", fuzz::grid}, {"pcx", fuzz::pcx},           {"cel", fuzz::cel},
    {"jpeg", fuzz::jpeg},       {"wav", fuzz::wav},   {"pagelint", fuzz::pagelint}, {"text", fuzz::text},
    {"journal", fuzz::journal}, {"lsp", fuzz::lsp},   {"mapset", fuzz::mapset},     {"tiled", fuzz::tiled},
};

std::vector<std::filesystem::path> inputs(const std::string &folder) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') found.push_back(entry.path());
    return found;
}

class Replay : public testing::TestWithParam<Target> {};

TEST_P(Replay, SeedsAndRegressionsRunClean) {
    const Target target = GetParam();
    fuzz::work_folder();  // made here, so that the children share it
    const std::string corpus = std::string(FUZZ_DIR) + "/corpus/" + target.name;
    const std::string regressions = std::string(FUZZ_DIR) + "/regressions/" + target.name;
    const auto seeds = inputs(corpus);
    EXPECT_FALSE(seeds.empty()) << "no seeds in " << corpus;
    auto all = seeds;
    for (const auto &p : inputs(regressions)) all.push_back(p);
    for (const auto &path : all) {
        const std::string bytes = testkit::read_file(path.string());
        const auto data = fuzz::Bytes(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        const testkit::Outcome o = testkit::in_child([&] { target.run(data); });
        EXPECT_TRUE(o.status == 0 || o.status == 1) << path << " ended with status " << o.status;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, testing::ValuesIn(targets),
                         [](const testing::TestParamInfo<Target> &info) { return std::string(info.param.name); });

}  // namespace
