// DOS's wildcards on host names: "*" and "?" in a name and an extension, matched apart, case
// ignored (ASCII letters, as the drive mapping finds names). "*.*" matches every name and "*"
// only the names with no extension, as on DOS. A host name longer than 8.3 splits at its last
// dot. Names that begin with "." are the host's hidden files and match nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace batch {

bool has_wildcards(std::string_view name);
bool wildcard_matches(std::string_view pattern, std::string_view name);

enum class EntryKinds { Files, FilesAndDirectories };
// The names in `host_directory` that match `pattern`, in name order (case ignored, then exact).
std::vector<std::string> matching_names(const std::string& host_directory, std::string_view pattern,
                                        EntryKinds kinds);

}  // namespace batch
