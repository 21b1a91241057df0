// Per-outcome information of discrete definitions: default outcome, fault
// flags, descriptions, labels, fix texts and documentation. The record set is
// created by the first setter that stores something.
#include <atomic>
#include <cstring>

#include "definitions/disc_def.h"
#include "definitions/outcome_info.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Reads and writes the optional per-outcome records held through outcomeInfos_, which stays null
// until there is something to store. Getters answer a null set or a bad index with a neutral value
// (-1, false, 0 or null), and setters that only clear something do not create the set. The three
// texts share StoredText for reading and SetText for writing, with TextOf picking the string.
// Labels pass a network-wide uniqueness check before they reach SetText.
enum Text { kDescription, kLabel, kFix };

// Returns a reference, so one selector serves both reading and writing; a value other than the
// first two selects the fix text.
std::string& TextOf(VRK_outcomeInfo& info, int which) {
  return which == kDescription ? info.description : which == kLabel ? info.label : info.fix;
}

}  // namespace

// Networks may be used from several threads at once (one thread per network):
// the source of serials is atomic. No result depends on its value.
unsigned long long VRK_outcomeInfo::NewSerial() {
  static std::atomic<unsigned long long> next{1};
  // fetch_add returns the value before the increment, so the first serial is 1 and 0 stays free to
  // mean no record. Relaxed order is enough, since the numbers only have to differ.
  return next.fetch_add(1, std::memory_order_relaxed);
}

VRK_outcomeInfoSet& VRK_discDef::EnsureOutcomeInfo() {
  // The set gets one record per current outcome. Accessors check an index against the outcome
  // count, not against the size of records, so the two must stay equal through every outcome edit.
  if (outcomeInfos_ == nullptr) outcomeInfos_ = new VRK_outcomeInfoSet(GetNumberOfOutcomes());
  return *outcomeInfos_;
}

int VRK_discDef::GetDefaultOutcome() const {
  return outcomeInfos_ != nullptr ? outcomeInfos_->defaultOutcome : -1;
}

int VRK_discDef::SetDefaultOutcome(int index) {
  // Only the upper end is refused: a negative index is a valid request for no default outcome.
  if (index >= GetNumberOfOutcomes()) return -2;
  if (GetNetwork() != nullptr) GetNetwork()->NoteModelChange();
  if (index < 0) {
    // Without a set there is already no default, so none is created just to record that.
    if (outcomeInfos_ != nullptr) outcomeInfos_->defaultOutcome = index;
    return 0;
  }
  EnsureOutcomeInfo().defaultOutcome = index;
  return 0;
}

bool VRK_discDef::IsFaultOutcome(int index) const {
  if (outcomeInfos_ == nullptr || index < 0 || index >= GetNumberOfOutcomes()) return false;
  return outcomeInfos_->records[index].fault;
}

unsigned long long VRK_discDef::GetOutcomeSerial(int index) const {
  if (outcomeInfos_ == nullptr || index < 0 || index >= GetNumberOfOutcomes()) return 0;
  return outcomeInfos_->records[static_cast<size_t>(index)].serial;
}

int VRK_discDef::SetFaultOutcome(int index, bool fault) {
  if (index < 0 || index >= GetNumberOfOutcomes()) return -2;
  // With no records every flag already reads false, so this neither creates the set nor notes a
  // model change.
  if (!fault && outcomeInfos_ == nullptr) return 0;
  if (GetNetwork() != nullptr) GetNetwork()->NoteModelChange();
  EnsureOutcomeInfo().records[index].fault = fault;
  return 0;
}

static const char* StoredText(const VRK_outcomeInfoSet* infos, int index, int count, int which) {
  if (infos == nullptr || index < 0 || index >= count) return nullptr;
  // The cast is there only because TextOf takes a non-const record; nothing is written. The
  // pointer returned below leads into the stored string, so it holds only until that text or the
  // records change.
  const std::string& text = TextOf(const_cast<VRK_outcomeInfo&>(infos->records[index]), which);
  return text.empty() ? nullptr : text.c_str();
}

const char* VRK_discDef::GetOutcomeDescription(int index) const {
  return StoredText(outcomeInfos_, index, GetNumberOfOutcomes(), kDescription);
}

const char* VRK_discDef::GetOutcomeLabel(int index) const {
  return StoredText(outcomeInfos_, index, GetNumberOfOutcomes(), kLabel);
}

const char* VRK_discDef::GetOutcomeFix(int index) const {
  return StoredText(outcomeInfos_, index, GetNumberOfOutcomes(), kFix);
}

int VRK_discDef::SetText(int index, const char* text, int which) {
  if (index < 0 || index >= GetNumberOfOutcomes()) return -2;
  // Null and an empty string both mean clearing.
  if (text != nullptr && text[0] != '\0') {
    TextOf(EnsureOutcomeInfo().records[index], which) = text;
  } else if (outcomeInfos_ != nullptr) {
    TextOf(outcomeInfos_->records[index], which).clear();
  }
  return 0;
}

int VRK_discDef::SetOutcomeDescription(int index, const char* text) {
  return SetText(index, text, kDescription);
}

int VRK_discDef::SetOutcomeFix(int index, const char* text) { return SetText(index, text, kFix); }

int VRK_discDef::SetOutcomeLabel(int index, const char* text) {
  if (index < 0 || index >= GetNumberOfOutcomes()) return -2;
  const char* current = GetOutcomeLabel(index);
  bool newEmpty = text == nullptr || text[0] == '\0';
  // Removing a label cannot create a duplicate, so it skips the search through the network.
  if (newEmpty) return current == nullptr ? 0 : SetText(index, nullptr, kLabel);
  // Setting the label the outcome already has succeeds at once, without a search.
  if (current != nullptr && std::strcmp(current, text) == 0) return 0;
  // A label names one outcome of the whole network; a read takes the file's
  // labels as they come.
  VRK_network* net = GetNetwork();
  if (net->GetReadFlags() == 0) {
    for (int h = net->GetFirstNode(); h >= 0; h = net->GetNextNode(h)) {
      const VRK_discDef* def = dynamic_cast<const VRK_discDef*>(net->GetNode(h)->GetDefinition());
      // Definitions that are not discrete, or have at most one outcome, are passed over, so a
      // label on a single-outcome node does not block its use elsewhere.
      if (def == nullptr || def->GetNumberOfOutcomes() <= 1) continue;
      for (int i = 0; i < def->GetNumberOfOutcomes(); i++) {
        // Only the outcome being labelled is skipped; its siblings are compared too. If outcome 0
        // of this node is labelled "A", giving outcome 2 the label "A" returns -32. The comparison
        // is case-sensitive.
        if (def == this && i == index) continue;
        const char* label = def->GetOutcomeLabel(i);
        if (label != nullptr && std::strcmp(label, text) == 0) return -32;
      }
    }
  }
  return SetText(index, text, kLabel);
}

const VRK_documentation* VRK_discDef::GetOutcomeDocumentation(int index) const {
  if (outcomeInfos_ == nullptr || index < 0 || index >= GetNumberOfOutcomes()) return nullptr;
  const VRK_documentation& doc = outcomeInfos_->records[index].documentation;
  // A record without entries reads as null, the same as no record set at all.
  return doc.GetSize() > 0 ? &doc : nullptr;
}

int VRK_discDef::SetOutcomeDocumentation(int index, const VRK_documentation* documentation) {
  if (index < 0 || index >= GetNumberOfOutcomes()) return -2;
  if (documentation != nullptr && documentation->GetSize() > 0) {
    // The record holds its own object, assigned from the argument, so the caller keeps ownership
    // of what it passed.
    EnsureOutcomeInfo().records[index].documentation = *documentation;
  } else if (outcomeInfos_ != nullptr) {
    outcomeInfos_->records[index].documentation.Flush();
  }
  return 0;
}
