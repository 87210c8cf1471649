// The bytes of code page 437 that a DOS short name may hold.
#pragma once

namespace fileopen {

// The blank and the no-break space (0xFF): a name's DOS text may hold them, a
// short name made from it drops them.
bool isDosBlank(unsigned char byte);

// A byte that may stand in a short name's name or extension (the dot excluded):
// no control, blank, small letter or character that long names alone may hold.
bool isShortNameByte(unsigned char byte);

}  // namespace fileopen
