#include "text/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

std::optional<std::string> read_whole_file(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::strerror(errno);
  char buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (error != 0) return std::strerror(error);
  return std::nullopt;
}

}  // namespace host
