// The loaders' makecol stand-in: the same answers as makecol at every depth
// and component order, and the layouts it reports as whole components.
#include "colour_maker.h"
#include "loader_env.h"

#include <optional>

using namespace loadertest;
using zal::loaders::ColourMaker;

namespace {

struct ColourCase {
    int depth;
    std::optional<std::array<int, 3>> shifts;  // moved component positions
    std::optional<std::array<int, 3>> whole;   // what whole_components reports
};

void PrintTo(const ColourCase &c, std::ostream *os) {
    *os << c.depth << " bits";
    if (c.shifts) *os << ", red at " << (*c.shifts)[0] << ", green at " << (*c.shifts)[1];
}

class ColourMakerTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourMakerTest, AgreesWithMakecol) {
    const ColourCase c = GetParam();
    use_depth(c.depth, 0);
    std::optional<ComponentShifts> moved;
    if (c.shifts) moved.emplace(c.depth, (*c.shifts)[0], (*c.shifts)[1], (*c.shifts)[2]);
    ColourMaker colour;
    EXPECT_EQ(colour.whole_components(), c.whole);
    // Every third value of each component, and 255; at 8 bits, where each
    // makecol is a palette search, every ninth.
    const int step = c.depth == 8 ? 9 : 3;
    for (int r = 0; r < 255 + step; r += step)
        for (int g = 0; g < 255 + step; g += step)
            for (int b = 0; b < 255 + step; b += step) {
                const auto cr = static_cast<uint8_t>(std::min(r, 255)), cg = static_cast<uint8_t>(std::min(g, 255)),
                           cb = static_cast<uint8_t>(std::min(b, 255));
                ASSERT_EQ(colour(cr, cg, cb), makecol(cr, cg, cb)) << r << "," << g << "," << b;
            }
}

using Shifts = std::array<int, 3>;

INSTANTIATE_TEST_SUITE_P(Depths, ColourMakerTest,
                         ::testing::Values(ColourCase{8, {}, {}}, ColourCase{15, {}, {}}, ColourCase{16, {}, {}},
                                           ColourCase{24, {}, Shifts{0, 8, 16}}, ColourCase{32, {}, Shifts{0, 8, 16}},
                                           ColourCase{32, Shifts{16, 8, 0}, Shifts{16, 8, 0}},
                                           ColourCase{32, Shifts{20, 10, 0}, Shifts{20, 10, 0}},
                                           ColourCase{24, Shifts{8, 16, 0}, Shifts{8, 16, 0}}));

}  // namespace
