// The pure pieces of a batch line: taking it apart at its operators, the text a host program's
// shell gets, DOS's wildcards and the prompt's $ codes.
#include "batch/line_parser.h"

#include <gtest/gtest.h>

#include "batch/prompt.h"
#include "batch/shell_text.h"
#include "batch/wildcard.h"

namespace batch {
namespace {

// "own {value} own": the part in braces marked as a value's bytes.
LineText marked(std::string_view text) {
  LineText line;
  bool in_value = false;
  for (const char c : text) {
    if (c == '{' || c == '}') {
      in_value = c == '{';
    } else {
      line.append(std::string_view(&c, 1), in_value);
    }
  }
  return line;
}

struct PartSpec {
  std::string command;
  std::string input;   // "" for none
  std::string output;  // "" for none; ">>name" for append
};

std::string described(const CommandPart& part) {
  std::string text = "[" + part.command.text + "]";
  if (part.input) text += " <" + part.input->target;
  if (part.output) {
    text += part.output->kind == Redirection::Kind::Append ? " >>" : " >";
    text += part.output->target;
  }
  return text;
}

TEST(LineParser, PartsAndRedirections) {
  const struct {
    std::string line;  // marked(): a value's bytes in braces
    std::vector<std::string> parts;
    std::string error = "";
  } cases[] = {
      {"echo hi > OUT.TXT", {"[echo hi ] >OUT.TXT"}},
      {"echo hi>>LOG", {"[echo hi] >>LOG"}},
      {">C:\\FRONT.TXT echo front", {"[ echo front] >C:\\FRONT.TXT"}},
      {"sort < IN.TXT > OUT.TXT", {"[sort  ] <IN.TXT >OUT.TXT"}},
      {"echo a > ONE > TWO", {"[echo a  ] >TWO"}},  // the last one wins
      {"echo a | sort | more", {"[echo a ]", "[ sort ]", "[ more]"}},
      {"type A.TXT|sort>B.TXT", {"[type A.TXT]", "[sort] >B.TXT"}},
      {"echo \"a > b | c\"", {"[echo \"a > b | c\"]"}},
      {"echo {x>y|z} > F", {"[echo x>y|z ] >F"}},  // a value's bytes are data
      {"echo {\"} > F", {"[echo \" ] >F"}},        // a value's quote opens nothing
      {"echo a |", {}, "Syntax error"},
      {"| sort", {}, "Syntax error"},
      {"echo a >", {}, "Syntax error"},
      {"echo a > | sort", {}, "Syntax error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ParsedLine parsed = parse_line(marked(c.line));
    EXPECT_EQ(parsed.error, c.error);
    std::vector<std::string> parts;
    for (const CommandPart& part : parsed.parts) parts.push_back(described(part));
    if (c.error.empty()) {
      EXPECT_EQ(parts, c.parts);
    }
  }
}

TEST(ShellText, ValuesAreQuotedWordsAndDosPathsBecomeHostPaths) {
  const HostPathOf host_path = [](std::string_view word) -> std::optional<std::string> {
    if (word.size() >= 2 && (word[0] == 'C' || word[0] == 'c') && word[1] == ':') {
      std::string path = "/disk/c/" + std::string(word.substr(2));
      for (char& ch : path) ch = ch == '\\' ? '/' : ch;
      return path;
    }
    return std::nullopt;
  };
  const struct {
    const char* command;  // marked(): a value's bytes in braces
    const char* shell;
  } cases[] = {
      {"ls {x;id}", "ls 'x' 'id'"},
      {"more {a$(id)b}", "more 'a$(id)b'"},
      {"printf \"[%s]\" {a b,c=d}", "printf \"[%s]\" 'a' 'b' 'c' 'd'"},
      {"echo \"in {a b} quotes\"", "echo \"in \"'a b'\" quotes\""},
      {"echo 'in {it's} single'", "echo 'in ''it'\\''s'' single'"},
      {"cat {x}y", "cat 'x'y"},
      {"more C:\\MENU\\HELP.TXT", "more '/disk/c//MENU/HELP.TXT'"},
      {"more {C:\\MENU\\HELP.TXT}", "more '/disk/c//MENU/HELP.TXT'"},
      {"more \"C:\\MENU\\HELP.TXT\"", "more \"C:\\MENU\\HELP.TXT\""},  // quoted: as written
      {"echo $HOME \\n x:y", "echo $HOME \\n x:y"},  // own text keeps its shell meaning
      {"tool {'}", "tool ''\\'''"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(shell_text(marked(c.command), host_path), c.shell);
  }
}

TEST(Wildcard, NamesAndExtensionsMatchApartWithCaseIgnored) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "MENU.BAT", true},
      {"*.*", "README", true},
      {"*", "README", true},
      {"*", "MENU.BAT", false},
      {"*.bat", "Menu.BAT", true},
      {"*.BAT", "menu.bak", false},
      {"M?NU.*", "menu.def", true},
      {"MENU?.BAT", "MENU.BAT", true},  // ? takes none at the end
      {"?.TXT", "AB.TXT", false},
      {"A*.TXT", "ALONGNAME.TXT", true},
      {"*.TXT", "archive.tar.txt", true},  // a long name splits at its last dot
      {"*.*", ".hidden", false},
      {"*.TX?", "A.TXT", true},
      {"*.TX?", "A.TX", true},
      {"*.T", "A.TXT", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
    EXPECT_EQ(wildcard_matches(c.pattern, c.name), c.matches);
  }
}

TEST(Prompt, DollarCodes) {
  PromptFacts facts{"C:\\MENU", "koyomi-batch Version 9.9", {}};
  facts.now.tm_hour = 9;
  facts.now.tm_min = 5;
  facts.now.tm_sec = 7;
  facts.now.tm_mday = 31;
  facts.now.tm_mon = 4;
  facts.now.tm_year = 94;
  facts.now.tm_wday = 2;
  const struct {
    const char* codes;
    const char* text;
  } cases[] = {
      {"$p$g", "C:\\MENU>"},    {"$N$G", "C>"},
      {"$l$b$q$$", "<|=$"},     {"[$p]$_>", "[C:\\MENU]\n>"},
      {"$e[1m$h", "\x1b[1m\b"}, {"$t", " 9:05:07.00"},
      {"$d", "Tue 05-31-1994"}, {"$v", "koyomi-batch Version 9.9"},
      {"a$xb$", "ab"},  // an unknown code and a last $ show nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codes);
    EXPECT_EQ(prompt_text(c.codes, facts), c.text);
  }
}

}  // namespace
}  // namespace batch
