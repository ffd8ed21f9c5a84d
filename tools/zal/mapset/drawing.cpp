// Map pictures drawn one row of cells at a time, so that only that band of
// pixels is held.
#include "drawing.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace zal::mapset {

// Draws a map picture one row of cells at a time and hands out finished pixel rows. picture_cells
// decides which cells are shown; picture_size, refuse_size and Painter all build on it, so they
// agree on the extent. For each row of cells Painter fills its band with the cells, then the
// marks, then the frame, each over the one before. A map of 100 x 80 cells with a frame of 120 x
// 80 at column -10 gives a window from column -10, 120 cells wide and 80 high.
CellWindow picture_cells(const Picture &p) {
    const MapSize size = p.layers->size;
    CellWindow w{0, 0, size.width, size.height};
    if (!p.frame) return w;
    const int64_t x0 = std::min<int64_t>(0, p.frame->x), y0 = std::min<int64_t>(0, p.frame->y);
    const int64_t x1 = std::max<int64_t>(size.width, p.frame->x + p.frame->width);
    const int64_t y1 = std::max<int64_t>(size.height, p.frame->y + p.frame->height);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelSize picture_size(const Picture &p) {
    const CellWindow cells = picture_cells(p);
    return {cells.width * p.scale, cells.height * p.scale};
}

// The scale has to be at least 1, as it is used as a divisor here.
std::optional<std::string> refuse_size(const Picture &p) {
    const CellWindow cells = picture_cells(p);
    // Sides of up to 2^33 cells times a scale of up to 2^31 stay inside 64 bits;
    // the product is checked side by side first.
    const bool too_wide = cells.width > max_side / p.scale || cells.height > max_side / p.scale;
    // Exactly at the limit is allowed: 1024 x 1024 cells at scale 8 make 8192 x 8192 pixels and
    // pass, while scale 9 is refused.
    if (!too_wide && cells.width * p.scale * cells.height * p.scale <= max_pixels) return std::nullopt;
    char text[200];
    std::snprintf(text, sizeof text,
                  "a picture of %" PRId64 " x %" PRId64 " cells at %d pixels a cell is over the limit of %" PRId64
                  " pixels (%" PRId64 " a side); choose a smaller --scale",
                  cells.width, cells.height, p.scale, max_pixels, max_side);
    return text;
}

// Works on its own copy, so the caller's scale stays as it was. A map of 3000 x 3000 cells tried
// from 4 gives 2, as 12000 and 9000 pixels a side are too many and 6000 fit. Scale 1 is returned
// untested, so the caller still has to ask refuse_size.
int fitting_scale(Picture picture, int largest) {
    picture.scale = largest;
    while (picture.scale > 1 && refuse_size(picture)) --picture.scale;
    return picture.scale;
}

namespace {

// Keeps a reference to the Picture, which has to outlive it and have its layers set. The band
// holds the pixels of one row of cells and is used again for the next.
class Painter {
public:
    explicit Painter(const Picture &p) : p_(p), cells_(picture_cells(p)), size_(picture_size(p)) {
        // Three bytes a pixel: 100 cells across at scale 8 take 800 x 3 x 8 = 19200 bytes, however
        // many rows the map has.
        band_.resize(static_cast<size_t>(size_.width) * 3 * static_cast<size_t>(p.scale));
        // A copy, since sorting must not reorder the caller's marks.
        marks_ = p.marks;
        // Leaving marks sort last in their cell, so they are drawn on top.
        std::sort(marks_.begin(), marks_.end(), [](const Mark &a, const Mark &b) {
            return std::tie(a.y, a.x, a.leaving) < std::tie(b.y, b.x, b.leaving);
        });
    }

    // The marks are sorted by row, so one iterator moves down along with the picture: marks above
    // it are skipped and those below it are never reached. The spans passed to `row` point into
    // the band, which the next row of cells overwrites, so the callback has to use or copy the
    // bytes before it returns.
    void draw(const std::function<void(std::span<const uint8_t>)> &row) {
        auto mark = marks_.begin();
        for (int64_t cy = 0; cy < cells_.height; ++cy) {
            const int64_t map_y = cells_.y + cy;
            for (int64_t cx = 0; cx < cells_.width; ++cx) cell(cx, cells_.x + cx, map_y);
            while (mark != marks_.end() && mark->y < map_y) ++mark;
            for (; mark != marks_.end() && mark->y == map_y; ++mark) draw_mark(*mark);
            if (p_.frame) draw_frame(cy);
            const size_t stride = static_cast<size_t>(size_.width) * 3;
            for (int ly = 0; ly < p_.scale; ++ly)
                row(std::span(band_).subspan(static_cast<size_t>(ly) * stride, stride));
        }
    }

private:
    // px counts across the whole picture, ly only within the band. Neither is checked here, so
    // callers have to stay in range. With a width of 800, px 5 and ly 2 land at byte (2 x 800 + 5)
    // x 3 = 4815.
    void put(int64_t px, int ly, Rgb c) {
        uint8_t *at =
            &band_[(static_cast<size_t>(ly) * static_cast<size_t>(size_.width) + static_cast<size_t>(px)) * 3];
        at[0] = c.r;
        at[1] = c.g;
        at[2] = c.b;
    }

    // The colour at pixel (lx, ly) of a map cell.
    Rgb map_pixel(size_t index, uint16_t tile, int lx, int ly) const {
        const MapLayers &l = *p_.layers;
        // The light comes last, so it dims the roof tint as well. Grey 160 under a roof gets red
        // (160 + 765) / 4 = 231, and light 128 brings that down to 116.
        Rgb c = no_tiles;
        if (p_.tiles && !l.tiles.empty()) {
            const Tileset *t = p_.tileset;
            // Takes the nearest tileset pixel, multiplying before dividing: a 16 pixel tile at
            // scale 4 is sampled at 0, 4, 8 and 12. A number past the end of the tileset falls
            // back to its hashed colour.
            c = t && tile < t->tiles() ? t->pixel(tile, lx * t->tile_size() / p_.scale, ly * t->tile_size() / p_.scale)
                                       : tile_colour(tile);
        }
        if (p_.rooftops && !l.rooftops.empty() && l.rooftops[index] != 0) c = with_roof(c);
        if (p_.lightmaps && !l.lightmaps.empty()) c = lit(c, l.lightmaps[index]);
        return c;
    }

    void cell(int64_t cx, int64_t map_x, int64_t map_y) {
        const MapSize size = p_.layers->size;
        const int64_t px = cx * p_.scale;
        // Has to come before the index is worked out, since cells that only the frame covers have
        // no entry in the layers.
        if (map_x < 0 || map_y < 0 || map_x >= size.width || map_y >= size.height) {
            // The sum can be negative, and -1 % 2 is -1 in C++, so the test compares with 0 and
            // not with 1.
            const Rgb c = (map_x + map_y) % 2 == 0 ? outside_even : outside_odd;
            for (int ly = 0; ly < p_.scale; ++ly)
                for (int lx = 0; lx < p_.scale; ++lx) put(px + lx, ly, c);
            return;
        }
        // Layers are stored row by row: column 3 of row 2 in a map 100 wide is entry 203. A layer
        // that is not empty needs an entry for every cell of the map.
        const auto index = static_cast<size_t>(map_y * size.width + map_x);
        const uint16_t tile = p_.layers->tiles.empty() ? 0 : p_.layers->tiles[index];
        for (int ly = 0; ly < p_.scale; ++ly)
            for (int lx = 0; lx < p_.scale; ++lx) put(px + lx, ly, map_pixel(index, tile, lx, ly));
    }

    // A square in the middle of the cell, the whole cell below 4 pixels.
    void draw_mark(const Mark &m) {
        // Only the column needs a check, as draw passes on just the marks of the current row.
        const int64_t cx = m.x - cells_.x;
        if (cx < 0 || cx >= cells_.width) return;
        // Scale 8 gives a margin of 2 and so a square of 4 x 4 pixels; below 4 the division gives
        // 0.
        const int margin = p_.scale / 4;
        for (int ly = margin; ly < p_.scale - margin; ++ly)
            for (int lx = margin; lx < p_.scale - margin; ++lx)
                put(cx * p_.scale + lx, ly, m.leaving ? leaving_mark : object_mark);
    }

    // A line along the inner edge of the window's border cells.
    void draw_frame(int64_t cy) {
        const CellWindow &f = *p_.frame;
        if (f.width <= 0 || f.height <= 0) return;
        const int64_t s = p_.scale, thick = std::max<int64_t>(1, s / 4);
        // Measured from the picture's left edge, not the map's. picture_cells takes in the whole
        // frame, so these pixels always lie inside the band.
        const int64_t left = (f.x - cells_.x) * s, right = left + f.width * s;
        const int64_t top = (f.y - cells_.y) * s, bottom = top + f.height * s;
        for (int ly = 0; ly < p_.scale; ++ly) {
            const int64_t py = cy * s + ly;
            // Runs for each row of cells, also for those above or below the frame, which are left
            // untouched.
            if (py < top || py >= bottom) continue;
            const bool edge_row = py < top + thick || py >= bottom - thick;
            for (int64_t px = left; px < right; ++px)
                if (edge_row || px < left + thick || px >= right - thick) put(px, ly, frame_line);
        }
    }

    const Picture &p_;
    CellWindow cells_;
    PixelSize size_;
    std::vector<uint8_t> band_;
    std::vector<Mark> marks_;
};

}  // namespace

void draw_rows(const Picture &picture, const std::function<void(std::span<const uint8_t>)> &row) {
    Painter(picture).draw(row);
}

// Keeps only a pointer to old_map, so the layers have to live as long as the Picture is used. The
// layer switches keep their defaults, all on, and no tileset is set.
Picture resize_preview(const MapLayers &old_map, CellWindow new_map, std::vector<Mark> marks, int scale) {
    Picture p;
    p.layers = &old_map;
    p.scale = scale;
    p.marks = std::move(marks);
    p.frame = new_map;
    return p;
}

}  // namespace zal::mapset
