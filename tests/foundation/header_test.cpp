/*
 * Checks a header that owns three texts: an id, a name and a comment. The tests set, copy and
 * assign them, then read back the texts and, where ownership matters, compare pointers. Only SetId
 * checks syntax, and a refused id must leave the old one standing; a small derived class tightens
 * that check by overriding it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/header.h"
#include "support/self_assign.h"

namespace header_test {

namespace {

// Makes a null printable in failure messages; a std::string cannot be built from a null pointer.
std::string Text(const char* s) { return s ? s : "<null>"; }

TEST(Header, ConstructionCopiesTheIdIntoIdAndName) {
  char id[] = "Net1";
  VRK_header h(id);
  id[0] = 'X';
  EXPECT_STREQ(h.GetId(), "Net1");
  EXPECT_STREQ(h.GetName(), "Net1");
  EXPECT_NE(h.GetId(), h.GetName());  // two copies, each owned once
  EXPECT_EQ(h.GetComment(), nullptr);

  VRK_header none;
  EXPECT_EQ(none.GetId(), nullptr);
  EXPECT_EQ(none.GetName(), nullptr);
  EXPECT_EQ(none.GetComment(), nullptr);

  VRK_header unchecked("not an id");  // construction does not check
  EXPECT_STREQ(unchecked.GetId(), "not an id");
}

TEST(Header, SetIdChecksOnlyTheSyntax) {
  struct Case {
    const char* text;
    int status;
    const char* idAfter;
  };
  // An id may not start with a digit or underscore, contain a space, be empty or be null; the
  // UTF-8 letters pass.
  const Case cases[] = {
      {"Node2", 0, "Node2"},   {"\xC3\xA9t\xC3\xA9", 0, "\xC3\xA9t\xC3\xA9"},
      {"2Node", -30, "Start"}, {"a b", -30, "Start"}, {"", -30, "Start"},
      {nullptr, -30, "Start"}, {"_x", -30, "Start"},
  };
  for (const Case& c : cases) {
    VRK_header h("Start");
    EXPECT_EQ(h.SetId(c.text), c.status) << Text(c.text);
    EXPECT_STREQ(h.GetId(), c.idAfter);
    EXPECT_STREQ(h.GetName(), "Start");  // the name never follows the id
  }
  VRK_header h("Start");
  h.SetIdUnchecked("1 2");
  EXPECT_STREQ(h.GetId(), "1 2");
  EXPECT_EQ(h.SetId(h.GetId()), -30);
  h.SetIdUnchecked(h.GetId());  // its own text
  EXPECT_STREQ(h.GetId(), "1 2");
}

TEST(Header, NameAndCommentTakeAnyTextOrNull) {
  VRK_header h("n");
  EXPECT_EQ(h.SetName("Any text, even <this>"), 0);
  EXPECT_EQ(h.SetComment("line1\nline2"), 0);
  EXPECT_STREQ(h.GetName(), "Any text, even <this>");
  EXPECT_STREQ(h.GetComment(), "line1\nline2");
  // The argument is the header's own buffer, so its text must be copied before the old one is
  // freed.
  EXPECT_EQ(h.SetComment(h.GetComment()), 0);
  EXPECT_STREQ(h.GetComment(), "line1\nline2");
  EXPECT_EQ(h.SetName(nullptr), 0);
  EXPECT_EQ(h.SetComment(nullptr), 0);
  EXPECT_EQ(h.GetName(), nullptr);
  EXPECT_EQ(h.GetComment(), nullptr);
}

TEST(Header, CopiesAreDeep) {
  VRK_header a("a");
  a.SetComment("c");
  VRK_header b(a);
  EXPECT_STREQ(b.GetId(), "a");
  EXPECT_STREQ(b.GetName(), "a");
  EXPECT_STREQ(b.GetComment(), "c");
  EXPECT_NE(b.GetId(), a.GetId());
  a.SetName(nullptr);
  EXPECT_STREQ(b.GetName(), "a");

  VRK_header c("other");
  c = a;
  EXPECT_STREQ(c.GetId(), "a");
  EXPECT_EQ(c.GetName(), nullptr);
  EXPECT_STREQ(c.GetComment(), "c");
  tarsk_test::AssignToItself(c);
  EXPECT_STREQ(c.GetId(), "a");
}

// A derived header with a stricter rule, as node headers have.
class PrefixedHeader : public VRK_header {
 public:
  using VRK_header::VRK_header;
  int SetId(const char* text) override {
    // Null is tested before the first character is read. -32 marks the added prefix rule and the
    // base keeps -30 for syntax, so "N 1" passes here and fails there.
    if (!text || text[0] != 'N') return -32;
    return VRK_header::SetId(text);
  }
};

TEST(Header, SetIdIsOverridableAndTheDestructorVirtual) {
  // Held by a base pointer, so SetId must dispatch to the override and deletion needs the virtual
  // destructor.
  std::unique_ptr<VRK_header> h(new PrefixedHeader("Nstart"));
  EXPECT_EQ(h->SetId("Other"), -32);
  EXPECT_EQ(h->SetId("N 1"), -30);
  EXPECT_EQ(h->SetId("N1"), 0);
  EXPECT_STREQ(h->GetId(), "N1");
}

}  // namespace

}  // namespace header_test
