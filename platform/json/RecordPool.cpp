#include "platform/json/RecordPool.hpp"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace lumo::json {

namespace {

// The strictest alignment a pooled block keeps (and the least a large one gets).
constexpr std::size_t kBlockAlignment = 16;

}  // namespace

RecordPool& RecordPool::shared() {
  // Never destroyed: trees in static storage may still give their blocks back at exit.
  static RecordPool* pool = [] {
    auto* made = new RecordPool();
    // A child forked while another thread holds the lock would never get it: the lock
    // is held across a fork and released on both sides.
    ::pthread_atfork([] { shared().mutex_.lock(); }, [] { shared().mutex_.unlock(); },
                     [] { shared().mutex_.unlock(); });
    return made;
  }();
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

std::size_t RecordPool::slabBlockSize(const void* block) {
  const auto slab = reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t{kSlabBytes} - 1);
  return reinterpret_cast<const SlabHeader*>(slab)->blockSize;
}

// Blocks of a size that is a multiple of 16 lie on 16-byte boundaries in their slab.
std::size_t RecordPool::blockSize(std::size_t bytes, std::size_t alignment) {
  const std::size_t unit = alignment > kGrain ? kBlockAlignment : kGrain;
  const std::size_t size = (bytes + unit - 1) / unit * unit;
  return size == 0 ? kGrain : size;
}

void* RecordPool::carve(SizeClass& sizeClass, std::size_t size) {
  if (sizeClass.left < size) {
    char* slab = newSlab();
    ::new (slab) SlabHeader{size};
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
  SizeClass& sizeClass = classes_[size / kGrain];
  if (FreeBlock* block = sizeClass.free) {
    sizeClass.free = block->next;
    return block;
  }
  return carve(sizeClass, size);
}

void RecordPool::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
  if (!pooled(bytes, alignment)) {
    ::operator delete(block, std::align_val_t(std::max(alignment, kBlockAlignment)));
    return;
  }
  const std::size_t size = slabBlockSize(block);
  std::lock_guard lock(mutex_);
  SizeClass& sizeClass = classes_[size / kGrain];
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = sizeClass.free;
  sizeClass.free = freed;
}

bool RecordPool::do_is_equal(const boost::json::memory_resource& other) const noexcept { return this == &other; }

}  // namespace lumo::json
