/*
 * Expands a prompt in one pass over its codes. prompt_text copies plain characters and hands the
 * one after a "$" to code_text, which answers from PromptFacts alone, so the caller fills in the
 * time and path beforehand.
 */
#include "batch/prompt.h"

#include <cstdio>

#include "text/ascii.h"

namespace batch {
namespace {

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string time_of(const std::tm& now) {
  char text[48];
  // std::tm holds no fraction, so the hundredths are fixed: " 9:05:03.00".
  std::snprintf(text, sizeof text, "%2d:%02d:%02d.00", now.tm_hour, now.tm_min, now.tm_sec);
  return text;
}

std::string date_of(const std::tm& now) {
  char text[48];
  // tm_mon counts from 0 and tm_year from 1900, so 0 and 100 print as 01 and 2000.
  std::snprintf(text, sizeof text, "%s %02d-%02d-%04d", kDays[now.tm_wday % 7], now.tm_mon + 1,
                now.tm_mday, now.tm_year + 1900);
  return text;
}

std::string code_text(char code, const PromptFacts& facts) {
  switch (text::ascii_lower(code)) {
    case 'p':
      return facts.path;
    case 'n':
      return facts.path.substr(0, 1);
    case 'g':
      return ">";
    case 'l':
      return "<";
    case 'b':
      return "|";
    case 'q':
      return "=";
    case '$':
      return "$";
    case 't':
      return time_of(facts.now);
    case 'd':
      return date_of(facts.now);
    case 'v':
      return facts.version;
    case '_':
      return "\n";
    case 'e':
      return "\x1b";
    case 'h':
      return "\b";
    default:
      return "";
  }
}

}  // namespace

std::string prompt_text(std::string_view codes, const PromptFacts& facts) {
  std::string out;
  for (size_t at = 0; at < codes.size(); ++at) {
    if (codes[at] != '$') {
      out += codes[at];
    } else if (at + 1 < codes.size()) {
      // Stepping over the code keeps "$$p" as "$p", not a path.
      out += code_text(codes[++at], facts);
    }
  }
  return out;
}

}  // namespace batch
