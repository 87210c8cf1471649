// DOS names that stay with their entries while a directory changes, as a FAT
// volume keeps the short names it once gave.
#pragma once

#include "platform/dos/hostdirectory.h"
#include "platform/dos/parallel.h"

namespace fileopen {

// Gives the entries of a directory read afresh (sorted by host name, no names yet)
// their DOS names, given its listing before (nullptr the first time) and the names
// of entries that left it before that (host names in byte order, each with the DOS
// name it had, kept for the day they come back): an entry seen before keeps its
// name, a new entry gets one that no entry of the directory ever had. With nothing
// before, the names of a directory seen for the first time. Returns the departed
// names after it.
HostDirectory nameStably(HostDirectory& fresh, const HostDirectory* previous,
                         const HostDirectory& departed, WorkerPool* workers = nullptr);

}  // namespace fileopen
