/*
 * Checks the file helpers on real files: whole, chunked and ranged reads, plain and atomic writes,
 * and the clean-up of temporaries that killed writers left. SetUp gives a test an empty folder of
 * its own and TearDown removes it, so tests share no files. An atomic write goes through a
 * temporary file beside its target, which is why several tests count the folder's entries
 * afterwards. The umask and the file size limit belong to the whole process, so the tests that
 * change them put them back.
 */
#include "platform/runtime/FileIO.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace lumo::fileio;

namespace {

class FileIOTest : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("lumo-fileio-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override {
    // With the error code overloads the clean-up does not throw where a test made no folder
    // "locked". The folder's rights must come back before remove_all, since entries cannot be
    // deleted from a folder without write permission.
    std::error_code ignored;
    fs::permissions(root / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(root, ignored);
  }
  int entriesIn(const fs::path& folder) const {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }
  fs::path root;
};

TEST_F(FileIOTest, ReadGivesTheBytesOrNothing) {
  // The length is given because the literal holds a zero byte; without it the string would end
  // after the a.
  const std::string bytes("a\0b\xff\n", 5);
  ASSERT_TRUE(writeFile(root / "deep" / "er" / "f.bin", bytes));
  EXPECT_EQ(readFile(root / "deep" / "er" / "f.bin"), bytes);
  EXPECT_EQ(readFile(root / "missing"), std::nullopt);
  EXPECT_EQ(readFile(root / "deep"), std::nullopt) << "a folder is not a file";
}

TEST_F(FileIOTest, WriteReplacesLongerOldContent) {
  ASSERT_TRUE(writeFile(root / "f", "a long old content"));
  ASSERT_TRUE(writeFile(root / "f", "new"));
  EXPECT_EQ(readFile(root / "f"), "new");
}

TEST_F(FileIOTest, AtomicWriteReplacesAndLeavesNoTemporary) {
  ASSERT_TRUE(writeFileAtomic(root / "sub" / "prefs.conf", "first"));
  ASSERT_TRUE(writeFileAtomic(root / "sub" / "prefs.conf", "second"));
  EXPECT_EQ(readFile(root / "sub" / "prefs.conf"), "second");
  EXPECT_EQ(entriesIn(root / "sub"), 1);
}

// SIGXFSZ would end the process when a write passes the limit. Ignored, it lets the write fail
// with an error instead, so it is set before the limit and restored after it. Lowering just the
// soft limit lets an ordinary user raise it again. The body has to return normally for both to be
// put back.
void withFileSizeLimit(rlim_t bytes, const std::function<void()>& body) {
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limited);
  body();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
}

TEST_F(FileIOTest, FailedAtomicWriteKeepsTheOldFileAndRemovesTheTemporary) {
  const std::string oldContent = "{\"valid\":true}";
  const std::string big(64 * 1024, 'x');
  // arrange() makes the old content and returns the target, and write() must then report failure.
  // The cases use separate folders, so one entry afterwards means the target alone.
  struct Case {
    const char* name;
    std::function<fs::path()> arrange;
    std::function<bool(const fs::path&)> write;
  };
  const Case cases[] = {
      {"write fails part way (file size limit)",
       [&] {
         writeFile(root / "a" / "prefs.conf", oldContent);
         return root / "a" / "prefs.conf";
       },
       [&](const fs::path& target) {
         bool ok = true;
         withFileSizeLimit(4096, [&] { ok = writeFileAtomic(target, big); });
         return ok;
       }},
      {"the producer gives up after writing part of it",
       [&] {
         writeFile(root / "c" / "prefs.conf", oldContent);
         return root / "c" / "prefs.conf";
       },
       [&](const fs::path& target) {
         // The sink is given 65536 bytes, then the producer itself answers false, so the write has
         // to be dropped even if the disk took it all.
         return writeFileAtomicFrom(target, [&](const WriteSink& sink) { return sink(big) && false; });
       }},
      {"target is a folder, rename fails",
       [&] {
         fs::create_directories(root / "b" / "prefs.conf");
         writeFile(root / "b" / "prefs.conf" / "inside", oldContent);
         return root / "b" / "prefs.conf";
       },
       [&](const fs::path& target) { return writeFileAtomic(target, "new"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path target = c.arrange();
    EXPECT_FALSE(c.write(target));
    fs::path old = fs::is_directory(target) ? target / "inside" : target;
    EXPECT_EQ(readFile(old), oldContent);
    EXPECT_EQ(entriesIn(target.parent_path()), 1) << "the temporary file is gone";
  }
}

// Chunks and ranges come whole, in order, across chunk boundaries; a range past the end
// of the file, a missing file and a folder give false.
TEST_F(FileIOTest, ChunksAndRangesGiveTheFilesBytes) {
  std::string bytes;
  // The pattern repeats after 26 bytes, so a piece lost or out of place shows unless the shift is
  // a multiple of 26.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  ASSERT_TRUE(writeFile(root / "f", bytes));
  std::string chunks;
  EXPECT_TRUE(readChunks(root / "f", [&](std::string_view chunk) { chunks.append(chunk); }));
  EXPECT_EQ(chunks, bytes);
  // The file has 200000 bytes: 199990 + 10 stops exactly at its end and is whole, 199990 + 11 asks
  // for one byte too many, and an empty range succeeds.
  struct Case {
    std::uint64_t offset, size;
    bool whole;
  } cases[] = {{0, 0, true}, {3, 70000, true}, {199990, 10, true}, {199990, 11, false}, {300000, 1, false}};
  for (const Case& c : cases) {
    std::string range;
    EXPECT_EQ(readRange(root / "f", c.offset, c.size, [&](std::string_view chunk) { range.append(chunk); }), c.whole)
        << c.offset << "+" << c.size;
    if (c.whole) {
      EXPECT_EQ(range, bytes.substr(c.offset, c.size));
    }
  }
  auto ignore = [](std::string_view) {};
  EXPECT_FALSE(readChunks(root / "missing", ignore));
  EXPECT_FALSE(readChunks(root, ignore));
  EXPECT_FALSE(readRange(root / "missing", 0, 1, ignore));
}

TEST_F(FileIOTest, AtomicWritesAreReadableByTheOwnerAlone) {
  const mode_t previous = ::umask(0);  // even a permissive umask gives no access to others
  ASSERT_TRUE(writeFileAtomic(root / "prefs.conf", "{}"));
  ::umask(previous);
  EXPECT_EQ(fs::status(root / "prefs.conf").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Leftovers of killed writers go; a temporary file that a writer still holds stays, and
// so do the file itself and files of other names.
TEST_F(FileIOTest, LeftoverTemporariesAreRemovedButNotOneBeingWritten) {
  const fs::path file = root / "prefs.conf";
  writeFile(file, "{}");
  for (const char* name : {".prefs.conf.tmpAb12Cd", ".prefs.conf.tmpXyZ987", ".prefs.conf.tmp"})
    writeFile(root / name, "{\"secure_key\":\"k\"}");
  writeFile(root / ".other.conf.tmpAb12Cd", "x");
  writeFile(root / "prefs.conf.broken-1", "x");
  const fs::path held = root / ".prefs.conf.tmpHeld01";
  writeFile(held, "half");
  // A flock belongs to the open file, so this lock also stands against a second open of the same
  // path within this process. Closing the descriptor lets it go, and the later call then removes
  // the file.
  const int writer = ::open(held.c_str(), O_RDWR);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);

  EXPECT_EQ(removeLeftoverTemporaries(file), 3);
  ::close(writer);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(root)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"prefs.conf", ".other.conf.tmpAb12Cd", "prefs.conf.broken-1",
                                          ".prefs.conf.tmpHeld01"}));
  EXPECT_EQ(removeLeftoverTemporaries(file), 1) << "once its writer is gone";
  EXPECT_EQ(removeLeftoverTemporaries(root / "missing" / "prefs.conf"), 0);
}

TEST_F(FileIOTest, AtomicWriteIntoAFolderThatCannotExistFails) {
  writeFile(root / "plain", "not a folder");
  EXPECT_FALSE(writeFileAtomic(root / "plain" / "prefs.conf", "new"));
  EXPECT_FALSE(writeFile(root / "plain" / "prefs.conf", "new"));
  EXPECT_EQ(readFile(root / "plain"), "not a folder");
}

TEST_F(FileIOTest, AtomicWriteIntoAReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
  fs::path target = root / "locked" / "prefs.conf";
  ASSERT_TRUE(writeFile(target, "old"));
  // Read and search rights stay, so the old file can still be read and counted, while without
  // write permission no temporary can be made beside it.
  fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(writeFileAtomic(target, "new"));
  EXPECT_EQ(readFile(target), "old");
  EXPECT_EQ(entriesIn(root / "locked"), 1);
}

}  // namespace
