#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/string_array.h"
#include "foundation/text_copy.h"
#include "support/matrix_fixtures.h"
#include "support/self_assign.h"
#include "support/string_lists.h"

namespace string_array_test {

namespace {

VRK_stringArray Make(std::initializer_list<const char*> items) {
  VRK_stringArray a;
  FillRaw(a, items);
  return a;
}

TEST(TextCopy, CopiesAreIndependentAndNullStaysNull) {
  EXPECT_EQ(VRK_strdup(nullptr), nullptr);
  char source[] = "abc";
  std::unique_ptr<char[]> copy(VRK_strdup(source));
  ASSERT_NE(copy.get(), source);
  source[0] = 'z';
  EXPECT_STREQ(copy.get(), "abc");
  std::unique_ptr<char[]> empty(VRK_strdup(""));
  EXPECT_STREQ(empty.get(), "");
}

TEST(StringArray, EntriesArePrivateCopiesAndNullIsKept) {
  char buf[] = "hello";
  VRK_stringArray a;
  EXPECT_EQ(a.Add(buf), 0);
  EXPECT_EQ(a.Add(nullptr), 0);
  buf[0] = 'J';
  EXPECT_EQ(Contents(a), (Texts{"hello", "<null>"}));
  EXPECT_NE(a[0], buf);
  EXPECT_EQ(a[1], nullptr);
  EXPECT_TRUE(a.IsInBounds(1));
  EXPECT_FALSE(a.IsInBounds(2));
  EXPECT_FALSE(a.IsInBounds(-1));
  EXPECT_EQ(a.Subscript(2), nullptr);
  EXPECT_EQ(a.Subscript(-1), nullptr);
}

// Each row: an edit on {a, b, c}, its status and the contents afterwards.
struct EditCase {
  const char* name;
  int (*edit)(VRK_stringArray&);
  int status;
  Texts after;
};

TEST(StringArray, EditsAndRefusals) {
  const EditCase cases[] = {
      {"insert at size appends", [](VRK_stringArray& a) { return a.Insert(3, "d"); }, 0,
       {"a", "b", "c", "d"}},
      {"insert at 0 goes first", [](VRK_stringArray& a) { return a.Insert(0, "z"); }, 0,
       {"z", "a", "b", "c"}},
      {"insert in the middle", [](VRK_stringArray& a) { return a.Insert(2, "m"); }, 0,
       {"a", "b", "m", "c"}},
      {"insert past size", [](VRK_stringArray& a) { return a.Insert(4, "d"); }, -2, {"a", "b", "c"}},
      {"insert at -1", [](VRK_stringArray& a) { return a.Insert(-1, "d"); }, -2, {"a", "b", "c"}},
      {"set in range", [](VRK_stringArray& a) { return a.SetString(1, "B"); }, 0, {"a", "B", "c"}},
      {"set null", [](VRK_stringArray& a) { return a.SetString(2, nullptr); }, 0,
       {"a", "b", "<null>"}},
      {"set own text", [](VRK_stringArray& a) { return a.SetString(0, a[0]); }, 0, {"a", "b", "c"}},
      {"set at size", [](VRK_stringArray& a) { return a.SetString(3, "d"); }, -2, {"a", "b", "c"}},
      {"set at -1", [](VRK_stringArray& a) { return a.SetString(-1, "d"); }, -2, {"a", "b", "c"}},
      {"delete first", [](VRK_stringArray& a) { return a.DeleteByIndex(0); }, 0, {"b", "c"}},
      {"delete last", [](VRK_stringArray& a) { return a.DeleteByIndex(2); }, 0, {"a", "b"}},
      {"delete past end", [](VRK_stringArray& a) { return a.DeleteByIndex(3); }, -2, {"a", "b", "c"}},
      {"delete by text", [](VRK_stringArray& a) { return a.Delete("b"); }, 0, {"a", "c"}},
      {"delete absent text", [](VRK_stringArray& a) { return a.Delete("B"); }, -2, {"a", "b", "c"}},
      {"delete null text", [](VRK_stringArray& a) { return a.Delete(nullptr); }, -2, {"a", "b", "c"}},
      {"permute rotate", [](VRK_stringArray& a) { return a.Permute(Ints({2, 0, 1})); }, 0,
       {"c", "a", "b"}},
      {"permute repeated", [](VRK_stringArray& a) { return a.Permute(Ints({0, 0, 1})); }, -2,
       {"a", "b", "c"}},
      {"permute short", [](VRK_stringArray& a) { return a.Permute(Ints({1, 0})); }, -2,
       {"a", "b", "c"}},
      {"permute out of range", [](VRK_stringArray& a) { return a.Permute(Ints({0, 1, 3})); }, -2,
       {"a", "b", "c"}},
      {"flush", [](VRK_stringArray& a) { a.Flush(); return 0; }, 0, {}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_stringArray a = Make({"a", "b", "c"});
    EXPECT_EQ(c.edit(a), c.status);
    EXPECT_EQ(Contents(a), c.after);
  }
}

TEST(StringArray, FindPositionIsByteExactAndSkipsNulls) {
  VRK_stringArray a = Make({nullptr, "a", "A", "a", "", "\xC3\xA9"});
  EXPECT_EQ(a.FindPosition("a"), 1);
  EXPECT_EQ(a.FindPosition("A"), 2);
  EXPECT_EQ(a.FindPosition(""), 4);
  EXPECT_EQ(a.FindPosition("\xC3\xA9"), 5);
  EXPECT_EQ(a.FindPosition("\xC3\x89"), -2);
  EXPECT_EQ(a.FindPosition("ab"), -2);
  EXPECT_EQ(a.FindPosition(nullptr), -2);
}

TEST(StringArray, PermuteMovesTheSameTextsWithoutCopying) {
  VRK_stringArray a = Make({"a", "b"});
  const char* first = a[0];
  const char* second = a[1];
  ASSERT_EQ(a.Permute(Ints({1, 0})), 0);
  EXPECT_EQ(a[0], second);
  EXPECT_EQ(a[1], first);
  EXPECT_EQ(a.Permute(Ints({0, 0})), -2);
  EXPECT_EQ(Contents(a), (Texts{"b", "a"}));

  VRK_stringArray empty;
  EXPECT_EQ(empty.Permute(VRK_intArray()), 0);
}

TEST(StringArray, CopyAndAssignmentAreDeep) {
  VRK_stringArray a = Make({"x", nullptr, "z"});
  VRK_stringArray b(a);
  EXPECT_EQ(Contents(b), Contents(a));
  EXPECT_NE(b[0], a[0]);
  a.SetString(0, "changed");
  EXPECT_STREQ(b[0], "x");

  VRK_stringArray c = Make({"1", "2", "3", "4"});
  c = a;
  EXPECT_EQ(Contents(c), (Texts{"changed", "<null>", "z"}));
  EXPECT_NE(c[2], a[2]);

  const char* before = c[0];
  tarsk_test::AssignToItself(c);
  EXPECT_EQ(c[0], before);
  EXPECT_EQ(Contents(c), (Texts{"changed", "<null>", "z"}));
}

TEST(StringArray, ItemsExposesEntriesInOrder) {
  VRK_stringArray a = Make({"p", "q"});
  const char* const* items = a.Items();
  EXPECT_STREQ(items[0], "p");
  EXPECT_STREQ(items[1], "q");
}

// A derived array that records which virtual operations ran.
class CountingArray : public VRK_stringArray {
 public:
  int Add(const char* text) override {
    adds++;
    return text && std::strcmp(text, "refused") == 0 ? -7 : VRK_stringArray::Add(text);
  }
  int adds = 0;
};

TEST(StringArray, InsertAtTheEndGoesThroughTheVirtualAdd) {
  CountingArray a;
  VRK_stringArray& base = a;
  EXPECT_EQ(base.Insert(0, "first"), 0);  // index == size: through Add
  EXPECT_EQ(a.adds, 1);
  EXPECT_EQ(base.Insert(0, "before"), 0);  // inside: no Add
  EXPECT_EQ(a.adds, 1);
  EXPECT_EQ(base.Insert(2, "refused"), -7);  // Add's own status comes back
  EXPECT_EQ(a.adds, 2);
  EXPECT_EQ(Contents(a), (Texts{"before", "first"}));
}

TEST(StringArray, DerivedArraysDieThroughTheBase) {
  static_assert(std::has_virtual_destructor<VRK_stringArray>::value,
                "identifier arrays are deleted as string arrays");
  std::unique_ptr<VRK_stringArray> p(new VRK_idArray);
  EXPECT_EQ(p->Add("abc"), 0);
  EXPECT_EQ(p->Add("abc"), -2);  // the identifier rule through the base pointer
  p.reset();                     // sanitizer build: no size mismatch, no leak
}

}  // namespace

// Long arrays are searched through an index of their entries: after any mix
// of edits every search must still give the first entry holding the text, as
// a plain scan of the entries does. Phases of texts that seldom repeat (the
// index can then follow renames and removals exactly) alternate with phases
// of repeated texts and null entries, and the array grows past and shrinks
// below the length from which it is indexed.
TEST(StringArray, SearchesOfLongArraysFollowEveryEdit) {
  std::mt19937 gen(7);
  std::vector<std::string> used;
  int fresh = 0;
  bool repeats = false;
  // Now and then a text used before, so that a rename or an addition meets
  // a text the array may hold already.
  auto text = [&]() -> std::string {
    if (!used.empty() && gen() % 16 == 0) return used[used.size() - 1 - gen() % std::min<size_t>(used.size(), 50)];
    if (!repeats) used.push_back("u" + std::to_string(fresh++));
    else used.push_back("r" + std::to_string(gen() % 12));
    return used.back();
  };
  auto scan = [](const VRK_stringArray& a, const std::string& t) {
    for (int i = 0; i < a.GetSize(); i++)
      if (a[i] != nullptr && t == a[i]) return i;
    return -2;
  };
  VRK_stringArray a;
  int indexedSearches = 0;
  for (int step = 0; step < 30000; step++) {
    repeats = step % 4000 >= 3000;
    int size = a.GetSize();
    switch (gen() % 10) {
      case 0:
      case 1:
      case 2:
        a.Add(text().c_str());
        break;
      case 3:
      case 4:
        if (size > 0) a.SetString(static_cast<int>(gen() % size), gen() % 8 == 0 && repeats ? nullptr : text().c_str());
        break;
      case 5:
      case 6:
        if (size > 0) a.DeleteByIndex(gen() % 2 ? size - 1 : static_cast<int>(gen() % size));
        break;
      case 7:
        a.Insert(size > 0 ? static_cast<int>(gen() % size) : 0, text().c_str());
        break;
      case 8: {
        VRK_intArray reversed;
        for (int i = size - 1; i >= 0; i--) reversed.Add(i);
        if (gen() % 4 == 0) a.Permute(reversed);
        break;
      }
      default:
        if (gen() % 40 == 0) a.Flush();
        if (gen() % 40 == 0) a = VRK_stringArray(a);
    }
    if (a.GetSize() >= 32) indexedSearches++;
    for (int probe = 0; probe < 3 && !used.empty(); probe++) {
      const std::string& t = used[used.size() - 1 - gen() % std::min<size_t>(used.size(), 200)];
      ASSERT_EQ(a.FindPosition(t.c_str()), scan(a, t)) << "step " << step << ", text " << t << ", size " << a.GetSize();
    }
    ASSERT_EQ(a.FindPosition("absent"), -2);
  }
  // The searches went through the index for a good part of the steps.
  EXPECT_GT(indexedSearches, 10000);
}

// A text held twice in a long array: whichever copy leaves or is renamed,
// the other is still found, and the first copy is the one found.
TEST(StringArray, RepeatedTextInALongArrayStaysFound) {
  auto longArray = [] {
    VRK_stringArray a;
    for (int i = 0; i < 40; i++) a.Add(("t" + std::to_string(i)).c_str());
    EXPECT_EQ(a.FindPosition("t3"), 3);  // the index is made here
    a.Add("t3");
    return a;
  };
  VRK_stringArray a = longArray();
  ASSERT_EQ(a.DeleteByIndex(40), 0);
  EXPECT_EQ(a.FindPosition("t3"), 3);
  a = longArray();
  ASSERT_EQ(a.SetString(40, "other"), 0);
  EXPECT_EQ(a.FindPosition("t3"), 3);
  EXPECT_EQ(a.FindPosition("other"), 40);
  a = longArray();
  ASSERT_EQ(a.SetString(3, "other"), 0);
  EXPECT_EQ(a.FindPosition("t3"), 40);
  a = longArray();
  ASSERT_EQ(a.SetString(39, "t0"), 0);
  EXPECT_EQ(a.FindPosition("t0"), 0);
  ASSERT_EQ(a.SetString(0, "first"), 0);
  EXPECT_EQ(a.FindPosition("t0"), 39);
}

TEST(IdArray, UniquenessHoldsInLongListsAfterRenames) {
  VRK_idArray ids;
  for (int i = 0; i < 1000; i++) ASSERT_EQ(ids.Add(("s" + std::to_string(i)).c_str()), 0);
  EXPECT_EQ(ids.Add("s999"), -2);
  EXPECT_EQ(ids.SetString(5, "s6"), -2);
  EXPECT_EQ(ids.SetString(5, "renamed"), 0);
  // The old text is free again, the new one taken.
  EXPECT_EQ(ids.Add("s5"), 0);
  EXPECT_EQ(ids.Add("renamed"), -2);
  EXPECT_EQ(ids.FindPosition("renamed"), 5);
  EXPECT_EQ(ids.FindPosition("s5"), 1000);
  ASSERT_EQ(ids.DeleteByIndex(0), 0);
  EXPECT_EQ(ids.FindPosition("s5"), 999);
  EXPECT_EQ(ids.Add("s0"), 0);
}

}  // namespace string_array_test
