// The job's environment: names without regard to case, the order kept, and its fixed room.
#include "batch/environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace batch {
namespace {

Environment environment_of(std::vector<std::string> entries) {
  std::vector<char*> pointers;
  for (std::string& entry : entries) pointers.push_back(entry.data());
  pointers.push_back(nullptr);
  return Environment::from(pointers.data());
}

TEST(Environment, NamesAreFoundInAnyCaseTheExactSpellingFirst) {
  Environment environment = environment_of({"Path=/lower", "PATH=/upper", "HOME=/home/me"});
  EXPECT_EQ(environment.get("PATH"), "/upper");
  EXPECT_EQ(environment.get("Path"), "/lower");
  EXPECT_EQ(environment.get("path"), "/lower");  // the first set, of any case
  EXPECT_TRUE(environment.set("home", "/elsewhere"));
  EXPECT_TRUE(environment.set("new", "1"));
  EXPECT_TRUE(environment.set("Path", ""));
  EXPECT_EQ(environment.get("path"), "/upper");
  EXPECT_EQ(environment.entries(),
            (std::vector<std::string>{"PATH=/upper", "HOME=/elsewhere", "NEW=1"}));
  EXPECT_EQ(environment.size(), std::string("PATH=/upper HOME=/elsewhere NEW=1 ").size());
}

// NAME=value and one byte more for each: a SET that would pass the room changes nothing; one
// that shrinks or keeps a variable's size always goes through.
TEST(Environment, ItsRoomIsFixed) {
  Environment environment = environment_of({"A=1"});
  const size_t free = Environment::kRoom - environment.size();
  const std::string fills(free - 4, 'x');  // "B=" and its end byte leave one byte free
  EXPECT_TRUE(environment.set("B", fills));
  EXPECT_EQ(environment.size(), Environment::kRoom - 1);
  EXPECT_FALSE(environment.set("C", "1"));
  EXPECT_FALSE(environment.get("C"));
  EXPECT_FALSE(environment.set("A", "123"));
  EXPECT_EQ(environment.get("A"), "1");
  EXPECT_TRUE(environment.set("A", "12"));
  EXPECT_EQ(environment.size(), Environment::kRoom);
  EXPECT_TRUE(environment.set("B", std::string(free - 4, 'y')));
  EXPECT_TRUE(environment.set("B", ""));
  EXPECT_TRUE(environment.set("C", "1"));
  EXPECT_EQ(environment.entries(), (std::vector<std::string>{"A=12", "C=1"}));
}

// A host environment larger than the room is taken whole; it can shrink, not grow.
TEST(Environment, AHostEnvironmentPastTheRoomOnlyShrinks) {
  Environment environment = environment_of({"BIG=" + std::string(Environment::kRoom, 'x')});
  EXPECT_FALSE(environment.set("A", "1"));
  EXPECT_TRUE(environment.set("BIG", "small"));
  EXPECT_TRUE(environment.set("A", "1"));
}

}  // namespace
}  // namespace batch
