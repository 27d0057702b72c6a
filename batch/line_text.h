// A batch line after percent expansion, with each byte marked as the batch file's own text or
// as text a value put there (%1, %NAME%, a FOR variable). What a value puts into a line is data:
// it is never an operator of the line and never shell syntax for a host program.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace batch {

struct LineText {
  std::string text;
  std::vector<bool> inserted;  // one mark per byte of text

  LineText() = default;
  // All of it the batch file's own text.
  explicit LineText(std::string_view own) : text(own), inserted(own.size(), false) {}

  void append(std::string_view part, bool from_value) {
    text += part;
    inserted.insert(inserted.end(), part.size(), from_value);
  }
  void append(const LineText& other) {
    text += other.text;
    inserted.insert(inserted.end(), other.inserted.begin(), other.inserted.end());
  }
  LineText slice(size_t at, size_t length = std::string::npos) const {
    LineText part;
    if (at > text.size()) return part;
    length = std::min(length, text.size() - at);
    part.text = text.substr(at, length);
    part.inserted.assign(inserted.begin() + static_cast<std::ptrdiff_t>(at),
                         inserted.begin() + static_cast<std::ptrdiff_t>(at + length));
    return part;
  }
  // The part `view` (which points into text) with its marks.
  LineText slice(std::string_view view) const {
    return slice(static_cast<size_t>(view.data() - text.data()), view.size());
  }
  bool own_at(size_t at) const { return !inserted[at]; }
};

}  // namespace batch
