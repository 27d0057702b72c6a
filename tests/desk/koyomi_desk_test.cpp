// koyomi-desk on a scratch data folder: the first run makes the desk from the example desk and
// runs it, a later run keeps the user's changes, --where tells the folder.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/test_support.h"

namespace {

using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string kExampleMenu = std::string(KOYOMI_SOURCE_DIR) + "/examples/c/MENU/menu.def";

// The desk run headless: the menu's screen snapped into screen.txt, then ESC.
RunResult run_desk(const ScratchDir& dir, std::map<std::string, std::string> env,
                   const std::vector<std::string>& args = {}) {
  env.emplace("KOYOMI_HOST", "headless");
  env.emplace("KOYOMI_INPUT", "snap:" + dir.file("screen.txt") + " esc");
  return testing_support::run_binary(KOYOMI_DESK_BINARY, args, env, dir.path());
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(KoyomiDesk, TheFirstRunMakesTheDeskAndALaterRunKeepsItsChanges) {
  ScratchDir dir;
  const std::map<std::string, std::string> env = {{"XDG_DATA_HOME", dir.file("data")}};
  const std::string desk = dir.file("data/koyomi/c");

  const RunResult where = run_desk(dir, env, {"--where"});
  EXPECT_EQ(where.exit_code, 0) << where.stderr_text;
  EXPECT_EQ(where.stdout_text, desk + "\n");
  EXPECT_FALSE(dir.exists("data/koyomi/c")) << "--where made the desk";

  const RunResult first = run_desk(dir, env);
  EXPECT_EQ(first.exit_code, 1) << first.stderr_text;  // the cancelled menu's errorlevel
  EXPECT_TRUE(contains(first.stderr_text, "made your desk in " + desk)) << first.stderr_text;
  const std::string shipped = testing_support::read_file(kExampleMenu);
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(dir.read("data/koyomi/c/MENU/menu.def"), shipped);
  EXPECT_TRUE(contains(dir.read("screen.txt"), "Editor      文書を書く"));
  EXPECT_TRUE(dir.exists("data/koyomi/c/MENU/menu_lt.ini")) << "the desk did not run there";

  // The user's own entry, added in a UTF-8 editor with no line end after it.
  const std::string changed = shipped + "#08\n Mine        私の項目\necho mine";
  dir.write("data/koyomi/c/MENU/menu.def", changed);
  const RunResult second = run_desk(dir, env);
  EXPECT_EQ(second.exit_code, 1) << second.stderr_text;
  EXPECT_FALSE(contains(second.stderr_text, "made your desk")) << second.stderr_text;
  EXPECT_EQ(dir.read("data/koyomi/c/MENU/menu.def"), changed);
  EXPECT_TRUE(contains(dir.read("screen.txt"), "Mine        私の項目"));
}

// The desk's folder by the XDG rule: XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share; further arguments are refused.
TEST(KoyomiDesk, WherePrintsTheFolderByTheDataHomeRule) {
  ScratchDir dir;
  const std::string home = dir.file("home");
  const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
      {{{"XDG_DATA_HOME", dir.file("data")}, {"HOME", home}}, dir.file("data/koyomi/c")},
      {{{"XDG_DATA_HOME", ""}, {"HOME", home}}, home + "/.local/share/koyomi/c"},
      {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", home}}, home + "/.local/share/koyomi/c"},
  };
  for (const auto& [env, expected] : cases) {
    SCOPED_TRACE(expected);
    const RunResult where = run_desk(dir, env, {"--where"});
    EXPECT_EQ(where.exit_code, 0);
    EXPECT_EQ(where.stdout_text, expected + "\n");
  }
  const RunResult extra = run_desk(dir, {{"XDG_DATA_HOME", dir.file("data")}}, {"--where", "x"});
  EXPECT_EQ(extra.exit_code, 2);
  EXPECT_TRUE(contains(extra.stderr_text, "Usage: koyomi-desk"));
  EXPECT_FALSE(dir.exists("data"));
}

}  // namespace
