// The split-person check's end: once the tally is complete, which person
// numbers have their records split into runs apart, from the sets of the
// threads that read the input, and, where those cannot tell, from the input
// read once more.
#pragma once

#include "platform/platform.h"
#include "tally/cut_plan.h"
#include "tally/person_set.h"
#include "tally/tally_state.h"

namespace tally {

// The person numbers whose records are split into runs apart: the first
// run that comes back, in the order of one pass, and how many numbers do;
// or, `unchecked`, none known, because the room to keep the numbers in, or
// a second read of the input, could not be had.
struct SplitPeople {
    std::int32_t person = 0;
    std::int64_t line = 0;  // where its records start again; 0: none
    std::int64_t count = 0;
    bool unchecked = false;
};

// The ranges of the numbers that lazy sinks kept none of.
struct LazyRanges {
    static constexpr int kMost = kMostSegments + 2;
    std::int64_t lowest[kMost] = {};
    std::int64_t highest[kMost] = {};
    int count = 0;
};

// Adds the range of a sink still lazy that holds any number.
void add_lazy_range(const RunSink& runs, LazyRanges& ranges);

// What the first reading tells of each segment, for a pass that looks for a
// few numbers only: its tally, and, where its sink stayed lazy, the range of
// the numbers of the runs it settled in order. A segment none of whose runs
// can hold one of those numbers need not be read again.
struct SegmentsAsRead {
    SegmentTally tally[kMostSegments];
    bool lazy[kMostSegments] = {};
    bool any[kMostSegments] = {};
    std::int32_t lowest[kMostSegments] = {};
    std::int32_t highest[kMostSegments] = {};
    // How many numbers come back among the runs the first segment settled,
    // its last run left out; -1 when not known.
    std::int64_t first_splits = -1;
    // The number of the last run, which goes to the first set once the
    // others are done, and how many runs of it that set had taken before (2:
    // two or more); -1 when it went to no set.
    std::int32_t last_person = 0;
    int last_runs_before = -1;
};

// Notes segment `index` as it was read, with `runs` its sink.
void note_as_read(const SegmentTally& tally, const RunSink& runs, int index, SegmentsAsRead& segments);

// The split numbers of the complete tally of the input read as `plan` says,
// whose runs went to `sets` (which this releases): `first`, the first run
// that came back as one pass found it (plan.count 1); `in_doubt` when the
// sets hold runs that do not count (of segments after the records' end, or
// read again).
//
// `ranges` are those of the numbers that lazy sinks were given and kept
// none of, each in one order within itself: where one meets another or a set's
// numbers, the input is read once more with a set of its own.
//
// `segments`, where given, are the plan's segments as they were read.
SplitPeople split_people_of(platform::File input, const ReadPlan& plan, const SplitPerson& first, ThreadSets& sets,
                            bool in_doubt, const LazyRanges& ranges, const SegmentsAsRead* segments = nullptr);

}  // namespace tally
