#include "platform/runtime/FileIO.hpp"
#include "src/utils/PackedIdLists.hpp"
#include "src/utils/SettingsFile.hpp"
#include "tests/support/StoredForm.hpp"
#include "tests/support/TestStorage.hpp"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

namespace json = boost::json;

using lumo::testsupport::storedBytes;

// Many entries in no order of their keys, each list longer than a chunk's worth of
// small ones, so that look-ups go through the order by key.
json::value shuffledMap() {
  std::vector<int> keys(5000);
  for (int i = 0; i < 5000; ++i) keys[static_cast<std::size_t>(i)] = i * 7;
  std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
  json::object map;
  for (int key : keys) {
    json::array ids;
    for (int id = 0; id < key % 4; ++id) ids.emplace_back(std::to_string(key + id));
    map[std::to_string(key)] = std::move(ids);
  }
  return map;
}

// A packed map is written byte for byte as the map it packs, and answers every key as
// the map does: present, absent and keys no packed map can hold.
TEST(PackedIdListsTest, APackedMapWritesAndAnswersAsTheMapItPacks) {
  std::vector<json::value> maps = {
      json::parse(R"({})"),
      json::parse(R"({"1":["1","2"],"2":[],"0":["0"]})"),
      json::parse(R"({"999999999":["999999999","123456789"],"30":["4"],"4":["30"]})"),
      shuffledMap(),
  };
  for (const json::value& map : maps) {
    json::value packed = map;
    ASSERT_TRUE(PackedIdLists::pack(packed)) << json::serialize(map).substr(0, 80);
    EXPECT_TRUE(PackedIdLists::isPacked(packed));
    EXPECT_EQ(storedBytes(packed), json::serialize(map));
    for (const auto& entry : map.as_object())
      EXPECT_EQ(PackedIdLists::ids(&packed, entry.key()), entry.value()) << entry.key();
    for (const char* absent : {"3", "5", "01", "", "x", "-1", "1000000000", "35001"})
      EXPECT_EQ(PackedIdLists::ids(&packed, absent), PackedIdLists::ids(&map, absent)) << absent;
  }
  EXPECT_EQ(PackedIdLists::ids(nullptr, "1"), std::nullopt);
}

// A map the packed form could not give back byte for byte stays the tree it is, and is
// read as before.
TEST(PackedIdListsTest, AMapThatCannotBePackedStaysAsItIs) {
  const char* maps[] = {
      R"({"01":["1"]})",           R"({"1":["007"]})",         R"({"1":[5]})",
      R"({"1":["1234567890"]})",   R"({"1":"2"})",             R"({"1":[["2"]]})",
      R"({"":["1"]})",             R"({"-1":["1"]})",          R"({"1":["+1"]})",
      R"({"1":[" 1"]})",           R"({"1":["1"],"2":null})",  R"(["1","2"])",
      R"("text")",                 R"(null)",
  };
  for (const char* text : maps) {
    json::value map = json::parse(text);
    EXPECT_FALSE(PackedIdLists::pack(map)) << text;
    EXPECT_EQ(map, json::parse(text)) << text;
    EXPECT_FALSE(PackedIdLists::isPacked(map)) << text;
    EXPECT_EQ(storedBytes(map), json::serialize(json::parse(text))) << text;
  }
  const json::value tree = json::parse(R"({"1":"2","01":["1"]})");
  EXPECT_EQ(PackedIdLists::ids(&tree, "1"), json::value("2"));
  EXPECT_EQ(PackedIdLists::ids(&tree, "01"), json::parse(R"(["1"])"));
}

// A text that only starts like a packed map is a text: it is neither read as ids nor
// written as a map, whatever its length.
TEST(PackedIdListsTest, ATextThatOnlyLooksPackedIsAText) {
  json::value packed = json::parse(R"({"1":["2"]})");
  ASSERT_TRUE(PackedIdLists::pack(packed));
  const std::string bytes(packed.as_string());
  std::vector<std::string> texts;
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{12}, std::size_t{16}, bytes.size() - 1})
    texts.push_back(bytes.substr(0, cut));
  // Counts that claim more than the text holds.
  const std::string tag = bytes.substr(0, 12);
  for (std::uint32_t count : {1u, 0xFFFFFFFFu}) {
    const std::uint32_t numbers[] = {count, 0, 0};
    texts.push_back(tag + std::string(reinterpret_cast<const char*>(numbers), sizeof numbers));
  }
  for (const std::string& forged : texts) {
    const json::value text = json::string(forged);
    const std::size_t cut = forged.size();
    EXPECT_FALSE(PackedIdLists::isPacked(text)) << cut;
    EXPECT_EQ(PackedIdLists::ids(&text, "1"), std::nullopt) << cut;
    EXPECT_EQ(storedBytes(text), json::serialize(text)) << cut;
  }
}

class PackedIdListsFileTest : public ::testing::Test {
 protected:
  ~PackedIdListsFileTest() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_ = lumo::testsupport::makeTempFolder("lumo-packed-ids");
  std::filesystem::path file_ = folder_ / "prefs.conf";
};

// The combination maps come out of the settings file packed, whether it is read member
// by member or parsed whole, and so does one read back from its place; the shape and
// the bytes written for them stay the file's.
TEST_F(PackedIdListsFileTest, TheCombinationMapsAreReadPackedAndWrittenAsTheFileHasThem) {
  const std::string data =
      R"({"pai":{"7":["1","2"],"3":[]},"pac":{"7":["10","4"]},"pov":{"7":["1"]},"x":{"01":["1"]}})";
  const std::string storesForm = R"({"valid":true,"data":)" + data + "}";
  for (const std::string& bytes : {storesForm, R"({ "valid": true, "data": )" + data + " }"}) {
    lumo::fileio::writeFileAtomic(file_, bytes);
    const SettingsFile::Read read = SettingsFile::read(file_);
    ASSERT_EQ(read.problem, SettingsFile::Problem::None);
    const json::object& record = read.root.at("data").as_object();
    EXPECT_TRUE(PackedIdLists::isPacked(record.at("pai")));
    EXPECT_TRUE(PackedIdLists::isPacked(record.at("pac")));
    EXPECT_FALSE(PackedIdLists::isPacked(record.at("pov")));  // only the combination maps
    EXPECT_EQ(PackedIdLists::ids(&record.at("pac"), "7"), json::parse(R"(["10","4"])"));
    for (const SettingsFile::MemberFingerprint& member : read.shape.data) {
      EXPECT_EQ(SettingsFile::fingerprintOf(record.at(member.key)), member.fingerprint) << member.key;
      EXPECT_EQ(storedBytes(record.at(member.key)), json::serialize(json::parse(data).at(member.key)));
    }
    for (const SettingsFile::MemberFingerprint& member : read.shape.data) {
      if (member.key != "pai" || !read.canonical) continue;
      const std::optional<json::value> again = SettingsFile::readMember(file_, member);
      ASSERT_TRUE(again.has_value());
      EXPECT_TRUE(PackedIdLists::isPacked(*again));
    }
  }
}

// A combination map the packed form cannot hold as written is read as the map it is,
// also when that shows only after many of the chunks the file is read in.
TEST_F(PackedIdListsFileTest, ACombinationMapThatCannotBePackedIsReadAsATree) {
  json::value longMap = shuffledMap();
  longMap.as_object()["01"] = json::array{"1"};
  const std::string maps[] = {
      R"({"01":["1"]})", R"({"1":["2"],"1":["3"]})", R"({"1":[5]})", R"([])", R"("")", json::serialize(longMap),
  };
  for (const std::string& map : maps) {
    lumo::fileio::writeFileAtomic(file_, R"({"valid":true,"data":{"pai":)" + map + R"(,"pac":{"1":["2"]}}})");
    const SettingsFile::Read read = SettingsFile::read(file_);
    ASSERT_EQ(read.problem, SettingsFile::Problem::None) << map.substr(0, 40);
    EXPECT_TRUE(read.canonical) << map.substr(0, 40);
    const json::object& record = read.root.at("data").as_object();
    EXPECT_EQ(json::parse(storedBytes(record.at("pai"))), json::parse(map)) << map.substr(0, 40);
    EXPECT_TRUE(PackedIdLists::isPacked(record.at("pac"))) << map.substr(0, 40);
  }
  // A packed map read in many chunks answers as the map.
  lumo::fileio::writeFileAtomic(file_, R"({"valid":true,"data":{"pai":)" + json::serialize(shuffledMap()) + "}}");
  const SettingsFile::Read read = SettingsFile::read(file_);
  const json::value& pai = read.root.at("data").at("pai");
  ASSERT_TRUE(PackedIdLists::isPacked(pai));
  EXPECT_EQ(storedBytes(pai), json::serialize(shuffledMap()));
}

}  // namespace
