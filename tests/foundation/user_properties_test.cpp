/*
 * Exercises a list of id and value pairs held as two parallel arrays, which must keep equal length
 * and order through each edit. Most tests start from the same three pairs, apply an edit, check
 * its status (0 for done, -2 for refused) and compare the whole list, so a refusal that changed
 * something would show. Ids must be unique and well formed; values may be any text or null.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/user_properties.h"
#include "support/string_lists.h"

namespace user_properties_test {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Zips the two arrays into pairs. A difference in length is reported as a failure, and the loop
// stops at the shorter one so that it cannot read past the end.
Pairs List(const VRK_userProperties& p) {
  Pairs out;
  const Texts ids = Contents(p.GetIds()), values = Contents(p.GetValues());
  EXPECT_EQ(ids.size(), values.size());
  for (size_t i = 0; i < ids.size() && i < values.size(); i++) out.emplace_back(ids[i], values[i]);
  return out;
}

// Uses EXPECT, not ASSERT, because an ASSERT needs a function that returns void.
VRK_userProperties Abc() {
  VRK_userProperties p;
  EXPECT_EQ(p.AddProperty("a", "1"), 0);
  EXPECT_EQ(p.AddProperty("b", "2"), 0);
  EXPECT_EQ(p.AddProperty("c", "3"), 0);
  return p;
}

// The index counts places in the list before the edit. For index 2 and id a, taking a out leaves
// b, c and shifts the target to 1, which gives b, a, c. Index 3 becomes 2, the end. Moving c to 0
// needs no shift, as c stood behind the target.
TEST(UserProperties, InsertPropertyPlacesMovesOrReplaces) {
  struct Case {
    int index;
    const char* id;
    const char* value;
    int status;
    Pairs after;
  };
  const Pairs abc = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
  const Case cases[] = {
      {1, "d", "4", 0, {{"a", "1"}, {"d", "4"}, {"b", "2"}, {"c", "3"}}},
      {3, "d", "4", 0, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
      {0, "d", nullptr, 0, {{"d", "<null>"}, {"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {1, "b", "X", 0, {{"a", "1"}, {"b", "X"}, {"c", "3"}}},  // at its own place: value only
      {0, "c", "X", 0, {{"c", "X"}, {"a", "1"}, {"b", "2"}}},  // moves forward
      {2, "a", "X", 0, {{"b", "2"}, {"a", "X"}, {"c", "3"}}},  // moves back: index follows
      {3, "a", "X", 0, {{"b", "2"}, {"c", "3"}, {"a", "X"}}},
      {4, "d", "4", -2, abc},
      {-1, "d", "4", -2, abc},
      {5, "a", "X", -2, abc},  // a bad index refuses before anything moves
      {1, "1d", "4", -2, abc},
      {1, "", "4", -2, abc},
      {1, nullptr, "4", -2, abc},
      {1, "d e", "4", -2, abc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + (c.id ? c.id : "<null>"));
    VRK_userProperties p = Abc();
    EXPECT_EQ(p.InsertProperty(c.index, c.id, c.value), c.status);
    EXPECT_EQ(List(p), c.after);
  }
}

TEST(UserProperties, AddPropertyMovesAnExistingIdToTheEnd) {
  VRK_userProperties p = Abc();
  // Adding a held id replaces its value and moves the pair, so the count stays at 3 and the index
  // of a goes from 0 to 2.
  EXPECT_EQ(p.AddProperty("a", "new"), 0);
  EXPECT_EQ(p.GetNumberOfProperties(), 3);
  EXPECT_EQ(List(p), (Pairs{{"b", "2"}, {"c", "3"}, {"a", "new"}}));
  EXPECT_EQ(p.AddProperty("9", "x"), -2);
  EXPECT_EQ(p.GetNumberOfProperties(), 3);
  EXPECT_EQ(p.FindProperty("a"), 2);
  EXPECT_EQ(p.FindProperty("A"), -2);
  EXPECT_EQ(p.FindProperty(nullptr), -2);
  EXPECT_STREQ(p.GetId(2), "a");
  EXPECT_STREQ(p.GetValue(2), "new");
  EXPECT_EQ(p.GetValue(3), nullptr);
}

// The whole text has to be an int: leading blanks and a sign pass, but a trailing blank, a
// fraction, or a number beyond the int range yields the caller's default, as do null and empty
// values.
TEST(UserProperties, GetIntProperty) {
  struct Case {
    const char* value;
    int expected;
  };
  const Case cases[] = {
      {"7", 7},     {"-3", -3},   {" 12", 12},  {"+8", 8},
      {"7.5", -1},  {"12 ", -1},  {"x", -1},    {"", -1},
      {nullptr, -1}, {"99999999999", -1},
  };
  for (const Case& c : cases) {
    VRK_userProperties p;
    ASSERT_EQ(p.AddProperty("VRK_TRIANG_HEUR", c.value), 0);
    EXPECT_EQ(p.GetIntProperty("VRK_TRIANG_HEUR", -1), c.expected) << (c.value ? c.value : "<null>");
  }
  VRK_userProperties p;
  EXPECT_EQ(p.GetIntProperty("absent", 17), 17);
}

TEST(UserProperties, SetIdSetValueDelete) {
  VRK_userProperties p = Abc();
  // An entry may be given the id it already has; the id of another entry is refused.
  EXPECT_EQ(p.SetId(1, "b"), 0);
  EXPECT_EQ(p.SetId(1, "a"), -2);
  EXPECT_EQ(p.SetId(1, "1b"), -2);
  EXPECT_EQ(p.SetId(1, ""), -2);
  EXPECT_EQ(p.SetId(3, "z"), -2);
  // Ids differ by case, so B does not clash with b.
  EXPECT_EQ(p.SetId(1, "B"), 0);
  EXPECT_EQ(p.SetValue(1, "two"), 0);
  EXPECT_EQ(p.SetValue(3, "x"), -2);
  EXPECT_EQ(p.SetValue(-1, "x"), -2);
  EXPECT_EQ(List(p), (Pairs{{"a", "1"}, {"B", "two"}, {"c", "3"}}));

  EXPECT_EQ(p.DeleteProperty(3), -2);
  EXPECT_EQ(p.DeleteProperty(-1), -2);
  EXPECT_EQ(p.DeleteProperty(0), 0);
  EXPECT_EQ(List(p), (Pairs{{"B", "two"}, {"c", "3"}}));
  p.Flush();
  EXPECT_EQ(p.GetNumberOfProperties(), 0);
  // Flush has to empty the values along with the ids, or the arrays would no longer match.
  EXPECT_EQ(p.GetValues().GetSize(), 0);
}

TEST(UserProperties, CopyAndAssign) {
  VRK_userProperties p = Abc();
  VRK_userProperties q(p);
  p.SetValue(0, "changed");
  EXPECT_EQ(List(q), (Pairs{{"a", "1"}, {"b", "2"}, {"c", "3"}}));

  VRK_idArray ids;
  ids.Add("x");
  ids.Add("y");
  VRK_stringArray values;
  values.Add("10");
  EXPECT_EQ(q.Assign(ids, values), -2);  // sizes differ
  values.Add("20");
  EXPECT_EQ(q.Assign(ids, values), 0);
  EXPECT_EQ(List(q), (Pairs{{"x", "10"}, {"y", "20"}}));

  VRK_idArray blanks;
  // Two blanks against two values: the sizes agree, so the refusal comes from the ids alone.
  blanks.FillEmpty(2);
  EXPECT_EQ(q.Assign(blanks, values), -2);  // property ids are never empty
  EXPECT_EQ(List(q), (Pairs{{"x", "10"}, {"y", "20"}}));
  EXPECT_EQ(q.AddProperty("", "v"), -2);
}

}  // namespace

}  // namespace user_properties_test
