#include "platform/dos/dos_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "support/test_support.h"

namespace platform {
namespace {

using testing_support::ScratchDir;

// A host file read in text mode, as DOS opens one; nullptr with errno set when the file is
// missing, unreadable or not a regular file.
std::unique_ptr<DosTextFile> open_for_reading(const std::string& path) {
  std::unique_ptr<ByteSource> source = open_host_file(path);
  return source ? DosTextFile::reading_from(std::move(source)) : nullptr;
}

// Every line a text-mode read gives, with a buffer of `size` bytes.
std::vector<std::string> read_lines(const std::string& path, int size = 256) {
  std::unique_ptr<DosTextFile> file = open_for_reading(path);
  EXPECT_TRUE(file);
  std::vector<std::string> lines;
  std::vector<char> buffer(size);
  size_t count;
  while (file && (count = file->read_line(buffer.data(), buffer.size())) > 0)
    lines.emplace_back(buffer.data(), count);
  return lines;
}

TEST(DosTextFile, ReadsCrLfAsOneNewlineAndStopsAtTheEndMark) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"crlf", "#01\r\n title\r\ncd \\\r\n", {"#01\n", " title\n", "cd \\\n"}},
      {"lf only", "a\nb\n", {"a\n", "b\n"}},
      {"lone cr kept", "a\rb\r\r\n", {"a\rb\r\n"}},
      {"no last newline", "a\r\nlast", {"a\n", "last"}},
      {"end mark",
       "a\r\nb\x1A"
       "c\r\nd\r\n",
       {"a\n", "b"}},
      {"end mark first",
       "\x1A"
       "a\r\n",
       {}},
      {"cr before end mark", "a\r\x1A\n", {"a\r"}},
      {"empty", "", {}},
      {"blank lines", "\r\n\r\n", {"\n", "\n"}},
      {"nul bytes counted",
       std::string("a\0b\r\n\0", 6),
       {std::string("a\0b\n", 4), std::string(1, '\0')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("f.txt", c.bytes);
    EXPECT_EQ(read_lines(dir.file("f.txt")), c.lines);
  }
}

TEST(DosTextFile, ReadsLikeFgetsWithASmallBuffer) {
  ScratchDir dir;
  dir.write("f.txt", "abcdefg\r\nhi\r\n");
  EXPECT_EQ(read_lines(dir.file("f.txt"), 4),
            (std::vector<std::string>{"abc", "def", "g\n", "hi\n"}));
  EXPECT_EQ(read_lines(dir.file("f.txt"), 2),
            (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "\n", "h", "i", "\n"}));
}

// The reads go through a buffer of 4096 bytes: a CR LF split between two fills is one newline.
TEST(DosTextFile, JoinsCrLfAcrossTheReadBuffer) {
  ScratchDir dir;
  for (size_t before : {4094u, 4095u, 4096u, 8191u}) {
    SCOPED_TRACE(before);
    dir.write("f.txt", std::string(before, 'a') + "\r\nb\r");
    EXPECT_EQ(read_lines(dir.file("f.txt"), 10000),
              (std::vector<std::string>{std::string(before, 'a') + "\n", "b\r"}));
  }
}

// What a text-mode read gives, byte by byte: CR LF is LF, the end mark ends the file; then
// fgets-sized lines of at most size - 1 bytes, each up to and including a newline.
std::vector<std::string> text_mode_lines(const std::string& bytes, size_t size) {
  std::string text;
  for (size_t i = 0; i < bytes.size() && bytes[i] != '\x1A'; ++i) {
    if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n') text += bytes[i];
  }
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = at;
    while (end < text.size() && end - at < size - 1 && (end == at || text[end - 1] != '\n')) ++end;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// Random files of the bytes that matter, across the 4096-byte read buffer, read with buffers of
// many sizes: the runs a read copies at once give what the rules give byte by byte.
TEST(DosTextFile, ReadsAsTheRulesReadByteByByte) {
  ScratchDir dir;
  std::mt19937 random(7);
  const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\0', '\x05', '\x81', '\xFC'};
  for (int round = 0; round < 40; ++round) {
    std::string bytes(std::uniform_int_distribution<size_t>(0, 10000)(random), 'x');
    for (char& byte : bytes) {
      byte = alphabet[std::uniform_int_distribution<size_t>(0, sizeof alphabet - 1)(random)];
    }
    if (round % 4 == 3 && !bytes.empty()) bytes[bytes.size() / 2] = '\x1A';  // the end mark
    const size_t sizes[] = {2, 3, 5, 17, 255, 5000};
    const size_t size = sizes[round % std::size(sizes)];
    SCOPED_TRACE(testing::Message() << "round " << round << ", buffer " << size);
    dir.write("f.txt", bytes);
    ASSERT_EQ(read_lines(dir.file("f.txt"), static_cast<int>(size)), text_mode_lines(bytes, size));
  }
}

// One 32 MB line read 254 bytes at a time: linear in the size, so well within a generous bound.
TEST(DosTextFile, ALongLineIsReadInLinearTime) {
  ScratchDir dir;
  dir.write("f.txt", std::string(32 << 20, 'x'));
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<DosTextFile> file = open_for_reading(dir.file("f.txt"));
  ASSERT_TRUE(file);
  char buffer[255];
  size_t total = 0, count;
  while ((count = file->read_line(buffer, sizeof buffer)) > 0) total += count;
  EXPECT_EQ(total, 32u << 20);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(DosTextFile, OpensOnlyRegularFiles) {
  ScratchDir dir;
  DiskSpace disk;
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", dir.file("zero").c_str()), 0);
  ASSERT_EQ(symlink(dir.file("fifo").c_str(), dir.file("to-fifo").c_str()), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = dir.file("sock");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_path.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::pair<std::string, int> cases[] = {
      {dir.file("missing"), ENOENT}, {dir.path(), EISDIR},       {dir.file("fifo"), ENOENT},
      {dir.file("to-fifo"), ENOENT}, {dir.file("zero"), ENOENT}, {"/dev/urandom", ENOENT},
      {socket_path, ENOENT},
  };
  for (const auto& [path, error] : cases) {
    SCOPED_TRACE(path);
    errno = 0;
    EXPECT_FALSE(open_for_reading(path));  // a FIFO without a writer: no wait
    EXPECT_EQ(errno, error);
  }
  close(sock);
  EXPECT_FALSE(DosTextFile::create(dir.path(), disk));
  EXPECT_FALSE(DosTextFile::create(dir.file("no/such/dir.txt"), disk));
}

TEST(DosTextFile, WritesNewlinesAsCrLfAndReplacesTheFileOnClose) {
  ScratchDir dir;
  dir.write("out.bat", "old content that is longer\r\n");
  chmod(dir.file("out.bat").c_str(), 0640);
  DiskSpace disk;
  std::unique_ptr<DosTextFile> file = DosTextFile::create(dir.file("out.bat"), disk);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->write("cd \\menu\n", 9));
  EXPECT_TRUE(file->write("c:", 2));
  EXPECT_TRUE(file->write("\n\n", 2));
  EXPECT_EQ(dir.read("out.bat"), "old content that is longer\r\n");  // until the close
  EXPECT_EQ(dir.entries().size(), 2u);                               // and the new one beside it
  EXPECT_TRUE(file->close());
  EXPECT_EQ(dir.read("out.bat"), "cd \\menu\r\nc:\r\n\r\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.bat"});
  struct stat status {};
  ASSERT_EQ(stat(dir.file("out.bat").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_FALSE(file->write("x", 1));
}

// Whatever goes wrong, the target is the old file or none, and nothing is left beside it.
TEST(DosTextFile, AFailedOrAbandonedWriteLeavesTheOldFile) {
  struct Case {
    const char* name;
    std::optional<size_t> free;
    bool close;
  };
  const Case cases[] = {
      {"full at the close", 9, true},
      {"full at a flush", 100, true},
      {"given up without a close", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool had_old : {true, false}) {
      ScratchDir dir;
      if (had_old) dir.write("a.txt", "old\r\n");
      DiskSpace disk{c.free};
      std::unique_ptr<DosTextFile> file = DosTextFile::create(dir.file("a.txt"), disk);
      ASSERT_TRUE(file);
      EXPECT_TRUE(file->write("12345678\n", 9));
      const std::string line(DosTextFile::kBufferSize, 'x');
      if (c.free == 100u) {
        EXPECT_FALSE(file->write(line.data(), line.size()));
      }
      if (c.close) {
        EXPECT_FALSE(file->close());
      }
      file.reset();
      EXPECT_EQ(dir.entries(),
                had_old ? std::vector<std::string>{"a.txt"} : std::vector<std::string>{});
      EXPECT_EQ(dir.read("a.txt"), had_old ? "old\r\n" : "");
    }
  }
}

TEST(DosTextFile, TheDiskSpaceIsSharedByAllFiles) {
  ScratchDir dir;
  DiskSpace disk{13};
  std::unique_ptr<DosTextFile> exact = DosTextFile::create(dir.file("exact.txt"), disk);
  EXPECT_TRUE(exact->write("ab\n", 3));
  EXPECT_TRUE(exact->close());
  EXPECT_EQ(disk.free(), 9u);
  std::unique_ptr<DosTextFile> next = DosTextFile::create(dir.file("b.txt"), disk);
  EXPECT_TRUE(next->write("123456789", 9));
  EXPECT_TRUE(next->close());
  EXPECT_EQ(disk.free(), 0u);
  std::unique_ptr<DosTextFile> full = DosTextFile::create(dir.file("c.txt"), disk);
  EXPECT_TRUE(full->write("x", 1));
  EXPECT_FALSE(full->close());
  EXPECT_FALSE(dir.exists("c.txt"));
}

// A work file linked elsewhere becomes a file of its own; the file it pointed to is untouched.
TEST(DosTextFile, ASymbolicLinkIsReplacedNotWrittenThrough) {
  ScratchDir dir;
  dir.write("elsewhere.txt", "precious\n");
  ASSERT_EQ(symlink(dir.file("elsewhere.txt").c_str(), dir.file("menuwork.bat").c_str()), 0);
  ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dir.file("dangling.ini").c_str()), 0);
  DiskSpace disk;
  for (const char* name : {"menuwork.bat", "dangling.ini"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<DosTextFile> file = DosTextFile::create(dir.file(name), disk);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("new\n", 4));
    EXPECT_TRUE(file->close());
    struct stat status {};
    ASSERT_EQ(lstat(dir.file(name).c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(dir.read(name), "new\r\n");
  }
  EXPECT_EQ(dir.read("elsewhere.txt"), "precious\n");
  EXPECT_FALSE(dir.exists("nowhere"));
}

TEST(DosTextFile, AFileThatMayNotBeWrittenIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  ScratchDir dir;
  dir.write("menu_lt.ini", "3\r\n");
  chmod(dir.file("menu_lt.ini").c_str(), 0444);
  DiskSpace disk;
  errno = 0;
  EXPECT_FALSE(DosTextFile::create(dir.file("menu_lt.ini"), disk));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"menu_lt.ini"});
}

// The host's hold spans the files being written: taken with the first one made, given back with
// the last one closed or given up; a create that fails leaves it as it was.
TEST(DosTextFile, TheHoldSpansTheFilesBeingWritten) {
  ScratchDir dir;
  std::vector<bool> calls;
  DiskSpace disk{std::nullopt, [&calls](bool holding) { calls.push_back(holding); }};
  std::unique_ptr<DosTextFile> bat = DosTextFile::create(dir.file("menuwork.bat"), disk);
  std::unique_ptr<DosTextFile> ini = DosTextFile::create(dir.file("menu_lt.ini"), disk);
  EXPECT_FALSE(DosTextFile::create(dir.path(), disk));                   // a directory
  EXPECT_FALSE(DosTextFile::create(dir.file("no/such/dir.txt"), disk));  // no place beside it
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_TRUE(bat->write("c:\n", 3));
  EXPECT_TRUE(bat->close());
  EXPECT_EQ(calls, std::vector<bool>{true});  // the other file is still open
  ini.reset();                                // given up
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(dir.read("menuwork.bat"), "c:\r\n");
  std::unique_ptr<DosTextFile> again = DosTextFile::create(dir.file("menuwork.bat"), disk);
  EXPECT_TRUE(again->close());
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
}

TEST(DosTextFile, AnUnlimitedDiskTakesLongWrites) {
  ScratchDir dir;
  DiskSpace disk;
  std::unique_ptr<DosTextFile> file = DosTextFile::create(dir.file("a.txt"), disk);
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\n";
  EXPECT_TRUE(file->write(text.data(), text.size()));
  EXPECT_TRUE(file->close());
  EXPECT_EQ(read_lines(dir.file("a.txt"), 1024).size(), 300u);
  EXPECT_EQ(dir.read("a.txt").size(), text.size() + 300);
}

}  // namespace
}  // namespace platform
