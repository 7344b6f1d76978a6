#include "platform/json/RecordPool.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace lumo::json {

namespace {

// The strictest alignment a pooled block keeps (and the least a large one gets).
constexpr std::size_t kBlockAlignment = 16;

}  // namespace

RecordPool& RecordPool::shared() {
  // Never destroyed: trees in static storage may still give their blocks back at exit.
  static RecordPool* pool = new RecordPool();
  return *pool;
}

boost::json::storage_ptr RecordPool::storage() { return boost::json::storage_ptr(&shared()); }

RecordPool::RecordPool() = default;

RecordPool::~RecordPool() {
  for (void* region : regions_) ::operator delete(region, std::align_val_t(kSlabBytes));
}

bool RecordPool::pooled(std::size_t bytes, std::size_t alignment) {
  return bytes <= kLargestPooled && alignment <= kBlockAlignment;
}

RecordPool::SlabHeader& RecordPool::slabOf(const void* block) {
  const auto slab = reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t{kSlabBytes} - 1);
  return *reinterpret_cast<SlabHeader*>(slab);
}

// Blocks follow the slab's 16-byte header back to back, so a size that is a multiple of
// the alignment keeps every block of the size aligned.
std::size_t RecordPool::blockSize(std::size_t bytes, std::size_t alignment) {
  const std::size_t unit = std::max<std::size_t>(alignment, 1);
  return (std::max(bytes, kSmallestBlock) + unit - 1) / unit * unit;
}

// A freed block of the first slab with any; that slab leaves the list once it has none.
void* RecordPool::takeFreed(SizeClass& sizeClass) {
  SlabHeader* slab = sizeClass.withFree;
  if (slab == nullptr) return nullptr;
  char* block = reinterpret_cast<char*>(slab) + slab->firstFree;
  std::memcpy(&slab->firstFree, block, sizeof(Place));
  if (slab->firstFree == 0) {
    sizeClass.withFree = slab->nextWithFree;
    slab->nextWithFree = nullptr;
  }
  return block;
}

void* RecordPool::carve(SizeClass& sizeClass, std::size_t size) {
  if (sizeClass.left < size) {
    char* slab = newSlab();
    ::new (slab) SlabHeader{static_cast<std::uint32_t>(size)};
    sizeClass.next = slab + kSlabHeaderBytes;
    sizeClass.left = kSlabBytes - kSlabHeaderBytes;
  }
  void* block = sizeClass.next;
  sizeClass.next += size;
  sizeClass.left -= size;
  return block;
}

char* RecordPool::newSlab() {
  if (nextSlab_ == regionEnd_) {
    nextSlab_ = static_cast<char*>(::operator new(kRegionBytes, std::align_val_t(kSlabBytes)));
    regionEnd_ = nextSlab_ + kRegionBytes;
    regions_.push_back(nextSlab_);
  }
  char* slab = nextSlab_;
  nextSlab_ += kSlabBytes;
  return slab;
}

void* RecordPool::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (!pooled(bytes, alignment)) return ::operator new(bytes, std::align_val_t(std::max(alignment, kBlockAlignment)));
  const std::size_t size = blockSize(bytes, alignment);
  std::lock_guard lock(mutex_);
  SizeClass& sizeClass = classes_[size];
  if (void* block = takeFreed(sizeClass)) return block;
  return carve(sizeClass, size);
}

void RecordPool::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
  if (!pooled(bytes, alignment)) {
    ::operator delete(block, std::align_val_t(std::max(alignment, kBlockAlignment)));
    return;
  }
  SlabHeader& slab = slabOf(block);
  const auto place = static_cast<Place>(static_cast<char*>(block) - reinterpret_cast<char*>(&slab));
  std::lock_guard lock(mutex_);
  std::memcpy(block, &slab.firstFree, sizeof(Place));
  const bool hadNone = slab.firstFree == 0;
  slab.firstFree = place;
  if (hadNone) {
    SizeClass& sizeClass = classes_[slab.blockSize];
    slab.nextWithFree = sizeClass.withFree;
    sizeClass.withFree = &slab;
  }
}

bool RecordPool::do_is_equal(const boost::json::memory_resource& other) const noexcept { return this == &other; }

}  // namespace lumo::json
