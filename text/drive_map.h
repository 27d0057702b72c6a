// DOS paths on the host: which host directory each drive letter stands for, and how a DOS path
// ("C:\MENU\MENU.DEF", "\MENU", "menu.def", or a plain host path "/home/me/menu") becomes a host
// path.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace text {

struct DriveMap {
  // Host directory of each drive A: to Z:; C: is the host's root unless set.
  std::array<std::optional<std::string>, 26> roots;
  // The drive of a path that begins with "\": the current drive.
  char current_drive = 'C';

  // From KOYOMI_DRIVE_A .. KOYOMI_DRIVE_Z, read through `getenv`.
  static DriveMap from_environment(const std::function<const char*(const char*)>& getenv);
  std::optional<std::string> root_of(char drive_letter) const;
};

// The host path for a DOS path, or nothing when its drive has no mapping. Both "\" and "/"
// separate components (a 0x5C that trails a Shift_JIS lead byte does not), empty components
// collapse, and a component whose exact case is not there is found case-insensitively (ASCII
// letters only). With for_create, the last component need not exist.
// Nothing, too, when a directory on the way is missing, when the file is missing (unless
// for_create) and when the path names a directory: a directory is never opened as a file.
std::optional<std::string> resolve_dos_path(std::string_view dos_path, const DriveMap& drives,
                                            bool for_create);

// The host path of the directory a DOS path names, by the same rules; nothing when it is not an
// existing directory. "C:" and "\" name the drive's root.
std::optional<std::string> resolve_dos_directory(std::string_view dos_path, const DriveMap& drives);

// How DOS spells a host directory that lies on `drive`: "C:\MENU" for <root of C:>/MENU, "C:\"
// for the root itself; nothing when the directory is not under the drive's root.
std::optional<std::string> dos_spelling(const std::string& host_directory, const DriveMap& drives,
                                        char drive);

}  // namespace text
