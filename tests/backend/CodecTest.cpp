/*
 * Pins down a text cipher, the AMF reader and writer, and the loose conversions of Map. Bytes are
 * given as hex text; Decode and Encode turn them into a DataValue and back, and Show turns a
 * DataValue into JSON, so that a case is a pair of short texts. Fixture vectors check agreement
 * with outside data, while the tables in the tests hold edge cases and refused input.
 */
#include <nlohmann/json.hpp>

#include "backend/Throws.h"
#include "engine/base/Paths.h"
#include "engine/base/Text.h"
#include "game/backend/Amf.h"
#include "game/backend/StringCipher.h"

namespace tarnwick {
namespace {

using Json = nlohmann::ordered_json;

Json Fixture(const std::string& name) {
    return Json::parse(ReadFile(Paths::Repository() / "tests/backend/fixtures" / name));
}

Bytes FromHex(std::string_view text) {
    const std::string digits = ReplaceAll(text, " ", "");
    Bytes bytes;
    for (size_t i = 0; i < digits.size(); i += 2) bytes.push_back(std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

DataValue Decode(std::string_view hex) {
    return AmfSerializer::Deserialize(FromHex(hex));
}

Bytes Encode(const DataValue& value) {
    Bytes bytes;
    AmfSerializer::Serialize(value, bytes);
    return bytes;
}

std::string Repeated(std::string_view text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

// Walks nested values by recursion, so a list that contains itself must not come here: the walk
// would not end.
Json Show(const DataValue& value) {
    using enum DataValue::Kinds;
    // Starts as null. A list becomes an array at once and stays [] when empty, but an empty table
    // shows as null, because the first key is what makes an object.
    Json tree;
    switch (value.Kind()) {
        case None: return nullptr;
        case Boolean: return value.As<bool>();
        case Integer: return value.As<int>();
        case Double: return value.As<double>();
        case Text:
        case Time: return value.As<std::string>();
        case Binary: return ToBase64(*value.As<std::shared_ptr<const Bytes>>());
        case List:
            tree = Json::array();
            for (const ListPtr list = value.As<ListPtr>(); const DataValue& element : *list)
                tree.push_back(Show(element));
            return tree;
        case Table:
            for (const TablePtr table = value.As<TablePtr>(); const auto& [key, entry] : *table)
                tree[key] = Show(entry);
            return tree;
    }
    return tree;
}

TEST(Cipher, AgreesWithTheVectors) {
    const Json fixture = Fixture("cipher_vectors.json");
    ASSERT_FALSE(fixture["vectors"].empty());
    for (const Json& vector : fixture["vectors"]) {
        const std::string phrase = fixture["passphrase"], plain = vector["plain"], enciphered = vector["base64"];
        EXPECT_EQ(StringCipher::Decrypt(enciphered, phrase), plain);

        // Enciphering one text twice gives different results, so ours cannot be compared with the
        // vector itself; its length and the way back are checked instead.
        const std::string ours = StringCipher::Encrypt(plain, phrase);
        EXPECT_EQ(ours.size(), enciphered.size());
        EXPECT_NE(ours, StringCipher::Encrypt(plain, phrase));
        EXPECT_EQ(StringCipher::Decrypt(ours, phrase), plain);
    }
}

TEST(Cipher, RefusesDamagedTextsAndOtherPhrases) {
    const std::string good = Fixture("cipher_vectors.json")["vectors"][0]["base64"];
    EXPECT_ERROR(StringCipher::Decrypt(good, "another phrase"), "pass phrase");
    EXPECT_ERROR(StringCipher::Decrypt("*" + good.substr(1), "amber river"), "Base64");
    // Zero bytes still make valid Base64, so it is the length that is refused; 95 and 97 lie on
    // either side of 96.
    for (const size_t length : {0, 64, 95, 97})
        EXPECT_ERROR(StringCipher::Decrypt(ToBase64(Bytes(length)), "amber river"), "length");
}

TEST(Amf, AgreesWithTheVectorsAndReadsWhatItWrites) {
    const Json fixture = Fixture("amf3_vectors.json");
    ASSERT_FALSE(fixture.empty());
    for (const Json& vector : fixture) {
        const DataValue decoded = AmfSerializer::DeserializeMap(FromHex(vector["hex"].get<std::string>()));
        EXPECT_EQ(Show(decoded), vector["value"]) << vector["name"];
        EXPECT_EQ(Show(AmfSerializer::Deserialize(Encode(decoded))), vector["value"]) << vector["name"];
    }
}

TEST(Amf, DecodesTheOddCorners) {
    // In "04 80 01" the high bit of 80 says that more follows, which gives 1; cut off after 80 it
    // reads as -1. A count of 05 is 2 shifted left with the low bit set: two elements, which the
    // named entry "a" turns into a table with keys "0" and "1". What the data ends before becomes
    // null. In "08 02" the 2 refers to object 1, the date inside list 0, whose 1.5 ms round to 2.
    const std::pair<const char*, const char*> cases[] = {
        {"", "null"},
        {"00", "null"},
        {"04 80 01", "1"},
        {"04 80", "-1"},
        {"09 05 03 61 04 01 01 04 02 04 03", R"({"a":1,"0":2,"1":3})"},
        {"09 07 01 04 07", "[7,null,null]"},
        {"0A 23 01 03 61 03 62 03", R"({"a":true,"b":null})"},
        {"06 07 61 FF 62", R"("a\uFFFDb")"},
        {"09 05 01 0B 03 78 07 02", R"(["x","x"])"},
        {"09 05 01 08 01 3F F8 00 00 00 00 00 00 08 02", R"(["1970-01-01T00:00:00.002Z","1970-01-01T00:00:00.002Z"])"},
    };
    for (const auto& [hex, expected] : cases) EXPECT_EQ(Show(Decode(hex)), Json::parse(expected)) << hex;
}

TEST(Amf, RefusesMalformedAndHostileData) {
    const std::string invalid = "Invalid data format";
    // Several sizes claim more than the data holds: BF FF FF FF is 2^28 - 1, a length of
    // 134,217,727 with hardly a byte behind it. The nested lists could use up the stack, and 1001
    // elements of 64 KiB would swell a small input to about 64 MiB. An empty byte array takes no
    // object number, so the 0C 02 after it points beyond the end.
    const std::pair<std::string, std::string> cases[] = {
        {"0D", invalid},
        {"05 00 00", invalid},
        {"06 C0 80 80 01", invalid},
        {"06 BF FF FF FF 61", invalid},
        {"09 BF FF FF FF 01", invalid},
        {"09 BF FF FF FF 03 61 01 01", invalid},
        {Repeated("09 03 01", 100'000), invalid},
        // One text of 64 KiB, and a thousand references to it.
        {"09 8F 53 01 06 88 80 01" + Repeated("61", 1 << 16) + Repeated("06 00", 1000), invalid},
        {"06 00", "beyond"},
        {"0A 01", "beyond"},
        {"09 05 01 0C 01 0C 02", "beyond"},
        {"09 03 01 08 00", "another kind"},
        {"0A 1B 01 03 61 04 01 00 04 02 01", "twice"},
        {"08 01 7F F8 00 00 00 00 00 00", "date"},
    };
    for (const auto& [hex, error] : cases) {
        SCOPED_TRACE(hex.substr(0, 40));
        EXPECT_ERROR(Decode(hex), error);
    }
    for (const char* hex : {"", "09 05 01 04 07 04 08"})
        EXPECT_ERROR(AmfSerializer::DeserializeMap(FromHex(hex)), "not a table");
}

TEST(Amf, AListThatContainsItselfIsFreedAndWrittenBack) {
    std::weak_ptr<const DataList> watch;
    {
        const ListPtr list = Decode("09 03 01 09 00").As<ListPtr>();
        watch = list;
        EXPECT_EQ(list->at(0).As<ListPtr>(), list);
        EXPECT_EQ(Encode(list->at(0)), FromHex("09 03 01 09 00"));
    }
    // With the last outside pointer gone the data must go too; a list that owned itself through
    // its element would stay alive.
    EXPECT_TRUE(watch.expired());
}

TEST(Amf, WritesRepeatsAsReferences) {
    const DataValue bytes = Bytes{1}, date = DateTime();
    // The list is object 0 and the filled byte array object 1, as the empty one takes no number;
    // so the date is object 2 and its repeat 08 04. 1 << 28 is one more than a signed 29-bit
    // integer holds and goes out as a double.
    EXPECT_EQ(Encode(DataList{"a", "a", Bytes{}, bytes, bytes, date, date, 1 << 28}),
              FromHex("09 11 01 06 03 61 06 00 0C 01 0C 03 01 0C 02 08 01 0000000000000000 08 04 05 41B0000000000000"));
}

TEST(GameDataMap, ConvertsWhatItCanAndDefaultsWhatIsMissing) {
    const Map map = *DataValue::FromJson(R"({"half": 2.5, "odd": 3.5, "digits": " +12 ", "decimal": "1.5", "none": null,
        "yes": true, "huge": 3e9, "list": [{"a": 1}, 2], "table": {"DAM": 12, "RT": 1.5}})")
                         .As<TablePtr>();
    EXPECT_EQ(map.Value<int>("absent"), 0);
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    EXPECT_EQ(map.Value<int>("half"), 2);
    EXPECT_EQ(map.Value<int>("odd"), 4);
    EXPECT_EQ(map.Value<int>("digits"), 12);
    EXPECT_EQ(map.Value<float>("decimal"), 1.5f);
    EXPECT_EQ(map.Value<float>("yes"), 1);
    EXPECT_EQ(map.Value<std::string>("yes"), "True");
    EXPECT_EQ(map.Value<std::string>("half"), "2.5");
    EXPECT_EQ(map.Value<std::optional<std::string>>("none"), std::nullopt);
    for (const char* key : {"decimal", "none", "huge", "list", "table"})
        EXPECT_THROW(map.Value<int>(key), Error) << key;

    EXPECT_EQ(map.List("none"), nullptr);
    EXPECT_EQ(map.MapGet("list").Count(), 0u);
    EXPECT_EQ(std::ranges::distance(map.Items()), 1);
    std::vector<int> walked;  // The walk may outlive the table that it walks.
    for (const Map& item : Map{{"x", Map{{"n", 1}}}, {"y", 2}, {"z", Map{{"n", 3}}}}.Items())
        walked.push_back(item.Value<int>("n"));
    EXPECT_EQ(walked, (std::vector{1, 3}));
    EXPECT_THROW(map.List("table"), Error);
    EXPECT_THROW(map.ListMap("list"), Error);
    EXPECT_THROW(map.ListMap("absent"), Error);
    EXPECT_EQ((map.ToDictionary<std::string, float>("table")),
              (std::map<std::string, float>{{"DAM", 12}, {"RT", 1.5}}));
}

TARNWICK_ENUM(Fruit, Apple = 1, Pear, Plum = -7);

TEST(GameDataMap, ReadsEnumerationsAndJoinsInPlace) {
    Map map{{"name", "pear"}, {"number", 42}, {"text", "-7"}, {"double", 1.0}, {"unknown", "fig"}};
    EXPECT_EQ(map.Value<Fruit>("name"), Fruit::Pear);
    // 42 names no Fruit but is kept as a number, while the double 1.0 is refused although Apple is
    // 1.
    EXPECT_EQ(EnumName(map.Value<Fruit>("number")), "42");
    EXPECT_EQ(EnumName(map.Value<Fruit>("text")), "Plum");
    EXPECT_THROW(map.Value<Fruit>("double"), Error);
    EXPECT_THROW(map.Value<Fruit>("unknown"), Error);

    // A key that is there already keeps its place and takes the new value; a new one goes to the
    // end.
    EXPECT_EQ(Show(Map{{"b", 1}, {"a", 2}}.Join({{"c", 3}, {"b", 4}})).dump(), R"({"b":4,"a":2,"c":3})");
}

}  // namespace
}  // namespace tarnwick
