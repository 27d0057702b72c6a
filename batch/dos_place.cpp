/*
 * Translates between the job's DOS paths and host directories, and moves the process's working
 * directory along with the current drive. The state is the drive mapping, which carries the
 * current drive, and a table of visited directories indexed by letter. Paths pass through
 * absolute, which takes its base from directory_of, before the mapping resolves them. A drive or
 * directory change is recorded only after any chdir it needs has succeeded, so a failed one leaves
 * the state as it was.
 */
#include "batch/dos_place.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>

namespace batch {
namespace fs = std::filesystem;
namespace {

// Both 'c' and 'C' give 2. The result indexes 26 slots unchecked, so callers must pass an ASCII
// letter.
int index_of(char drive) {
  return std::toupper(static_cast<unsigned char>(drive)) - 'A';
}

bool is_drive_letter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
}

// The mapped drive whose directory holds `host_directory` most closely, else C:.
char drive_holding(const std::string& host_directory, const text::DriveMap& drives) {
  char best = 'C';
  size_t best_depth = 0;
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    if (!drives.roots[index_of(drive)]) continue;
    const std::optional<std::string> spelling = text::dos_spelling(host_directory, drives, drive);
    if (!spelling) continue;
    const size_t depth = fs::weakly_canonical(*drives.roots[index_of(drive)]).string().size();
    // Each candidate holds the same directory, so the longer canonical root is the deeper one. On
    // a tie the later letter wins.
    if (depth >= best_depth) {
      best = drive;
      best_depth = depth;
    }
  }
  return best;
}

}  // namespace

DosPlace::DosPlace(text::DriveMap drives) : drives_(std::move(drives)) {
  std::error_code ec;
  const std::string here = fs::current_path(ec).string();
  drives_.current_drive = drive_holding(here, drives_);
  // Recorded even when no mapping holds it; the prompt then shows the host path.
  directories_[index_of(drives_.current_drive)] = here;
}

void DosPlace::set_drives(text::DriveMap drives) {
  // The current drive belongs to the job, so the one in the incoming mapping is overwritten.
  // Visited directories are kept too.
  drives.current_drive = drives_.current_drive;
  drives_ = std::move(drives);
}

std::optional<std::string> DosPlace::directory_on(char drive) const {
  if (!drives_.root_of(drive)) return std::nullopt;
  // A drive not yet visited stands at its root.
  if (const auto& visited = directories_[index_of(drive)]) return visited;
  return drives_.root_of(drive);
}

std::optional<std::string> DosPlace::directory_of(char drive) const {
  const std::optional<std::string> host_directory = directory_on(drive);
  if (!host_directory) return std::nullopt;
  if (auto spelling = text::dos_spelling(*host_directory, drives_, drive)) return spelling;
  return host_directory;
}

std::string DosPlace::prompt_path() const {
  return directory_of(drive()).value_or(std::string(1, drive()) + ":\\");
}

std::string DosPlace::spelling_of(const std::string& host_directory) const {
  if (auto spelling = text::dos_spelling(host_directory, drives_, drive())) return *spelling;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!drives_.roots[index_of(letter)]) continue;
    if (auto spelling = text::dos_spelling(host_directory, drives_, letter)) return *spelling;
  }
  return host_directory;
}

bool DosPlace::enter(const std::string& host_directory) {
  return ::chdir(host_directory.c_str()) == 0;
}

bool DosPlace::change_drive(char drive) {
  if (!is_drive_letter(drive)) return false;
  const std::optional<std::string> target = directory_on(drive);
  if (!target || !enter(*target)) return false;
  drives_.current_drive = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
  directories_[index_of(drive)] = *target;
  return true;
}

std::string DosPlace::absolute(std::string_view path) const {
  const bool names_drive = path.size() >= 2 && path[1] == ':' && is_drive_letter(path[0]);
  const std::string_view rest = names_drive ? path.substr(2) : path;
  std::string joined;
  // "D:" alone is D:'s current directory, as "D:FILE" is in it.
  if ((rest.empty() && !names_drive) || (!rest.empty() && (rest[0] == '\\' || rest[0] == '/'))) {
    // Already anchored at a root, or empty, so there is nothing to join.
    joined = path;
  } else if (std::optional<std::string> base =
                 directory_of(names_drive ? path[0] : drives_.current_drive)) {
    // With C: at C:\MENU, "SUB\A.TXT" becomes "C:\MENU\SUB\A.TXT", and the loop below turns it
    // into "C:\MENU/SUB/A.TXT".
    joined = *base + "\\" + std::string(rest);
  } else {
    joined = path;  // an unmapped drive: left for the mapping to refuse
  }
  const size_t root_end = joined.size() >= 2 && joined[1] == ':' ? 3 : 1;
  for (size_t i = root_end; i < joined.size(); ++i) {
    if (joined[i] == '\\') joined[i] = '/';
  }
  return joined;
}

DosPlace::Change DosPlace::change_directory(std::string_view path) {
  const bool names_drive = path.size() >= 2 && path[1] == ':' && is_drive_letter(path[0]);
  const char drive = names_drive ? path[0] : drives_.current_drive;
  const std::optional<std::string> target = text::resolve_dos_directory(absolute(path), drives_);
  if (!target) return Change::InvalidDirectory;
  // Only the current drive's directory moves the process; for another drive the target is just
  // remembered until change_drive enters it. Comparing indexes makes "c:" equal to "C:".
  if (index_of(drive) == index_of(drives_.current_drive) && !enter(*target)) {
    return Change::InvalidDirectory;
  }
  directories_[index_of(drive)] = *target;
  return Change::Done;
}

}  // namespace batch
