#include "platform/runtime/FileIO.hpp"
#include "src/utils/SettingsFile.hpp"
#include "src/utils/StoredText.hpp"
#include "tests/support/StoredForm.hpp"
#include "tests/support/TestStorage.hpp"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

namespace json = boost::json;

using lumo::testsupport::storedBytes;

class StoredTextTest : public ::testing::Test {
 protected:
  ~StoredTextTest() override { std::filesystem::remove_all(folder_); }

  // The file around with the picture records' text in the place of its '#'.
  SettingsFile::Read readImages(const std::string& images,
                                const std::string& around = R"({"valid":true,"data":{"images":#,"pov":{"1":{"id":"1"}}}})") const {
    std::string bytes = around;
    bytes.replace(bytes.find('#'), 1, images);
    lumo::fileio::writeFileAtomic(file_, bytes);
    return SettingsFile::read(file_);
  }

  std::filesystem::path folder_ = lumo::testsupport::makeTempFolder("lumo-stored-text");
  std::filesystem::path file_ = folder_ / "prefs.conf";
};

// The picture records of a file in the store's form are held as the file's own text
// (spelling included), written back byte for byte and given back as a tree for a merge;
// the other members stay trees.
TEST_F(StoredTextTest, ThePictureRecordsAreHeldAsTheFilesTextAndWrittenBackAsTheyWere) {
  const std::string texts[] = {
      R"({"5":{"id":"5","id_product":"1","position":"0","cover":"1"},"6":{"id":"6","legend":"caf\u00e9 \"quoted\""}})",
      R"({})",
      R"(null)",
      R"([1,2.5,-3,true,"x"])",
      json::serialize(json::value(std::string(300000, 'p'))),  // longer than a read chunk
  };
  for (const std::string& text : texts) {
    const SettingsFile::Read read = readImages(text);
    ASSERT_EQ(read.problem, SettingsFile::Problem::None) << text.substr(0, 40);
    EXPECT_TRUE(read.canonical) << text.substr(0, 40);
    const json::object& record = read.root.at("data").as_object();
    ASSERT_TRUE(StoredText::isHeld(record.at("images"))) << text.substr(0, 40);
    EXPECT_FALSE(StoredText::isHeld(record.at("pov")));
    EXPECT_EQ(StoredText::text(record.at("images")), text);
    EXPECT_EQ(storedBytes(record.at("images")), text);
    EXPECT_EQ(SettingsFile::fingerprintOf(record.at("images")), read.shape.data.front().fingerprint);
    json::value released = record.at("images");
    StoredText::release(released);
    EXPECT_EQ(released, json::parse(text));
  }
}

// What a held text could not stand for as it is goes the way of any other member: a
// number out of range makes the file one to parse whole (the number becomes null), a
// text that is no JSON leaves no record, and a file in another form still holds its
// pictures as the text of their serialization, whatever they are.
TEST_F(StoredTextTest, AHeldTextIsCheckedAsAnyMemberIs) {
  const SettingsFile::Read outOfRange = readImages(R"({"5":{"id":"5","w":1e400}})");
  ASSERT_EQ(outOfRange.problem, SettingsFile::Problem::None);
  EXPECT_FALSE(outOfRange.canonical);
  EXPECT_EQ(storedBytes(outOfRange.root.at("data").at("images")), R"({"5":{"id":"5","w":null}})");

  EXPECT_NE(readImages(R"({"5":tru})").problem, SettingsFile::Problem::None);

  const std::string lookalike = R"("\u0000stored-text\u0000{")";
  const SettingsFile::Read otherForm = readImages(lookalike, R"({ "valid": true, "data": { "images": # } })");
  ASSERT_EQ(otherForm.problem, SettingsFile::Problem::None);
  EXPECT_EQ(storedBytes(otherForm.root.at("data").at("images")), json::serialize(json::parse(lookalike)));
}

}  // namespace
