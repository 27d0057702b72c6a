// The example desk's own texts as the screens they are shown on take them: the machine's, the
// window desk's and an 80-column terminal's 80 columns.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr size_t kColumns = 80;

TEST(ExampleDesk, TheHelpTextFitsTheEightyColumnScreen) {
  std::ifstream help(std::string(KOYOMI_SOURCE_DIR) + "/examples/c/MENU/HELP.TXT");
  ASSERT_TRUE(help) << "no HELP.TXT in the example desk";
  std::string line;
  int number = 0;
  while (std::getline(help, line)) {
    ++number;
    // Its bytes: no fewer than the columns the line takes, in UTF-8 or Shift_JIS.
    EXPECT_LE(line.size(), kColumns) << "line " << number << ": " << line;
  }
  EXPECT_GT(number, 0);
}

}  // namespace
