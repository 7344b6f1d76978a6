/*
 * Checks PictureCache against real files in a temporary folder. The tests write files of chosen
 * sizes, report them through stored() and used(), then compare the names left on disk and the
 * cache's byte count with what is expected. The cache is only told about a file here, so the file
 * is written before stored() is called for it.
 */
#include "src/utils/PictureCache.hpp"

#include "platform/runtime/FileIO.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PictureCacheTest : public ::testing::Test {
 protected:
  PictureCacheTest() : folder_(fs::temp_directory_path() / ("picture-cache-" + std::to_string(::getpid()))) {
    // The folder name holds only the process id, so tests run in one process share it and each has
    // to start by emptying it.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "shop/img/p");
  }
  ~PictureCacheTest() override { fs::remove_all(folder_); }

  fs::path write(const std::string& name, std::size_t bytes) {
    const fs::path file = folder_ / "shop/img/p" / name;
    lumo::fileio::writeFile(file, std::string(bytes, 'x'));
    return file;
  }
  std::vector<std::string> kept() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_ / "shop/img/p")) names.push_back(entry.path().filename());
    // Directory iteration has no specified order; sorting makes the names comparable with the
    // expected lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

TEST_F(PictureCacheTest, AStoreOverTheBoundRemovesTheLeastRecentlyUsedFirst) {
  struct Step {
    char action;  // 's' stored, 'u' used
    const char* name;
    std::size_t bytes;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> kept;
  } cases[] = {
      {"within the bound", {{'s', "a", 100}, {'s', "b", 100}, {'s', "c", 100}}, {"a", "b", "c"}},
      {"oldest goes", {{'s', "a", 100}, {'s', "b", 100}, {'s', "c", 100}, {'s', "d", 100}}, {"b", "c", "d"}},
      {"a use saves it", {{'s', "a", 100}, {'s', "b", 100}, {'s', "c", 100}, {'u', "a", 0}, {'s', "d", 100}},
       {"a", "c", "d"}},
      {"as many go as needed", {{'s', "a", 100}, {'s', "b", 100}, {'s', "c", 100}, {'s', "d", 150}}, {"c", "d"}},
      {"the new one stays alone", {{'s', "a", 100}, {'s', "big", 400}}, {"big"}},
      {"a replaced file counts once", {{'s', "a", 100}, {'s', "b", 100}, {'s', "a", 150}}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_ / "shop/img/p");
    fs::create_directories(folder_ / "shop/img/p");
    // The bound is 300 bytes. In the case with a 150-byte file the total reaches 450; dropping a
    // leaves 350, still too much, so b goes too and 250 remain.
    PictureCache cache(folder_, 300);
    for (const Step& step : c.steps) {
      if (step.action == 's') cache.stored(write(step.name, step.bytes));
      else cache.used(folder_ / "shop/img/p" / step.name);
    }
    EXPECT_EQ(kept(), c.kept);
    std::uintmax_t onDisk = 0;
    for (const std::string& name : kept()) onDisk += fs::file_size(folder_ / "shop/img/p" / name);
    EXPECT_EQ(cache.bytes(), onDisk);
  }
}

TEST_F(PictureCacheTest, TheOrderOfUseOutlivesTheRun) {
  {
    PictureCache first(folder_, 1000);
    first.stored(write("a", 100));
    first.stored(write("b", 100));
    first.used(folder_ / "shop/img/p/a");
  }
  // A later run measures the folder it finds: b is now the least recently used.
  PictureCache later(folder_, 250);
  // The folder already holds 200 bytes, so this store makes 300 against a bound of 250; dropping b
  // alone brings it to 200.
  later.stored(write("c", 100));
  EXPECT_EQ(kept(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(later.bytes(), 200u);
}

TEST_F(PictureCacheTest, FilesRemovedBehindItsBackLeaveTheCount) {
  PictureCache cache(folder_, 1000);
  const fs::path a = write("a", 100);
  cache.stored(a);
  fs::remove(a);
  // Reporting the use of a file that is gone has to take its 100 bytes off the count.
  cache.used(a);
  EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
