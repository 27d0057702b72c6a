// Reading a whole host file (the settings' input script, the font, a batch file): the bytes, or
// why not. Only a regular file is read, and only up to a size its caller gives, so that no path
// (a FIFO without a writer, /dev/zero, a file that keeps growing) makes a process wait without
// end or read until memory runs out.
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace text {

// Appends the file's bytes to `text`; the reason when it cannot ("not a regular file", "larger
// than N bytes", or strerror's text), else nothing. Nothing is appended when it fails.
std::optional<std::string> read_whole_file(const std::string& path, std::string& text,
                                           size_t max_bytes);

// "DIR/.NAME.new-PID-N": the name of a new file beside `target` that is to replace it, the
// attempt-th to try, beside it so that the rename stays on its file system.
std::string replacement_name(const std::string& target, int attempt);

// Writes a whole file (a screen dump, a picture) as the work files are written: into a new file
// beside it that `write` fills, synced, then renamed over it, so that a full disk or a failed
// write leaves the old file (or none) and nothing beside it, never a cut one. A link is followed
// to the file it names; a target that is no regular file (a FIFO, a device) is refused. The
// reason when it fails: what `write` says, or strerror's text. The run's own standard output
// and error, by these names, are written straight.
inline constexpr const char* kStandardOutput = "/dev/stdout";
inline constexpr const char* kStandardError = "/dev/stderr";
using FileWriter = std::function<std::optional<std::string>(std::FILE* file)>;
std::optional<std::string> replace_whole_file(const std::string& path, const FileWriter& write);

}  // namespace text
