// TYPE, COPY, DEL and ERASE, REN and RENAME, MD and MKDIR, RD and RMDIR on the mapped drives,
// with DOS's messages. Like DOS's own commands they leave the errorlevel as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "batch/command_line.h"
#include "batch/host_files.h"
#include "batch/job.h"
#include "batch/wildcard.h"
#include "text/sjis_text.h"
#include "text/text_encoding.h"
#include "text/whole_file.h"

namespace batch {
namespace {

constexpr char kEndOfFileMark = 0x1A;
// TYPE and COPY hold a file whole: one past this is not read, as no FIFO or device is, so that
// no file can make the runner read without end or run out of memory.
constexpr size_t kMaxHeldFileBytes = size_t{256} << 20;

bool is_switch(std::string_view word) {
  return !word.empty() && word.front() == '/';
}

std::vector<std::string> non_switch_words(std::string_view text) {
  std::vector<std::string> found;
  for (Split split = first_word(text); !split.word.empty(); split = first_word(split.rest)) {
    if (!is_switch(split.word)) found.emplace_back(split.word);
  }
  return found;
}

// `host_path` lies in `root` once both have their links followed.
bool lies_within(const std::string& host_path, const std::string& root) {
  char resolved[PATH_MAX];
  char resolved_root[PATH_MAX];
  if (::realpath(host_path.c_str(), resolved) == nullptr ||
      ::realpath(root.c_str(), resolved_root) == nullptr) {
    return false;
  }
  const std::string path = resolved;
  std::string base = resolved_root;
  if (base == "/") return true;
  return path == base || path.starts_with(base + "/");
}

// REN's new name for `name` from a pattern: "?" keeps the character in its place, "*" the
// rest of the part, in the name and the extension apart.
std::string renamed(std::string_view pattern, std::string_view name) {
  const auto part = [](std::string_view text, bool extension) {
    const size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) return extension ? std::string_view() : text;
    return extension ? text.substr(dot + 1) : text.substr(0, dot);
  };
  const auto merge = [](std::string_view wanted, std::string_view old) {
    std::string out;
    for (size_t i = 0; i < wanted.size(); ++i) {
      if (wanted[i] == '*') return out + std::string(old.substr(std::min(i, old.size())));
      if (wanted[i] != '?') {
        out += wanted[i];
      } else if (i < old.size()) {
        out += old[i];
      }
    }
    return out;
  };
  const std::string base = merge(part(pattern, false), part(name, false));
  const bool has_dot = pattern.find('.') != std::string_view::npos;
  const std::string extension = has_dot ? merge(part(pattern, true), part(name, true)) : "";
  return extension.empty() ? base : base + "." + extension;
}

// Writes `bytes` as the file `target`: into a new file beside it that takes its name only when
// every byte is written, so a full disk leaves the target as it was.
bool write_whole(const std::string& target, const std::string& bytes, mode_t mode) {
  const std::string directory = target.substr(0, target.find_last_of('/') + 1);
  std::string temporary = (directory.empty() ? "./" : directory) + ".koyomi-copy-XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return false;
  bool written = ::fchmod(descriptor, mode) == 0;
  for (size_t at = 0; written && at < bytes.size();) {
    const ssize_t count = ::write(descriptor, bytes.data() + at, bytes.size() - at);
    if (count <= 0) written = false;
    at += count > 0 ? static_cast<size_t>(count) : 0;
  }
  written = ::close(descriptor) == 0 && written;
  if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

// A file's text as the terminal shows it: Shift_JIS converted to UTF-8, by KOYOMI_TEXT, or
// with auto line by line as the launcher reads it (a valid UTF-8 line with a non-ASCII
// character is UTF-8 already). Bytes that do not convert stay as they are.
std::string Job::terminal_text(std::string_view bytes) const {
  const text::TextEncoding encoding = text_encoding();
  if (encoding == text::TextEncoding::Utf8) return std::string(bytes);
  std::string shown;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = std::min(bytes.find('\n', start), bytes.size() - 1) + 1;
    const std::string_view line = bytes.substr(start, end - start);
    start = end;
    bool utf8 = encoding == text::TextEncoding::Auto;
    bool non_ascii = false;
    for (size_t at = 0; utf8 && at < line.size();) {
      non_ascii = non_ascii || static_cast<unsigned char>(line[at]) >= 0x80;
      utf8 = text::utf8_next(line, at).has_value();
    }
    const std::optional<std::string> converted =
        utf8 && non_ascii ? std::nullopt : text::sjis_text_to_utf8(line);
    shown += converted ? *converted : std::string(line);
  }
  return shown;
}

// The words of a command that are not switches; nothing, after DOS's message, when fewer than
// `needed` are given.
std::optional<std::vector<std::string>> Job::parameters(std::string_view rest,
                                                        size_t needed) const {
  std::vector<std::string> words = non_switch_words(rest);
  if (words.size() >= needed) return words;
  say("Required parameter missing");
  return std::nullopt;
}

std::optional<Job::DosName> Job::split_dos_name(std::string_view path) const {
  const std::string absolute = place_.absolute(path);
  const size_t separator = absolute.find_last_of("\\/");
  const size_t name_start = separator == std::string::npos ? 0 : separator + 1;
  const std::string directory_part = absolute.substr(0, name_start);
  const std::optional<std::string> directory =
      text::resolve_dos_directory(directory_part, place_.drives());
  if (!directory) return std::nullopt;
  return DosName{*directory, absolute.substr(name_start)};
}

std::vector<std::string> Job::matching_files(std::string_view path) const {
  std::vector<std::string> found;
  if (has_wildcards(path)) {
    if (const std::optional<DosName> name = split_dos_name(path)) {
      for (const std::string& match :
           matching_names(name->directory, name->name, EntryKinds::Files)) {
        found.push_back(name->directory + "/" + match);
      }
    }
  } else if (auto file = text::resolve_dos_path(place_.absolute(path), place_.drives(), false)) {
    found.push_back(*file);
  }
  return found;
}

// A question answered from the job's standard input: a line whose first letter is Y or N.
// The answer shows after the question, as DOS echoes what it reads.
bool Job::answer_is_yes(const std::string& question) {
  for (;;) {
    write_out(question);
    std::fflush(streams_.out);
    std::string answer;
    char c = 0;
    ssize_t got = 0;
    while ((got = ::read(streams_.in, &c, 1)) == 1 && c != '\n') answer += c;
    const std::string_view letter = trim_blanks(answer).substr(0, 1);
    if (!isatty(streams_.in)) write_out(std::string(letter) + "\n");
    if (equal_ignoring_case(letter, "y")) return true;
    if (equal_ignoring_case(letter, "n") || got != 1) return false;
  }
}

void Job::type(std::string_view rest) {
  std::optional<std::vector<std::string>> given = parameters(rest, 1);
  if (!given) return;
  std::vector<std::string>& names = *given;
  const std::optional<std::string> file =
      has_wildcards(names[0])
          ? std::nullopt
          : text::resolve_dos_path(place_.absolute(names[0]), place_.drives(), false);
  std::string bytes;
  if (!file || text::read_whole_file(*file, bytes, kMaxHeldFileBytes)) {
    say("File not found - " + names[0]);
    return;
  }
  bytes.resize(std::min(bytes.size(), bytes.find(kEndOfFileMark)));
  // Shift_JIS text shows converted, as the batch file's own text does; into a file it goes as
  // it is.
  if (!output_is_file()) bytes = terminal_text(bytes);
  std::fwrite(bytes.data(), 1, bytes.size(), streams_.out);
}

namespace {

// "a + b c" and "a+b c": the sources run on while a "+" joins them; then the target, if any.
struct CopyLine {
  std::vector<std::string> sources;
  std::optional<std::string> target;
  bool wildcards = false;
};

CopyLine copy_line(const std::vector<std::string>& words) {
  CopyLine line;
  std::string source_text = words[0];
  size_t next_word = 1;
  while (next_word < words.size() &&
         (source_text.back() == '+' || words[next_word].front() == '+')) {
    source_text += words[next_word++];
  }
  for (size_t start = 0; start <= source_text.size();) {
    const size_t end = std::min(source_text.find('+', start), source_text.size());
    if (end > start) line.sources.push_back(source_text.substr(start, end - start));
    start = end + 1;
  }
  if (next_word < words.size()) line.target = words[next_word];
  line.wildcards = has_wildcards(source_text);
  return line;
}

std::string copied_line(int copied) {
  char line[40];
  std::snprintf(line, sizeof line, "%9d file(s) copied\n", copied);
  return line;
}

}  // namespace

// COPY source [target]: a file, the files a wildcard matches (each into a target directory,
// or all of them joined into one target file), or a+b joined. Joined files are text: each
// source up to its end-of-file mark, and the mark after the whole.
void Job::copy(std::string_view rest) {
  const std::optional<std::vector<std::string>> given = parameters(rest, 1);
  if (!given) return;
  const CopyLine line = copy_line(*given);
  const bool joined = line.sources.size() > 1;
  std::vector<std::string> files;
  for (const std::string& source : line.sources) {
    const std::vector<std::string> found = matching_files(source);
    if (found.empty() && !has_wildcards(source)) {
      say("File not found - " + source);
      write_out(copied_line(0));
      return;
    }
    files.insert(files.end(), found.begin(), found.end());
  }
  if (files.empty()) {
    say("File not found - " + (*given)[0]);
    write_out(copied_line(0));
    return;
  }
  // With no target a file comes into the current directory, and joined files onto the first.
  const std::string target_text = line.target.value_or(joined ? line.sources[0] : ".");
  const std::string target_absolute = place_.absolute(target_text);
  if (const std::optional<std::string> directory =
          text::resolve_dos_directory(target_absolute, place_.drives())) {
    write_out(copied_line(copy_each(files, *directory, std::nullopt, joined || line.wildcards)));
    return;
  }
  const std::optional<std::string> target_file =
      text::resolve_dos_path(target_absolute, place_.drives(), true);
  if (!target_file) {
    say("Path not found");
    write_out(copied_line(0));
  } else if (joined || files.size() > 1) {
    write_out(copied_line(copy_joined(files, *target_file) ? 1 : 0));
  } else {
    write_out(copied_line(copy_each(files, "", target_file, line.wildcards)));
  }
}

// The sources joined as text into one file; false when the disk could not take it.
bool Job::copy_joined(const std::vector<std::string>& files, const std::string& target) {
  std::string bytes;
  for (const std::string& file : files) {
    write_out(last_component(file) + "\n");
    std::string text;
    if (text::read_whole_file(file, text, kMaxHeldFileBytes)) continue;
    bytes += text.substr(0, text.find(kEndOfFileMark));
  }
  bytes += kEndOfFileMark;
  if (write_whole(target, bytes, new_file_mode())) return true;
  say("Insufficient disk space");
  return false;
}

// Each file as it is, into `directory` under its own name or as `target`; the number copied.
int Job::copy_each(const std::vector<std::string>& files, const std::string& directory,
                   const std::optional<std::string>& target, bool listed) {
  int copied = 0;
  for (const std::string& file : files) {
    const std::string destination = target ? *target : directory + "/" + last_component(file);
    if (listed) write_out(last_component(file) + "\n");
    if (same_file(file, destination)) {
      say("File cannot be copied onto itself");
      continue;
    }
    std::string bytes;
    struct stat status {};
    if (text::read_whole_file(file, bytes, kMaxHeldFileBytes) ||
        ::stat(file.c_str(), &status) != 0) {
      say("File not found - " + last_component(file));
      continue;
    }
    if (!write_whole(destination, bytes, status.st_mode & 0777)) {
      say("Insufficient disk space");
      break;
    }
    ++copied;
  }
  return copied;
}

// DEL pattern: the files it names. "*.*" (or a directory's name) asks first. A directory
// reached through a link that leads off its drive is not touched.
void Job::del(std::string_view rest) {
  std::optional<std::vector<std::string>> given = parameters(rest, 1);
  if (!given) return;
  std::vector<std::string>& words = *given;
  std::string pattern = words[0];
  const std::string absolute = place_.absolute(pattern);
  if (text::resolve_dos_directory(absolute, place_.drives())) {
    pattern += pattern.back() == ':' ? "*.*" : "\\*.*";
  }
  const std::optional<DosName> name = split_dos_name(pattern);
  if (!name) {
    say("Path not found");
    return;
  }
  const bool host_path = !pattern.empty() && pattern.front() == '/';
  const bool names_drive = pattern.size() >= 2 && pattern[1] == ':';
  const char drive = names_drive ? pattern[0] : place_.drive();
  const std::optional<std::string> root = place_.drives().root_of(drive);
  if (!host_path && (!root || !lies_within(name->directory, *root))) {
    say("Access denied");
    return;
  }
  const std::vector<std::string> files = matching_files(pattern);
  if (files.empty()) {
    say("File not found");
    return;
  }
  if (name->name == "*.*" &&
      !answer_is_yes("All files in directory will be deleted!\nAre you sure (Y/N)?")) {
    return;
  }
  for (const std::string& file : files) {
    if (::unlink(file.c_str()) != 0) say("Access denied - " + last_component(file));
  }
}

// REN old new: new is a name in old's directory; wildcards in both rename each match.
void Job::ren(std::string_view rest) {
  std::optional<std::vector<std::string>> given = parameters(rest, 2);
  if (!given) return;
  std::vector<std::string>& words = *given;
  if (words[1].find_first_of("\\/:") != std::string::npos) {
    say("Invalid parameter");
    return;
  }
  const std::optional<DosName> name = split_dos_name(words[0]);
  std::vector<std::string> files = matching_files(words[0]);
  if (!name || files.empty()) {
    say("Duplicate file name or file not found");
    return;
  }
  for (const std::string& file : files) {
    const std::string new_name = renamed(words[1], last_component(file));
    const std::string target_dos = name->directory + "/" + new_name;
    const std::optional<std::string> existing =
        text::resolve_dos_path(target_dos, place_.drives(), false);
    const bool taken = (existing && !same_file(*existing, file)) || is_directory(target_dos);
    if (taken || ::rename(file.c_str(), (name->directory + "/" + new_name).c_str()) != 0) {
      say("Duplicate file name or file not found");
    }
  }
}

void Job::md(std::string_view rest) {
  std::optional<std::vector<std::string>> given = parameters(rest, 1);
  if (!given) return;
  std::vector<std::string>& words = *given;
  const std::optional<std::string> target =
      text::resolve_dos_path(place_.absolute(words[0]), place_.drives(), true);
  if (!target || ::mkdir(target->c_str(), 0777) != 0) say("Unable to create directory");
}

void Job::rd(std::string_view rest) {
  std::optional<std::vector<std::string>> given = parameters(rest, 1);
  if (!given) return;
  std::vector<std::string>& words = *given;
  const std::optional<std::string> target =
      text::resolve_dos_directory(place_.absolute(words[0]), place_.drives());
  if (target && same_file(*target, ".")) {
    say("Attempt to remove current directory - " + words[0]);
    return;
  }
  if (!target || ::rmdir(target->c_str()) != 0) {
    say("Invalid path, not directory,\nor directory not empty");
  }
}

}  // namespace batch
