#include "platform/runtime/FileIO.hpp"
#include "src/utils/SettingsFile.hpp"
#include "tests/support/TestStorage.hpp"

#include <gtest/gtest.h>

namespace {

namespace json = boost::json;

class SettingsFileTest : public ::testing::Test {
 protected:
  ~SettingsFileTest() override { std::filesystem::remove_all(folder_); }

  SettingsFile::Read readBack(const std::string& bytes) const {
    lumo::fileio::writeFileAtomic(file_, bytes);
    return SettingsFile::read(file_);
  }
  static SettingsFile::Shape shapeOfSerialized(const json::object& root) {
    SettingsFile::FileContent out;
    return SettingsFile::serialize(root, out, [](std::string_view, const json::value& value, SettingsFile::FileContent&) {
      return SettingsFile::fingerprintOf(value);
    });
  }

  std::filesystem::path folder_ = lumo::testsupport::makeTempFolder("lumo-settings-file");
  std::filesystem::path file_ = folder_ / "prefs.conf";
};

// The file's own bytes give each member the fingerprint its serialization gives, so a record
// read at start and stored again unchanged is known to be unchanged without serializing.
TEST_F(SettingsFileTest, AFileInTheStoresFormIsFingerprintedFromItsOwnBytes) {
  const char* records[] = {
      R"({"valid":true})",
      R"({"valid":true,"data":{}})",
      R"({"valid":true,"data":{"vers":"a1.0","lang":"hu"}})",
      R"({"data":{"text":"quote \" backslash \\ brace } comma , bracket ]","n":-1.5E1,"t":true,"z":null},"valid":true})",
      R"({"valid":true,"data":{"categories":[null,{"id":"3","name":{"language":["A","B"]}}],"po":{"1":{"id":"1"}}}})",
      R"({"valid":true,"data":{"k\"ey":1,"\u00e9":"\u00e9","nested":{"data":{"x":[[],{}]}}}})",
      R"({"valid":true,"data":"not a record"})",
  };
  std::vector<std::string> files(std::begin(records), std::end(records));
  // Values that run over many of the chunks the file is read in.
  json::array products;
  for (int id = 0; id < 20000; ++id) products.push_back(json::object{{"id", std::to_string(id)}, {"name", "Dress \"" + std::to_string(id)}});
  files.push_back(json::serialize(json::object{
      {"valid", true}, {"data", json::object{{"long", std::string(200000, 'x')}, {"products", products}, {"vers", "a1.0"}}}}));
  for (const std::string& file : files) {
    const json::object root = json::parse(file).as_object();
    const SettingsFile::Read read = readBack(json::serialize(root));
    ASSERT_EQ(read.problem, SettingsFile::Problem::None) << file.substr(0, 80);
    EXPECT_TRUE(read.canonical) << file.substr(0, 80);
    EXPECT_EQ(read.root, root) << file.substr(0, 80);
    EXPECT_EQ(read.shape, shapeOfSerialized(root)) << file.substr(0, 80);
    // Each member can be had again from its place in the file alone.
    for (const SettingsFile::MemberFingerprint& member : read.shape.data)
      EXPECT_EQ(SettingsFile::readMember(file_, member), read.root.at("data").at(member.key)) << member.key;
  }
}

// White space between members or a key given twice: the store's next write rewrites it.
TEST_F(SettingsFileTest, AFileInAnyOtherFormIsNotTheStoresOwn) {
  const char* files[] = {
      R"({ "valid":true,"data":{"vers":"a1.0"}})",
      R"({"valid":true,"data":{"vers": "a1.0"}})",
      R"({"valid":true,"data":{"vers":"a1.0"}}
)",
      R"({"valid":true,"data":{"a":1,"a":2}})",
      R"({"valid":true,"data":{"a":[1, 2]}})",
      R"({"valid":true,"data":{"a":1},"data":{"b":2}})",
  };
  for (const char* file : files) {
    const SettingsFile::Read read = readBack(file);
    ASSERT_EQ(read.problem, SettingsFile::Problem::None) << file;
    const json::object root = json::parse(file).as_object();
    EXPECT_EQ(read.root, root) << file;
    EXPECT_EQ(read.shape, shapeOfSerialized(root)) << file;
    EXPECT_FALSE(read.canonical) << file;
  }
}

// What the store writes says where each member stands, so an edited member is read back
// from the file alone.
TEST_F(SettingsFileTest, AWrittenRecordsMembersAreFoundAtTheirPlaces) {
  const json::object root = json::parse(R"({"valid":true,"data":{"vers":"a1.0","categories":[null,{"id":"1"}],
                                           "text":"a \"quoted\" word","n":12}})").as_object();
  SettingsFile::FileContent out;
  const SettingsFile::Shape shape =
      SettingsFile::serialize(root, out, [](std::string_view, const json::value& value, SettingsFile::FileContent& into) {
        SettingsFile::SerializedValue bytes(value);
        const SettingsFile::Fingerprint fingerprint = bytes.fingerprint();
        into.append(std::move(bytes));
        return fingerprint;
      });
  std::vector<std::string> chunks;
  for (SettingsFile::FileContent::Piece& piece : out.takePieces()) chunks.push_back(std::move(piece.bytes));
  ASSERT_TRUE(lumo::fileio::writeFileAtomic(file_, chunks));
  EXPECT_EQ(lumo::fileio::readFile(file_).value(), json::serialize(root));
  ASSERT_EQ(shape.data.size(), 4u);
  for (const SettingsFile::MemberFingerprint& member : shape.data)
    EXPECT_EQ(SettingsFile::readMember(file_, member), root.at("data").at(member.key)) << member.key;
}

// A member kept from the file is copied only while the file holds its bytes there: a
// file whose bytes changed meanwhile makes the write fail and stay as it is.
TEST_F(SettingsFileTest, AWriteKeepsAMembersBytesOnlyWhileTheFileHoldsThem) {
  auto serialized = [](std::string_view, const json::value& value, SettingsFile::FileContent& into) {
    SettingsFile::SerializedValue bytes(value);
    const SettingsFile::Fingerprint fingerprint = bytes.fingerprint();
    into.append(std::move(bytes));
    return fingerprint;
  };
  const json::object first = json::parse(R"({"valid":true,"data":{"a":"first","b":[1,2,3]}})").as_object();
  SettingsFile::FileContent out;
  const SettingsFile::Shape stored = SettingsFile::serialize(first, out, serialized);
  ASSERT_TRUE(SettingsFile::write(file_, out.takePieces()));

  const json::object second = json::parse(R"({"valid":true,"data":{"a":"second","b":[1,2,3],"c":true}})").as_object();
  SettingsFile::FileContent next;
  SettingsFile::serialize(second, next, [&](std::string_view key, const json::value& value, SettingsFile::FileContent& into) {
    if (key != "b") return serialized(key, value, into);
    into.keepStored(stored.data[1]);
    return stored.data[1].fingerprint;
  });
  const std::vector<SettingsFile::FileContent::Piece> pieces = next.takePieces();
  ASSERT_TRUE(SettingsFile::write(file_, pieces));
  EXPECT_EQ(lumo::fileio::readFile(file_).value(), json::serialize(second));

  // The same places now hold other bytes of the same length.
  const std::string changed = R"({"valid":true,"data":{"a":"first","b":[9,9,9]}})";
  ASSERT_TRUE(lumo::fileio::writeFileAtomic(file_, changed));
  EXPECT_FALSE(SettingsFile::write(file_, pieces));
  EXPECT_EQ(lumo::fileio::readFile(file_).value(), changed);
}

}  // namespace
