// Positions and sizes that the Hugin and Netica formats give as numbers of
// any form ("120", "1.2e2", "120.5") and the engine keeps as ints. A number
// the int cannot hold is refused with the line rather than brought into
// range: read as another number, the file would lay the network out as it
// does not say.
#ifndef TARSK_FORMATS_OTHER_DISPLAY_NUMBERS_H
#define TARSK_FORMATS_OTHER_DISPLAY_NUMBERS_H

class VRK_fileFormat;

// 0, value the number truncated toward zero, when it is finite and its
// integer part lies in the int range; otherwise -2, reported through the
// speaker: "ERROR: '<number>' : <what> out of range -2147483648 to
// 2147483647".
int VRK_displayInt(VRK_fileFormat& speaker, double number, const char* what, int& value);
// The same without a report: true, value set, where VRK_displayInt gives 0.
bool VRK_fitsDisplayInt(double number, int& value);

#endif
