/*
 * Checks a list of documentation links, read back as two parallel string lists of titles and
 * paths. The tests edit it through single calls, then join both lists into pairs with List, so a
 * change that reached one list but not the other would show up as a mismatch.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/documentation.h"
#include "support/string_lists.h"

namespace documentation_test {

namespace {

using Links = std::vector<std::pair<std::string, std::string>>;

Links List(const VRK_documentation& d) {
  Links out;
  const Texts t = Contents(d.GetTitles()), p = Contents(d.GetPaths());
  // The loop stops at the shorter list, so unequal sizes fail this check without reading past an
  // end.
  EXPECT_EQ(t.size(), p.size());
  for (size_t i = 0; i < t.size() && i < p.size(); i++) out.emplace_back(t[i], p[i]);
  return out;
}

TEST(Documentation, LinksAreUncheckedPairs) {
  VRK_documentation d;
  EXPECT_EQ(d.Add("Manual", "doc/manual.pdf"), 0);
  EXPECT_EQ(d.Add("Manual", "http://host/x?a=1 b"), 0);  // duplicates and any text
  EXPECT_EQ(d.Add("", nullptr), 0);
  EXPECT_EQ(d.Insert(0, "First", "f"), 0);
  EXPECT_EQ(d.Insert(4, "Last", "l"), 0);
  // Five links stand by now, so 5 would still append and 6 is the first index too far.
  EXPECT_EQ(d.Insert(6, "Bad", "b"), -2);
  EXPECT_EQ(d.Insert(-1, "Bad", "b"), -2);
  EXPECT_EQ(d.GetSize(), 5);
  EXPECT_EQ(List(d), (Links{{"First", "f"},
                            {"Manual", "doc/manual.pdf"},
                            {"Manual", "http://host/x?a=1 b"},
                            {"", "<null>"},
                            {"Last", "l"}}));
  // The first of the two equal titles is found, and case counts.
  EXPECT_EQ(d.FindTitle("Manual"), 1);
  EXPECT_EQ(d.FindTitle("manual"), -2);
  EXPECT_EQ(d.FindTitle(nullptr), -2);
  EXPECT_STREQ(d.GetTitle(4), "Last");
  EXPECT_STREQ(d.GetPath(0), "f");
  EXPECT_EQ(d.GetPath(5), nullptr);
}

TEST(Documentation, EditsAndRefusals) {
  VRK_documentation d;
  d.Add("a", "pa");
  d.Add("b", "pb");
  EXPECT_EQ(d.SetTitle(1, "B"), 0);
  EXPECT_EQ(d.SetPath(0, "PA"), 0);
  EXPECT_EQ(d.SetTitle(2, "x"), -2);
  EXPECT_EQ(d.SetPath(-1, "x"), -2);
  EXPECT_EQ(d.Delete(2), -2);
  EXPECT_EQ(List(d), (Links{{"a", "PA"}, {"B", "pb"}}));
  EXPECT_EQ(d.Delete(0), 0);
  EXPECT_EQ(List(d), (Links{{"B", "pb"}}));

  // Taken before the flush, so the copy must own its texts.
  VRK_documentation copy(d);
  d.Flush();
  EXPECT_EQ(d.GetSize(), 0);
  EXPECT_EQ(d.GetPaths().GetSize(), 0);
  EXPECT_EQ(List(copy), (Links{{"B", "pb"}}));
}

}  // namespace

}  // namespace documentation_test
