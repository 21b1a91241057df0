// Every reader and writer of a file answers a path it cannot use alike: a
// file that cannot be opened or made is -103, a write that fails after the
// file was made is -101 and leaves the old file, and the message names the
// path and the system's reason. Network files of every format, data-set
// files and background-knowledge files are held to the same table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "learning/data/dataset.h"
#include "learning/structure/bk_knowledge.h"
#include "network/network.h"
#include "support/child_process.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace file_refusals_test {

namespace {

struct Format {
  const char* extension;
  int code;
  bool writes;
};
const Format kFormats[] = {
    {"xvrk", VRK_network::kFormatXvrk, true}, {"qvrk", VRK_network::kFormatXvrk, true},
    {"vrk", VRK_network::kFormatVrk, true},   {"dne", VRK_network::kFormatNetica, true},
    {"net", VRK_network::kFormatHugin, true}, {"dsc", VRK_network::kFormatMsbn, true},
    {"erg", VRK_network::kFormatErgo, true},  {"bif", VRK_network::kFormatXmlbif, true},
    {"dxp", VRK_network::kFormatKi, false},
};

// The paths a caller can hand that name no usable file, each with the
// system's reason. A name of 300 bytes is longer than a folder entry can be.
struct BadPath {
  const char* what;
  std::function<std::string(const std::string& extension)> path;
  int error;
};

std::string Folder() {
  static const std::string folder = [] {
    std::string path = TempFilePath("refusals");
    mkdir(path.c_str(), 0777);
    return path;
  }();
  return folder;
}

std::string LinkTo(const std::string& target, const std::string& ext);

const std::vector<BadPath>& BadPaths() {
  static const std::vector<BadPath> paths = {
      {"a missing folder", [](const std::string& ext) { return Folder() + "/missing/net." + ext; }, ENOENT},
      {"a folder", [](const std::string& ext) {
         std::string path = Folder() + "/folder." + ext;
         mkdir(path.c_str(), 0777);
         return path;
       }, EISDIR},
      {"a name too long", [](const std::string& ext) { return Folder() + "/" + std::string(300, 'n') + "." + ext; },
       ENAMETOOLONG},
      {"a link into a missing folder", [](const std::string& ext) { return LinkTo("missing/net." + ext, ext); },
       ENOENT},
  };
  return paths;
}

// A symbolic link in the folder, made anew, to target (relative to the
// folder); its path.
std::string LinkTo(const std::string& target, const std::string& ext) {
  const std::string link = Folder() + "/link." + ext;
  unlink(link.c_str());
  EXPECT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
  return link;
}

// Where the link points, or "<no link>" when the path is no link.
std::string LinkTarget(const std::string& link) {
  char buffer[4096];
  ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
  return n < 0 ? std::string("<no link>") : std::string(buffer, static_cast<size_t>(n));
}

// Every writer of a file: the network's in each format, the data set's and
// the background knowledge's. Each answers its status and, when asked, its
// message (the network's last log entry, the others' error text).
struct Writer {
  std::string what;
  std::string extension;
  std::function<int(const std::string& path, std::string* message)> write;
};

std::vector<Writer> Writers() {
  std::vector<Writer> writers;
  for (const Format& format : kFormats) {
    if (!format.writes) continue;
    const int code = format.code;
    writers.push_back({std::string("network, ") + format.extension, format.extension,
                       [code](const std::string& path, std::string* message) {
                         VRK_network net;
                         tarsk_test::AddCpt(net, "a", 2);
                         int r = net.WriteFile(path.c_str(), code);
                         const VRK_logger& log = *net.GetLogger();
                         if (message != nullptr && log.GetNumberOfErrors() > 0)
                           *message = log.GetErrorMessage(log.GetNumberOfErrors() - 1);
                         return r;
                       }});
  }
  writers.push_back({"data set", "txt", [](const std::string& path, std::string* message) {
                       VRK_dataset data;
                       data.AddIntVariable("a");
                       data.AddEmptyRecord();
                       return data.WriteFile(path.c_str(), nullptr, message);
                     }});
  writers.push_back({"background knowledge", "xml", [](const std::string& path, std::string* message) {
                       VRK_bkKnowledge knowledge;
                       knowledge.variables.push_back({"a", "", {}});
                       return knowledge.WriteFile(path, message);
                     }});
  return writers;
}

std::string Reason(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// The last message of the network's log, and whether it ends in the reason.
::testing::AssertionResult EndsWith(const std::string& text, const std::string& tail) {
  if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "'" << text << "' does not end in '" << tail << "'";
}

// Runs the write in a child process that an alarm ends after 20 seconds,
// so that a writer waiting for a reader of a pipe fails the test instead of
// holding it (a child, not a thread: a thread would leave the test process
// a second heap, which the tests of memory limits would then draw on).
// Answers 0 when the write was refused -103 with a message ending in tail,
// 1 for another status, 2 for another message; a killed child waited.
int RefusedWithoutWaiting(const Writer& writer, const std::string& path, const std::string& tail, bool* waited) {
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    alarm(20);
    std::string message;
    if (writer.write(path, &message) != -103) return 1;
    return EndsWith(message, tail) ? 0 : 2;
  });
  *waited = !child.exited;
  return child.exited ? child.status : -1;
}

// A socket bound at path; -1 when none can be made there.
int BindSocket(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return -1;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// A named pipe with no reader held a writer in open() until a reader came;
// a socket cannot be opened as a file at all. Both are refused at once,
// named for what they are, by every writer, and both stay as they were.
TEST(FileRefusals, EveryWriterRefusesAPipeOrSocketAtOnceNamingWhatItIs) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.what);
    const std::string pipe = Folder() + "/pipe." + writer.extension;
    unlink(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    bool waited = false;
    EXPECT_EQ(RefusedWithoutWaiting(writer, pipe, pipe + ": it is a named pipe, and only a regular file is written",
                                    &waited),
              0);
    EXPECT_FALSE(waited) << "the write waited for a reader of the pipe";
    // The same through a symbolic link to the pipe.
    const std::string link = LinkTo("pipe." + writer.extension, writer.extension);
    EXPECT_EQ(RefusedWithoutWaiting(writer, link, link + ": it is a named pipe, and only a regular file is written",
                                    &waited),
              0);
    EXPECT_FALSE(waited) << "the write through a link waited for a reader of the pipe";
    struct stat st;
    ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    unlink(pipe.c_str());

    const std::string socketPath = Folder() + "/socket." + writer.extension;
    unlink(socketPath.c_str());
    int fd = BindSocket(socketPath);
    if (fd < 0) continue;
    EXPECT_EQ(RefusedWithoutWaiting(writer, socketPath,
                                    socketPath + ": it is a socket, and only a regular file is written", &waited),
              0);
    ASSERT_EQ(lstat(socketPath.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    close(fd);
    unlink(socketPath.c_str());
  }
}

// A file that exists but cannot be replaced is refused with the file's own
// reason, not with the reason a temporary file beside it could not be made:
// /proc/self/status cannot be written by a user, and (for the superuser,
// who may write it) its folder takes no new file. Every writer says so
// alike.
TEST(FileRefusals, AFileThatCannotBeReplacedIsRefusedForItsOwnReason) {
  const std::string path = "/proc/self/status";
  struct stat st;
  if (stat(path.c_str(), &st) != 0) GTEST_SKIP() << "no " << path;
  const std::string reason =
      access(path.c_str(), W_OK) != 0
          ? Reason(path, EACCES)
          : path + ": it cannot be replaced, as no file can be made beside it in /proc/self: " + std::strerror(ENOENT);
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.what);
    std::string message;
    EXPECT_EQ(writer.write(path, &message), -103);
    EXPECT_TRUE(EndsWith(message, reason));
  }
}

TEST(FileRefusals, NetworkReadersRefuseAPathTheyCannotOpenWithTheSystemsReason) {
  for (const Format& format : kFormats) {
    for (const BadPath& bad : BadPaths()) {
      SCOPED_TRACE(std::string(format.extension) + ", " + bad.what);
      const std::string path = bad.path(format.extension);
      VRK_network net;
      tarsk_test::AddCpt(net, "kept", 2);
      EXPECT_EQ(net.ReadFile(path.c_str(), 0), -103);
      // The XML readers name the file as their framework does, the text
      // readers as their text file does; the reason is the system's.
      const std::string head =
          format.code == VRK_network::kFormatXvrk || format.code == VRK_network::kFormatXmlbif ? "Can't open file "
                                                                                               : "OPEN FILE FAILED: ";
      EXPECT_EQ(tarsk_test::LogEntries(*net.GetLogger()),
                (std::vector<std::string>{"-103|" + head + Reason(path, bad.error)}));
      EXPECT_GE(net.FindNode("kept"), 0);
    }
  }
}

TEST(FileRefusals, NetworkWritersRefuseAPathTheyCannotMakeWithTheSystemsReason) {
  for (const Format& format : kFormats) {
    if (!format.writes) continue;
    for (const BadPath& bad : BadPaths()) {
      SCOPED_TRACE(std::string(format.extension) + ", " + bad.what);
      const std::string path = bad.path(format.extension);
      VRK_network net;
      tarsk_test::AddCpt(net, "a", 2);
      EXPECT_EQ(net.WriteFile(path.c_str(), 0), -103);
      const std::string head = format.code == VRK_network::kFormatVrk ? "OPEN FILE FAILED: " : "Cannot create the file ";
      EXPECT_EQ(tarsk_test::LogEntries(*net.GetLogger()),
                (std::vector<std::string>{"-103|" + head + Reason(path, bad.error)}));
    }
    // The disk fills once the file was made: -101, as for any write that
    // fails part way.
    SCOPED_TRACE(std::string(format.extension) + ", a full disk");
    VRK_network net;
    tarsk_test::AddCpt(net, "a", 2);
    EXPECT_EQ(net.WriteFile("/dev/full", format.code), -101);
    EXPECT_EQ(tarsk_test::LogEntries(*net.GetLogger()),
              (std::vector<std::string>{"-101|Could not write " + Reason("/dev/full", ENOSPC) +
                                        "; the file was left as it was"}));
  }
}

// A write through a symbolic link writes the file the link names, also one
// not made yet, and leaves the link; a link into a missing folder is
// refused as the folder is, the link left as it was and nothing made.
TEST(FileRefusals, EveryWriterWritesThroughALinkAndLeavesIt) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.what);
    const std::string file = "through." + writer.extension;
    const std::string made = Folder() + "/" + file;
    unlink(made.c_str());
    for (const char* what : {"a link to a file not made yet", "a link to a file"}) {
      SCOPED_TRACE(what);
      const std::string link = LinkTo(file, writer.extension);
      EXPECT_EQ(writer.write(link, nullptr), 0);
      EXPECT_EQ(LinkTarget(link), file);
      struct stat st;
      ASSERT_EQ(lstat(made.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_GT(st.st_size, 0);
    }
    const std::string missing = "missing_folder/" + file;
    const std::string link = LinkTo(missing, writer.extension);
    EXPECT_EQ(writer.write(link, nullptr), -103);
    EXPECT_EQ(LinkTarget(link), missing);
    struct stat st;
    EXPECT_NE(stat((Folder() + "/missing_folder").c_str(), &st), 0);
  }
}

// Every reader of a file, as a refusal check: -103 when it refused, leaving
// what it reads into as it was (1 when it changed it), else its status.
struct Reader {
  std::string what;
  std::string extension;
  std::function<int(const std::string&, std::string*)> read;
};

std::vector<Reader> Readers() {
  std::vector<Reader> readers;
  for (const Format& format : kFormats)
    readers.push_back({format.extension, format.extension, [](const std::string& path, std::string* message) {
                         VRK_network net;
                         net.AddNode(VRK_nodeDef::kCpt, "kept");
                         int status = net.ReadFile(path.c_str());
                         *message = net.GetLogger()->GetLastErrorMessage();
                         return status == -103 && net.FindNode("kept") < 0 ? 1 : status;
                       }});
  readers.push_back({"data set", "txt", [](const std::string& path, std::string* message) {
                       VRK_dataset data;
                       data.AddIntVariable("kept");
                       int status = data.ReadFile(path.c_str(), nullptr, message);
                       return status == -103 && data.GetNumberOfVariables() != 1 ? 1 : status;
                     }});
  readers.push_back({"knowledge", "xml", [](const std::string& path, std::string* message) {
                       VRK_bkKnowledge knowledge;
                       knowledge.variables.push_back({"kept", "", {}});
                       int status = knowledge.ReadFile(path, message);
                       return status == -103 && knowledge.variables.size() != 1 ? 1 : status;
                     }});
  return readers;
}

// A named pipe that no process writes held every reader in open() for ever
// (and a Java caller's lock with it): each reader refuses it at once, saying
// so, also through a link, and leaves what it reads into as it was.
TEST(FileRefusals, EveryReaderRefusesAPipeNoProcessWritesAtOnce) {
  const std::string reason = ": it is a named pipe that no process writes, and a read does not wait for one";
  for (const Reader& reader : Readers()) {
    SCOPED_TRACE(reader.what);
    Writer asWriter{reader.what, reader.extension, reader.read};
    const std::string pipe = Folder() + "/read-pipe." + reader.extension;
    unlink(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    bool waited = false;
    EXPECT_EQ(RefusedWithoutWaiting(asWriter, pipe, pipe + reason, &waited), 0);
    EXPECT_FALSE(waited) << "the read waited for a writer of the pipe";
    const std::string link = LinkTo("read-pipe." + reader.extension, reader.extension);
    EXPECT_EQ(RefusedWithoutWaiting(asWriter, link, link + reason, &waited), 0);
    EXPECT_FALSE(waited);
    unlink(pipe.c_str());
  }
}

// A pipe that a process writes is read as a file is (a file made on the fly,
// a decompressed one): only the pipe that no process writes is refused. The
// text waits in the pipe, which a reader holds open, when the read begins.
TEST(FileRefusals, APipeAProcessWritesIsRead) {
  const std::string network = "net N\n{\nnode a\n{\n TYPE = CPT;\n DEFINITION = { NAMESTATES = (s0, s1); "
                              "PROBABILITIES = (0.25, 0.75); };\n};\n};\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {{"written.vrk", network}, {"written.txt", "a\tb\n1\t2\n3\t4\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pipe = Folder() + "/" + c.name;
    unlink(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    const int held = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(held, 0);
    const int writer = open(pipe.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, c.text.data(), c.text.size()), static_cast<ssize_t>(c.text.size()));
    close(writer);
    if (std::string(c.name) == "written.vrk") {
      VRK_network net;
      EXPECT_EQ(net.ReadFile(pipe.c_str()), 0) << net.GetLogger()->GetLastErrorMessage();
      EXPECT_GE(net.FindNode("a"), 0);
    } else {
      VRK_dataset data;
      std::string error;
      EXPECT_EQ(data.ReadFile(pipe.c_str(), nullptr, &error), 0) << error;
      EXPECT_EQ(data.GetNumberOfRecords(), 2);
    }
    close(held);
    unlink(pipe.c_str());
  }
}

TEST(FileRefusals, DataSetFilesAnswerAsNetworkFilesDo) {
  for (const BadPath& bad : BadPaths()) {
    SCOPED_TRACE(bad.what);
    const std::string path = bad.path("txt");
    VRK_dataset data;
    data.AddIntVariable("a");
    std::string error;
    EXPECT_EQ(data.ReadFile(path.c_str(), nullptr, &error), -103);
    EXPECT_EQ(error, "Can't open data file: " + Reason(path, bad.error));
    EXPECT_EQ(data.GetNumberOfVariables(), 1);
    error.clear();
    EXPECT_EQ(data.WriteFile(path.c_str(), nullptr, &error), -103);
    EXPECT_EQ(error, "Can't open data file: " + Reason(path, bad.error));
  }
  VRK_dataset data;
  data.AddIntVariable("a");
  data.AddEmptyRecord();
  std::string error;
  EXPECT_EQ(data.WriteFile("/dev/full", nullptr, &error), -101);
  EXPECT_EQ(error, "Could not write data file " + Reason("/dev/full", ENOSPC) + "; the file was left as it was");
}

TEST(FileRefusals, KnowledgeFilesAnswerAsNetworkFilesDo) {
  for (const BadPath& bad : BadPaths()) {
    SCOPED_TRACE(bad.what);
    const std::string path = bad.path("xml");
    VRK_bkKnowledge knowledge;
    knowledge.variables.push_back({"a", "", {}});
    std::string error;
    EXPECT_EQ(knowledge.WriteFile(path, &error), -103);
    EXPECT_EQ(error, "WriteFile: Cannot create the file " + Reason(path, bad.error));
    error.clear();
    EXPECT_EQ(knowledge.ReadFile(path, &error), -103);
    EXPECT_TRUE(EndsWith(error, "Can't open file " + Reason(path, bad.error)));
    // A failed read leaves the knowledge as it was.
    ASSERT_EQ(knowledge.variables.size(), 1u);
    EXPECT_EQ(knowledge.variables[0].id, "a");
  }
  VRK_bkKnowledge knowledge;
  knowledge.variables.push_back({"a", "", {}});
  std::string error;
  EXPECT_EQ(knowledge.WriteFile("/dev/full", &error), -101);
  EXPECT_EQ(error, "WriteFile: Could not write " + Reason("/dev/full", ENOSPC) + "; the file was left as it was");
}

}  // namespace file_refusals_test
