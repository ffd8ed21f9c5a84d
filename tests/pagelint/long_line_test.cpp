// Lines of any length: each is one line, searched whole, with names and
// targets kept whole however long they are.
#include <string>

#include "lint.h"

namespace {

TEST(LongLines, CountAsOneLineAndKeepNamesWhole) {
    const std::string name(2000, 'n');
    std::string script;
    script += std::string(1020, ' ') + "[page=\"" + name + "\"]\n";  // tag across column 1023
    script += std::string(5000, 'x') + "[goto=\"" + name + "\"]\n";
    script += "[goto=\"" + name.substr(0, 1500) + "\"]\n";
    script += "[goto=\"" + name + "z\"]\n";
    script += "[endpage]\n";
    script += "[page=\"big\"]" + std::string(3 << 20, 'y') + "[goto=\"nowhere\"]\n";
    script += "[endpage]\n";
    script += "[goto=\"q\"]\n";
    EXPECT_EQ(lint::report_of(script), "Page '" + name + "z' not found in link at line 4 in page '" + name +
                                           "'\n"
                                           "Page 'nowhere' not found in link at line 6 in page 'big'\n"
                                           "Page 'q' not found in link at line 8 in page '<unknown>'\n"
                                           "3 errors found\n");
}

// Megabytes of lines of every length up to a few hundred bytes: wherever
// reads split the file, every tag is found and every line number is right.
TEST(LongLines, TagsAreFoundWhereverTheFileIsSplit) {
    std::string script = "[page=\"a\"]\n";
    std::string report;
    for (int line = 2; line < 20000; ++line) {
        const std::string pad(static_cast<size_t>(line % 251), ' ');
        const std::string target(static_cast<size_t>(line % 37 + 1), 'q');
        script += pad + "[goto=\"" + target + "\"]" + pad + "\n";
        report += "Page '" + target + "' not found in link at line " + std::to_string(line) + " in page 'a'\n";
    }
    EXPECT_EQ(lint::report_of(script), report + "19998 errors found\n");
}

}  // namespace
