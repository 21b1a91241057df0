// Every XML reader of the engine (the native format from a text and from
// .xvrk and .qvrk files with its layout element, XMLBIF, background
// knowledge) meets a reference to an entity nobody declared, in an attribute
// value and in text, in a document that names a DTD outside itself (which is
// never read) and in one without a DTD. Each read is refused at the
// reference's line and column, and leaves the caller's network as it was;
// the same document without the reference reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/logger.h"
#include "learning/structure/bk_knowledge.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/xvrk_io.h"

namespace undeclared_entity_test {

namespace {

const char kReference[] = "&leak;";
const std::string kMessage = "undefined entity '&leak;' (a DTD outside the document is never read)";

// A document with slots {1}, {2}, ... one of which receives the reference;
// the others are emptied.
struct Template {
  std::string text;
  int slots;
};

std::string Fill(const Template& t, int slot, const std::string& doctype) {
  std::string text = t.text;
  size_t at = text.find("{DTD}");
  text.replace(at, 5, doctype);
  for (int s = 1; s <= t.slots; s++) {
    std::string mark = "{" + std::to_string(s) + "}";
    at = text.find(mark);
    text.replace(at, mark.size(), s == slot ? kReference : "");
  }
  return text;
}

// Where the reference stands in the document, counted on its text: lines
// from 1, columns from 0 (the documents are ASCII). With tagStart, where the
// tag that holds it starts instead (the parser's own refusal, without a
// DTD, names the tag of an attribute).
std::string Place(const std::string& text, bool tagStart) {
  size_t at = text.find(kReference);
  if (tagStart) at = text.rfind('<', at);
  size_t lineStart = text.rfind('\n', at);
  int line = 1;
  for (size_t i = 0; i < at; i++) line += text[i] == '\n';
  size_t column = lineStart == std::string::npos ? at : at - lineStart - 1;
  return "Error at " + std::to_string(line) + ", " + std::to_string(column);
}

struct Slot {
  int number;
  const char* what;
  bool attribute;
};

// The reader of one format: reads the text and answers the status and the
// message of the refusal (empty on success).
struct Reader {
  const char* name;
  Template document;
  std::vector<Slot> slots;
  // Reads the text; the message of a refusal into message, and whether the
  // caller's network (where there is one) stayed as it was into kept.
  int (*read)(const std::string& text, std::string* message, bool* kept);
};

const Template kNative = {
    "{DTD}<tarsk version=\"1.0\" id=\"N\">\n"
    "<nodes>\n"
    "<cpt id=\"A{1}B\">\n"
    "<state id=\"a1{2}\"/><state id=\"a2\"/>\n"
    "<property id=\"p\">x{3}y</property>\n"
    "<probabilities>0.5 0.5</probabilities>\n"
    "</cpt>\n"
    "</nodes>\n"
    "<extensions><pelko version=\"1.0\" name=\"N{4}\">\n"
    "<comment>c{5}</comment>\n"
    "</pelko></extensions>\n"
    "</tarsk>\n",
    5};

const std::vector<Slot> kNativeSlots = {{1, "node identifier", true},
                                        {2, "outcome identifier", true},
                                        {3, "node property", false},
                                        {4, "layout: network name", true},
                                        {5, "layout: network comment", false}};

// The network holds a node of its own before the read; a refused read
// leaves it so.
int ReadNative(const std::string& text, std::string* message, bool* kept, const char* extension) {
  VRK_network net;
  tarsk_test::AddCpt(net, "kept", 2);
  const std::string before = tarsk_test::WriteXvrk(net);
  int status;
  if (extension == nullptr) {
    status = net.ReadString(text.c_str());
  } else {
    std::string path = WriteTempFile(std::string("entity.") + extension, text);
    status = net.ReadFile(path.c_str());
  }
  *message = status == 0 ? "" : net.GetLogger()->GetLastErrorMessage();
  *kept = status == 0 ? net.FindNode("AB") >= 0 && net.FindNode("kept") < 0 : tarsk_test::WriteXvrk(net) == before;
  return status;
}

int ReadNativeString(const std::string& text, std::string* message, bool* kept) {
  return ReadNative(text, message, kept, nullptr);
}
int ReadNativeFile(const std::string& text, std::string* message, bool* kept) {
  return ReadNative(text, message, kept, "xvrk");
}
int ReadNativeQvrk(const std::string& text, std::string* message, bool* kept) {
  return ReadNative(text, message, kept, "qvrk");
}

const Template kXmlBif = {
    "<?xml version=\"1.0\"?>\n"
    "{DTD}<BIF VERSION=\"0.3\">\n"
    "<NETWORK>\n"
    "<NAME>N{1}</NAME>\n"
    "<VARIABLE TYPE=\"nature{2}\">\n"
    "<NAME>A</NAME>\n"
    "<OUTCOME>a1{3}</OUTCOME>\n"
    "<OUTCOME>a2</OUTCOME>\n"
    "<PROPERTY>position = (10, 20)</PROPERTY>\n"
    "</VARIABLE>\n"
    "<DEFINITION>\n"
    "<FOR>A</FOR>\n"
    "<TABLE>0.5 0.5</TABLE>\n"
    "</DEFINITION>\n"
    "</NETWORK>\n"
    "</BIF>\n",
    3};

const std::vector<Slot> kXmlBifSlots = {
    {1, "network name", false}, {2, "variable type", true}, {3, "outcome", false}};

int ReadXmlBif(const std::string& text, std::string* message, bool* kept) {
  VRK_network net;
  tarsk_test::AddCpt(net, "kept", 2);
  const std::string before = tarsk_test::WriteXvrk(net);
  std::string path = WriteTempFile("entity.bif", text);
  int status = net.ReadFile(path.c_str());
  *message = status == 0 ? "" : net.GetLogger()->GetLastErrorMessage();
  *kept = status == 0 ? net.FindNode("A") >= 0 : tarsk_test::WriteXvrk(net) == before;
  return status;
}

const Template kKnowledge = {
    "<?xml version=\"1.0\"?>\n"
    "{DTD}<knowledge version=\"1.0\">\n"
    "<tier index=\"0\" width=\"320\"/>\n"
    "<variable id=\"A{1}B\" position=\"10 10 82 46\"><comment>c{2}</comment></variable>\n"
    "<variable id=\"C\" position=\"10 56 82 92\"/>\n"
    "<forbid from=\"A{3}B\" to=\"C\"/>\n"
    "</knowledge>\n",
    3};

const std::vector<Slot> kKnowledgeSlots = {
    {1, "variable identifier", true}, {2, "variable comment", false}, {3, "arc end", true}};

int ReadKnowledge(const std::string& text, std::string* message, bool* kept) {
  VRK_bkKnowledge knowledge;
  std::string path = WriteTempFile("entity.xml", text);
  int status = knowledge.ReadFile(path, message);
  if (status == 0) message->clear();
  *kept = status != 0 || (knowledge.variables.size() == 2 && knowledge.variables[0].id == "AB");
  return status;
}

const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"native, text in memory", kNative, kNativeSlots, ReadNativeString},
      {"native, .xvrk file", kNative, kNativeSlots, ReadNativeFile},
      {"native, .qvrk file", kNative, kNativeSlots, ReadNativeQvrk},
      {"XMLBIF", kXmlBif, kXmlBifSlots, ReadXmlBif},
      {"background knowledge", kKnowledge, kKnowledgeSlots, ReadKnowledge},
  };
  return readers;
}

// The root element's name, for the document type declaration.
std::string RootName(const Template& t) {
  size_t at = t.text.find("{DTD}<") + 6;
  return t.text.substr(at, t.text.find(' ', at) - at);
}

TEST(UndeclaredEntity, EveryReaderRefusesItAtTheReference) {
  for (const Reader& reader : Readers()) {
    SCOPED_TRACE(reader.name);
    const std::string dtd = "<!DOCTYPE " + RootName(reader.document) + " SYSTEM \"never-read.dtd\">\n";
    for (const Slot& slot : reader.slots) {
      SCOPED_TRACE(slot.what);
      for (bool withDtd : {true, false}) {
        SCOPED_TRACE(withDtd ? "with an external DTD" : "without a DTD");
        const std::string text = Fill(reader.document, slot.number, withDtd ? dtd : "");
        std::string message;
        bool kept = false;
        EXPECT_EQ(reader.read(text, &message, &kept), -103);
        EXPECT_TRUE(kept);
        // With the DTD the reader finds the reference itself, at its '&';
        // without one the parser refuses it, at the reference in text and at
        // the tag for an attribute.
        const std::string place = Place(text, !withDtd && slot.attribute);
        // ("Error at 4, 10: ..." or, from a file, "Error at 4, 10 while loading ...")
        EXPECT_TRUE(message.rfind(place + ":", 0) == 0 || message.rfind(place + " while loading ", 0) == 0)
            << message << "\nexpected at: " << place;
        const std::string expected = withDtd ? kMessage : "undefined entity";
        EXPECT_EQ(message.substr(message.size() - std::min(message.size(), expected.size())), expected) << message;
      }
    }
  }
}

// The control: naming a DTD alone does not make a document unreadable.
TEST(UndeclaredEntity, TheSameDocumentsWithoutTheReferenceRead) {
  for (const Reader& reader : Readers()) {
    SCOPED_TRACE(reader.name);
    const std::string dtd = "<!DOCTYPE " + RootName(reader.document) + " SYSTEM \"never-read.dtd\">\n";
    for (const std::string& doctype : {dtd, std::string()}) {
      std::string message;
      bool kept = false;
      EXPECT_EQ(reader.read(Fill(reader.document, 0, doctype), &message, &kept), 0) << message;
      EXPECT_TRUE(kept);
    }
  }
}

// XMLBIF files often carry the format's DTD inside them, with attribute
// defaults: they read, and a default that refers to an unknown entity (which
// the parser would drop once the document names a DTD outside itself) is
// refused at the reference.
TEST(UndeclaredEntity, XmlBifWithItsInternalDtd) {
  // The variable's type comes from the DTD's default, whose slot is {2}.
  const std::string dtd =
      "<!DOCTYPE BIF SYSTEM \"never-read.dtd\" [\n"
      "\t<!ELEMENT BIF ( NETWORK )*>\n"
      "\t<!ATTLIST BIF VERSION CDATA #REQUIRED>\n"
      "\t<!ELEMENT VARIABLE ( NAME, ( OUTCOME |  PROPERTY )* ) >\n"
      "\t<!ATTLIST VARIABLE TYPE (nature|decision|utility) \"nature{2}\">\n"
      "]>\n";
  Template bif = kXmlBif;
  const std::string type = " TYPE=\"nature{2}\"";
  bif.text.erase(bif.text.find(type), type.size());
  std::string message;
  bool kept = false;
  EXPECT_EQ(ReadXmlBif(Fill(bif, 0, dtd), &message, &kept), 0) << message;
  EXPECT_TRUE(kept);
  const std::string text = Fill(bif, 2, dtd);
  EXPECT_EQ(ReadXmlBif(text, &message, &kept), -103);
  EXPECT_TRUE(kept);
  EXPECT_EQ(message.rfind(Place(text, false) + " while loading ", 0), 0u) << message;
  EXPECT_EQ(message.substr(message.find(": ") + 2), kMessage) << message;
}

}  // namespace

}  // namespace undeclared_entity_test
