// The round trip on seeded random maps: growing a map by offsets (-dx, -dy)
// and cutting it back at (dx, dy) to its old size gives back its three layers
// byte for byte and every object whose coordinates stayed at 0 or above.
#include "resize_run.h"

#include <random>

namespace {

using namespace resize_run;

TEST(RoundTrip, GrowingThenCuttingBackGivesTheOldMap) {
    std::mt19937 rng(20240607);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 40; ++trial) {
        const int32_t w = pick(1, 9), h = pick(1, 9), dx = pick(0, 4), dy = pick(0, 4), ex = pick(0, 3),
                      ey = pick(0, 3);
        SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << w << "x" << h << " grown by " << dx << "," << dy
                                        << " and " << ex << "," << ey);
        MapSet old(w, h);
        for (auto &c : old.tiles) c = static_cast<uint16_t>(pick(0, 65535));
        for (auto &c : old.rooftops) c = static_cast<uint8_t>(pick(0, 255));
        for (auto &c : old.lightmaps) c = static_cast<uint8_t>(pick(0, 255));
        // Coordinates near 0, some of them below it, which can't come back.
        std::vector<std::string> records;
        const int count = pick(0, 6);
        for (int i = 0; i < count; ++i) records.push_back(object_record(pick(-2, w + 2), pick(-2, h + 2), i + 1));
        old.objects.lumps_at.clear();
        old.objects.file = wad({{"MAPINFO", "x"}, {"OBJECTS ", objects_lump(count, records)}}, &old.objects.lumps_at);

        testkit::TempDir dir;
        const Files before = files_of(old);
        write_set(dir.file("old"), before);
        ASSERT_EQ(resize(dir, "old", answers(w + dx + ex, h + dy + ey, -dx, -dy, "grown")).status, 0);
        ASSERT_EQ(resize(dir, "grown", answers(w, h, dx, dy, "back")).status, 0);
        const Files back = read_set(dir.file("back"));

        EXPECT_EQ(back.map.substr(192), before.map.substr(192));
        EXPECT_EQ(back.mz2, before.mz2);
        EXPECT_EQ(back.mz3, before.mz3);
        ASSERT_EQ(back.mz1.size(), before.mz1.size());
        const size_t first = old.objects.lumps_at[1] + 8;
        for (int i = 0; i < count; ++i)
            for (int word : {6, 7}) {
                const size_t at = first + 252 * i + 4 * word;
                const auto was = static_cast<int32_t>(get32(before.mz1, at));
                if (was >= 0) {
                    EXPECT_EQ(static_cast<int32_t>(get32(back.mz1, at)), was) << "object " << i;
                }
            }
    }
}

}  // namespace
