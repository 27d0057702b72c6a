/*
 * Checks how DOS paths are resolved to host files through a table of drive roots. The fixture maps
 * C: and D: to two scratch directories, and the tests pass it paths in many spellings, expecting
 * the host's own spelling back or nothing. Lookups for reading need an existing file, while those
 * for creating need only its directory. A last test fills the table from environment variables
 * through a lookup function.
 */
#include "text/drive_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "support/test_support.h"

namespace text {
namespace {

using testing_support::ScratchDir;

// "表" is 95 5C in Shift_JIS: its trail byte is a backslash.
const std::string hyo = "\x95\x5C";
// "ア" is 83 41: its trail byte is an upper-case A, which must not be folded.
const std::string katakana_a = "\x83\x41";

class DriveMapTest : public testing::Test {
 protected:
  // The table is indexed by letter, A being 0, so 'D' - 'A' is 3. The file names mix upper and
  // lower case, so a path typed in another case matches only if case is ignored.
  DriveMapTest() {
    disk.write("MENU/Menu.Def", "x");
    disk.write(hyo + "/a.txt", "x");
    disk.write(katakana_a + "/b.txt", "x");
    drives.roots['C' - 'A'] = disk.path();
    drives.roots['D' - 'A'] = other.path();
    other.write("DATA.TXT", "x");
  }
  std::optional<std::string> resolve(const std::string& path, bool for_create = false) const {
    return resolve_dos_path(path, drives, for_create);
  }

  ScratchDir disk;
  ScratchDir other;
  DriveMap drives;
};

TEST_F(DriveMapTest, FindsFilesWhateverTheSpellingOfThePath) {
  const std::string def = disk.path() + "/MENU/Menu.Def";
  // A path without a drive that starts with a backslash begins at the root of C:, but one that
  // starts with a slash, like the last entry, is a host path. "C:menu" also counts from the
  // drive's root, and doubled or trailing separators are ignored.
  const std::string paths[] = {
      "C:\\MENU\\MENU.DEF",
      "c:/menu/menu.def",
      "C:menu\\Menu.Def",
      "C:\\\\MENU\\\\\\menu.def\\",
      "\\MENU\\menu.def",
      "\\MENU\\..\\MENU/./menu.def",
      disk.path() + "/menu\\MENU.def",
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(resolve(path), def);
  }
  EXPECT_EQ(resolve("d:\\data.txt"), other.path() + "/DATA.TXT");
}

TEST_F(DriveMapTest, ARootThatEndsInASlashIsJoinedWithoutAnother) {
  drives.roots['E' - 'A'] = disk.path() + "/";
  EXPECT_EQ(resolve("E:\\MENU\\MENU.DEF"), disk.path() + "/MENU/Menu.Def");
  EXPECT_EQ(resolve("E:\\NEW.INI", true), disk.path() + "/NEW.INI");
}

TEST_F(DriveMapTest, ATrailByteOfBackslashDoesNotSeparate) {
  // Split byte by byte, the path would break at the 5C inside the character and the directory
  // would not be found.
  EXPECT_EQ(resolve("C:\\" + hyo + "\\A.TXT"), disk.path() + "/" + hyo + "/a.txt");
  EXPECT_EQ(resolve("C:\\" + katakana_a + "\\b.txt"), disk.path() + "/" + katakana_a + "/b.txt");
  // 83 61 differs from 83 41 only by the case of its trail byte: another character.
  EXPECT_FALSE(resolve("C:\\\x83\x61\\b.txt"));
}

TEST_F(DriveMapTest, MissingFilesDirectoriesAndUnmappedDrivesGiveNothing) {
  // Besides missing names, these cover directories given where a file is wanted, a file used as a
  // directory and a drive that is not a letter.
  const std::string paths[] = {
      "E:\\DATA.TXT", "C:\\MENU\\NONE.DEF",    "C:\\NODIR\\MENU.DEF", "C:\\MENU", "C:\\MENU\\",
      "C:\\",         "C:\\MENU\\MENU.DEF\\X", "1:\\MENU\\MENU.DEF",
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(resolve(path));
  }
}

TEST_F(DriveMapTest, CreatingNeedsOnlyTheDirectoryAndKeepsAnExistingSpelling) {
  EXPECT_EQ(resolve("C:\\MENU\\menuwork.bat", true), disk.path() + "/MENU/menuwork.bat");
  // The existing file is returned under its own spelling, so writing to it does not create a
  // second file that differs only in case.
  EXPECT_EQ(resolve("C:\\menu\\MENU.DEF", true), disk.path() + "/MENU/Menu.Def");
  EXPECT_FALSE(resolve("C:\\NODIR\\menuwork.bat", true));
  EXPECT_FALSE(resolve("C:\\MENU", true));
  EXPECT_FALSE(resolve("Q:\\menuwork.bat", true));
}

TEST_F(DriveMapTest, RelativePathsStartAtTheCurrentDirectory) {
  // The current directory belongs to the whole process, so it is restored before the results are
  // checked and before the scratch directory is removed.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(disk.path());
  const std::optional<std::string> found = resolve("menu\\menu.def");
  const std::optional<std::string> created = resolve("new.ini", true);
  std::filesystem::current_path(before);
  EXPECT_EQ(found, disk.path() + "/MENU/Menu.Def");
  EXPECT_EQ(created, disk.path() + "/new.ini");
}

TEST(DriveMap, ReadsTheMappingsFromTheEnvironment) {
  const std::map<std::string, std::string> env = {
      {"KOYOMI_DRIVE_A", "/floppy"}, {"KOYOMI_DRIVE_Z", "/z"}, {"KOYOMI_DRIVE_B", ""}};
  const DriveMap map = DriveMap::from_environment([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
  EXPECT_EQ(map.root_of('A'), "/floppy");
  EXPECT_EQ(map.root_of('a'), "/floppy");
  EXPECT_EQ(map.root_of('z'), "/z");
  // C: falls back to the host's root when no variable names it, while other letters stay unmapped.
  // An empty value, as for B, counts as unmapped too.
  EXPECT_EQ(map.root_of('C'), "/");
  EXPECT_FALSE(map.root_of('B'));
  EXPECT_FALSE(map.root_of('D'));
  EXPECT_FALSE(map.root_of('1'));

  DriveMap mapped_c;
  // Index 2 is C:, and a root set there takes the place of the fallback.
  mapped_c.roots[2] = "/srv/c";
  EXPECT_EQ(mapped_c.root_of('c'), "/srv/c");
}

}  // namespace
}  // namespace text
