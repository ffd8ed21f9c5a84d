// Wave files made by sox, checked against Allegro's own load_wav, and
// hand-built files for extra chunks, odd and short data and refused formats.
#include "loader_env.h"

#include <cstring>

using namespace loadertest;

namespace {

// Builds wave files in memory, loads them with iload_wav and checks the format and data of the
// resulting sample. The helpers nest: le writes numbers low byte first, chunk puts an id and size
// before a body, fmt makes the format chunk and riff wraps them all. Files that are cut short get
// a "data" header and bytes appended after riff, so that the stated size and the real one can
// differ. For the sox files, Allegro's load_wav gives the expected sample.
std::string le(uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// No pad byte follows an odd body, so the next chunk begins right after it. The odd-byte tests
// depend on this.
std::string chunk(const std::string &id, const std::string &body) {
    return id + le(static_cast<uint32_t>(body.size()), 4) + body;
}

// align is the size of one frame: two channels of 16 bits give 4 bytes, and at 8000 Hz that makes
// 32000 bytes a second. A negative rate is written as its 32-bit two's complement.
std::string fmt(int channels, int rate, int bits, int tag = 1) {
    const int align = channels * bits / 8;
    return chunk("fmt ", le(static_cast<uint32_t>(tag), 2) + le(static_cast<uint32_t>(channels), 2) +
                             le(static_cast<uint32_t>(rate), 4) + le(static_cast<uint32_t>(rate * align), 4) +
                             le(static_cast<uint32_t>(align), 2) + le(static_cast<uint32_t>(bits), 2));
}

// The size counts "WAVE" and the chunks given here; whatever a test appends to the result is not
// in it.
std::string riff(const std::string &chunks) {
    return "RIFF" + le(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// The chunks of a file, after its 12-byte header, as id and contents.
std::vector<std::pair<std::string, std::string>> chunks_of(const std::string &file) {
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t at = 12; at + 8 <= file.size();) {
        uint32_t size;
        // Copied rather than read through a cast pointer, since a chunk may start at any offset.
        // The bytes are taken in the machine's order, which must be little-endian to match the
        // file.
        std::memcpy(&size, &file[at + 4], 4);
        out.emplace_back(file.substr(at, 4), file.substr(at + 8, size));
        at += 8 + size;
    }
    return out;
}

// len counts frames, not bytes: a 16-bit stereo sample with a len of 2 holds 2 * 2 * 2 = 8 bytes.
std::vector<uint8_t> sample_bytes(const SAMPLE *s) {
    const size_t n = static_cast<size_t>(s->len) * (s->stereo ? 2 : 1) * (s->bits == 16 ? 2 : 1);
    const auto *p = static_cast<const uint8_t *>(s->data);
    return {p, p + n};
}

// For 16-bit samples only: on an 8-bit one it would read twice the bytes the sample has.
std::vector<uint16_t> words(const SAMPLE *s) {
    const auto *p = static_cast<const uint16_t *>(s->data);
    return {p, p + static_cast<size_t>(s->len) * (s->stereo ? 2 : 1)};
}

void expect_same(const SAMPLE *ours, const SAMPLE *theirs) {
    // A null sample ends this function before it is dereferenced, but the calling test goes on.
    ASSERT_TRUE(ours && theirs);
    EXPECT_EQ(ours->bits, theirs->bits);
    EXPECT_EQ(ours->stereo, theirs->stereo);
    EXPECT_EQ(ours->freq, theirs->freq);
    EXPECT_EQ(ours->len, theirs->len);
    EXPECT_EQ(sample_bytes(ours), sample_bytes(theirs));
}

class WavTest : public ::testing::Test {
protected:
    void SetUp() override { start_allegro(); }
    // Each call writes over the same file, so a test may load many in turn. A refused file comes
    // back as a null Sample.
    Sample load(const std::string &bytes) {
        const std::string path = dir.file("sound.wav");
        testkit::write_file(path, bytes);
        return Sample(iload_wav(path.c_str()));
    }
    testkit::TempDir dir;
};

class SoxFiles : public WavTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(SoxFiles, AgreeWithAllegrosReader) {
    const std::string path = fixture(GetParam());
    Sample theirs(load_wav(path.c_str()));
    // Set to a nonzero value first, so that the 0 expected below shows that a successful load
    // clears it.
    errno = 5;
    Sample ours(iload_wav(path.c_str()));
    EXPECT_EQ(errno, 0);
    expect_same(ours.get(), theirs.get());
}

TEST_P(SoxFiles, ExtraChunksAndALongerFormatChunkAreSkipped) {
    const std::string file = testkit::read_file(fixture(GetParam()));
    std::string rebuilt;
    for (const auto &[id, body] : chunks_of(file)) {
        if (id == "fmt ") {
            // The two added bytes mean that the reader must step over the format chunk by its
            // stated size, not by a fixed one.
            rebuilt += chunk(id, body + std::string("\0\0", 2)) + chunk("LIST", "INFOISFT\x04\0\0\0sox\0");
        } else {
            rebuilt += chunk(id, body);
        }
    }
    Sample theirs(load_wav(fixture(GetParam()).c_str()));
    // The fact chunk comes after the data, so the walk must also pass a chunk when the sample is
    // already made.
    expect_same(load(riff(rebuilt + chunk("fact", le(1, 4)))).get(), theirs.get());
}

INSTANTIATE_TEST_SUITE_P(Files, SoxFiles, ::testing::Values("mono8.wav", "stereo8.wav", "mono16.wav", "stereo16.wav"),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // ".wav" is cut off: "mono8.wav" becomes "mono8".
                             return std::string(info.param).substr(0, std::strlen(info.param) - 4);
                         });

TEST_F(WavTest, DataBeforeFormatIsEightBitMonoAt22050) {
    // The late format chunk says 16-bit stereo at 8000 Hz, and none of that may change the sample
    // made before it.
    Sample s = load(riff(chunk("data", "\x01\x02\x03") + fmt(2, 8000, 16)));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->bits, 8);
    EXPECT_EQ(s->stereo, FALSE);
    EXPECT_EQ(s->freq, 22050);
    EXPECT_EQ(sample_bytes(s.get()), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(WavTest, SixteenBitValuesHaveTheirTopBitFlipped) {
    // Four values make two stereo frames. Each is XORed with 0x8000: 0x8000 becomes 0, 0 becomes
    // 32768, 0x7FFF becomes 65535 and 1 becomes 32769.
    Sample s = load(riff(fmt(2, 44100, 16) + chunk("data", le(0x8000, 2) + le(0, 2) + le(0x7FFF, 2) + le(1, 2))));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->len, 2);
    EXPECT_EQ(s->stereo, TRUE);
    EXPECT_EQ(words(s.get()), (std::vector<uint16_t>{0, 32768, 65535, 32769}));
}

TEST_F(WavTest, OddStereoByteIsDroppedAndTheWalkStaysInStep) {
    // The second data chunk is only found if the odd byte was passed over; it
    // replaces the first sample.
    const std::string file = riff(fmt(2, 8000, 8) + chunk("data", "\x10\x11\x12\x13\x14") + chunk("data", "\x20\x21"));
    Sample s = load(file);
    ASSERT_TRUE(s);
    EXPECT_EQ(sample_bytes(s.get()), (std::vector<uint8_t>{0x20, 0x21}));
    // Ten bytes are the second data chunk, 8 of header and 2 of body. Without it the first chunk's
    // five bytes give two stereo frames and one byte over.
    Sample first = load(file.substr(0, file.size() - 10));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->len, 2);
    EXPECT_EQ(sample_bytes(first.get()), (std::vector<uint8_t>{0x10, 0x11, 0x12, 0x13}));
}

TEST_F(WavTest, DataCutShortGivesTheWholeFramesThatRemain) {
    // A recording cut short: the chunk claims more than the file holds.
    const struct {
        const char *what;
        std::string bytes;
        // As they lie in memory: the 16-bit value 0x1234 becomes 0x9234 with its top bit flipped,
        // stored as 0x34, 0x92.
        std::vector<uint8_t> want;  // the sample's bytes
    } cases[] = {
        {"8-bit mono", riff(fmt(1, 8000, 8)) + "data" + le(4, 4) + "\x05\x06", {5, 6}},
        {"8-bit stereo, odd byte left",
         riff(fmt(2, 8000, 8)) + "data" + le(1000, 4) + "\x01\x02\x03\x04\x05",
         {1, 2, 3, 4}},
        {"16-bit mono, odd byte left", riff(fmt(1, 8000, 16)) + "data" + le(8, 4) + "\x34\x12\x56", {0x34, 0x92}},
        {"16-bit stereo, half a frame left",
         riff(fmt(2, 8000, 16)) + "data" + le(1000, 4) + le(1, 2) + le(2, 2) + le(3, 2),
         {0x01, 0x80, 0x02, 0x80}},
        {"claims more than a whole file could",
         riff(fmt(1, 8000, 8)) + "data" + le(0x7FFFFFF0u, 4) + "\x01\x02",
         {1, 2}},
        {"nothing left", riff(fmt(1, 8000, 8)) + "data" + le(600, 4), {}},
    };
    for (const auto &c : cases) {
        Sample s = load(c.bytes);
        // "nothing left" must also give a sample, one with no frames, rather than null.
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(sample_bytes(s.get()), c.want) << c.what;
    }

    // Longer than one read, cut at an odd byte inside the second read (a
    // junk chunk first makes the file longer than the stated data).
    std::string values;
    for (uint32_t i = 0; i < 150000; ++i) values += le(i * 7, 2);
    // The data chunk states 800000 bytes but 300001 follow: 150000 whole values and one odd byte.
    // The 600000 bytes of junk bring the file above 800000, so the stated size alone does not look
    // too large for it.
    Sample long16 = load(riff(fmt(1, 8000, 16) + chunk("junk", std::string(600000, '\0'))) + "data" + le(800000, 4) +
                         values + "\x01");
    ASSERT_TRUE(long16);
    const std::vector<uint16_t> got = words(long16.get());
    ASSERT_EQ(got.size(), 150000u);
    // Only the low 16 bits were written: for i = 10000, 70000 is kept as 4464, and the flipped top
    // bit makes it 37232.
    for (uint32_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], static_cast<uint16_t>(i * 7 ^ 0x8000)) << "value " << i;
}

TEST_F(WavTest, AttachedFileEndsAtItsLength) {
    // The host goes on with bytes that belong to no sound.
    const std::string sound = riff(fmt(1, 8000, 8)) + "data" + le(4, 4) + "\x05\x06";
    const std::string host = dir.file("host.dat");
    testkit::write_file(host, "junk" + sound + "\x77\x77\x77\x77");
    static std::string host_name;  // the attachment table keeps the pointer
    host_name = host;
    // The sound starts at offset 4 in the host, after "junk". Its data chunk claims 4 bytes where
    // 2 are left, so a reader that ignored the attached length would take two of the 0x77 bytes as
    // well.
    ASSERT_EQ(ifile_attach("inside/sound.wav", host_name.c_str(), static_cast<int>(sound.size()), 4), 1);
    // Asked for in capitals although attached in small letters: the lookup must ignore case.
    Sample s(iload_wav("INSIDE/SOUND.WAV"));
    ASSERT_TRUE(s);
    EXPECT_EQ(sample_bytes(s.get()), (std::vector<uint8_t>{5, 6}));
}

TEST_F(WavTest, FilesItCannotUseGiveNone) {
    const std::string data = chunk("data", "\x01\x02");
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"lower-case riff", "riff" + riff(fmt(1, 8000, 8) + data).substr(4)},
        {"not WAVE", "RIFF" + le(4, 4) + "AVI " + fmt(1, 8000, 8) + data},
        {"shorter than a header", "RIFF"},
        {"format tag 3", riff(fmt(1, 8000, 32, 3) + data)},
        {"three channels", riff(fmt(3, 8000, 8) + data)},
        {"12 bits", riff(fmt(1, 8000, 12) + data)},
        {"no data chunk", riff(fmt(1, 8000, 8) + chunk("LIST", "abcd"))},
        {"negative length", riff(fmt(1, 8000, 8)) + "data" + le(0xFFFFFFF0u, 4) + "\x01\x02"},
        {"frequency 0", riff(fmt(1, 0, 8) + data)},
        {"negative frequency", riff(fmt(1, -8000, 8) + data)},
        {"later data chunk without a sample", riff(fmt(1, 8000, 8) + data) + "data" + le(0x80000000u, 4)},
        {"length field cut off", riff(fmt(1, 8000, 8)) + "data\x01\x00"},
    };
    // A good sample does not save a file whose later data chunk is bad: the length 0x80000000 is
    // negative as a signed 32-bit number, and the whole load must give null.
    for (const auto &c : cases) EXPECT_EQ(load(c.bytes), nullptr) << c.what;
    EXPECT_EQ(Sample(iload_wav(fixture("deep24.wav").c_str())), nullptr) << "sox's 24-bit file";
}

TEST_F(WavTest, FormatRefusedAfterDataKeepsTheSample) {
    // Unlike a bad data chunk, a 12-bit format that comes after the data leaves the finished
    // sample in place.
    Sample s = load(riff(fmt(1, 8000, 8) + chunk("data", "\x01\x02") + fmt(1, 8000, 12)));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->len, 2);
}

// A file that cannot be opened is not treated like one that is refused: the load must panic
// instead of returning null.
TEST_F(WavTest, MissingFilePanics) {
    const std::string path = dir.file("none.wav");
    expect_panic([&] { iload_wav(path.c_str()); }, "iopen: Could not open file", path);
}

}  // namespace
