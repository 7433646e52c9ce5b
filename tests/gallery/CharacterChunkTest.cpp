/*
 * Tests the text that carries a character inside a PNG, from both ends. A good character or
 * picture from chunkfiles is encoded, spoiled in one place and read again, and the refusal must
 * contain the expected piece of its reason. CharacterChunk::decode() judges the form of the text,
 * CharacterChunk::check() the values against the limits, and render::readPngText() the file around
 * them. The tables start each case from an unspoiled copy, so the changes do not add up.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "gallery/CharacterChunk.h"
#include "platform/render/PictureHeader.h"
#include "platform/render/Png.h"
#include "platform/render/PngText.h"
#include "tests/gallery/ChunkFiles.h"

using chunkfiles::girlAnna;
using chunkfiles::limits;
using nlohmann::json;

namespace {

json documentOf(const CarriedCharacter& c) { return json::parse(CharacterChunk::encode(c)); }

TEST(CharacterChunk, ACharacterComesBackAsItWasWritten) {
    // The boy covers what the girl cannot: a look, with - for a layer that shows nothing, and a
    // name beyond ASCII.
    CarriedCharacter boy = girlAnna();
    boy.kind = "Boy";
    boy.look = "2,-,0";
    boy.name = "Zoë ?b";
    for (const CarriedCharacter& c : {girlAnna(), boy}) {
        engine::Result<CarriedCharacter> back = CharacterChunk::decode(CharacterChunk::encode(c));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, c);
        EXPECT_TRUE(CharacterChunk::check(*back, limits()));
    }
}

TEST(CharacterChunk, TheRecordIsWrittenUnderItsStoreCodesWithTheirTypes) {
    const json d = documentOf(girlAnna());
    EXPECT_EQ(d["format"], "DressUp character");
    EXPECT_EQ(d["version"], 1);
    EXPECT_EQ(d["kind"], "Girl");
    EXPECT_EQ(d["name"], "Anna");
    // With equal counts, finding each code below proves that the record has no other members.
    ASSERT_EQ(d["record"].size(), CharacterRecord::fields().size());
    for (const CharacterRecord::Field& f : CharacterRecord::fields()) EXPECT_TRUE(d["record"].contains(f.code)) << f.code;
    EXPECT_EQ(d["record"]["P"], 2);
    EXPECT_EQ(d["record"]["PC"], "110043002");
    EXPECT_EQ(d["record"]["B"], -1);
    EXPECT_EQ(d["record"]["BaseColor"], "224172105");
}

// Each case spoils one thing of a good chunk; the reason names it.
TEST(CharacterChunk, ADamagedOrForeignChunkIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* reason;
    };
    const std::string fewer = std::to_string(CharacterRecord::fields().size() - 1) + " fields";
    const std::string more = std::to_string(CharacterRecord::fields().size() + 1) + " fields";
    // Erasing or adding a field changes the count, and the reason gives that count. The renamed
    // field keeps the count right, so the missing code is named instead. 4294967296 is 2 to the
    // 32nd and would turn into option 0 if it were cut to 32 bits.
    const std::vector<Case> cases = {
        {"another format", [](json& d) { d["format"] = "Other"; }, "another form"},
        {"no version", [](json& d) { d.erase("version"); }, "no version"},
        {"a later version", [](json& d) { d["version"] = 2; }, "version 2"},
        {"a version in words", [](json& d) { d["version"] = "1"; }, "no version"},
        {"a kind of its own", [](json& d) { d["kind"] = "Cat"; }, "\"Cat\""},
        {"a kind that is a number", [](json& d) { d["kind"] = 1; }, "\"kind\""},
        {"a name that is a number", [](json& d) { d["name"] = 7; }, "\"name\""},
        {"no look", [](json& d) { d.erase("look"); }, "\"look\""},
        {"no record", [](json& d) { d.erase("record"); }, "no record"},
        {"a field missing", [](json& d) { d["record"].erase("HC"); }, fewer.c_str()},
        {"a field too many", [](json& d) { d["record"]["X"] = 1; }, more.c_str()},
        {"a field renamed", [](json& d) { d["record"].erase("HC"); d["record"]["hc"] = "255255255"; }, "\"HC\""},
        {"an option in words", [](json& d) { d["record"]["P"] = "2"; }, "\"P\""},
        {"an option with a fraction", [](json& d) { d["record"]["P"] = 2.5; }, "\"P\""},
        {"an option beyond 32 bits", [](json& d) { d["record"]["P"] = 4294967296LL; }, "\"P\""},
        {"a colour as a number", [](json& d) { d["record"]["PC"] = 255255255; }, "\"PC\""},
    };
    for (const Case& c : cases) {
        json d = documentOf(girlAnna());
        c.spoil(d);
        engine::Result<CarriedCharacter> back = CharacterChunk::decode(d.dump());
        ASSERT_FALSE(back) << c.what;
        EXPECT_NE(back.error().find(c.reason), std::string::npos) << c.what << ": " << back.error();
    }
    for (std::string_view text : {"", "{", "[1,2]", "null", "{\"format\":\"DressUp character\",}", "\xff\xfe{}"})
        EXPECT_FALSE(CharacterChunk::decode(text)) << text;

    // Texts the JSON reader would take, but not as the game writes them.
    const std::string good = documentOf(girlAnna()).dump();
    std::string twiceNamed = good;
    twiceNamed.insert(1, "\"name\":\"Other\",");
    std::string twiceInRecord = good;
    // The searched text is 10 characters long, so the insertion lands right behind the record's
    // opening brace.
    twiceInRecord.insert(twiceInRecord.find("\"record\":{") + 10, "\"P\":1,");
    struct Text {
        const char* what;
        std::string text;
        const char* reason;
    };
    for (const Text& t : {Text{"a member named twice", twiceNamed, "names a member twice"},
                          Text{"a record field named twice", twiceInRecord, "names a member twice"},
                          Text{"a byte order mark", "\xEF\xBB\xBF" + good, "byte order mark"},
                          Text{"NULs after it", good + std::string(3, '\0'), "NUL byte"}}) {
        // The untouched text passes, so the refusal that follows comes from the change.
        ASSERT_TRUE(CharacterChunk::decode(good));
        engine::Result<CarriedCharacter> back = CharacterChunk::decode(t.text);
        ASSERT_FALSE(back) << t.what;
        EXPECT_NE(back.error().find(t.reason), std::string::npos) << t.what << ": " << back.error();
    }
    // Blanks alone are no JSON either, but the reason expected is the length, so the bound has to
    // be tested before parsing.
    EXPECT_NE(CharacterChunk::decode(std::string(5000, ' ')).error().find("beyond the limit"), std::string::npos);
}

TEST(CharacterChunk, ValuesOutsideWhatTheGameHasAreRefused) {
    struct Case {
        const char* what;
        std::function<void(CarriedCharacter&)> spoil;
        const char* reason;
    };
    // Builds a spoiler that puts v at the place of the field with this code; values and fields()
    // share their index. A code that matches no field would change nothing.
    auto set = [](const char* code, CarriedCharacter::Value v) {
        return [code, v](CarriedCharacter& c) {
            for (std::size_t i = 0; i < CharacterRecord::fields().size(); ++i)
                if (std::string_view(CharacterRecord::fields()[i].code) == code) c.values[i] = v;
        };
    };
    // The numbers sit just past limits(): P has 4 options, 0 to 3, so 4 is the first refused, and
    // -1 means nothing chosen, so -2 is too low. The boy's first layer has 3 pictures, which makes
    // 3 one too many, and a fourth entry has no layer. Colours are nine digits in three groups up
    // to 255, so 256000000 fails by its first group.
    const std::vector<Case> cases = {
        {"bottoms past its list", set("P", 4), "\"P\" holds option 4"},
        {"below nothing chosen", set("S", -2), "\"S\" holds option -2"},
        {"a body option, which no layer draws", set("B", 0), "\"B\""},
        {"a background past the six", set("BC", 6), "\"BC\""},
        {"a short colour", set("PC", std::string("25525525")), "\"PC\""},
        {"a long colour", set("HC", std::string("2552552550")), "\"HC\""},
        {"a group past 255", set("BaseColor", std::string("256000000")), "\"BaseColor\""},
        {"letters for a colour", set("BackGColor", std::string("abcdefghi")), "\"BackGColor\""},
        {"a sign in a colour", set("EC", std::string("+12000000")), "\"EC\""},
        {"a girl with a look", [](CarriedCharacter& c) { c.look = "0"; }, "girl"},
        {"a look of too many layers", [](CarriedCharacter& c) { c.kind = "Boy"; c.look = "0,0,0,0"; }, "more layers"},
        {"a look past a layer's pictures", [](CarriedCharacter& c) { c.kind = "Boy"; c.look = "3,0,0"; }, "picture \"3\""},
        {"a look with an empty entry", [](CarriedCharacter& c) { c.kind = "Boy"; c.look = "0,,0"; }, "picture \"\""},
        {"a look in words", [](CarriedCharacter& c) { c.kind = "Boy"; c.look = "a"; }, "picture \"a\""},
    };
    for (const Case& c : cases) {
        CarriedCharacter character = girlAnna();
        c.spoil(character);
        const engine::Status checked = CharacterChunk::check(character, limits());
        ASSERT_FALSE(checked) << c.what;
        EXPECT_NE(checked.error().find(c.reason), std::string::npos) << c.what << ": " << checked.error();
    }
    CarriedCharacter boy = girlAnna();
    boy.kind = "Boy";
    // These pass: an empty look, fewer entries than layers, - for a layer, and 2,1,0, the last
    // picture of each layer.
    for (const char* look : {"", "-", "2,1,0", "-,-,-", "0,1"}) {
        boy.look = look;
        EXPECT_TRUE(CharacterChunk::check(boy, limits())) << look;
    }
}

TEST(CharacterChunk, ACharacterTooLongForTheBoundIsWrittenWithout) {
    CarriedCharacter c = girlAnna();
    EXPECT_EQ(CharacterChunk::pngText(c).size(), 1u);
    // The long name takes the text over its bound; an empty list means the picture is written
    // without a character.
    c.name = std::string(4000, 'a');
    EXPECT_TRUE(CharacterChunk::pngText(c).empty());
}

TEST(PngText, TheTextWrittenWithThePixelsIsReadBack) {
    const std::string png = chunkfiles::picture({{"Other", "not this"}, {"DressUp character", "hello"}});
    // 4096 bounds the text and 65536 a single chunk; the refusals in the next test go past them
    // with 5000 and 70000 bytes.
    auto text = render::readPngText(png, "DressUp character", 4096, 65536);
    ASSERT_TRUE(text) << text.error();
    // Two answers are nested: the outer one says the file was read, the inner one whether it had
    // the keyword.
    ASSERT_TRUE(*text);
    EXPECT_EQ(**text, "hello");
    auto none = render::readPngText(chunkfiles::picture({}), "DressUp character", 4096, 65536);
    ASSERT_TRUE(none) << none.error();
    EXPECT_FALSE(*none);
}

TEST(PngText, FilesThatAreNotOneWholeGoodPictureAreRefused) {
    const std::string good = chunkfiles::picture({{"DressUp character", "hello"}});
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The last 12 bytes are the whole end chunk: length, type and checksum. Offset 12 of the text
    // chunk is the fifth byte of its keyword, past 8 bytes of length and type. The 2 GB case has
    // an empty reason, which find() meets at 0, so being refused is enough there. A changed size
    // leaves the header's checksum wrong, yet the size is the reason expected. 16448 is 64 rows of
    // 1 filter byte and 64 * 4 colour bytes.
    const std::vector<Case> cases = {
        {"nothing", "", "not a PNG"},
        {"text", "hello, this is not a picture at all", "not a PNG"},
        {"the signature alone", good.substr(0, 8), "not a PNG"},
        {"cut in its pixels", good.substr(0, good.size() - 30), "damaged"},
        {"cut before its end chunk", good.substr(0, good.size() - 12), "damaged"},
        {"a wrong checksum on the text", chunkfiles::flipByte(good, chunkfiles::chunkAt(good, "iTXt") + 12), "damaged"},
        {"a text chunk that claims 2 GB", chunkfiles::setLength(good, "iTXt", 0x7fffff00u), ""},
        {"a text chunk that claims one byte more", chunkfiles::growLength(good, "iTXt", 1), "damaged"},
        {"a picture of 100000 x 100000 pixels", chunkfiles::setSize(good, 100000, 100000), "beyond the limit"},
        {"a picture of 0 pixels", chunkfiles::setSize(good, 0, 10), "empty"},
        {"two chunks of the keyword", chunkfiles::picture({{"DressUp character", "a"}, {"DressUp character", "b"}}),
         "more than one"},
        {"a text over the bound", chunkfiles::picture({{"DressUp character", std::string(5000, 'x')}}), "5000 bytes"},
        {"a chunk over the chunk bound", chunkfiles::picture({{"Other", std::string(70000, 'x')}}), "beyond the size"},
        {"64x64 pixels that inflate to 1 GiB", chunkfiles::inflatingTo({{"DressUp character", "hello"}}, 1ull << 30),
         "inflates to more than the 16448 bytes a 64x64 picture needs"},
        {"64x64 pixels and one byte more", chunkfiles::inflatingTo({{"DressUp character", "hello"}}, 16449),
         "inflates to more than"},
    };
    // Exactly 16448 bytes are accepted, so the 16449 case fails for its one byte more and not for
    // the way the file is built.
    ASSERT_TRUE(render::readPngText(chunkfiles::inflatingTo({{"DressUp character", "hello"}}, 16448),
                                    "DressUp character", 4096, 65536));
    for (const Case& c : cases) {
        auto text = render::readPngText(c.bytes, "DressUp character", 4096, 65536);
        ASSERT_FALSE(text) << c.what;
        EXPECT_NE(text.error().find(c.reason), std::string::npos) << c.what << ": " << text.error();
    }
}

}  // namespace
