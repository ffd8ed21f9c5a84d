// Sources that include <allegro.h> first still build and call the library's
// strupr, strlwr and itoa.
#include "clash.h"

#include <testkit.h>

#include <string>

namespace {

TEST(AllegroClash, CAndCppSourcesCallTheLibrary) {
    struct Case {
        void (*fn)(char *, char *, char *);
        const char *number;
    };
    for (const Case &c : {Case{clash_from_c, "-255"}, Case{clash_from_cpp, "ff"}}) {
        std::string upper = "Lamp", lower = "LAMP";
        char number[12] = {};
        c.fn(upper.data(), lower.data(), number);
        EXPECT_EQ(upper, "LAMP");
        EXPECT_EQ(lower, "lamp");
        EXPECT_STREQ(number, c.number);
    }
}

}  // namespace
