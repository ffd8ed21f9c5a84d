// The resize preview drawn in memory: the old map, the new map's window as
// a frame reaching beyond it, and the marks of objects that stay and leave;
// and the size bounds of pictures.
#include "drawing.h"

#include <gtest/gtest.h>

namespace {

using namespace zal::mapset;

struct Drawn {
    int64_t width = 0;
    std::vector<std::vector<uint8_t>> rows;
    Rgb at(int64_t x, int64_t y) const {
        const auto &row = rows.at(static_cast<size_t>(y));
        const auto i = static_cast<size_t>(x) * 3;
        return {row.at(i), row.at(i + 1), row.at(i + 2)};
    }
};

Drawn draw(const Picture &picture) {
    Drawn d;
    d.width = picture_size(picture).width;
    draw_rows(picture, [&](std::span<const uint8_t> row) { d.rows.emplace_back(row.begin(), row.end()); });
    return d;
}

TEST(ResizePreview, FrameAndMarksOverTheOldMap) {
    MapLayers old_map{{3, 2}, {1, 2, 3, 4, 5, 6}, {}, {}};
    // The new map: 3 x 2 from column -1, row 1, so it reaches left of and
    // below the old map.
    const Picture picture = resize_preview(old_map, {-1, 1, 3, 2}, {{2, 0, false}, {0, 1, true}, {0, 1, false}}, 4);
    EXPECT_EQ(picture_cells(picture).x, -1);
    const Drawn d = draw(picture);
    ASSERT_EQ(d.width, 16);         // columns -1 to 2
    ASSERT_EQ(d.rows.size(), 12u);  // rows 0 to 2
    const struct {
        int64_t x, y;
        Rgb expected;
        const char *what;
    } pixels[] = {
        {0, 0, outside_odd, "column -1, row 0: beyond the old map and the frame"},
        {2, 9, outside_odd, "column -1, row 2: beyond the old map, inside the frame"},
        {6, 9, outside_even, "column 0, row 2"},
        {0, 9, frame_line, "the frame's left edge"},
        {2, 11, frame_line, "the frame's bottom edge"},
        {11, 6, frame_line, "the frame's right edge, inside the old map"},
        {6, 4, frame_line, "the frame's top edge over a marked cell"},
        {6, 6, leaving_mark, "an object that leaves, marked over one that stays"},
        {4, 5, tile_colour(4), "the rest of that cell"},
        {14, 2, object_mark, "an object that stays"},
        {12, 0, tile_colour(3), "the corner of its cell"},
        {13, 5, tile_colour(6), "column 2, row 1: outside the frame"},
        {9, 1, tile_colour(2), "column 1, row 0"},
    };
    for (const auto &p : pixels) EXPECT_EQ(d.at(p.x, p.y), p.expected) << p.what;
}

TEST(ResizePreview, FrameInsideTheMapAndMarksOutsideThePicture) {
    MapLayers old_map{{4, 4}, std::vector<uint16_t>(16, 7), std::vector<uint8_t>(16, 0), std::vector<uint8_t>(16, 255)};
    old_map.rooftops[5] = 1;
    const Picture picture = resize_preview(old_map, {1, 1, 2, 2}, {{9, 9, true}, {-3, 0, true}}, 1);
    const Drawn d = draw(picture);
    ASSERT_EQ(d.width, 4);
    ASSERT_EQ(d.rows.size(), 4u);
    EXPECT_EQ(d.at(0, 0), tile_colour(7));
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x) EXPECT_EQ(d.at(x, y), frame_line);  // at 1 pixel a cell, all edge
    EXPECT_EQ(d.at(3, 3), tile_colour(7));
}

TEST(PictureSize, Bounds) {
    const struct {
        int32_t width, height;  // of the map
        int scale;
        std::optional<CellWindow> frame;
        bool refused;
    } cases[] = {
        {1000, 1000, 8, std::nullopt, false},            // 8000 x 8000 pixels
        {1000, 1000, 9, std::nullopt, true},             // 9000 x 9000
        {1, 1, 1, CellWindow{0, 0, 1000000, 1}, false},  // a side of a million pixels
        {1, 1, 1, CellWindow{0, 0, 1000001, 1}, true},
        {1, 1, 1, CellWindow{-2000000000, 0, 1, 1}, true},  // far to the left
        {1, 1, 256, CellWindow{0, 0, int64_t{1} << 32, 1}, true},
    };
    for (const auto &c : cases) {
        MapLayers map{{c.width, c.height}, {}, {}, {}};
        Picture p;
        p.layers = &map;
        p.scale = c.scale;
        p.frame = c.frame;
        EXPECT_EQ(refuse_size(p).has_value(), c.refused) << c.width << " " << c.scale;
    }
}

}  // namespace
