// STATS and OLDSTATS through real files: the stored form byte for byte, the
// owner through find_id (known, unknown with its log line, id 0), run-time
// words, 16-bit words of the older form, and a record cut short by the end
// of the file.
#include "hooks.h"
#include "record_file.h"

#include <testkit.h>

#include <string>

namespace {

using record_file::read_from;
using record_file::words;
using record_file::written;

// The four bytes all differ, so a swapped byte order in the stored id would show: the file holds
// CD AB 34 12.
constexpr int32_t owner_id = 0x1234ABCD;

class Stats : public ::testing::Test {
protected:
    void SetUp() override {
        owner.object_id = owner_id;
        // The wanted object comes second, so a lookup that took the first entry without comparing
        // ids would fail.
        known_objects = {&other, &owner};
        other.object_id = 7;
        find_id_calls = 0;
    }
    void TearDown() override {
        // The table is global and points at members of this fixture, so it is emptied before they
        // are destroyed.
        known_objects.clear();
        ilog_stop();
    }

    // Words 0 to 11 are 100 to 111 (word 5 negative), 13 and 14 are 113, 114.
    static STATS sample(OBJECT *with_owner) {
        STATS s{};
        for (int i = 0; i < 12; ++i) s.words0_11[i] = 100 + i;
        s.words0_11[5] = -5;
        s.words13_14[0] = 113;
        s.words13_14[1] = 114;
        s.owner = with_owner;
        return s;
    }

    // The current form of sample() with the given id and run-time words.
    static std::string stored(uint32_t id, uint32_t runtime = 0) {
        // The id is word 12, between the two arrays of the record: 12 + 1 + 2 + 2 run-time words
        // make 17, or 68 bytes.
        return words({100, 101, 102, 103, 104, static_cast<uint32_t>(-5), 106, 107, 108, 109, 110, 111, id, 113, 114,
                      runtime, runtime});
    }

    static void expect_sample_words(const STATS &s) {
        const STATS want = sample(nullptr);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(s.words0_11[i], want.words0_11[i]) << "word " << i;
        EXPECT_EQ(s.words13_14[0], 113);
        EXPECT_EQ(s.words13_14[1], 114);
    }

    std::string start_log() {
        ilog_start(log_.c_str(), backup_.c_str());
        return log_;
    }

    OBJECT owner{}, other{};
    // Declared before the two paths because members are initialised in declaration order and both
    // paths are built from dir_.
    testkit::TempDir dir_;
    std::string log_ = dir_.file("boot.log"), backup_ = dir_.file("boot.bak");
};

TEST_F(Stats, WritesSeventeenWordsWithTheOwnersIdAndZeroRuntime) {
    STATS s = sample(&owner);
    EXPECT_EQ(written(write_STATS, s), stored(owner_id));
    // A null owner is stored as id 0, the value that reading takes as no owner to look up.
    STATS none = sample(nullptr);
    EXPECT_EQ(written(write_STATS, none), stored(0));
}

TEST_F(Stats, ReadsBackWithTheOwnerFindIdKnows) {
    STATS s{};
    // The extra "next" shows that the reader stops at the record's end instead of running on to
    // the end of the file.
    EXPECT_EQ(read_from(read_STATS, s, stored(owner_id, 0xDEADBEEF) + "next"), ZAL_STATS_RECORD_SIZE);
    expect_sample_words(s);
    EXPECT_EQ(s.owner, &owner);
    EXPECT_EQ(find_id_calls, 1);
}

TEST_F(Stats, UnknownOwnerIsDroppedAndLoggedInHexadecimal) {
    const std::string log = start_log();
    // The second id is negative as an int32_t (-2), yet must be logged as its unsigned bit
    // pattern.
    for (uint32_t id : {0xBADC0DEu, 0xFFFFFFFEu}) {
        // Starting from a non-null owner proves that a failed lookup clears the pointer.
        STATS s = sample(&other);
        read_from(read_STATS, s, stored(id));
        EXPECT_EQ(s.owner, nullptr);
    }
    EXPECT_EQ(find_id_calls, 2);
    EXPECT_EQ(testkit::read_file(log), "Can't find owner_id badc0de\nCan't find owner_id fffffffe\n");
}

TEST_F(Stats, UnknownOwnerWithoutALogIsSilent) {
    // The child's whole standard output is compared, so a stray message printed there would fail
    // the test.
    auto o = testkit::in_child([] {
        STATS s{};
        read_from(read_STATS, s, stored(0x999));
        std::fputs(s.owner ? "owner" : "none", stdout);
    });
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "none");
}

TEST_F(Stats, OwnerIdZeroLeavesTheOwnerAsItWas) {
    start_log();
    STATS s = sample(&other);
    read_from(read_STATS, s, stored(0));
    EXPECT_EQ(s.owner, &other);
    EXPECT_EQ(find_id_calls, 0);
    EXPECT_FALSE(testkit::exists(log_));
}

TEST_F(Stats, OldFormWidensSixteenBitWordsAndIsWrittenInTheCurrentForm) {
    std::string old = words({100, 101, 102, 103, 104, static_cast<uint32_t>(-5)});
    // Both values have the top bit set: sign extension would give -1 and -32767 instead of 65535
    // and 32769.
    record_file::put16(old, 0xFFFF);
    record_file::put16(old, 0x8001);
    old += words({108, 109, 110, 111, static_cast<uint32_t>(owner_id), 113, 114, 0x11111111, 0x22222222});
    old += std::string(24, '\x5A');
    ASSERT_EQ(old.size(), size_t{ZAL_OLDSTATS_RECORD_SIZE});

    STATS s{};
    EXPECT_EQ(read_from(read_OLDSTATS, s, old + "next"), ZAL_OLDSTATS_RECORD_SIZE);
    EXPECT_EQ(s.words0_11[6], 65535);
    EXPECT_EQ(s.words0_11[7], 0x8001);
    EXPECT_EQ(s.owner, &owner);
    EXPECT_EQ(find_id_calls, 1);

    // Back to the sample's values, so that stored() describes the whole record; its run-time words
    // are zero despite the 0x11111111 and 0x22222222 read.
    s.words0_11[6] = 106;
    s.words0_11[7] = 107;
    EXPECT_EQ(written(write_STATS, s), stored(owner_id));
}

// Past the end the integer reads give -1 (the stream's end-of-file value),
// which is also the owner id looked up.
TEST_F(Stats, TruncatedRecordTakesWhatTheStreamGives) {
    for (auto read : {read_STATS, read_OLDSTATS}) {
        STATS s = sample(&owner);
        // SetUp runs once per test, not per pass of this loop.
        find_id_calls = 0;
        // Nine bytes: two whole words and one byte of the third, which must read as -1 and not as
        // 3.
        read_from(read, s, words({1, 2}) + "\x03");
        EXPECT_EQ(s.words0_11[0], 1);
        EXPECT_EQ(s.words0_11[1], 2);
        EXPECT_EQ(s.words0_11[2], -1);
        EXPECT_EQ(s.words13_14[1], -1);
        EXPECT_EQ(s.owner, nullptr);
        EXPECT_EQ(find_id_calls, 1);
    }
}

}  // namespace
