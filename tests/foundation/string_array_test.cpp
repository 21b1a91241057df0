#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <type_traits>

#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/string_array.h"
#include "foundation/text_copy.h"
#include "support/matrix_fixtures.h"
#include "support/self_assign.h"
#include "support/string_lists.h"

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
