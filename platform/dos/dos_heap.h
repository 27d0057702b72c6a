// DOS memory for the program: blocks of the asked size, alive until released or the machine goes,
// counted against an optional limit as DOS counts them: whole paragraphs of 16 bytes, and one
// more for the block's header.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <optional>

namespace platform {

class DosHeap {
 public:
  explicit DosHeap(std::optional<size_t> limit) : limit_(limit) {}

  static constexpr size_t kParagraph = 16;

  // nullptr when the block would take the heap beyond its limit.
  void* allocate(size_t size);
  // What a block of `size` bytes takes of the heap.
  static size_t footprint(size_t size) {
    return (size + kParagraph - 1) / kParagraph * kParagraph + kParagraph;
  }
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
