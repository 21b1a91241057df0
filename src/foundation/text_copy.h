// Owned NUL-terminated texts: every record and list of the engine keeps its
// texts as private copies made here with array new and released with array
// delete by the owner.
#ifndef TARSK_FOUNDATION_TEXT_COPY_H
#define TARSK_FOUNDATION_TEXT_COPY_H

// A copy of text made with new[]; null stays null.
char* VRK_strdup(const char* text);

#endif
