// DOS memory for the program: blocks of the asked size, counted against an optional limit (the
// bytes asked for, without DOS's own bookkeeping), alive until released or the machine goes.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <optional>

namespace platform {

class DosHeap {
 public:
  explicit DosHeap(std::optional<size_t> limit) : limit_(limit) {}

  // nullptr when the block would take the heap beyond its limit.
  void* allocate(size_t size);
  // Gives back a block that allocate() returned; other pointers are a programmer's mistake.
  void release(void* block);
  size_t used() const { return used_; }

 private:
  struct Block {
    std::unique_ptr<std::byte[]> bytes;
    size_t size;
  };
  std::optional<size_t> limit_;
  size_t used_ = 0;
  std::map<void*, Block> blocks_;
};

}  // namespace platform
