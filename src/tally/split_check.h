// The split-person check's end: once the tally is complete, which person
// numbers have their records split into runs apart, from the sets of the
// threads that read the input, and, where those cannot tell, from the input
// read once more.
#pragma once

#include "platform/platform.h"
#include "tally/cut_plan.h"
#include "tally/person_set.h"
#include "tally/segments.h"
#include "tally/tally_state.h"

namespace tally {

// The split numbers of the complete tally of the input read as `plan` says,
// whose runs went to `sets` (which this releases): `first`, the first run
// that came back as one pass found it (plan.count 1); `in_doubt` when the
// sets hold runs that do not count (of segments after the records' end, or
// read again).
SplitPeople split_people_of(platform::File input, const ReadPlan& plan, const SplitPerson& first, ThreadSets& sets,
                            bool in_doubt);

}  // namespace tally
