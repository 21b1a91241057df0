// VRK_header: identifier, name and comment of a network, submodel or node.
// All three are owned copies (or null). SetId checks only the identifier
// syntax; uniqueness is the owner's business (VRK_nodeHeader overrides SetId).
#ifndef TARSK_FOUNDATION_HEADER_H
#define TARSK_FOUNDATION_HEADER_H

class VRK_header {
 public:
  // id and name both become copies of id (null: no id and no name); the id is
  // not checked; no comment.
  explicit VRK_header(const char* id = nullptr);
  VRK_header(const VRK_header& other);
  VRK_header& operator=(const VRK_header& other);
  virtual ~VRK_header();

  // -30 (nothing changes, nothing is logged) when text is not a valid
  // identifier; else the id becomes a copy of text; 0.
  virtual int SetId(const char* text);
  // Replaces the id without any check, for derived headers that checked it
  // (and for owners that put an identifier aside for a while); virtual so
  // that a header whose owner indexes identifiers hears of every change.
  virtual void SetIdUnchecked(const char* text);
  // Replace the name or comment by a copy; null allowed; 0.
  int SetName(const char* text);
  int SetComment(const char* text);

  const char* GetId() const { return id_; }
  const char* GetName() const { return name_; }
  const char* GetComment() const { return comment_; }

 private:
  static void Replace(char*& slot, const char* text);

  char* id_ = nullptr;
  char* name_ = nullptr;
  char* comment_ = nullptr;
};

#endif
