#pragma once
// Whether a merge of generated logs is right, judged from the generator's
// truth, never from the program's own reading of the logs.
//
// The reference is the plain pairing (below, written apart from the program):
// each depth takes the position interpolated, on the raw ddmm.mmmm numbers,
// between the last GGA line stamped at or before it and the first stamped
// after it, when those two lie at most 3 x the interval apart. It is applied
// to the IDEAL logs: the same lines read at the same times, with the same
// latencies and bursts, but stamped by the reference clock of their PC (the
// level in force at the end of its logs, with its drift, never stepping), no
// stamp garbled, and the stamps running on across midnight.
//
// A record of the merge is RIGHT when its depth line is one the reference
// gives a record, it names the same earlier GGA line (or, where that line's
// stamp is garbled, any GGA line) and its position lies within `tolerance`
// of the reference's; a depth stamped within 2 ms of fixes on the reference
// clocks (a busy PC reads both ports together) may name any fix on either
// side of them, its position then that pairing's; a depth read within 12 ms
// of a fix, the tolerance's time at top speed, may name the fix before the
// other one, both pairings giving one position there, within `tolerance`.
// Against the reference clock, its position may lie within `tolerance` of
// the reference's with the times from the earlier line to the depth and to
// the later line each a millisecond longer or shorter: the logs' stamps and
// the reference's, whole milliseconds on clocks a fraction of one apart,
// round those times apart, which moves a depth between fixes read a few
// milliseconds apart (a busy PC's burst) a good part of the way between them.
// 0.05 m is 12 ms at the vessel's top speed of 4.25 m/s:
// a correct pairing differs from the reference by drift (100 ppm over one
// interval: under 1 mm) and, between two PCs, by how well a step is measured
// from the offsets' floor (a few ms).
//
// A depth the reference gives a record may be MISSING (an allowed loss) only
// when its own stamp is garbled, one of the reference's two GGA lines has a
// garbled stamp, or its true read time lies in the ambiguous window of a
// clock step: within one GGA interval of the step, plus the step's size for
// a set back (the stamps after it repeat those before it), counting at most
// a minute of that; or, on one PC's clock, the reference's two GGA lines
// were read on either side of a step (the merge pairs no depth across a
// step of the clock both logs share, and the latency may space those two
// further apart than one GGA interval); or one of the two GGA lines was
// read right beside a step, more than 50 ms after the quickest fix and late
// enough to lie above the other level's floor (on either side of the step,
// as its offset tells).
// A depth between two fixes as far apart as the pairing's limit, to 2 ms,
// may be missing, or paired where the reference gives no record: stamps are
// whole milliseconds, rounded apart. So may a depth stamped within 2 ms of
// one of its two fixes. A merge that refuses (no one time scale, naming the
// stretch; or dates apart) has every reference record REFUSED.
//
// Anything else is SILENTLY WRONG: a record placed otherwise (misplaced), a
// record the reference does not give (extra), a record missing otherwise
// (lost).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "geodarix/merge/SoundingMerge.h"
#include "tests/geodarix/merge/SurveyLogGenerator.h"

namespace survey {

inline constexpr double kToleranceMetres = 0.05;

struct PlainRecord {
  std::size_t gga = 0;     // the earlier GGA line
  long double lat = 0, lon = 0;  // raw ddmm.mmmm, dddmm.mmmm
};

// The plain pairing of depth times with GGA times (ms, both ascending) and
// the GGA lines' raw positions; `limit` in ms.
std::vector<std::optional<PlainRecord>> PlainPairing(const std::vector<long long>& ggaTimes,
                                                     const std::vector<long double>& lat,
                                                     const std::vector<long double>& lon,
                                                     const std::vector<long long>& depthTimes, double limit);

enum class Reference {
  kReferenceClock,    // the ideal logs described above
  kStampsAsWritten,   // the stamps as written, running on across midnight (for logs without a step or garble)
};

struct MergeVerdict {
  long right = 0, refused = 0, lostAllowed = 0;
  long misplaced = 0, extra = 0, lost = 0;  // silently wrong
  std::vector<double> wrongMetres;          // of misplaced and extra records
  std::string firstWrong;                   // the first silently wrong depth line, and why

  long Wrong() const { return misplaced + extra + lost; }
  double MedianWrongMetres() const;
  double MaxWrongMetres() const;
  std::string Summary() const;
  MergeVerdict& operator+=(const MergeVerdict& other);
};

// The merge of generated logs: DPT telegrams, the GGA period as interval.
MergedSoundings MergeSurvey(const SurveyLogs& logs);

MergeVerdict JudgeMerge(const SurveyLogs& logs, const MergedSoundings& merged,
                        Reference reference = Reference::kReferenceClock, double toleranceMetres = kToleranceMetres);

}  // namespace survey
