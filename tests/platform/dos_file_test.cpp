/*
 * Exercises DosTextFile on real files in a scratch directory: reading turns CR LF into one newline
 * and stops at the 0x1A end mark, writing turns each newline into CR LF and charges the bytes to a
 * DiskSpace. Reads go through read_lines, which calls gets until it gives no more. Writes are
 * buffered, so a full disk may not show before close, and the tests check the results of write and
 * close along with the bytes that reached the file. One DiskSpace can serve several files in turn,
 * each taking from the same `free` count.
 */
#include "platform/dos_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_support.h"

namespace platform {
namespace {

using testing_support::ScratchDir;

// Every line a text-mode read gives, with a buffer of `size` bytes.
std::vector<std::string> read_lines(const std::string& path, int size = 256) {
  std::unique_ptr<DosTextFile> file = DosTextFile::open_for_reading(path);
  // A failed EXPECT_TRUE does not leave the function, so the loop tests `file` again before using
  // it.
  EXPECT_TRUE(file);
  std::vector<std::string> lines;
  std::vector<char> buffer(size);
  while (file && file->gets(buffer.data(), size)) lines.emplace_back(buffer.data());
  return lines;
}

TEST(DosTextFile, ReadsCrLfAsOneNewlineAndStopsAtTheEndMark) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Only a CR directly before an LF is dropped: "b\r\r\n" keeps its first CR, and the CR before an
  // end mark stays. The literals are split after \x1A because a hex escape would swallow a
  // following 'c' or 'a' as a further digit.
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
  // Four bytes hold three characters and the terminating zero, so "abcdefg" comes as "abc", "def"
  // and "g\n"; a line goes on in the next call where the buffer ended.
  EXPECT_EQ(read_lines(dir.file("f.txt"), 4),
            (std::vector<std::string>{"abc", "def", "g\n", "hi\n"}));
  // With room for one character a call, CR LF must still come out as a single "\n".
  EXPECT_EQ(read_lines(dir.file("f.txt"), 2),
            (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "\n", "h", "i", "\n"}));
}

TEST(DosTextFile, OpensNoMissingFileAndNoDirectory) {
  ScratchDir dir;
  DiskSpace disk;
  EXPECT_FALSE(DosTextFile::open_for_reading(dir.file("missing")));
  // POSIX lets a directory be opened read-only, so the refusal cannot be left to the open call
  // alone.
  EXPECT_FALSE(DosTextFile::open_for_reading(dir.path()));
  EXPECT_FALSE(DosTextFile::create(dir.path(), disk));
  EXPECT_FALSE(DosTextFile::create(dir.file("no/such/dir.txt"), disk));
}

TEST(DosTextFile, WritesNewlinesAsCrLfAndTruncates) {
  ScratchDir dir;
  dir.write("out.bat", "old content that is longer\r\n");
  DiskSpace disk;
  std::unique_ptr<DosTextFile> file = DosTextFile::create(dir.file("out.bat"), disk);
  ASSERT_TRUE(file);
  // The length counts the newline as one byte, though it takes two in the file.
  EXPECT_TRUE(file->write("cd \\menu\n", 9));
  EXPECT_TRUE(file->write("c:", 2));
  EXPECT_TRUE(file->write("\n\n", 2));
  EXPECT_TRUE(file->close());
  EXPECT_EQ(dir.read("out.bat"), "cd \\menu\r\nc:\r\n\r\n");
  // Once closed, the file refuses further writes.
  EXPECT_FALSE(file->write("x", 1));
}

TEST(DosTextFile, AFullDiskFailsTheFlushAndTheClose) {
  ScratchDir dir;
  DiskSpace disk{13};
  std::unique_ptr<DosTextFile> exact = DosTextFile::create(dir.file("exact.txt"), disk);
  // Three characters become the four bytes "ab\r\n", and 13 - 4 leaves 9.
  EXPECT_TRUE(exact->write("ab\n", 3));
  EXPECT_TRUE(exact->close());
  EXPECT_EQ(disk.free, 9u);
  std::unique_ptr<DosTextFile> file = DosTextFile::create(dir.file("a.txt"), disk);
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->write("12345678\n", 9));  // still in the buffer
  EXPECT_FALSE(file->close());
  EXPECT_EQ(dir.read("a.txt"), "12345678\r");  // the 9 bytes that fitted, of 10
  EXPECT_EQ(disk.free, 0u);

  // Creating a file needs no free byte, so it succeeds on the full disk and the failure waits for
  // the close.
  std::unique_ptr<DosTextFile> next = DosTextFile::create(dir.file("b.txt"), disk);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->write("x", 1));
  EXPECT_FALSE(next->close());
  EXPECT_EQ(dir.read("b.txt"), "");
}

TEST(DosTextFile, AWriteThatFillsTheBufferReportsTheFullDisk) {
  ScratchDir dir;
  DiskSpace disk{100};
  std::unique_ptr<DosTextFile> file = DosTextFile::create(dir.file("a.txt"), disk);
  // Exactly one buffer full, so the write itself has to flush and meets the limit of 100 bytes.
  const std::string line(DosTextFile::buffer_size, 'x');
  EXPECT_FALSE(file->write(line.data(), line.size()));
  // The failure sticks: a single byte is refused as well, and so is the close.
  EXPECT_FALSE(file->write("y", 1));
  EXPECT_FALSE(file->close());
  EXPECT_EQ(dir.read("a.txt"), std::string(100, 'x'));
}

TEST(DosTextFile, AnUnlimitedDiskTakesLongWrites) {
  ScratchDir dir;
  DiskSpace disk;
  std::unique_ptr<DosTextFile> file = DosTextFile::create(dir.file("a.txt"), disk);
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\n";
  EXPECT_TRUE(file->write(text.data(), text.size()));
  EXPECT_TRUE(file->close());
  // The buffer is longer than any line here, so the number of reads is the number of lines.
  EXPECT_EQ(read_lines(dir.file("a.txt"), 1024).size(), 300u);
  // Each of the 300 newlines gains a CR: 2590 characters make 2890 bytes.
  EXPECT_EQ(dir.read("a.txt").size(), text.size() + 300);
}

}  // namespace
}  // namespace platform
