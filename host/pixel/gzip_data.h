// Gzip'd bytes (the X fonts Debian ships are), inflated by zlib loaded when first needed: only a
// gzip'd font file needs it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace host::pixel {

bool is_gzip(std::string_view bytes);

// Inflates `bytes` into `out`, at most `limit` bytes of it; the reason when it cannot.
std::optional<std::string> gunzip(std::string_view bytes, std::string& out, size_t limit);

}  // namespace host::pixel
