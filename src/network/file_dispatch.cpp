// Reading and writing whole networks. The network knows no file format: it
// chooses a speaker by format code or by the file name's extension, lets it
// rebuild (or write) the network through the public operations and deletes
// it. A text in memory always uses the native XML format.
//
// A read empties the network before the speaker starts, so a read that fails
// part way would leave the caller with a half-built network. A read also
// fails when the speaker got through the file but noted damage that lost
// part of the network (see read_damage.h). The network is
// therefore copied before every read and put back from the copy when the read
// fails; the Logger is the one object kept from the failed read, so that it
// holds the messages that explain the failure.
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "formats/native/file_format.h"
#include "formats/native/vrk_speaker.h"
#include "formats/native/xvrk_speaker.h"
#include "formats/other/other_speakers.h"
#include "foundation/fault_text.h"
#include "foundation/memory_budget.h"
#include "network/network.h"

namespace {

const char kUnknownFormat[] = "Unknown File Format";

// Case-insensitive comparison of ASCII texts, independent of the locale.
bool SameAsciiNoCase(const char* a, const char* b) {
  for (;; a++, b++) {
    char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
    if (x == '\0') return true;
  }
}

const struct {
  const char* extension;
  int code;
} kExtensions[] = {
    {"xvrk", VRK_network::kFormatXvrk}, {"qvrk", VRK_network::kFormatXvrk},
    {"vrk", VRK_network::kFormatVrk},   {"dne", VRK_network::kFormatNetica},
    {"net", VRK_network::kFormatHugin}, {"dsc", VRK_network::kFormatMsbn},
    {"erg", VRK_network::kFormatErgo},  {"bif", VRK_network::kFormatXmlbif},
    {"dxp", VRK_network::kFormatKi},
};

// The text after the last '.' of the name, null when there is none.
const char* ExtensionOf(const char* name) {
  const char* dot = nullptr;
  for (const char* p = name; *p != '\0'; p++)
    if (*p == '.') dot = p;
  return dot != nullptr ? dot + 1 : nullptr;
}

// The format code of the text after the last '.' of the name; -2 when there
// is no name, no '.' or no known extension.
int FormatOfName(const char* name) {
  if (name == nullptr) return -2;
  const char* extension = ExtensionOf(name);
  if (extension == nullptr) return -2;
  for (const auto& entry : kExtensions)
    if (SameAsciiNoCase(extension, entry.extension)) return entry.code;
  return -2;
}

// "Unknown File Format", then what was given and the extensions that name a
// format, so that the caller sees both the name at fault and the choice.
std::string UnknownFormatText(const char* name, int code) {
  std::string text = std::string(kUnknownFormat) + ": ";
  if (code != 0 && code != -2)
    text += "the format code " + std::to_string(code) + " names no format";
  else if (name == nullptr || *name == '\0')
    text += "no file name was given";
  else if (ExtensionOf(name) == nullptr || std::strchr(ExtensionOf(name), '/') != nullptr)
    text += "the file name '" + std::string(name) + "' has no extension";
  else
    text += "the extension '." + std::string(ExtensionOf(name)) + "' of '" + name + "' names no format";
  text += "; the formats are chosen by the extensions";
  const int count = static_cast<int>(sizeof kExtensions / sizeof kExtensions[0]);
  for (int i = 0; i < count; i++)
    text += std::string(i == 0 ? " ." : i + 1 == count ? " and ." : ", .") + kExtensions[i].extension;
  return text + ", in any case (.dxp for reading only)";
}

VRK_fileFormat* MakeEngineSpeaker(VRK_network* network, int code) {
  switch (code) {
    case VRK_network::kFormatErgo: return new VRK_ergoSpeaker(network);
    case VRK_network::kFormatNetica: return new VRK_neticaSpeaker(network);
    case VRK_network::kFormatMsbn: return new VRK_microsoftSpeaker(network);
    case VRK_network::kFormatVrk: return new VRK_vrkSpeaker(network);
    case VRK_network::kFormatHugin: return new VRK_huginSpeaker(network);
    case VRK_network::kFormatXmlbif: return new VRK_xmlbifSpeaker(network);
    case VRK_network::kFormatKi: return new VRK_kiSpeaker(network);
    case VRK_network::kFormatXvrk: return new VRK_xvrkSpeaker(network);
  }
  return nullptr;
}

// "while reading or writing the network", or "while writing node 'x'" when
// the writer was at a node (the speaker keeps the node it is at).
std::string MemoryContext(const VRK_fileFormat* writer) {
  if (writer == nullptr) return "while reading or writing the network";
  const std::string& node = writer->GetCurrentNode();
  return node.empty() ? std::string("while writing the network") : "while writing node '" + node + "'";
}

// Runs one speaker operation. The exceptional conditions a speaker can meet
// (exhausted memory, tables too large) become codes here, so that the read
// state always ends and nothing escapes to the caller. A writer that gives up
// this way leaves the old file: its output replaces the target only when it
// completes.
template <class Operation>
int Shielded(VRK_network::Logger& logger, Operation operation, const VRK_fileFormat* writer = nullptr) {
  try {
    return operation();
  } catch (const std::bad_alloc& e) {
    return logger.Error(-42, VRK_outOfMemoryText(e, MemoryContext(writer).c_str()).c_str());
  } catch (const std::overflow_error& e) {
    return logger.Error(-42, VRK_faultText(e).c_str(), "Table too large: ");
  } catch (const std::exception& e) {
    return logger.Error(-1, VRK_faultText(e).c_str(), "Reading or writing the network failed: ");
  } catch (...) {
    return logger.Error(-1, "Reading or writing the network failed");
  }
}

}  // namespace

VRK_fileFormat* VRK_network::GetFileFormat(const char* fileName, int* format) {
  int code = format != nullptr ? *format : 0;
  const int given = code;
  if (code == 0) {
    code = FormatOfName(fileName);
    if (format != nullptr) *format = code;
  }
  VRK_fileFormat* speaker = nullptr;
  if (code >= kFormatErgo && code <= kFormatXvrk) {
    if (speakerFactory_ != nullptr) speaker = speakerFactory_->MakeSpeaker(this, code);
    if (speaker == nullptr) speaker = MakeEngineSpeaker(this, code);
  }
  if (speaker == nullptr) logger_->Error(-2, UnknownFormatText(fileName, given).c_str());
  return speaker;
}

int VRK_network::PrepareForRead(VRK_fileFormat& speaker) {
  // The Logger, the hooks and the scope bookkeeping of the caller outlive the
  // clean-up; the Logger keeps its messages.
  std::unique_ptr<Logger> logger(logger_);
  logger_ = nullptr;
  VRK_nodeHandleAllocator* allocator = allocator_;
  VRK_updateListener* listener = listener_;
  bool running = updateRunning_;
  int nesting = nesting_;
  CleanUp();
  // Every setting a file may give starts as a new network has it, so that a
  // file that does not give one reads as it would into a new network; the
  // clean-up keeps the sampler's parameters and the annealed search's
  // tuning, which would otherwise come from the network read before.
  episParams_ = VRK_episParams();
  tuning_ = VRK_annealedMapTuning();
  delete logger_;
  logger_ = logger.release();
  allocator_ = allocator;
  listener_ = listener;
  updateRunning_ = running;
  nesting_ = nesting;
  int options = relevanceOptions_;
  relevanceOptions_ = 0;
  readFlags_ = kReading;
  if (speaker.SkipIdentifierChecks()) readFlags_ |= kNoIdTest;
  if (speaker.SkipCycleChecks()) readFlags_ |= kNoCycleTest;
  return options;
}

void VRK_network::FinishRead(int relevanceOptions) {
  // Readers write some tables directly.
  AllTablesMayChange();
  readFlags_ = 0;
  relevanceOptions_ = relevanceOptions;
}

int VRK_network::GuardedRead(VRK_fileFormat& speaker,
                             int (*read)(VRK_fileFormat&, const char*), const char* argument) {
  const VRK_network before(*this, 0);
  bool running = updateRunning_;
  int nesting = nesting_;
  int options = PrepareForRead(speaker);
  int result = Shielded(*logger_, [&] { return read(speaker, argument); });
  FinishRead(options);
  if (result != 0) {
    std::unique_ptr<Logger> kept(logger_);
    logger_ = nullptr;
    Copy(before, 0);
    delete logger_;
    logger_ = kept.release();
    updateRunning_ = running;
    nesting_ = nesting;
  }
  return result;
}

int VRK_network::ReadFile(const char* fileName, int format, void* extension) {
  if (fileName == nullptr) return logger_->Error(-2, UnknownFormatText(nullptr, 0).c_str());
  // A reader may warn of every node of a file: a redirected log takes the
  // read's messages in one write when it ends.
  VRK_logBatch batch(*logger_);
  std::unique_ptr<VRK_fileFormat> speaker(GetFileFormat(fileName, &format));
  if (speaker == nullptr) return -2;
  if (extension != nullptr) speaker->SetExtension(extension);
  // A reader passes over what it cannot read and goes on; whether that lost
  // part of the network is decided here, for every format alike. A read that
  // reported an error fails too, with that error's code: a reader says what
  // it filled in or passed over harmlessly in a warning, so an error is
  // something the network may lack.
  return GuardedRead(
      *speaker,
      [](VRK_fileFormat& s, const char* name) {
        int result = s.ReadFile(name);
        // A reader that gave up inside blocks still says which words it
        // passed over there.
        s.CloseAllUnknownWords();
        if (result != 0) return result;
        // The verdict sums the damage up in a message of its own.
        result = s.DamageVerdict();
        if (result != 0 && s.FailsWithFirstReportedError() && s.FirstReportedError() != 0)
          return s.FirstReportedError();
        return result != 0 ? result : s.FirstReportedError();
      },
      fileName);
}

int VRK_network::WriteFile(const char* fileName, int format, void* extension) {
  if (fileName == nullptr) return logger_->Error(-2, UnknownFormatText(nullptr, 0).c_str());
  std::unique_ptr<VRK_fileFormat> speaker(GetFileFormat(fileName, &format));
  if (speaker == nullptr) return -2;
  if (extension != nullptr) speaker->SetExtension(extension);
  return Shielded(*logger_, [&] { return speaker->WriteFile(fileName); }, speaker.get());
}

int VRK_network::ReadString(const char* text, void* extension) {
  if (text == nullptr) return logger_->Error(-103, "No text to read");
  VRK_logBatch batch(*logger_);
  VRK_xvrkSpeaker speaker(this);
  speaker.SetExtension(extension);
  return GuardedRead(
      speaker,
      [](VRK_fileFormat& s, const char* t) {
        return static_cast<VRK_xvrkSpeaker&>(s).ReadString(t);
      },
      text);
}

int VRK_network::WriteString(std::string& out, void* extension) {
  out.clear();
  VRK_xvrkSpeaker speaker(this);
  speaker.SetExtension(extension);
  return Shielded(*logger_, [&] { return speaker.WriteString(out); });
}
