// FUNCS and OLDFUNCS through real files: the stored form byte for byte, the
// run-time words, the older form leaving the last fields alone, and a record
// cut short by the end of the file.
#include "hooks.h"
#include "record_file.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace {

using record_file::read_from;
using record_file::written;

// The in-memory record is laid out as the file form, so a record's image
// with its run-time fields cleared is its expected file form.
static_assert(sizeof(FUNCS) == ZAL_FUNCS_RECORD_SIZE);
static_assert(offsetof(FUNCS, int32) == 32 && offsetof(FUNCS, runtime36) == 36 && offsetof(FUNCS, block40) == 40);
static_assert(offsetof(FUNCS, entries) == 168 && sizeof(FUNCS_ENTRY) == 40 && offsetof(FUNCS_ENTRY, block) == 8);
static_assert(offsetof(FUNCS, blocks408) == 408 && offsetof(FUNCS, int632) == 632);
static_assert(offsetof(FUNCS, block636) == 636 && offsetof(FUNCS, runtime668) == 668);
static_assert(offsetof(FUNCS, int672) == 672 && offsetof(FUNCS, block676) == 676);
static_assert(offsetof(FUNCS, int708) == 708 && offsetof(FUNCS, runtime712) == 712);
static_assert(offsetof(FUNCS, block716) == ZAL_OLDFUNCS_RECORD_SIZE && offsetof(FUNCS, int748) == 748);
static_assert(offsetof(FUNCS, runtime752) == 752 && offsetof(FUNCS, block756) == 756);
static_assert(offsetof(FUNCS, runtime788) == 788 && offsetof(FUNCS, block792) == 792);
static_assert(offsetof(FUNCS, runtime824) == 824);

std::vector<int32_t *> runtime_fields(FUNCS &f) {
    std::vector<int32_t *> fields{&f.runtime36,  &f.runtime668, &f.runtime712,
                                  &f.runtime752, &f.runtime788, &f.runtime824};
    for (auto &entry : f.entries) fields.push_back(&entry.runtime);
    return fields;
}

// Every byte of the record from a pattern, run-time fields included.
FUNCS patterned(unsigned seed) {
    FUNCS f;
    auto *bytes = reinterpret_cast<unsigned char *>(&f);
    for (size_t i = 0; i < sizeof f; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
    return f;
}

std::string image(FUNCS f) {
    for (int32_t *field : runtime_fields(f)) *field = 0;
    return {reinterpret_cast<const char *>(&f), sizeof f};
}

void expect_runtime(FUNCS &f, int32_t value) {
    for (int32_t *field : runtime_fields(f))
        EXPECT_EQ(*field, value) << "at " << reinterpret_cast<char *>(field) - reinterpret_cast<char *>(&f);
}

constexpr int32_t kept = 0x66666666;

FUNCS with_runtime(unsigned seed, int32_t value) {
    FUNCS f = patterned(seed);
    for (int32_t *field : runtime_fields(f)) *field = value;
    return f;
}

TEST(Funcs, WritesTheRecordFieldByFieldWithZeroRuntime) {
    FUNCS f = patterned(1);
    const std::string bytes = written(write_FUNCS, f);
    ASSERT_EQ(bytes.size(), size_t{ZAL_FUNCS_RECORD_SIZE});
    EXPECT_EQ(bytes, image(f));
}

TEST(Funcs, ReadingIgnoresStoredRuntimeWordsAndKeepsTheRecords) {
    FUNCS source = patterned(2);  // its run-time words are non-zero in the file
    const std::string file(reinterpret_cast<const char *>(&source), sizeof source);
    FUNCS f = with_runtime(9, kept);
    EXPECT_EQ(read_from(read_FUNCS, f, file + "next"), ZAL_FUNCS_RECORD_SIZE);
    EXPECT_EQ(image(f), image(source));
    expect_runtime(f, kept);
}

TEST(Funcs, OldFormLeavesTheLastFieldsAndIsWrittenInTheCurrentForm) {
    const FUNCS source = patterned(3);
    const std::string old = image(source).substr(0, ZAL_OLDFUNCS_RECORD_SIZE);
    FUNCS f = with_runtime(50, kept);
    const std::string before = image(f);
    EXPECT_EQ(read_from(read_OLDFUNCS, f, old + "next"), ZAL_OLDFUNCS_RECORD_SIZE);
    expect_runtime(f, kept);

    const std::string bytes = written(write_FUNCS, f);
    ASSERT_EQ(bytes.size(), size_t{ZAL_FUNCS_RECORD_SIZE});
    EXPECT_EQ(bytes.substr(0, ZAL_OLDFUNCS_RECORD_SIZE), old);
    EXPECT_EQ(bytes.substr(ZAL_OLDFUNCS_RECORD_SIZE), before.substr(ZAL_OLDFUNCS_RECORD_SIZE));
}

// Blocks past the end keep what they held; integers there read as -1.
TEST(Funcs, TruncatedRecordTakesWhatTheStreamGives) {
    const FUNCS source = patterned(4);
    const std::string file = image(source).substr(0, 50);
    for (auto read : {read_FUNCS, read_OLDFUNCS}) {
        FUNCS f = with_runtime(60, kept);
        const FUNCS old = f;
        read_from(read, f, file);
        EXPECT_EQ(std::memcmp(f.block0, source.block0, sizeof f.block0), 0);
        EXPECT_EQ(f.int32, source.int32);
        EXPECT_EQ(std::memcmp(f.block40, source.block40, 10), 0);
        EXPECT_EQ(std::memcmp(f.block40 + 10, old.block40 + 10, sizeof f.block40 - 10), 0);
        EXPECT_EQ(std::memcmp(f.blocks408, old.blocks408, sizeof f.blocks408), 0);
        EXPECT_EQ(f.entries[0].value, -1);
        EXPECT_EQ(f.int708, -1);
        EXPECT_EQ(std::memcmp(f.block716, old.block716, sizeof f.block716), 0);
        expect_runtime(f, kept);
    }
}

}  // namespace
