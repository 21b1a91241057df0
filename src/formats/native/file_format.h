// VRK_fileFormat: base class of every file-format speaker. A speaker is made
// for one read or write of one network; the network's file dispatch empties
// the network, lets the speaker rebuild it through the public operations and
// deletes the speaker.
#ifndef TARSK_FORMATS_NATIVE_FILE_FORMAT_H
#define TARSK_FORMATS_NATIVE_FILE_FORMAT_H

class VRK_network;

class VRK_fileFormat {
 public:
  explicit VRK_fileFormat(VRK_network* network) : network_(network) {}
  virtual ~VRK_fileFormat() = default;
  VRK_fileFormat(const VRK_fileFormat&) = delete;
  VRK_fileFormat& operator=(const VRK_fileFormat&) = delete;

  virtual int ReadFile(const char* fileName) = 0;
  virtual int WriteFile(const char* fileName) = 0;
  virtual bool SkipIdentifierChecks() const { return false; }
  virtual bool SkipCycleChecks() const { return false; }
  virtual void SetExtension(void* extension) {}

  VRK_network* GetNetwork() const { return network_; }

 private:
  VRK_network* network_;
};

#endif
