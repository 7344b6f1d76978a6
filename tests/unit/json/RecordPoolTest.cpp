/*
 * Checks a memory pool that backs Boost.JSON trees. The first tests call allocate and deallocate
 * on a pool of their own and look at addresses, alignment and reuse; the later ones go through the
 * storage handed out by RecordPool::storage(), with the parser and with several threads at once. A
 * freed block of up to 512 bytes must come back at the next request of its size, while larger ones
 * only have to be aligned and distinct.
 */
#include "platform/json/RecordPool.hpp"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace json = boost::json;
using lumo::json::RecordPool;

bool alignedTo(const void* block, std::size_t alignment) {
  return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
}

TEST(RecordPoolTest, BlocksKeepTheirAlignmentAndAreReusedBySize) {
  RecordPool pool;
  struct Case {
    std::size_t bytes, alignment;
  };
  // The sizes run up to and past the 512-byte limit: 512 must be reused, 513 need not be.
  for (const Case& c : {Case{3, 1}, Case{8, 8}, Case{40, 8}, Case{56, 16}, Case{512, 16}, Case{513, 8}, Case{4096, 16}}) {
    SCOPED_TRACE(std::to_string(c.bytes) + "/" + std::to_string(c.alignment));
    void* first = pool.allocate(c.bytes, c.alignment);
    // Stays taken while the first block is freed and asked for again, so the reuse happens beside
    // a live neighbour.
    void* second = pool.allocate(c.bytes, c.alignment);
    EXPECT_NE(first, second);
    EXPECT_TRUE(alignedTo(first, c.alignment) && alignedTo(second, c.alignment));
    pool.deallocate(first, c.bytes, c.alignment);
    void* again = pool.allocate(c.bytes, c.alignment);
    if (c.bytes <= 512) {
      EXPECT_EQ(again, first);
    }
    pool.deallocate(again, c.bytes, c.alignment);
    pool.deallocate(second, c.bytes, c.alignment);
  }
}

// Blocks of every size come and go in a random order: no live block overlaps another
// or is handed out twice, whatever was freed before it.
TEST(RecordPoolTest, BlocksTakenAndFreedAtRandomNeverOverlap) {
  RecordPool pool;
  struct Live {
    unsigned char* block;
    std::size_t bytes, alignment;
    unsigned char fill;
  };
  std::vector<Live> live;
  // The fixed seed gives the same sequence on each run, so a failing step number can be reached
  // again.
  std::mt19937 random(7);
  // Each block is filled with one byte when taken; a different byte found later means that
  // something else wrote into it.
  auto stillIntact = [](const Live& l) {
    return std::all_of(l.block, l.block + l.bytes, [&l](unsigned char b) { return b == l.fill; });
  };
  for (int step = 0; step < 60000; ++step) {
    // About one step in three frees a block and the others take one, so the live set keeps growing
    // while freed blocks are reused.
    if (!live.empty() && random() % 3 == 0) {
      const std::size_t victim = random() % live.size();
      ASSERT_TRUE(stillIntact(live[victim])) << "step " << step;
      pool.deallocate(live[victim].block, live[victim].bytes, live[victim].alignment);
      // The last entry fills the gap, which is cheaper than shifting the rest; the order of live
      // blocks does not matter.
      live[victim] = live.back();
      live.pop_back();
      continue;
    }
    // Alignments of 1, 2, 4, 8 or 16 with sizes from 1 to 520, so both sides of the 512-byte limit
    // are mixed.
    const std::size_t alignment = std::size_t{1} << (random() % 5);
    const std::size_t bytes = 1 + random() % 520;
    auto* block = static_cast<unsigned char*>(pool.allocate(bytes, alignment));
    ASSERT_TRUE(alignedTo(block, alignment));
    const auto fill = static_cast<unsigned char>(step);
    std::memset(block, fill, bytes);
    live.push_back({block, bytes, alignment, fill});
  }
  for (const Live& l : live) {
    EXPECT_TRUE(stillIntact(l));
    pool.deallocate(l.block, l.bytes, l.alignment);
  }
}

// A failed parse gives its keys back naming another alignment than they were taken
// with: the blocks must still go back to their own size.
TEST(RecordPoolTest, ABlockGivenBackWithAnotherAlignmentReturnsToItsOwnSize) {
  RecordPool pool;
  void* key = pool.allocate(5, 1);
  pool.deallocate(key, 5, 16);
  // Had the 5-byte block been filed by the alignment of 16 it was returned with, this request
  // could receive it and write past its end.
  void* wide = pool.allocate(16, 16);
  EXPECT_NE(wide, key);
  EXPECT_EQ(pool.allocate(5, 1), key);
}

TEST(RecordPoolTest, BrokenAndWholeTextsParseIntoThePool) {
  // The texts break off inside a key, inside a nested text and inside an array, so each leaves a
  // different half-built tree to be freed.
  for (const char* broken : {R"({"valid":true,"data":{"k)", R"({"a":[1,2,{"bb":"ccccccccccccccccccc")", "[1,2"}) {
    std::error_code error;
    json::value partial = json::parse(broken, error, RecordPool::storage());
    EXPECT_TRUE(error) << broken;
  }
  const std::string text = R"({"products":{"1":{"id":"1","name":{"language":["Klasszikus ruha","Classic dress"]}}}})";
  json::value parsed = json::parse(text, RecordPool::storage());
  json::object record(RecordPool::storage());
  // Both sides use the same storage, so the move takes over the existing nodes instead of copying
  // them.
  record["products"] = std::move(parsed.get_object()["products"]);
  EXPECT_EQ(json::serialize(record), text);
  EXPECT_TRUE(*record.storage() == *RecordPool::storage());
}

TEST(RecordPoolTest, ThreadsBuildAndFreeTreesAtOnce) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int round = 0; round < 200; ++round) {
        json::object tree(RecordPool::storage());
        // Keys, arrays and long texts all need memory, and the tree is freed at the end of each
        // round, so the threads take and return blocks at the same time.
        for (int i = 0; i < 50; ++i) tree["key-" + std::to_string(t * 1000 + i)] = json::array{i, "a text longer than the inline size"};
        ASSERT_EQ(tree.size(), 50U);
      }
    });
  }
  // A thread still joinable when the vector is destroyed would end the program.
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
