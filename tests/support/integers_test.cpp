// Integer forms on IFILE streams: byte orders, end-of-file values, ieof;
// and the little-endian load and store on bytes in memory.
#include <duvazav.h>
#include <duvazav_bytes.hpp>
#include <testkit.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Writes and reads integers of two, four and eight bytes through IFILE streams and compares them
// with bytes spelled out by hand. The reverse forms put the most significant byte first, the
// native ones follow the host, which these tests take to be little-endian. open_bytes turns a text
// into a stream to read, written collects what a function puts out, and both use the same file, so
// a stream is closed before the next is opened. The in-memory load and store are checked without a
// file.
class Integers : public ::testing::Test {
protected:
    testkit::TempDir dir;
    std::string path = dir.file("ints.bin");

    IFILE *open_bytes(const std::string &bytes) {
        testkit::write_file(path, bytes);
        return iopen(path.c_str());
    }

    template <typename Fn> std::string written(Fn fn) {
        IFILE *out = iopen_write(path.c_str());
        fn(out);
        // Closed before the file is read back, since bytes still held in the stream's buffer would
        // be missing.
        iclose(out);
        return testkit::read_file(path);
    }
};

TEST_F(Integers, ReadersTakeTheirByteOrder) {
    // The length is given because the text contains a zero byte, where a plain literal would end.
    // The bytes 01 02 read as 258 in reverse and 513 in native order, and 80 00 as 32768, without
    // a sign.
    IFILE *f = open_bytes(std::string("\x01\x02\x01\x02\x80\x00\x01\x02\x03\x04\x01\x02\x03\x04", 14));
    EXPECT_EQ(igetsh_reverse(f), 258);
    EXPECT_EQ(igetsh_native(f), 513);
    EXPECT_EQ(igetsh_reverse(f), 32768);
    EXPECT_EQ(igetl_reverse(f), 0x01020304);
    EXPECT_EQ(igetl_native(f), 0x04030201);
    iclose(f);

    f = open_bytes("\x01\x02\x03\x04\x05\x06\x07\x08\x01\x02\x03\x04\x05\x06\x07\x08");
    EXPECT_EQ(igetll_reverse(f), 0x0102030405060708LL);
    EXPECT_EQ(igetll_native(f), 0x0807060504030201LL);
    iclose(f);
}

TEST_F(Integers, EndOfFileReadsAsAllBitsSet) {
    IFILE *f = open_bytes("");
    // The same value as a real 0xFF byte, so a caller that must tell them apart has to ask ieof.
    EXPECT_EQ(igetc(f), 255);
    EXPECT_EQ(igetsh_reverse(f), 0xFFFF);
    EXPECT_EQ(igetl_reverse(f), -1);
    EXPECT_EQ(igetll_reverse(f), -1);
    EXPECT_EQ(igetsh_native(f), 0xFFFF);
    EXPECT_EQ(igetl_native(f), -1);
    EXPECT_EQ(igetll_native(f), -1);
    iclose(f);

    f = open_bytes("\x12");  // a reverse read past the end fills with 0xFF
    EXPECT_EQ(igetsh_reverse(f), 0x12FF);
    iclose(f);
}

TEST_F(Integers, WritersPutTheirByteOrder) {
    // Values too wide for their form lose the upper bits: 0x10203 is stored as 02 03 and 0x141 as
    // 41. The sizes 4 + 4 + 2 + 2 + 1 + 8 + 8 make the 29 bytes expected.
    EXPECT_EQ(written([](IFILE *f) {
                  iputl_reverse(0x01020304, f);
                  iputl_native(0x01020304, f);
                  iputsh_reverse(0x10203, f);  // low 16 bits only
                  iputsh_native(0x0102, f);
                  iputc(0x141, f);
                  iputll_reverse(0x0102030405060708LL, f);
                  iputll_native(0x0102030405060708LL, f);
              }),
              std::string("\x01\x02\x03\x04\x04\x03\x02\x01\x02\x03\x02\x01\x41"
                          "\x01\x02\x03\x04\x05\x06\x07\x08\x08\x07\x06\x05\x04\x03\x02\x01",
                          29));
}

// Unlike feof, which turns true only after a read has failed, ieof goes by position: nine bytes
// read of ten gives 0, and the tenth gives 1.
TEST_F(Integers, IeofTurnsAtTheLastByteBeforeAnyReadFails) {
    IFILE *f = open_bytes("0123456789");
    char buf[9];
    EXPECT_EQ(iread(buf, 9, f), 9);
    EXPECT_EQ(ieof(f), 0);
    EXPECT_EQ(igetc(f), '9');
    EXPECT_EQ(ieof(f), 1);
    EXPECT_EQ(ifilelength(f), 10);
    iclose(f);
}

TEST_F(Integers, WriteStreamHasLengthZero) {
    IFILE *f = iopen_write(path.c_str());
    // The length stays that of the new, empty file, so the stream counts as at its end from the
    // start.
    EXPECT_EQ(ifilelength(f), 0);
    EXPECT_EQ(ieof(f), 1);
    iwrite("abcdef", 6, f);
    // Two from an end at 0 is position 2, even with six bytes written, and there the stream reads
    // back 'c'.
    EXPECT_EQ(iseek(f, 2, 2), 0);  // from the end is from the start
    EXPECT_EQ(itell(f), 2);
    EXPECT_EQ(igetc(f), 'c');
    iclose(f);
}

TEST_F(Integers, PutwAndGetwMoveFourHostOrderBytes) {
    FILE *fp = std::fopen(path.c_str(), "wb+");
    EXPECT_EQ(putw(0x11223344, fp), 4);
    // C requires a repositioning between writing and reading on one stream. It also flushes the
    // four bytes, so filelength sees them.
    std::rewind(fp);
    EXPECT_EQ(getw(fp), 0x11223344);
    EXPECT_EQ(filelength(fileno(fp)), 4);
    std::fclose(fp);
}

// The stored bytes, least significant first, with the sign of signed words
// and bytes that are std::byte or unsigned char alike.
TEST(LittleEndian, LoadAndStoreMoveTheBytesLeastSignificantFirst) {
    // The last byte has its top bit set, so the signed load must come out negative. The load two
    // bytes in takes 34 F2 and gives 0xF234.
    const std::array<unsigned char, 4> stored = {0x78, 0x56, 0x34, 0xF2};
    EXPECT_EQ(duvazav::load_little<uint32_t>(stored.data()), 0xF2345678u);
    EXPECT_EQ(duvazav::load_little<int32_t>(stored.data()), static_cast<int32_t>(0xF2345678u));
    EXPECT_EQ(duvazav::load_little<uint16_t>(stored.data() + 2), 0xF234u);
    EXPECT_EQ(duvazav::load_little<int32_t>(reinterpret_cast<const std::byte *>(stored.data())),
              static_cast<int32_t>(0xF2345678u));

    std::array<unsigned char, 6> out{};
    // In two's complement -2 is FE FF FF FF in this order; the next value follows at byte 4.
    duvazav::store_little(int32_t{-2}, out.data());
    duvazav::store_little(uint16_t{0x1234}, out.data() + 4);
    EXPECT_EQ(out, (std::array<unsigned char, 6>{0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12}));
}

TEST_F(Integers, MissingFilesPanic) {
    auto o = testkit::in_child([&] { iopen(dir.file("nothing.map").c_str()); });
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("* iopen: Could not open file\n"), std::string::npos);
    // The detail is the full path, and its folder changes with each run, so only its end is
    // matched.
    EXPECT_NE(o.out.find("nothing.map\n"), std::string::npos);

    o = testkit::in_child([&] { iopen_write(dir.file("no/such/folder").c_str()); });
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("* iopen_write: cannot create file:\n"), std::string::npos);
}

}  // namespace
