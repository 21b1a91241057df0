// Every file of the shared collection written by other tools (shared/formats
// beside the project) reads, except the few the engine cannot express, which
// are refused with a message naming the line and the construct. The standard
// networks among them give the reference posteriors of shared/networks.
// Without the collection (a clone on its own) these tests skip.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "network/network.h"
#include "support/format_corpus.h"

namespace {

using tarsk_test::LogText;

struct FormatFiles {
  const char* folder;
  std::vector<std::string> extensions;
  int format;
};

const FormatFiles kFormats[] = {
    {"xmlbif", {".bifxml", ".xml"}, VRK_network::kFormatXmlbif},
};

// Files refused on purpose, with a part of the message that must explain why.
const std::map<std::string, std::string> kRefused = {
    // "<!- ... ->" pseudo-comments: the file is not well-formed XML.
    {"edex.bifxml", "Error at 13, 3 while loading"},
};

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

TEST(SharedFiles, EveryFileReadsOrIsRefusedWithALocatedMessage) {
  std::string dir = tarsk_test::SharedFormatsDir();
  if (dir.empty()) GTEST_SKIP() << "shared/formats is not beside the project";
  int read = 0;
  for (const FormatFiles& format : kFormats) {
    for (const std::string& path : tarsk_test::FilesWithExtensions(dir + "/" + format.folder, format.extensions)) {
      VRK_network net;
      int status = net.ReadFile(path.c_str(), format.format);
      auto refused = kRefused.find(BaseName(path));
      if (refused == kRefused.end()) {
        EXPECT_EQ(status, 0) << path << "\n" << LogText(net);
        read += status == 0;
      } else {
        EXPECT_NE(status, 0) << path;
        EXPECT_NE(LogText(net).find(refused->second), std::string::npos) << path << "\n" << LogText(net);
      }
    }
  }
  std::printf("%d shared files read\n", read);
}

struct StandardFile {
  const char* file;
  const char* network;
  int format;  // 0: by the file's extension
};

// Files whose tables equal those of a standard network.
const StandardFile kStandard[] = {
    {"xmlbif/agrum-bifxml/Pigs.bifxml", "pigs", VRK_network::kFormatXmlbif},
};

TEST(SharedFiles, StandardNetworksGiveTheReferencePosteriors) {
  std::string formats = tarsk_test::SharedFormatsDir();
  std::string networks = tarsk_test::SharedNetworksDir();
  if (formats.empty() || networks.empty()) GTEST_SKIP() << "shared/formats or shared/networks is missing";
  for (const StandardFile& file : kStandard) {
    SCOPED_TRACE(file.file);
    VRK_network net;
    std::string path = formats + "/" + file.file;
    ASSERT_EQ(net.ReadFile(path.c_str(), file.format), 0) << LogText(net);
    tarsk_test::ExpectPriorMarginals(net, networks + "/" + file.network + ".marginals-none.txt", 1e-7);
  }
}

}  // namespace
