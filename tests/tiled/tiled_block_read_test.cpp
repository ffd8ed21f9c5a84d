// The map readers take the file in blocks: every block size, down to one
// byte, reads a map exactly as the whole file read in one block does; for
// zal's own TMX and TMJ, Tiled's in each layer encoding, and small maps
// with entities, escapes, <tile> elements, class properties and external
// tilesets.
#include "tiled_describe.h"
#include "tiled_read.h"
#include "tiled_run.h"

namespace {

namespace tiled = zal::tiled;
using tiled_describe::describe;
using tiled_test::zal;

// Sizes that split every token somewhere, and a few odd ones.
const size_t block_sizes[] = {1, 2, 3, 4, 5, 6, 7, 13, 64, 4093, 65537};

// The read without a block size sets the expected text. Since describe also turns a refusal into
// text, a file that is refused must be refused with the same message at every block size.
void expect_block_reads_agree(const std::string &path) {
    SCOPED_TRACE(path);
    const std::string whole = describe(tiled::read_tiled(path));
    for (const size_t block : block_sizes)
        EXPECT_EQ(describe(tiled::read_tiled(path, block)), whole) << "block of " << block;
}

// Little-endian tile numbers, as base64 layer data holds them.
std::string gids(std::initializer_list<uint32_t> numbers) {
    // Each number takes four bytes, so the six cells of a 3 x 2 layer make 24 bytes before any
    // compression.
    std::string raw;
    for (const uint32_t n : numbers) map_bytes::put32(raw, n);
    return raw;
}

// Each layer holds its cells in another form: CSV with CRLF line ends and a 6 written as &#54;,
// <tile> elements where one without a gid counts as 0, and compressed base64. The gid 3221225479
// is 0xC0000007, tile 7 with the two top bits set, and must be read with those bits kept. LIGHT is
// replaced by real data before the file is written.
const char small_tmx[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="16" infinite="0">
 <properties>
  <property name="a&amp;b" value="x &lt;y&gt; &quot;z&quot;&#10;&#xe9;&apos;"/>
  <property name="text">line one
line &amp; two<![CDATA[ <raw> ]]></property>
 </properties>
 <tileset firstgid="1" source="tiles.tsx"/>
 <tileset firstgid="7" name="roofs" tilecount="256"/>
 <layer id="1" name="tiles" width="3" height="2">
  <data encoding="csv">)"
                         "\r\n1,2,3,\r\n4,5,&#54;\r\n"
                         R"(</data>
 </layer>
 <layer id="2" name="roofs" width="3" height="2">
  <data><tile gid="7"/><tile/><tile gid="8"/><tile gid="262"/><tile gid="0"/><tile gid="3221225479"/></data>
 </layer>
 <layer id="3" name="light" width="3" height="2">
  <data encoding="base64" compression="zlib">
   LIGHT
  </data>
 </layer>
 <objectgroup id="4" name="objects">
  <object id="3" name="n&amp;m" x="16.5" y="1.04854e+06" width="16" height="16">
   <properties>
    <property name="a" type="class" propertytype="T">
     <properties>
      <property name="inner" value="1"/>
     </properties>
    </property>
    <property name="zal.record" value="QUJD"/>
    <property name="object_id" type="int" value="-7"/>
   </properties>
  </object>
  <object id="9" x="0" y="0"/>
 </objectgroup>
</map>
)";

// The TMJ counterpart has a plain number array, zstd data and uncompressed base64. Its strings
// hold the escapes that a block border can split, among them a surrogate pair that must become one
// four-byte UTF-8 character. ROOFS and LIGHT are filled in by the tests.
const char small_tmj[] = R"({"height":2,"infinite":false,
 "layers":[{"data":[1, 2,3,4,5,6],"height":2,"id":1,"name":"tiles","type":"tilelayer","width":3},
  {"compression":"zstd","data":"ROOFS","encoding":"base64","height":2,"id":2,"name":"roofs","type":"tilelayer","width":3},
  {"data":"LIGHT","encoding":"base64","height":2,"id":3,"name":"light","type":"tilelayer","width":3},
  {"id":4,"name":"objects","objects":[{"height":16,"id":1,"name":"a\"b\\\u00e9\n",
    "properties":[{"name":"zal.record","type":"string","value":"QUJD"},{"name":"object_id","type":"int","value":12}],
    "width":16,"x":1.5,"y":2e3}],"type":"objectgroup"}],
 "orientation":"orthogonal","properties":[{"name":"k\tq","type":"string","value":"\ud83d\ude00 \/ 1e5"}],
 "tilesets":[{"firstgid":1,"source":"tiles.tsj"},{"firstgid":7,"name":"roofs","tilecount":256}],
 "tileheight":16,"tilewidth":16,"width":3}
)";

// Only the first match is replaced, and it has to exist: if find returns npos, replace throws
// std::out_of_range, so a mistyped pattern can't pass unnoticed.
std::string replaced(std::string text, const std::string &from, const std::string &to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST(TiledBlockReads, SmallMapsWithEntitiesEscapesAndExternalTilesets) {
    testkit::TempDir dir;
    // The maps name their tilesets by a bare file name, so both files go in the folder of the
    // maps. The name t&s is escaped in each format's own way and must read the same from both.
    testkit::write_file(dir.file("tiles.tsx"),
                        "<?xml version=\"1.0\"?>\n<tileset name=\"t&amp;s\" tilecount=\"6\"/>\n");
    testkit::write_file(dir.file("tiles.tsj"), R"({"name":"t\u0026s","tilecount":6})");
    const std::string light = tiled_test::base64(tiled_test::compressed(gids({263, 264, 265, 266, 267, 518}), "zlib"));
    testkit::write_file(dir.file("m.tmx"), replaced(small_tmx, "LIGHT", light));
    testkit::write_file(dir.file("m.tmj"),
                        replaced(replaced(small_tmj, "LIGHT", tiled_test::base64(gids({263, 0, 264, 265, 0, 518}))),
                                 "ROOFS",
                                 tiled_test::base64(tiled_test::compressed(gids({7, 0, 8, 9, 0, 7}), "zstd"))));
    // Cut short, the refusals too agree, line and all.
    const std::string tmx = testkit::read_file(dir.file("m.tmx")), tmj = testkit::read_file(dir.file("m.tmj"));
    // Both cuts fall between two parts of the map and leave its outermost element or object open,
    // so the reader meets the end of the file too early.
    testkit::write_file(dir.file("cut.tmx"), tmx.substr(0, tmx.find("<objectgroup")));
    testkit::write_file(dir.file("cut.tmj"), tmj.substr(0, tmj.find("\"orientation\"")));

    // The whole read is right, so that agreeing with it means something.
    const std::string read_tmx = describe(tiled::read_tiled(dir.file("m.tmx")));
    // These parts show the decoded values: &#10; as a line feed, &#xe9; as the bytes C3 A9, and
    // the CDATA section joined to the text before it. Gid 262 is the last of the roofs, 7 + 255.
    for (const char *part :
         {"property [a&b] string [x <y> \"z\"\n\xC3\xA9']", "[line one\nline & two <raw> ]", "tileset 1 [t&s] 6",
          ": 1 2 3 4 5 6\n", ": 7 0 8 262 0 3221225479\n", ": 263 264 265 266 267 518\n",
          "object 3 [n&m] 16.5,1.04854e+06", "property [object_id] int [-7]", "object 9 []"})
        EXPECT_NE(read_tmx.find(part), std::string::npos) << part << " not in\n" << read_tmx;
    // A class property's own list is passed over, and the object's goes on.
    EXPECT_EQ(read_tmx.find("inner"), std::string::npos) << read_tmx;
    const std::string read_tmj = describe(tiled::read_tiled(dir.file("m.tmj")));
    // The numbers are compared by value, not by spelling: the y written as 2e3 is described as
    // 2000.
    for (const char *part :
         {"property [k\tq] string [\xF0\x9F\x98\x80 / 1e5]", "tileset 1 [t&s] 6", ": 1 2 3 4 5 6\n", ": 7 0 8 9 0 7\n",
          ": 263 0 264 265 0 518\n", "object 1 [a\"b\\\xC3\xA9\n] 1.5,2000", "property [object_id] int [12]"})
        EXPECT_NE(read_tmj.find(part), std::string::npos) << part << " not in\n" << read_tmj;
    const std::string cut = describe(tiled::read_tiled(dir.file("cut.tmx")));
    EXPECT_NE(cut.find("cut.tmx:24: not well-formed XML: no element found"), std::string::npos) << cut;
    EXPECT_EQ(describe(tiled::read_tiled(dir.file("cut.tmj"))).rfind("refused: ", 0), 0u);

    for (const char *file : {"m.tmx", "m.tmj", "cut.tmx", "cut.tmj"}) expect_block_reads_agree(dir.file(file));
}

// The numbers of a TMJ layer's data array are read past the JSON parser,
// whatever their spacing, and what follows the array is the parser's again.
TEST(TiledBlockReads, TmjDataArraysAreReadPastTheParser) {
    testkit::TempDir dir;
    testkit::write_file(dir.file("tiles.tsj"), R"({"name":"t","tilecount":6})");
    // White space of each kind now stands before and after numbers and commas, so small blocks end
    // between a number and its comma as well as inside the brackets.
    std::string tmj = replaced(small_tmj, "[1, 2,3,4,5,6]", "[ 1 ,2,\n3,\t4 , 5,6\r\n ]");
    // The other two layers become plain arrays too, so that all three count as scanned numbers.
    // The last value, 4294967295, is the largest that 32 bits hold.
    tmj = replaced(tmj, R"("compression":"zstd","data":"ROOFS","encoding":"base64")", R"("data":[7,0,8,9,0,7])");
    tmj = replaced(tmj, R"("data":"LIGHT","encoding":"base64")", R"("data":[263,0,264,265,0,4294967295])");
    testkit::write_file(dir.file("m.tmj"), tmj);
    for (const size_t block : block_sizes) {
        SCOPED_TRACE(block);
        // The counter runs on from one read to the next, so only the difference belongs to this
        // read: three layers of six cells make 18. A lower figure would mean that some numbers
        // went through the JSON parser.
        const int64_t before = tiled::tmj_numbers_scanned();
        const std::string read = describe(tiled::read_tiled(dir.file("m.tmj"), block));
        EXPECT_EQ(tiled::tmj_numbers_scanned() - before, 18);
        for (const char *part : {": 1 2 3 4 5 6\n", ": 7 0 8 9 0 7\n", ": 263 0 264 265 0 4294967295\n",
                                 "object 1 [a\"b\\\xC3\xA9\n] 1.5,2000", "tileset 1 [t] 6"})
            EXPECT_NE(read.find(part), std::string::npos) << part << " not in\n" << read;
    }
}

TEST(TiledBlockReads, ZalsAndTiledsMapsInEveryEncoding) {
    testkit::TempDir dir;
    const std::string base = dir.file("odd");
    // The grid is 7 x 3, so the first two objects sit in opposite corners, while {65535, 65535}
    // and {-5, 2} lie outside it.
    map_set::write(base, tiled_test::grid(7, 3, {{0, 0}, {6, 2}, {65535, 65535}, {-5, 2}}, 1));
    std::vector<std::string> maps;
    for (const std::string &from : {std::string(SAMPLE_DIR) + "/village", base})
        for (const char *format : {".tmx", ".tmj"}) {
            const std::string map = dir.file(std::filesystem::path(from).filename().string() + format);
            ASSERT_EQ(zal({"map", "export", from, "-o", map, "--force"}).status, 0);
            maps.push_back(map);
        }
    // Without Tiled, the four maps exported by zal are still checked. With it, ten more join them:
    // the plain pair, and a TMJ and a TMX for each of the four compression settings.
    if (tiled_test::have_tiled()) {
        // The order matters: t.tmx is made from t.tmj, and the encoded variants below start from
        // t.tmj as well.
        ASSERT_TRUE(tiled_test::tiled_convert("json", dir.file("odd.tmx"), dir.file("t.tmj")));
        ASSERT_TRUE(tiled_test::tiled_convert("tmx", dir.file("t.tmj"), dir.file("t.tmx")));
        maps.insert(maps.end(), {dir.file("t.tmj"), dir.file("t.tmx")});
        for (const std::string compression : {"", "zlib", "gzip", "zstd"}) {
            const std::string name = "e" + compression;
            tiled_test::encode_light(dir.file("t.tmj"), dir.file(name + ".tmj"), compression);
            ASSERT_TRUE(tiled_test::tiled_convert("tmx", dir.file(name + ".tmj"), dir.file(name + ".tmx")));
            maps.insert(maps.end(), {dir.file(name + ".tmj"), dir.file(name + ".tmx")});
        }
    }
    for (const std::string &map : maps) {
        // A refused map would agree with itself at every block size and prove nothing, so it has
        // to be read successfully first.
        ASSERT_EQ(describe(tiled::read_tiled(map)).rfind("refused", 0), std::string::npos) << map;
        expect_block_reads_agree(map);
    }
}

}  // namespace
