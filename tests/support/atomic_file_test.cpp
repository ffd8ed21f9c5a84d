// Files written whole or not at all: the content appears under its name only
// on commit, with the permissions of the umask; a file not committed leaves
// nothing, and while it is written its temporary is registered, so that the
// removal an interrupt makes finds it.
#include <duvazav_files.h>
#include <testkit.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> listing(const testkit::TempDir &dir) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    return names;
}

void put(const duvazav::AtomicFile &file, const std::string &text) {
    ASSERT_EQ(write(file.fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(AtomicFile, TakesItsNameOnlyOnCommitWithTheUmasksMode) {
    testkit::TempDir dir;
    const std::string target = dir.file("out.dat");
    testkit::write_file(target, "old");
    const mode_t mask = umask(027);
    {
        duvazav::AtomicFile file(target, target + ".tmp-XXXXXX", duvazav::new_file_mode());
        ASSERT_TRUE(file.is_open()) << file.error();
        put(file, "new content");
        EXPECT_EQ(testkit::read_file(target), "old");
        EXPECT_EQ(listing(dir).size(), 2u);
        EXPECT_EQ(file.commit(), 0);
    }
    umask(mask);
    EXPECT_EQ(testkit::read_file(target), "new content");
    EXPECT_EQ(listing(dir), std::vector<std::string>{"out.dat"});
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicFile, OneNotCommittedLeavesNothing) {
    testkit::TempDir dir;
    {
        duvazav::AtomicFile file(dir.file("out.dat"), dir.file("out.dat.tmp-XXXXXX"), 0644);
        put(file, "half");
    }
    EXPECT_TRUE(listing(dir).empty());
    // One in a folder that isn't there is never made.
    const duvazav::AtomicFile nowhere(dir.file("no/out.dat"), dir.file("no/out.dat.tmp-XXXXXX"), 0644);
    EXPECT_FALSE(nowhere.is_open());
    EXPECT_EQ(nowhere.error(), ENOENT);
}

// What the interrupt handler calls removes the temporaries still written,
// and none that took their names or were kept.
TEST(AtomicFile, TemporariesAreRegisteredUntilTheyTakeTheirNames) {
    testkit::TempDir dir;
    const auto make = [&](const std::string &name) {
        return duvazav::AtomicFile(dir.file(name), dir.file(name + ".tmp-XXXXXX"), 0644);
    };
    duvazav::AtomicFile written = make("written"), committed = make("committed"), kept = make("kept");
    ASSERT_EQ(committed.commit(), 0);
    kept.keep();
    const std::string kept_temporary = kept.temporary();
    EXPECT_EQ(listing(dir).size(), 3u);
    duvazav::temporaries::remove_all();
    EXPECT_FALSE(testkit::exists(written.temporary()));
    EXPECT_TRUE(testkit::exists(dir.file("committed")));
    EXPECT_TRUE(testkit::exists(kept_temporary));
}

}  // namespace
