/*
 * Checks a string list whose entries are normally valid, unique identifiers, and the routines that
 * make such identifiers from other text. Add, Insert and SetString refuse a bad entry with -2 and
 * leave the list alone, MakeUniqueId proposes a free name without storing it, while ValidateIds
 * and VRK_makeIdArray repair whole lists. FillEmpty switches on a mode in which empty and null
 * entries may stand and repeat, and that mode travels with copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/default_outcome_ids.h"
#include "foundation/id_array.h"
#include "support/string_lists.h"

namespace id_array_test {

namespace {

// The texts must be valid and distinct, since every Add is expected to succeed. EXPECT is used
// because ASSERT cannot leave a function that returns a value.
VRK_idArray Ids(std::initializer_list<const char*> items) {
  VRK_idArray a;
  for (const char* s : items) EXPECT_EQ(a.Add(s), 0) << s;
  return a;
}

struct AddCase {
  const char* text;
  int status;
};

TEST(IdArray, AddAndInsertAcceptOnlyNewValidIdentifiers) {
  // Tried against a list of a and b: another a is a duplicate, A is new because case counts, and a
  // digit or underscore may not come first.
  const AddCase cases[] = {
      {"c", 0},        {"a", -2},        {"A", 0},          {"a_1", 0},
      {"", -2},        {nullptr, -2},    {"1a", -2},        {"_a", -2},
      {"a b", -2},     {"a-b", -2},      {"\xC3\xA9t\xC3\xA9", 0},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "<null>");
    VRK_idArray add = Ids({"a", "b"});
    EXPECT_EQ(add.Add(c.text), c.status);
    VRK_idArray ins = Ids({"a", "b"});
    EXPECT_EQ(ins.Insert(1, c.text), c.status);
    if (c.status == 0) {
      EXPECT_EQ(Contents(add), (Texts{"a", "b", c.text}));
      EXPECT_EQ(Contents(ins), (Texts{"a", c.text, "b"}));
    } else {
      EXPECT_EQ(Contents(add), (Texts{"a", "b"}));
      EXPECT_EQ(Contents(ins), (Texts{"a", "b"}));
    }
  }
  VRK_idArray a = Ids({"a", "b"});
  EXPECT_EQ(a.Insert(3, "c"), -2);
  EXPECT_EQ(a.Insert(-1, "c"), -2);
  EXPECT_EQ(a.Insert(2, "c"), 0);
  EXPECT_EQ(Contents(a), (Texts{"a", "b", "c"}));
}

TEST(IdArray, SetStringAcceptsItsOwnTextButNoOtherEntrys) {
  VRK_idArray a = Ids({"a", "b", "c"});
  // The entry being replaced is left out of the duplicate check.
  EXPECT_EQ(a.SetString(1, "b"), 0);
  EXPECT_EQ(a.SetString(1, "a"), -2);
  EXPECT_EQ(a.SetString(1, "c"), -2);
  EXPECT_EQ(a.SetString(1, "9"), -2);
  EXPECT_EQ(a.SetString(1, ""), -2);
  EXPECT_EQ(a.SetString(3, "d"), -2);
  EXPECT_EQ(a.SetString(-1, "d"), -2);
  EXPECT_EQ(Contents(a), (Texts{"a", "b", "c"}));
  EXPECT_EQ(a.SetString(1, "B"), 0);
  EXPECT_EQ(Contents(a), (Texts{"a", "B", "c"}));
}

TEST(IdArray, EmptyEntriesOnlyWhileAllowed) {
  VRK_idArray a;
  EXPECT_FALSE(a.IsEmptyAllowed());
  EXPECT_EQ(a.Add(""), -2);
  // Leaves no entries, but empty ones are allowed from here on.
  a.FillEmpty(0);
  EXPECT_TRUE(a.IsEmptyAllowed());
  EXPECT_EQ(a.Add(""), 0);
  EXPECT_EQ(a.Add(""), 0);
  EXPECT_EQ(a.Add(nullptr), 0);
  EXPECT_EQ(a.Add("x"), 0);
  EXPECT_EQ(a.Add("x"), -2);  // identifiers stay unique
  EXPECT_EQ(a.SetString(0, "x"), -2);
  EXPECT_EQ(a.SetString(3, ""), 0);
  EXPECT_EQ(Contents(a), (Texts{"", "", "<null>", ""}));

  VRK_idArray copy(a);
  EXPECT_TRUE(copy.IsEmptyAllowed());
  VRK_idArray assigned;
  assigned = a;
  EXPECT_TRUE(assigned.IsEmptyAllowed());
  EXPECT_EQ(assigned.Add(""), 0);
}

TEST(IdArray, FillEmpty) {
  VRK_idArray a = Ids({"a", "b"});
  a.FillEmpty(3);
  EXPECT_EQ(Contents(a), (Texts{"", "", ""}));
  VRK_idArray b = Ids({"a", "b"});
  // A negative count keeps the present size, here two, and blanks the entries.
  b.FillEmpty(-1);
  EXPECT_EQ(Contents(b), (Texts{"", ""}));
  EXPECT_TRUE(b.IsEmptyAllowed());
}

struct UniqueCase {
  std::vector<const char*> entries;
  const char* base;
  // If negative, the bare base is tried before numbering from 0; otherwise the numbers start here.
  int first;
  const char* expected;
};

TEST(IdArray, MakeUniqueId) {
  const std::string longBase(400, 'q');
  // With x, x0 and x1 taken and first at -5, the search passes all three and settles on x2. An
  // empty or null base stands for x.
  const UniqueCase cases[] = {
      {{}, "", -1, "x"},
      {{}, nullptr, -1, "x"},
      {{"x"}, "", -1, "x0"},
      {{"x", "x0", "x1"}, "x", -5, "x2"},
      {{}, "State", 0, "State0"},
      {{"State0"}, "State", 0, "State1"},
      {{"State0", "State2"}, "State", 0, "State1"},
      {{}, "1a", -1, "xa"},       // first byte replaced, not prefixed
      {{}, "a b-c", -1, "a_b_c"},
      {{"id3"}, "id", 3, "id4"},
      {{}, "id", 3, "id3"},       // a number is always appended when first >= 0
      {{"x7"}, "x", 7, "x8"},
      {{}, longBase.c_str(), -1, longBase.c_str()},
  };
  for (const UniqueCase& c : cases) {
    SCOPED_TRACE(std::string(c.base ? c.base : "<null>").substr(0, 10) + " " +
                 std::to_string(c.first));
    VRK_idArray a;
    for (const char* e : c.entries) ASSERT_EQ(a.Add(e), 0);
    std::string out = "garbage";
    EXPECT_EQ(a.MakeUniqueId(c.base, c.first, out), 0);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(a.GetSize(), static_cast<int>(c.entries.size()));  // nothing added
  }
}

TEST(IdArray, AddAndInsertUniqueId) {
  VRK_idArray a = Ids({"x2", "b"});
  EXPECT_EQ(a.AddUniqueId("x", 2), 0);
  EXPECT_EQ(a.InsertUniqueId("State", 0, 0), 0);
  // The list has four entries at this point, so 9 is refused and 4 on the next line is the end.
  EXPECT_EQ(a.InsertUniqueId("State", 0, 9), -2);
  EXPECT_EQ(a.InsertUniqueId("1 2", -1, 4), 0);  // at the end
  // x2 was taken, so the search from 2 gave x3; "1 2" had its first byte replaced and its space
  // turned into an underscore.
  EXPECT_EQ(Contents(a), (Texts{"State0", "x2", "b", "x3", "x_2"}));
}

TEST(IdArray, ValidateIdsRenamesBrokenEntriesByPosition) {
  struct Case {
    std::initializer_list<const char*> raw;
    Texts expected;
  };
  // The number starts at the entry's index: in the first list the repeated a at index 1 becomes
  // id1 and "b c" at index 2 becomes id2.
  const Case cases[] = {
      {{"a", "a", "b c"}, {"a", "id1", "id2"}},
      {{"ok", "id1", "9"}, {"ok", "id1", "id2"}},
      {{"bad one", "id0"}, {"id1", "id0"}},  // id0 is taken, so the search goes on
      {{nullptr, "", "z"}, {"id0", "id1", "z"}},
      {{"a", "b"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    VRK_idArray a;
    FillRaw(a, c.raw);
    a.ValidateIds();
    EXPECT_EQ(Contents(a), c.expected);
  }
  VRK_idArray blanks;
  blanks.FillEmpty(0);
  FillRaw(blanks, {"", "a", "", "a"});
  blanks.ValidateIds();  // empty entries stand while they are allowed
  EXPECT_EQ(Contents(blanks), (Texts{"", "a", "", "id3"}));
}

TEST(IdArray, MakeIdArrayRepairsEachName) {
  struct Case {
    std::vector<std::string> names;
    Texts expected;
  };
  // Unlike MakeUniqueId, which turned 1a into xa, this repair puts x in front and keeps the first
  // byte, made valid if need be: "-a b" becomes x_a_b. If the repaired name is taken, the entry
  // gets a numbered one instead.
  const Case cases[] = {
      {{"a", "b"}, {"a", "b"}},
      {{"a", "a"}, {"a", "x2"}},
      {{"a", "a", "a"}, {"a", "x2", "x3"}},
      // A name the list gives once keeps it, wherever it stands; a name made
      // valid or repeated gets one the list holds nowhere.
      {{"1a", "x1a"}, {"x2", "x1a"}},
      {{"a b", "a_b"}, {"x2", "a_b"}},
      {{"a", "a", "x2"}, {"a", "x3", "x2"}},
      {{"1", "x1", "1"}, {"x2", "x1", "x3"}},
      {{"1", "1", "x1"}, {"x2", "x3", "x1"}},
      {{"-a b"}, {"x_a_b"}},
      {{"", ""}, {"x", "x2"}},
      {{"x2", "x2"}, {"x2", "x3"}},
      {{"\xC3\xA9 1"}, {"\xC3\xA9_1"}},
      // Each clash takes the first free number from 2 on, past the names the
      // list holds itself, before or after the clash.
      {{"x3", "a", "a", "a"}, {"x3", "a", "x2", "x4"}},
      {{"a", "x2", "a", "x5", "a", "a"}, {"a", "x2", "x3", "x5", "x4", "x6"}},
      {{"a", "a", "x3", "a"}, {"a", "x2", "x3", "x4"}},
  };
  for (const Case& c : cases) {
    // The output starts with an entry and with empty ones allowed, so the call must replace the
    // one and switch off the other.
    VRK_idArray out = Ids({"old"});
    out.FillEmpty(-1);
    VRK_makeIdArray(c.names, out);
    EXPECT_EQ(Contents(out), c.expected);
    EXPECT_FALSE(out.IsEmptyAllowed());

    VRK_stringArray asStrings;
    for (const std::string& n : c.names) asStrings.Add(n.c_str());
    VRK_idArray out2;
    VRK_makeIdArray(asStrings, out2);
    EXPECT_EQ(Contents(out2), c.expected);
  }
}

// Thousands of one name (what some tools write for states they leave
// unnamed): the first keeps it, the k-th (k from 2 on) becomes xk.
TEST(IdArray, MakeIdArrayRenamesManyRepeatsInOrder) {
  // Restarting the search at 2 for every clash would probe about n * n / 2 = 200 million names.
  const int n = 20000;
  const std::vector<std::string> names(n, "s");
  VRK_idArray out;
  VRK_makeIdArray(names, out);
  ASSERT_EQ(out.GetSize(), n);
  EXPECT_STREQ(out[0], "s");
  for (int k = 2; k <= n; k++) ASSERT_EQ(std::string(out[k - 1]), "x" + std::to_string(k));
}

TEST(DefaultOutcomeIds, FilledOnceWithThePrefix) {
  VRK_defaultOutcomeIds chance;
  VRK_defaultOutcomeIds decision("Choice");
  // The second call below must return the very same list, not a fresh copy, so the addresses are
  // compared.
  const VRK_idArray& s = VRK_makeDefaultOutcomeIds(chance);
  EXPECT_EQ(Contents(s), (Texts{"State0", "State1"}));
  EXPECT_EQ(&VRK_makeDefaultOutcomeIds(chance), &s);
  EXPECT_EQ(Contents(VRK_makeDefaultOutcomeIds(decision)), (Texts{"Choice0", "Choice1"}));
}

}  // namespace

}  // namespace id_array_test
