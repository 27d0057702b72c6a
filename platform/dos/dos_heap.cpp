/*
 * Hands out zero-filled host blocks, found again by address, and charges each one's footprint to a
 * running total until its release.
 */
#include "platform/dos/dos_heap.h"

#include <cassert>
#include <cstdint>

namespace platform {

void* DosHeap::allocate(size_t size) {
  // Any larger and the rounding in footprint() could wrap.
  if (size > SIZE_MAX - 2 * kParagraph) return nullptr;
  const size_t taken = footprint(size);
  // used_ never passes the limit, so this cannot wrap.
  if (limit_ && taken > *limit_ - used_) return nullptr;
  // A block of 0 bytes still gets an address of its own.
  auto bytes = std::make_unique<std::byte[]>(size == 0 ? 1 : size);
  void* address = bytes.get();
  blocks_.emplace(address, Block{std::move(bytes), taken});
  used_ += taken;
  return address;
}

void DosHeap::release(void* block) {
  auto it = blocks_.find(block);
  assert(it != blocks_.end());
  if (it == blocks_.end()) return;
  used_ -= it->second.size;
  blocks_.erase(it);
}

}  // namespace platform
