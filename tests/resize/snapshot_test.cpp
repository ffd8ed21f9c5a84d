// One state of the old map: resize opens all four old files before its first
// question, so a set replaced under the same names while it waits for the
// answers (a run in place by someone else) is not mixed into the new map.
#include "resize_run.h"

namespace {

using namespace resize_run;
namespace fs = std::filesystem;

TEST(Snapshot, ASetReplacedDuringTheQuestionsIsNotMixedIn) {
    testkit::TempDir dir;
    const MapSet map(4, 3);
    write_set(dir.file("old"), files_of(map));
    MapSet other = map;
    for (auto *layer : {&other.rooftops, &other.lightmaps}) std::ranges::fill(*layer, uint8_t{9});
    std::ranges::fill(other.tiles, uint16_t{7});
    other.objects.file = rebased(map.objects.file, map.objects.lumps_at[1], -3, -3);
    write_set(dir.file("other"), files_of(other));

    const Started run = start({RESIZE_PATH, "old"}, "", dir.path().string(), true);
    // The lightmaps are the last old file opened (a run that opens them only
    // after the answers is given them after a while).
    ASSERT_TRUE(wait_until_open(run.pid, dir.file("old.mz3")));
    for (const std::string ext : {".map", ".mz1", ".mz2", ".mz3"})
        fs::rename(dir.file("other" + ext), dir.file("old" + ext));
    const std::string rest = answers(4, 3, 0, 0);
    ASSERT_EQ(write(run.in, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    close(run.in);
    const Finished o = finish(run);

    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, straight_run(4, 3, 4, 3));
    EXPECT_TRUE(read_set(dir.file("new")) == expected(map, 4, 3, 0, 0));
    EXPECT_TRUE(read_set(dir.file("old")) == files_of(other));
}

}  // namespace
