/*
 * Inflates gzip data held in memory through three zlib functions found at run time rather than
 * linked. gunzip() fetches them, then appends the output to the caller's string in pieces of up to
 * 64 KiB until the stream ends, fails or grows past the limit.
 */
#include "host/pixel/gzip_data.h"

#include <zlib.h>

#include "host/common/shared_library.h"

namespace host::pixel {
namespace {

struct Zlib {
  decltype(&::inflateInit2_) init = nullptr;
  decltype(&::inflate) inflate = nullptr;
  decltype(&::inflateEnd) end = nullptr;
};

std::optional<std::string> load_zlib(Zlib& z) {
  static Zlib loaded;
  static bool done = false;
  if (!done) {
    const LibraryEntry entries[] = {
        {"inflateInit2_", reinterpret_cast<void**>(&loaded.init)},
        {"inflate", reinterpret_cast<void**>(&loaded.inflate)},
        {"inflateEnd", reinterpret_cast<void**>(&loaded.end)},
    };
    // `done` is set only after a success, so a failed load is tried again by the next call.
    if (auto why = load_library("libz.so.1", "zlib", entries)) return why;
    done = true;
  }
  z = loaded;
  return std::nullopt;
}

}  // namespace

bool is_gzip(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0x1F &&
         static_cast<uint8_t>(bytes[1]) == 0x8B;
}

std::optional<std::string> gunzip(std::string_view bytes, std::string& out, size_t limit) {
  Zlib z;
  if (auto why = load_zlib(z)) return why;
  z_stream stream{};
  // 16 + 15: a gzip header and trailer around the largest window.
  if (z.init(&stream, 16 + 15, ZLIB_VERSION, static_cast<int>(sizeof stream)) != Z_OK) {
    return "zlib cannot start";
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  char chunk[1 << 16];
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = z.inflate(&stream, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - stream.avail_out);
    // This replaces even Z_STREAM_END, so a stream that ends past the limit is refused too. Input
    // cut short leaves the loop through inflate's own error status.
    if (out.size() > limit) status = Z_MEM_ERROR;
  }
  z.end(&stream);
  if (status == Z_STREAM_END) return std::nullopt;
  return out.size() > limit ? "larger than a font can be" : "not whole gzip data";
}

}  // namespace host::pixel
