// Time that grows with the input, not with its square: one name declared
// very many times, and one very long line, each checked within a few times
// the time of a script of the same size made of distinct names or short
// lines. The sizes make a square cost take seconds and a linear one a few
// tens of milliseconds. The time is the processor time the check used, so
// a machine busy with other work, which makes a run wait, slows neither.
#include <sys/resource.h>

#include <string>

#include "lint.h"

namespace {

double processor_seconds(const rusage &u) {
    const auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// The check runs in a child process; the children's usage grows by its own.
double seconds_to_check(const testkit::TempDir &dir, const std::string &file, const std::string &expected_end) {
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    const testkit::Outcome o = lint::run_in(dir, {file});
    getrusage(RUSAGE_CHILDREN, &after);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.ends_with(expected_end)) << o.out.substr(0, 200);
    return processor_seconds(after) - processor_seconds(before);
}

// Generous: processors shared with other work (caches, a sibling thread of
// the core) slow both runs alike.
void expect_within_a_few_times(double took, double reference) { EXPECT_LT(took, 8 * reference + 0.5); }

TEST(Growth, OneNameDeclaredManyTimes) {
    testkit::TempDir dir;
    std::string same, distinct;
    for (int i = 0; i < 100000; ++i) {
        same += "[page=\"Keeper\"]\n[goto=\"keeper\"]\n[endpage]\n";
        const std::string name = "keeper" + std::to_string(1000000 + i);
        distinct += "[page=\"" + name + "\"]\n[goto=\"" + name + "\"]\n[endpage]\n";
    }
    testkit::write_file(dir.file("same.txt"), same);
    testkit::write_file(dir.file("distinct.txt"), distinct);
    const double reference = seconds_to_check(dir, "distinct.txt", "No errors\n");
    expect_within_a_few_times(seconds_to_check(dir, "same.txt", "No errors\n"), reference);
}

TEST(Growth, OneVeryLongLine) {
    constexpr std::size_t size = std::size_t{96} << 20;
    testkit::TempDir dir;
    const std::string head = "[page=\"a\"]\n", tail = "[goto=\"b\"]\n[endpage]\n";
    std::string lines(size, 'x');
    for (std::size_t i = 99; i < size; i += 100) lines[i] = '\n';
    testkit::write_file(dir.file("short.txt"), head + lines + tail);
    testkit::write_file(dir.file("long.txt"), head + std::string(size, 'x') + tail);
    const double reference = seconds_to_check(dir, "short.txt", "1 errors found\n");
    expect_within_a_few_times(seconds_to_check(dir, "long.txt", "1 errors found\n"), reference);
}

}  // namespace
