// Where the batch job stands in the emulated DOS: the current drive and each drive's current
// directory, as host directories reached through the drive mapping. The process's own working
// directory is always the current drive's directory, so children and relative paths start
// there.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "text/drive_map.h"

namespace batch {

class DosPlace {
 public:
  // Starts in the host's working directory, on the mapped drive whose directory holds it (the
  // deepest such mapping; C: when none does).
  explicit DosPlace(text::DriveMap drives);

  // The mapping changed (a SET of KOYOMI_DRIVE_X).
  void set_drives(text::DriveMap drives);
  // The mapping with the current drive, for resolving the job's paths.
  const text::DriveMap& drives() const { return drives_; }

  char drive() const { return drives_.current_drive; }
  // "C:\MENU"; the host directory itself when it lies outside the current drive.
  std::string prompt_path() const;
  // How DOS spells a host directory: on the current drive if it lies there, else on the first
  // drive that holds it, else the host path itself.
  std::string spelling_of(const std::string& host_directory) const;
  // The current directory of `drive` in that form; nothing when the drive has no mapping.
  std::optional<std::string> directory_of(char drive) const;

  // `path` made absolute against the current drive and directories, in a form the drive
  // mapping resolves: a relative path or "D:DATA" joined to that drive's directory, and every
  // "\\" after the root written "/" (the job's lines are UTF-8, whose bytes must not be read as
  // Shift_JIS pairs around a separator).
  std::string absolute(std::string_view path) const;

  // "X:": false when the drive has no mapping.
  bool change_drive(char drive);
  enum class Change { Done, InvalidDirectory };
  // CD with a DOS path ("\DOC", "..", "D:\DATA", which sets D:'s directory without changing
  // drive) or a host path.
  Change change_directory(std::string_view path);

 private:
  std::optional<std::string> directory_on(char drive) const;
  bool enter(const std::string& host_directory);

  text::DriveMap drives_;
  std::array<std::optional<std::string>, 26> directories_;  // host directory, when visited
};

}  // namespace batch
