#include "line_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_text.h"

namespace quellin {
namespace {

using namespace std::string_literals;

std::vector<std::string> Lines(const LineList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Get(i));
  return lines;
}

LineList ListOf(const std::vector<std::string>& lines) {
  LineList list;
  for (const std::string& line : lines) list.Add(line);
  return list;
}

struct SplitRow {
  std::string text;
  std::vector<std::string> lines;
};

TEST(LineListSetText, SplitsAtEveryKindOfLineBreakAndStopsAtNul) {
  const SplitRow rows[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\rb", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\0b\r\nc"s, {"a"}},
      {"\0a"s, {}},
      {"a\r\n\0b"s, {"a"}},
      {"  a\t", {"  a\t"}},
  };
  for (const SplitRow& row : rows) {
    SCOPED_TRACE(testing::CLiteral(row.text));
    LineList list = ListOf({"old"});
    list.SetText(row.text);
    EXPECT_EQ(Lines(list), row.lines);
  }
}

TEST(LineListText, EndsEveryLineWithCrLf) {
  EXPECT_EQ(LineList().Text(), "");
  EXPECT_EQ(ListOf({""}).Text(), "\r\n");
  EXPECT_EQ(ListOf({"a", "", "b"}).Text(), "a\r\n\r\nb\r\n");
}

TEST(LineListText, RoundTripsLinesWithoutBreaks) {
  const std::vector<std::string> lines = {"", "  x\t", "\xB3\xFF", ""};
  LineList list;
  list.SetText(ListOf(lines).Text());
  EXPECT_EQ(Lines(list), lines);
}

TEST(LineListEdit, InsertPutAddClear) {
  LineList list;
  list.Insert(0, "x");
  EXPECT_EQ(Lines(list), std::vector<std::string>{"x"});

  list = ListOf({"a", "b"});
  list.Insert(0, "x");
  list.Insert(list.Count(), "z");
  list.Insert(2, "m");
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"x", "a", "m", "b", "z"}));

  list.Put(1, "A");
  list.Add("end");
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"x", "A", "m", "b", "z", "end"}));

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(LineListEdit, HandsOutCopies) {
  std::string line = "a";
  LineList list;
  list.Add(line);
  line = "changed";
  std::string got = list.Get(0);
  got += "!";
  EXPECT_EQ(list.Get(0), "a");
}

TEST(LineListEdit, BadIndexThrowsNamingItAndChangesNothing) {
  const std::vector<std::string> lines = {"a", "b"};
  LineList list = ListOf(lines);
  const std::vector<std::pair<int, std::function<void()>>> calls = {
      {2, [&] { list.Get(2); }},         {-1, [&] { list.Get(-1); }},
      {2, [&] { list.Put(2, "x"); }},    {-1, [&] { list.Put(-1, "x"); }},
      {3, [&] { list.Insert(3, "x"); }}, {-1, [&] { list.Insert(-1, "x"); }},
  };
  for (const auto& [index, call] : calls) {
    SCOPED_TRACE(index);
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
      EXPECT_NE(std::string(error.what()).find(std::to_string(index)), std::string::npos)
          << error.what();
    }
    EXPECT_EQ(Lines(list), lines);
  }
}

}  // namespace
}  // namespace quellin
