#pragma once
// The memory of the stored record and of the answers that flow into it. A catalogue
// record is about a million small allocations (keys, short arrays, small objects);
// the general allocator adds a header and rounds each of them up, which costs a third
// more than the record itself. This pool hands out blocks of the requested size
// (rounded up to the alignment asked for; keys take their exact length) from slabs kept
// per size, and reuses freed blocks of the same size; larger requests go to the
// general allocator. Each slab keeps the list of its own freed blocks, linked by their
// places in the slab, so that even a two-byte block can be reused. A block goes back to
// the slab it lies in, whatever alignment its release names (Boost.JSON names another
// one when a failed parse cleans up).
//
// One pool serves the whole process and all its threads: values moved between trees
// that use it are moved, not copied, which is what lets an answer parsed on a worker
// become part of the record without a deep copy.
//
// Why not a general allocator made for small blocks (Debian's mimalloc): measured side
// by side with the whole app headless (bench_start and bench_start_mimalloc, the latter
// with mimalloc linked in and the records in the general allocator), peak memory with
// mimalloc was higher at every start, past 5 % (mimalloc / pool):
//   10 000 products (prefs.conf 17 MB): first start 182 / 174 MB, restart with the
//     shop up 165 / 137 MB, offline restart 135 / 113 MB;
//   100 000 products (prefs.conf 179 MB): first start 1 207 / 1 111 MB, restart with
//     the shop up 841 / 770 MB, offline restart 815 / 746 MB.
// Times did not settle it either way (first start to idle 0.54 / 0.82 s and 4.31 / 4.24 s,
// offline restart to the home screen 0.13 / 0.15 s and 1.63 / 1.59 s). Memory the pool
// keeps after a tree is freed is taken again by the next tree, which is how the store
// uses it: the old catalogue goes as the new one comes.
#include <boost/json/storage_ptr.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

namespace lumo::json {

class RecordPool final : public boost::json::memory_resource {
 public:
  static RecordPool& shared();
  // A storage that uses the shared pool (it lives as long as the process).
  static boost::json::storage_ptr storage();

  RecordPool();
  ~RecordPool() override;
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

 private:
  static constexpr std::size_t kSmallestBlock = 2;  // room for a free block's link
  static constexpr std::size_t kLargestPooled = 512;
  static constexpr std::size_t kSlabBytes = 16 * 1024;  // slabs lie on multiples of their size
  static constexpr std::size_t kSlabHeaderBytes = 16;
  // Slabs are cut from larger regions: an allocation aligned to its own size costs up
  // to that size again, once per region instead of once per slab.
  static constexpr std::size_t kRegionBytes = 1024 * 1024;

  // A freed block holds the place of the slab's next freed block (0: none).
  using Place = std::uint16_t;
  struct SlabHeader {
    std::uint32_t blockSize;
    Place firstFree = 0;
    SlabHeader* nextWithFree = nullptr;  // the size's slabs that have freed blocks
  };
  static_assert(sizeof(SlabHeader) <= kSlabHeaderBytes);
  static_assert(kSlabBytes - 1 <= std::numeric_limits<Place>::max());
  struct SizeClass {
    SlabHeader* withFree = nullptr;
    char* next = nullptr;  // the unused rest of the newest slab
    std::size_t left = 0;
  };

  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const boost::json::memory_resource& other) const noexcept override;

  static bool pooled(std::size_t bytes, std::size_t alignment);
  static std::size_t blockSize(std::size_t bytes, std::size_t alignment);
  static SlabHeader& slabOf(const void* block);
  static void* takeFreed(SizeClass& sizeClass);
  void* carve(SizeClass& sizeClass, std::size_t size);
  char* newSlab();

  std::mutex mutex_;
  std::array<SizeClass, kLargestPooled + 1> classes_{};
  std::vector<void*> regions_;
  char* nextSlab_ = nullptr;  // the unused rest of the newest region
  char* regionEnd_ = nullptr;
};

}  // namespace lumo::json
