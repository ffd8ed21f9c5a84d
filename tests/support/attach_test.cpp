// Attached files: ranges inside a host file, found by name in any case.
// The attachment table lives for the whole process, so each case runs in a
// child process of its own.
#include <duvazav.h>
#include <testkit.h>

#include <string>
#include <vector>

namespace {

// Registers byte ranges of a host file under names of their own and reads them back through iopen,
// itell, iseek and ieof. The host holds 300 bytes, each equal to its offset modulo 256, so a byte
// that is read tells where in the host it came from. ifile_attach takes the name, the host, the
// length and then the origin. A table filled by one test would be seen by the next, so the calls
// are made in child processes and their results come back as exit statuses or printed text.
class Attach : public ::testing::Test {
protected:
    testkit::TempDir dir;
    // Built from dir, so it has to stay declared after it; members are initialised in the order of
    // their declaration.
    std::string host = dir.file("host.dat");
    void SetUp() override {
        std::string bytes(300, '\0');
        // The cast keeps the low 8 bits, so offsets 256 to 299 repeat the values 0 to 43.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
        testkit::write_file(host, bytes);
    }
    // Runs fn in a child; it fails the child with a distinct status per check.
    int child(const std::function<int()> &fn) {
        // The value fn returns becomes the exit status: 0 when all its checks held, otherwise the
        // number of the one that failed.
        return testkit::in_child([&] { _exit(fn()); }).status;
    }
};

TEST_F(Attach, RangeSeeksAndEndCountFromTheOrigin) {
    EXPECT_EQ(child([&] {
                  // The range covers host bytes 100 to 149, so the first byte read is 100.
                  if (ifile_attach("Data/Tiles.PCX", host.c_str(), 50, 100) != 1) return 10;
                  IFILE *f = iopen("data/tiles.pcx");
                  if (itell(f) != 0 || ifilelength(f) != 50) return 11;
                  if (igetc(f) != 100) return 12;
                  // Ten before the end of the range is position 40 in it, which is 100 + 40 = 140
                  // in the host.
                  iseek(f, -10, 2);
                  if (std::ftell(f->fp) != 140 || itell(f) != 40) return 13;
                  // From 40 this goes to 49, the last byte of the range. The end is reported only
                  // once that byte, 149, has been read, although the host itself goes on.
                  iseek(f, 9, 1);
                  if (ieof(f) != 0 || igetc(f) != 149 || ieof(f) != 1) return 14;
                  if (std::string(f->name) != host) return 15;
                  iclose(f);
                  return iexist("DATA/TILES.pcx") == 1 && iexist("other") == 0 ? 0 : 16;
              }),
              0);
}

TEST_F(Attach, FirstRegistrationWinsAndPlainFilesWin) {
    const std::string plain = dir.file("plain.txt");
    testkit::write_file(plain, "plain");
    EXPECT_EQ(child([&] {
                  if (ifile_attach("a.cel", host.c_str(), 10, 0) != 1) return 10;
                  // The same name in other letters is refused with 0 and changes nothing: the
                  // length stays 10 and the first byte is 0, not 5.
                  if (ifile_attach("A.CEL", host.c_str(), 20, 5) != 0) return 11;
                  // Attaching under the path of an existing file is accepted, yet iopen still
                  // opens the file on disk, with its 5 bytes.
                  if (ifile_attach(plain.c_str(), host.c_str(), 10, 0) != 1) return 12;
                  IFILE *f = iopen("a.cel");
                  if (ifilelength(f) != 10 || igetc(f) != 0) return 13;
                  IFILE *p = iopen(plain.c_str());
                  return (ifilelength(p) == 5 && igetc(p) == 'p') ? 0 : 14;
              }),
              0);
}

TEST_F(Attach, TableHolds8192NamesAndPanicsAtThe8193rd) {
    auto o = testkit::in_child([&] {
        static std::vector<std::string> names;
        // All the names are built before the first is registered, so growth of the vector cannot
        // move a text whose address was already passed on.
        for (int i = 0; i < 8193; ++i) names.push_back("file" + std::to_string(i));
        // Register in an order that is not sorted, then look every name up.
        for (int i = 8191; i >= 0; --i)
            if (ifile_attach(names[static_cast<size_t>(i)].c_str(), host.c_str(), 1, i % 300) != 1) _exit(10);
        // Each name got the origin i % 300, which stays inside the host and shows whether the
        // lookup found the right entry.
        for (int i = 0; i < 8192; ++i) {
            IFILE *f = iopen(names[static_cast<size_t>(i)].c_str());
            if (f->origin != i % 300) _exit(11);
            iclose(f);
        }
        // Printed before the last call, so the parent can tell that the panic came at the 8193rd
        // name and not during the fill or the lookups.
        std::fputs("all found\n", stdout);
        ifile_attach(names[8192].c_str(), host.c_str(), 1, 0);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out.rfind("all found\n", 0), 0u) << o.out;
    EXPECT_NE(o.out.find("* ifile_attach: Too many files\n"), std::string::npos);
    EXPECT_NE(o.out.find("* file8192\n"), std::string::npos);
}

TEST_F(Attach, MissingHostPanicsWithItsName) {
    auto o = testkit::in_child([&] {
        // Registering does not open the host, so a missing one goes unnoticed until iopen, which
        // then names the host and not the attached name.
        ifile_attach("x.wav", "/nonexistent/host.dat", 1, 0);
        iopen("X.WAV");
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("* iopen: fopen failed on file\n"), std::string::npos);
    EXPECT_NE(o.out.find("* /nonexistent/host.dat\n"), std::string::npos);
}

}  // namespace
