// DOS names that stay with their entries while a directory changes, as a FAT
// volume keeps the short names it once gave.
#pragma once

#include "platform/dos/givennames.h"
#include "platform/dos/hostdirectory.h"
#include "platform/dos/parallel.h"

namespace fileopen {

// Gives the entries of a directory read afresh (sorted by host name, no names yet)
// their DOS names, given its listing before (nullptr when there is none, or none
// was kept) and the names it gave before that the listing does not hold (of
// entries that left it, or all of them when no listing was kept), kept for the day
// they come back: an entry seen before keeps its name, a new entry gets one that
// no entry of the directory ever had. With nothing before, the names of a
// directory seen for the first time. Returns the names given before that the fresh
// listing does not hold.
GivenNames nameStably(HostDirectory& fresh, const HostDirectory* previous,
                      const GivenNames& departed, WorkerPool* workers = nullptr);

// Every name a directory has given: those of its listing and the departed ones,
// for when the listing is let go.
GivenNames allGivenNames(const HostDirectory& listing, const GivenNames& departed);

}  // namespace fileopen
