/*
 * Looks a batch file up along PATH, leftmost directory first, from name lists kept in listings_.
 * find cuts path at its colons and asks listing_of for each directory's names. listing_of stats
 * the directory on each call but reads it again only when its modification time differs from the
 * stored one.
 */
#include "batch/path_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "batch/environment.h"
#include "text/ascii.h"

namespace batch {
namespace {

bool ends_in_bat(std::string_view name) {
  return name.size() > 4 && text::equal_ignoring_case(name.substr(name.size() - 4), ".bat");
}

bool same_time(const std::timespec& a, const std::timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

const PathSearch::Listing& PathSearch::listing_of(const std::string& directory) {
  struct stat status {};
  const bool exists = ::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  Listing& listing = listings_[directory];
  if (!exists) {
    // Zeroing the time as well makes a directory that comes back be read afresh.
    listing = {};
  } else if (listing.changed.tv_sec == 0 || !same_time(listing.changed, status.st_mtim)) {
    listing.changed = status.st_mtim;
    listing.batch_files.clear();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (ends_in_bat(name) && it->is_regular_file(ec)) listing.batch_files.push_back(name);
    }
    // Byte order settles names that differ only in case: MENU.BAT is found before menu.bat.
    std::sort(listing.batch_files.begin(), listing.batch_files.end());
  }
  return listing;
}

std::optional<std::string> PathSearch::find(std::string_view file, std::string_view path) {
  // With "/a:/b" start goes 0, 3, 6 and stops past size 5.
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find(':', start), path.size());
    const std::string directory(path.substr(start, end - start));
    start = end + 1;
    if (directory.empty()) continue;
    for (const std::string& name : listing_of(directory).batch_files) {
      if (text::equal_ignoring_case(name, file)) return directory + "/" + name;
    }
  }
  return std::nullopt;
}

}  // namespace batch
