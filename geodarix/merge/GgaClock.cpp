#include "geodarix/merge/GgaClock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "geodarix/merge/LogStretches.h"
#include "geodarix/merge/LogTime.h"

namespace {

constexpr double kDay = static_cast<double>(kDayMs);
// Drift is read from blocks of lines about this long, compared this many
// blocks apart.
constexpr double kBlockMs = 60000;
constexpr std::size_t kBlocksApart = 5;
// Levels shorter than this between steps the same way are a slew's.
constexpr double kSlewLevelMs = 60000;
// The fewest lines at either end of a log that a level of their own is read
// from (at its end, two below the level before them: no line is read early).
constexpr std::size_t kTailLines = 3;
// The fewest lines whose floor tells a short level of its own.
constexpr std::size_t kLevelLines = 10;
// Lines stamped this close were read together, as a busy PC reads what the
// port held back.
constexpr double kTogetherMs = 2;
// Lines on either side of a step whose floor tells whether it is sharp.
constexpr std::size_t kSharpLines = 100;
// Lines of a level lie below the floor of the hundred or so around them by a
// few milliseconds at most: the drift the rate leaves over across them, and
// whole-millisecond stamps. A line further below was read on another level.
constexpr double kBelowFloorMs = 8;

double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// A level's floor: a low quantile of its lines' offsets, the least late of
// them but for a few.
double LowQuantile(std::vector<double>& values) {
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 100);
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

// How far the floor of `few` lines in a row lies above the floor of the
// lines around them, up to a hundred times as many: the median over a long
// level's lines `offsets`, in their order. Taken a stretch at a time, so
// that the drift the rate leaves over does not add to it.
double FewLinesExcess(const std::vector<double>& offsets, std::size_t few) {
  const std::size_t around = std::min<std::size_t>(offsets.size() / few, 100) * few;
  std::vector<double> excess;
  for (std::size_t from = 0; from + around <= offsets.size(); from += around) {
    std::vector<double> stretch(offsets.begin() + static_cast<std::ptrdiff_t>(from),
                                offsets.begin() + static_cast<std::ptrdiff_t>(from + around));
    const double floor = LowQuantile(stretch);
    for (std::size_t first = from; first < from + around; first += few) {
      std::vector<double> lines(offsets.begin() + static_cast<std::ptrdiff_t>(first),
                                offsets.begin() + static_cast<std::ptrdiff_t>(first + few));
      excess.push_back(LowQuantile(lines) - floor);
    }
  }
  return Median(std::move(excess));
}

// The GGA lines whose offsets read, in line order.
struct Offsets {
  std::vector<std::size_t> line;
  std::vector<double> offset;  // stamp less sentence time, ms, unwrapped from line to line
  std::vector<double> utc;     // the sentence's time running on across midnight, ms
};

// A piece of the change-point search: offsets [first, end).
struct Piece {
  std::size_t first = 0, end = 0;
  double floor = 0;
};

// The pieces of `x` that the penalised search leaves. A piece costs the sum
// of its offsets' excess over its floor, over `spread`; the lines start as
// pieces of their own, and the two neighbours whose merge adds the least
// cost merge, again and again, while that adds less than `penalty`. Merging
// from below finds a raised stretch between two low ones as readily as a
// step, in n log n.
std::vector<Piece> ChangePoints(const std::vector<double>& x, double spread, double penalty) {
  struct Node {
    std::size_t first = 0, end = 0;
    double sum = 0, floor = 0;
    std::size_t next = 0;  // the piece after, x.size() at the end
    std::size_t prev = 0;  // the piece before, x.size() at the start
    unsigned version = 0;
    bool alive = true;
  };
  const std::size_t n = x.size(), none = x.size();
  std::vector<Node> nodes(n);
  for (std::size_t i = 0; i < n; ++i) nodes[i] = Node{i, i + 1, x[i], x[i], i + 1, i == 0 ? none : i - 1, 0, true};
  const auto excess = [](double sum, double floor, std::size_t count) {
    return sum - floor * static_cast<double>(count);
  };
  // What merging piece a with the one after it adds.
  const auto added = [&](std::size_t a) {
    const Node &l = nodes[a], &r = nodes[l.next];
    return (excess(l.sum + r.sum, std::min(l.floor, r.floor), r.end - l.first) - excess(l.sum, l.floor, l.end - l.first) -
            excess(r.sum, r.floor, r.end - r.first)) /
           spread;
  };
  struct Candidate {
    double cost;
    std::size_t left;
    unsigned leftVersion, rightVersion;
    bool operator>(const Candidate& o) const { return cost > o.cost || (cost == o.cost && left > o.left); }
  };
  std::vector<Candidate> heap;
  heap.reserve(n);
  for (std::size_t i = 0; i + 1 < n; ++i) heap.push_back(Candidate{added(i), i, 0, 0});
  std::make_heap(heap.begin(), heap.end(), std::greater<>());
  while (!heap.empty() && heap.front().cost < penalty) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    const Candidate c = heap.back();
    heap.pop_back();
    Node& l = nodes[c.left];
    if (!l.alive || l.next == none || l.version != c.leftVersion || nodes[l.next].version != c.rightVersion) continue;
    Node& r = nodes[l.next];
    l.end = r.end;
    l.sum += r.sum;
    l.floor = std::min(l.floor, r.floor);
    l.next = r.next;
    r.alive = false;
    ++l.version;
    if (l.next != none) nodes[l.next].prev = c.left;
    const auto push = [&](std::size_t a) {
      heap.push_back(Candidate{added(a), a, nodes[a].version, nodes[nodes[a].next].version});
      std::push_heap(heap.begin(), heap.end(), std::greater<>());
    };
    if (l.prev != none) push(l.prev);
    if (l.next != none) push(c.left);
  }
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < n; i = nodes[i].end) pieces.push_back(Piece{nodes[i].first, nodes[i].end, nodes[i].floor});
  return pieces;
}

// The drift of the offsets, ms per ms of UTC. A clock synced every few
// minutes is a sawtooth: it drifts, and each sync steps the drift back. So
// the floors of neighbouring blocks first tell where the clock stepped: a
// move from one block to the next far beyond what the others move (over
// their median, by their median spread) is a step. The drift is then the
// median slope between the floors of blocks up to kBlocksApart apart with
// no step between them, which a step does not spoil however often it comes.
// Block floors are whole milliseconds, so over a few minutes those slopes
// take only a few values, 3 ppm and more apart, and their median snaps to
// one of them. Where the clock never stepped (no whole block's floor moves
// from the next one's by half a level beyond the usual move, nor does a
// line lie above its block's floor by more than a busy PC and the latency's
// tail hold it back, as the lines of a step inside the log's last block
// do), the rate is the least-squares slope of the whole blocks' floors,
// each run of joined blocks at a height of its own, as a clock set during a
// stop would leave them: over hours at 5 or 10 Hz, or over days with stops,
// the rate the median leaves over tilts the offsets by 10 to 20 ms within a
// session and by tens of ms across a night, which the search would read as
// steps that no clock made. A block that a stop cuts short, as a session's
// last one is, holds fewer lines, and its floor lies above the others' by
// up to the latency's spread: it tells neither a step nor the slope.
double ClockDrift(const Offsets& o) {
  struct Block {
    double utc = 0, floor = 0;
    double top = 0;  // its highest offset
    bool whole = false;
  };
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < o.offset.size();) {
    std::size_t j = i;
    double floor = o.offset[i], top = o.offset[i];
    for (; j < o.offset.size() && o.utc[j] - o.utc[i] < kBlockMs; ++j) {
      floor = std::min(floor, o.offset[j]);
      top = std::max(top, o.offset[j]);
    }
    blocks.push_back(Block{(o.utc[i] + o.utc[j - 1]) / 2, floor, top, o.utc[j - 1] - o.utc[i] >= kBlockMs * 3 / 4});
    i = j;
  }
  if (blocks.size() < 4) return 0;
  // Whether block k + 1 follows block k closely enough to compare them.
  const auto next = [&](std::size_t k) {
    const double apart = blocks[k + 1].utc - blocks[k].utc;
    return apart >= kBlockMs / 2 && apart <= kBlockMs * 2;
  };
  std::vector<double> moves;
  for (std::size_t k = 0; k + 1 < blocks.size(); ++k) {
    if (next(k)) moves.push_back((blocks[k + 1].floor - blocks[k].floor) / (blocks[k + 1].utc - blocks[k].utc));
  }
  if (moves.size() < 3) return 0;
  const double usual = Median(moves);
  std::vector<double> spread;
  for (double m : moves) spread.push_back(std::fabs(m - usual));
  // Centiseconds in the sentence's time move a floor by up to 10 ms.
  const double most = std::max(4 * Median(std::move(spread)), 10 / kBlockMs);
  std::vector<bool> joined(blocks.size(), false);  // block k + 1 on the same level as block k
  for (std::size_t k = 0; k + 1 < blocks.size(); ++k) {
    joined[k] = next(k) && std::fabs((blocks[k + 1].floor - blocks[k].floor) / (blocks[k + 1].utc - blocks[k].utc) -
                                     usual) <= most;
  }
  std::vector<double> slopes;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    for (std::size_t j = k; j < k + kBlocksApart && j + 1 < blocks.size() && joined[j]; ++j) {
      const double slope = (blocks[j + 1].floor - blocks[k].floor) / (blocks[j + 1].utc - blocks[k].utc);
      if (std::fabs(slope) <= GgaClock::kMostDrift) slopes.push_back(slope);
    }
  }
  if (slopes.size() < 3) return 0;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const bool within = blocks[k].top - blocks[k].floor > 2 * LogStretches::kJitterMs;
    const bool between = k + 1 < blocks.size() && next(k) && blocks[k].whole && blocks[k + 1].whole &&
                         std::fabs(blocks[k + 1].floor - blocks[k].floor - usual * (blocks[k + 1].utc - blocks[k].utc)) >
                             GgaClock::kLevelMs / 2;
    if (within || between) return Median(std::move(slopes));
  }
  // Least squares over the whole blocks of every run of joined blocks, each
  // run at its own height.
  double products = 0, squares = 0;
  for (std::size_t k = 0; k < blocks.size();) {
    std::size_t end = k + 1;
    while (end < blocks.size() && joined[end - 1]) ++end;
    double utc = 0, floor = 0, count = 0;
    for (std::size_t j = k; j < end; ++j) {
      if (!blocks[j].whole) continue;
      utc += blocks[j].utc;
      floor += blocks[j].floor;
      ++count;
    }
    for (std::size_t j = k; j < end; ++j) {
      if (!blocks[j].whole) continue;
      const double apart = blocks[j].utc - utc / count;
      products += apart * (blocks[j].floor - floor / count);
      squares += apart * apart;
    }
    k = end;
  }
  if (squares <= 0) return Median(std::move(slopes));
  const double drift = products / squares;
  return std::fabs(drift) <= GgaClock::kMostDrift ? drift : Median(std::move(slopes));
}

}  // namespace

GgaClock::GgaClock(const LogTable& gga, double levelMs) {
  // The stamp less the sentence's time for each line where both read.
  std::vector<double> offsets(gga.size(), std::numeric_limits<double>::quiet_NaN());
  std::size_t read = 0, notTimes = 0;
  for (std::size_t i = 0; i < gga.size(); ++i) {
    if (!gga.HasStamp(i)) continue;
    if (gga.UtcRead(i) == SentenceTime::kNotATime) ++notTimes;
    if (gga.UtcRead(i) != SentenceTime::kRead) continue;
    ++read;
    offsets[i] = WrappedTimeOfDay(static_cast<double>(gga.Stamp(i)->ms) - gga.Utc(i));
  }
  // A field that holds numbers but no time of day, more than now and then:
  // the sentences' times are something else.
  if (read == 0 || notTimes * 1000 > read + notTimes) return;

  Offsets o;
  // Offsets are read within half a day of the last one that the lines
  // before it agreed with, a few in a row: a run of stamps each garbled by
  // hours of its own would otherwise walk the offsets off by whole days.
  constexpr std::size_t kAgreeing = 5;
  double settled = 0;
  std::size_t agreeing = 0;  // lines in a row whose offsets agree
  for (std::size_t i = 0; i < gga.size(); ++i) {
    if (std::isnan(offsets[i])) continue;
    double utc = gga.Utc(i);
    if (!o.line.empty()) {
      // Running on across midnight and overnight stops.
      utc += std::floor(o.utc.back() / kDay) * kDay;
      if (utc < o.utc.back() - LogStretches::kJitterMs) utc += kDay;
    }
    const double offset = o.line.empty() ? offsets[i] : settled + WrappedTimeOfDay(offsets[i] - settled);
    agreeing = !o.line.empty() && std::fabs(offset - o.offset.back()) <= LogStretches::kJitterMs ? agreeing + 1 : 1;
    if (o.line.empty() || agreeing >= kAgreeing) settled = offset;
    o.offset.push_back(offset);
    o.utc.push_back(utc);
    o.line.push_back(i);
  }
  offsets = {};
  const std::size_t n = o.line.size();

  // The offsets less the clock's drift.
  drift_ = ClockDrift(o);
  std::vector<double> level(n);
  for (std::size_t k = 0; k < n; ++k) level[k] = o.offset[k] - drift_ * o.utc[k];
  // The latency's spread: for an exponential latency the median change from
  // one line to the next is ln 2 times its mean.
  std::vector<double> changes;
  const std::size_t stride = std::max<std::size_t>(1, n / 100000);
  for (std::size_t k = stride; k < n; k += stride) changes.push_back(std::fabs(level[k] - level[k - 1]));
  const double spread = changes.empty() ? 1 : std::max(1.0, Median(std::move(changes)) / std::log(2.0));
  // Offsets that move by a second or more from line to line as a rule are
  // no clock: the sentences' times do not go on with the stamps.
  if (spread * std::log(2.0) > LogStretches::kJitterMs) return;
  same_ = std::max(kSameMs, 3 * spread);
  known_ = true;

  const std::vector<Piece> pieces = ChangePoints(level, spread, 4 * std::log(static_cast<double>(n) + 1));
  const auto lasting = [&](const Piece& p) { return o.utc[p.end - 1] - o.utc[p.first] >= kStrayMs; };
  std::vector<std::size_t> lasts;  // the pieces that last
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (lasting(pieces[p])) lasts.push_back(p);
  }
  if (lasts.empty()) {
    // A short log: its longest piece stands for its clock.
    std::size_t longest = 0;
    for (std::size_t p = 1; p < pieces.size(); ++p) {
      if (pieces[p].end - pieces[p].first > pieces[longest].end - pieces[longest].first) longest = p;
    }
    lasts.push_back(longest);
  }
  // A short piece between two levels, off the earlier one, whose floor lies
  // below the later one's by more than a floor's blur is a level of its
  // own: no line of the later level is read before its floor. (A clock set
  // back by seconds, then on by tens of milliseconds a few seconds later.)
  const auto near = [&](std::size_t p, std::size_t q) { return std::fabs(pieces[p].floor - pieces[q].floor) < same_; };
  std::vector<std::size_t> ownLevels;
  const auto setFor = [&](double by) {
    return std::fabs(by) > LogStretches::kJitterMs && std::fabs(by) <= LogStretches::kSetBackMs;
  };
  // Whether the PC read line y and the next together (stamps within
  // kTogetherMs), as a busy PC reads what the port held back.
  const auto together = [&](std::size_t y) {
    return std::fabs(gga.Stamp(o.line[y + 1])->ms - gga.Stamp(o.line[y])->ms) <= kTogetherMs;
  };
  // Whether pieces [first, end) last no longer than a busy PC holds lines.
  const auto brief = [&](std::size_t first, std::size_t end) {
    return o.utc[pieces[end - 1].end - 1] - o.utc[pieces[first].first] <= LogStretches::kJitterMs;
  };
  // A piece the PC read together: above its levels, a burst.
  const auto heldBack = [&](std::size_t p) {
    for (std::size_t y = pieces[p].first; y + 1 < pieces[p].end; ++y) {
      if (!together(y)) return false;
    }
    return true;
  };
  // Off both levels by more than a busy PC holds lines back but no more than
  // a clock is set back by default, neither latency nor a stamp garbled by
  // hours explains a piece: a clock set for a few seconds (a time service
  // overshooting), which its own offsets place. Two lines that agree tell
  // it; a single one may be a stray. So does a floor above both levels (or
  // below both) by less, where enough lines tell it for longer than a busy
  // PC holds lines back: no burst lasts that long, and a slew moves the
  // floor between the two levels. Below both, a few lines are enough: no
  // line is read early.
  const auto setApart = [&](std::size_t p, std::size_t before, std::size_t after) {
    const double above = pieces[p].floor - pieces[before].floor;
    const double below = pieces[after].floor - pieces[p].floor;
    const bool low = above < -same_ && below > same_;
    const bool outside = low || (above > same_ && below < -same_);
    const bool told = pieces[p].end - pieces[p].first >= (low ? kTailLines : kLevelLines) && !brief(p, p + 1) &&
                      std::fabs(above) <= LogStretches::kSetBackMs && std::fabs(below) <= LogStretches::kSetBackMs;
    return pieces[p].end - pieces[p].first >= 2 && ((setFor(above) && setFor(below)) || (outside && told)) &&
           !(above > 0 && below < 0 && heldBack(p));
  };
  for (std::size_t k = 1; k < lasts.size(); ++k) {
    // The level after a piece: the next lasting one, or a piece before it
    // set for a few seconds (a clock set again and again), read from the
    // last piece back.
    const std::size_t foundBefore = ownLevels.size();
    std::size_t later = lasts[k];
    for (std::size_t p = lasts[k]; p-- > lasts[k - 1] + 1;) {
      const double below = pieces[lasts[k]].floor - pieces[p].floor;
      const bool telling = pieces[p].end - pieces[p].first >= kLevelLines;
      const double above = pieces[p].floor - pieces[lasts[k - 1]].floor;
      const bool apart = setApart(p, lasts[k - 1], later);
      if (apart) later = p;
      // Off both by hours, on the floor of a level the log was on before
      // them and comes back to after them: the clock between two runs of
      // stamps garbled by hours, which no latency puts on that floor.
      const auto onLevel = [&](auto from, auto to) {
        return std::any_of(from, to, [&](std::size_t q) { return near(p, q); });
      };
      const bool between = pieces[p].end - pieces[p].first >= kTailLines &&
                           std::fabs(above) > LogStretches::kSetBackMs &&
                           std::fabs(below) > LogStretches::kSetBackMs &&
                           onLevel(lasts.begin(), lasts.begin() + static_cast<std::ptrdiff_t>(k - 1)) &&
                           onLevel(lasts.begin() + static_cast<std::ptrdiff_t>(k + 1), lasts.end());
      if ((telling && !near(p, lasts[k - 1]) && below > kLevelMs && below < same_) || apart || between) {
        ownLevels.push_back(p);
      }
    }
    // So is a piece off the pieces of two lines or more on either side of
    // it by seconds, though it lies near one of the two levels: the clock
    // set on, back and on again within seconds.
    std::vector<std::size_t> telling;
    for (std::size_t p = lasts[k - 1] + 1; p < lasts[k]; ++p) {
      if (pieces[p].end - pieces[p].first >= 2) telling.push_back(p);
    }
    const auto found = ownLevels.begin() + static_cast<std::ptrdiff_t>(foundBefore);
    std::vector<std::size_t> set;
    for (std::size_t t = 0; t < telling.size(); ++t) {
      const std::size_t before = t == 0 ? lasts[k - 1] : telling[t - 1];
      const std::size_t after = t + 1 == telling.size() ? lasts[k] : telling[t + 1];
      if (setApart(telling[t], before, after) && std::find(found, ownLevels.end(), telling[t]) == ownLevels.end()) {
        set.push_back(telling[t]);
      }
    }
    ownLevels.insert(ownLevels.end(), set.begin(), set.end());
  }
  // So are such fixes after the last lasting piece: the clock set for the
  // few seconds before the log ends, and maybe set again.
  for (std::size_t p = lasts.back() + 1, previous = lasts.back(); p < pieces.size(); ++p) {
    const double above = pieces[p].floor - pieces[previous].floor;
    if (pieces[p].end - pieces[p].first >= kLevelLines && setFor(above) && !(above > 0 && heldBack(p))) {
      ownLevels.push_back(p);
      previous = p;
    }
  }
  // And fixes before the first lasting piece, off it by more than a busy PC
  // holds lines back: on the floor a later level comes back to after it (the
  // log began on that level, and the first lasting piece is a departure from
  // it: a run of stamps garbled by hours, or a clock set wrong and right), or
  // by no more than a clock is set by default, or by any amount where enough
  // lines tell their floor and the log never comes back to it (an hour set
  // back a few seconds after the log began), all on one floor (the clock
  // set, not slewing), but for fixes the PC read together. The floor of a
  // few lines lies above their level's by up to a floor's blur: the least
  // late of them is later than the least late of many.
  //
  // And a line or two that begin the log, hours off the first lasting
  // piece, on the floor of the first later one that lies off it again (the
  // log back after one run of garbled stamps or several), or of the few
  // fixes the log ends on, are that level too, read a little late at most:
  // no latency and no clock set by default puts a lone stamp on a floor
  // hours away and then back on it. They may lie below that floor by the
  // clock's drift over the time between, which no fix tells.
  struct LoneHead {
    double drift = 0;      // how far below the floor it comes back to it may lie, ms
    std::size_t back = 0;  // the piece it comes back to
  };
  std::optional<LoneHead> loneHead;
  bool oneHead = true;
  for (std::size_t p = 1; p < lasts.front(); ++p) oneHead = oneHead && near(0, p);
  for (std::size_t p = 0; p < lasts.front(); ++p) {
    const double off = pieces[p].floor - pieces[lasts.front()].floor;
    const bool comesBack = std::any_of(lasts.begin() + 1, lasts.end(), [&](std::size_t q) {
      const double above = pieces[p].floor - pieces[q].floor;
      return above > -kLevelMs / 2 && above < same_;
    });
    const std::size_t lines = pieces[p].end - pieces[p].first;
    // Not where the log comes back to their floor later, even for a moment:
    // the pieces between are then rather a run of garbled stamps, which a
    // floor of so few lines would set too bluntly.
    // (Looked for only where it decides: the scan runs over the whole log.)
    const auto comesBackAtAll = [&] {
      return std::any_of(pieces.begin() + static_cast<std::ptrdiff_t>(lasts.front()), pieces.end(),
                         [&](const Piece& q) { return std::fabs(pieces[p].floor - q.floor) <= LogStretches::kJitterMs; });
    };
    const bool set =
        oneHead && (setFor(off) || (lines >= kLevelLines && !comesBackAtAll())) && !(off > 0 && heldBack(p));
    if (lines < kTailLines && std::fabs(off) > LogStretches::kSetBackMs) {
      const auto drift = [&](std::size_t q) { return kMostDrift * (o.utc[pieces[q].first] - o.utc[pieces[p].first]); };
      const auto backTo = [&](std::size_t q) {
        const double above = pieces[p].floor - pieces[q].floor;
        return std::fabs(pieces[q].floor - pieces[lasts.front()].floor) > LogStretches::kJitterMs &&
               above > -kLevelMs / 2 - drift(q) && above <= LogStretches::kJitterMs;
      };
      std::optional<std::size_t> back;
      if (const auto found = std::find_if(lasts.begin() + 1, lasts.end(), backTo); found != lasts.end()) {
        back = *found;
      } else if (const std::size_t q = pieces.size() - 1;
                 q > lasts.back() && pieces[q].end - pieces[q].first >= kTailLines && backTo(q)) {
        back = q;
      }
      if (back) {
        loneHead = LoneHead{drift(*back), *back};
        ownLevels.push_back(p);
        continue;
      }
    }
    if (lines >= kTailLines && std::fabs(off) > LogStretches::kJitterMs && (comesBack || set)) ownLevels.push_back(p);
  }
  if (!ownLevels.empty()) {
    lasts.insert(lasts.end(), ownLevels.begin(), ownLevels.end());
    std::sort(lasts.begin(), lasts.end());
  }
  // The levels: runs of lasting pieces within kLevelMs of the run's first,
  // and the short pieces beside them that lie within `same_` of them; other
  // short pieces are departures, part of no level. A short piece between two
  // levels joins the earlier while it matches it no worse than the later,
  // then the later where it matches that, past bursts on either side.
  std::vector<int> levelOf(pieces.size(), -1);
  int levels = 0;
  std::size_t anchor = 0;  // the first lasting piece of the level so far
  for (std::size_t k = 0; k < lasts.size(); ++k) {
    const std::size_t p = lasts[k];
    // Against the level's first piece, so that steps below kLevelMs one after
    // the other do not chain into one level. And against the lasting piece
    // before it, where the one after it stays as far off that one: the first
    // piece's floor may lie toward the step within its level's blur, and a
    // lasting move from the level's later pieces is a step all the same (a
    // spell of late reads comes back).
    const auto apart = [&](std::size_t a, std::size_t b) {
      return std::fabs(pieces[lasts[a]].floor - pieces[lasts[b]].floor) >= levelMs;
    };
    if (k == 0 || std::fabs(pieces[anchor].floor - pieces[p].floor) >= levelMs ||
        (apart(k - 1, k) && k + 1 < lasts.size() && apart(k - 1, k + 1))) {
      ++levels;
      anchor = p;
    }
    levelOf[p] = levels - 1;
  }
  for (std::size_t k = 0; k <= lasts.size(); ++k) {
    // The short pieces between lasting pieces k - 1 and k.
    const std::size_t from = k == 0 ? 0 : lasts[k - 1] + 1, to = k == lasts.size() ? pieces.size() : lasts[k];
    std::size_t p = from;
    const auto earlier = [&](std::size_t q) {
      return near(q, lasts[k - 1]) &&
             (k == lasts.size() || std::fabs(pieces[q].floor - pieces[lasts[k - 1]].floor) <=
                                       std::fabs(pieces[q].floor - pieces[lasts[k]].floor));
    };
    if (k == lasts.size()) {
      for (; k > 0 && p < to && earlier(p); ++p) levelOf[p] = levelOf[lasts[k - 1]];
      continue;
    }
    // Between two levels, bursts may lie on either side: each piece joins
    // the earlier level until one joins the later.
    bool later = false;
    for (; p < to; ++p) {
      if (!later && k > 0 && earlier(p)) {
        levelOf[p] = levelOf[lasts[k - 1]];
      } else if (near(p, lasts[k])) {
        levelOf[p] = levelOf[lasts[k]];
        later = true;
      }
    }
  }
  // The log's last lines on a floor of their own after its last lasting
  // piece: nothing follows for them to come back to. A floor below the last
  // level (no latency reads lines early), or above it by more than a busy PC
  // holds lines back, is the clock set, and the log ends on that level.
  // Where those lines lie on several floors one after the other (the clock
  // set right, then set once more before the log ends), each is so against
  // the one before where it lies off that level, and its first line off the
  // line right before it, by seconds, more than a busy PC holds lines back
  // and no more than a clock is set by default: a slew under way as the log
  // ends, or offsets climbing on with a sentence time that stands still,
  // move on by less from line to line, and stamps garbled by hours each
  // their own way lie on floors of their own too. Or by less than a second,
  // but at once, its first line off the line before by as much as the floor
  // moves and by more than the latency spreads, for no longer than a busy
  // PC holds lines, on lines each read on its own: no slew moves the floor
  // that far that fast, and a busy PC reads what it held together.
  const auto movedAtEnd = [&](std::size_t end, std::size_t before) {
    return pieces[end - 1].floor - pieces[before].floor;
  };
  const auto setAtEnd = [&](std::size_t first, std::size_t end, std::size_t before) {
    const double moved = movedAtEnd(end, before);
    // A busy PC holds lines back for a second at most, and the least late of
    // them keeps near the floor: a floor raised for longer is the clock's.
    // It reads the lines it held together: lines each read on its own, all
    // raised, are the clock's however briefly.
    bool readTogether = false;
    for (std::size_t y = pieces[first].first; y + 1 < pieces[end - 1].end && !readTogether; ++y) {
      readTogether = together(y);
    }
    const bool held = readTogether && brief(first, end);
    // Below the level, or above it by more than a busy PC holds lines back,
    // no latency explains the floor, and two lines that agree tell it.
    const bool noLatency = moved < -same_ || moved > LogStretches::kJitterMs;
    return pieces[end - 1].end - pieces[first].first >= (noLatency ? 2 : kTailLines) &&
           (noLatency || (moved > same_ && !held));
  };
  std::size_t tail = pieces.size();
  while (tail > lasts.back() + 1 && levelOf[tail - 1] < 0 && std::fabs(pieces[tail - 1].floor - pieces.back().floor) < same_) {
    --tail;
  }
  if (tail < pieces.size() && levelOf[tail - 1] >= 0) {
    if (setAtEnd(tail, pieces.size(), lasts.back())) {
      for (std::size_t p = tail; p < pieces.size(); ++p) levelOf[p] = levels;
      ++levels;
    }
  } else if (tail < pieces.size()) {
    std::size_t first = tail;
    while (first > lasts.back() + 1 && levelOf[first - 1] < 0) --first;
    std::size_t before = lasts.back();
    while (first < pieces.size()) {
      std::size_t end = first + 1;
      while (end < pieces.size() && std::fabs(pieces[end].floor - pieces[first].floor) < same_) ++end;
      const std::size_t line = pieces[first].first;
      const double moved = movedAtEnd(end, before), jump = level[line] - level[line - 1];
      const bool atOnce = std::fabs(moved) > same_ && std::fabs(moved) <= LogStretches::kJitterMs &&
                          std::fabs(jump) > same_ && std::fabs(jump - moved) < same_ && brief(first, end);
      if (((setFor(moved) && setFor(jump)) || atOnce) && setAtEnd(first, end, before)) {
        for (std::size_t p = first; p < end; ++p) levelOf[p] = levels;
        ++levels;
        before = end - 1;
      }
      first = end;
    }
  }
  // Each level's floor: a low quantile of its own lines' offsets, those of
  // its lasting pieces where it has any (a short piece beside it, within
  // Same() of it, may be a level of its own too short to tell).
  std::vector<std::vector<double>> ofLevel(static_cast<std::size_t>(levels));
  std::vector<bool> lastingLevel(static_cast<std::size_t>(levels), false);
  for (const std::size_t p : lasts) {
    if (levelOf[p] >= 0 && lasting(pieces[p])) lastingLevel[static_cast<std::size_t>(levelOf[p])] = true;
  }
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (levelOf[p] < 0) continue;
    if (lastingLevel[static_cast<std::size_t>(levelOf[p])] && !lasting(pieces[p])) continue;
    std::vector<double>& mine = ofLevel[static_cast<std::size_t>(levelOf[p])];
    mine.insert(mine.end(), level.begin() + static_cast<std::ptrdiff_t>(pieces[p].first),
                level.begin() + static_cast<std::ptrdiff_t>(pieces[p].end));
  }
  // A level of fewer lines than tell a short level (the clock set for a few
  // seconds, or set again just before the log ends) lies above its floor
  // by what the least late of that few lies above the least late of many,
  // up to 9 ms for 3 fixes: the longest level's lines tell how far. Where
  // two PCs stamp the logs, every fix is placed on the clock the log ends
  // on, and such a level's floor put them all that far off the depths.
  std::size_t longest = 0;
  for (std::size_t l = 1; l < ofLevel.size(); ++l) {
    if (ofLevel[l].size() > ofLevel[longest].size()) longest = l;
  }
  const auto few = [&](std::size_t l) {
    return l != longest && ofLevel[l].size() < kLevelLines && 3 * ofLevel[l].size() <= ofLevel[longest].size();
  };
  std::vector<double> longestLines;  // in their order, before the quantile sorts them
  for (std::size_t l = 0; l < ofLevel.size() && longestLines.empty(); ++l) {
    if (few(l)) longestLines = ofLevel[longest];
  }
  std::vector<double> floors;
  for (std::vector<double>& mine : ofLevel) floors.push_back(LowQuantile(mine));
  for (std::size_t l = 0; l < ofLevel.size(); ++l) {
    if (few(l)) floors[l] -= FewLinesExcess(longestLines, ofLevel[l].size());
  }
  // A level that comes back, after a departure far beyond any latency (a run
  // of stamps garbled by hours, or a clock set wrong and set right again),
  // to within a floor's blur of the level before the departure is that level
  // again: one floor from the lines of both, so that the drift left over
  // between them does not set them apart. So is one that comes back to
  // within kLevelMs, as lasting pieces of one level lie, after several runs
  // one after the other, each hours off both: the stamps were garbled each
  // their own way, and the fixes show no step of the clock, which a short
  // level's floor tells no finer. (A lone first fix tells no floor to pool.)
  std::vector<std::size_t> firstVisit(floors.size());
  std::vector<char> revisited(floors.size(), 0);
  const auto hoursOff = [&](std::size_t a, std::size_t b) {
    return std::fabs(floors[a] - floors[b]) > LogStretches::kSetBackMs;
  };
  for (std::size_t l = 0; l < floors.size(); ++l) {
    firstVisit[l] = l;
    if (l < 2) continue;
    const bool away = std::fabs(floors[l - 1] - floors[l]) > LogStretches::kJitterMs &&
                      std::fabs(floors[l - 1] - floors[l - 2]) > LogStretches::kJitterMs;
    // The line or two a log begins with tell no floor: they may lie above
    // it by a line's latency, or below it by the clock's drift.
    const double above = floors[l - 2] - floors[l];
    const bool lone = l == 2 && loneHead && levelOf[loneHead->back] == 2 && ofLevel[0].size() < kTailLines &&
                      above > -kLevelMs / 2 - loneHead->drift && above <= LogStretches::kJitterMs;
    std::optional<std::size_t> before;
    if (away && (std::fabs(above) < kLevelMs / 2 || lone)) before = l - 2;
    // Back from several runs: each level between hours off this one and
    // off the level found before them.
    const bool fromRuns = hoursOff(l - 1, l);
    for (std::size_t j = l - 2; fromRuns && !before && j-- > 0 && hoursOff(j + 1, l);) {
      bool runs = true;
      for (std::size_t m = j + 1; m < l && runs; ++m) runs = hoursOff(m, j);
      if (runs && ofLevel[j].size() >= kTailLines && std::fabs(floors[j] - floors[l]) < kLevelMs) before = j;
    }
    if (!before) continue;
    firstVisit[l] = firstVisit[*before];
    revisited[firstVisit[l]] = 1;
    std::vector<double>& all = ofLevel[firstVisit[l]];
    all.insert(all.end(), ofLevel[l].begin(), ofLevel[l].end());
  }
  for (std::size_t l = 0; l < floors.size(); ++l) {
    if (revisited[l] != 0) floors[l] = LowQuantile(ofLevel[l]);
    floors[l] = floors[firstVisit[l]];
  }
  ofLevel = {};
  std::optional<std::size_t> lastOn;  // the last piece on a level so far
  std::vector<double> stepAt;         // each step's UTC time, ms
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (levelOf[p] < 0) continue;
    if (lastOn && levelOf[p] != levelOf[*lastOn]) {
      const auto from = static_cast<std::size_t>(levelOf[*lastOn]), to = static_cast<std::size_t>(levelOf[p]);
      // A line read late next to the step, its offset above both levels'
      // floors, could lie on either level: the step is known only to fall
      // between lines read about on time. A line the other level would have
      // read later than a busy PC holds lines lies on its own.
      const auto either = [&](std::size_t x, std::size_t own, std::size_t other) {
        return level[x] - floors[own] > same_ && level[x] >= floors[other] &&
               level[x] - floors[other] <= LogStretches::kJitterMs;
      };
      // The search may leave a few lines at the new floor in the piece before
      // (or at the old one in the piece after), where they cost less than a
      // change: they go to the level whose floor they lie at. But no line
      // is read early: one below the floor that level keeps beside the step
      // (told by its lines a little away from the step, which the search
      // cannot have misplaced) by more than kBelowFloorMs is not on it.
      const auto localFloor = [&](std::size_t from, std::size_t to) {
        return *std::min_element(level.begin() + static_cast<std::ptrdiff_t>(from),
                                 level.begin() + static_cast<std::ptrdiff_t>(to));
      };
      const auto nearFloor = [&](std::size_t first, std::size_t end) {
        return end < first + 2 * kLevelLines ? -std::numeric_limits<double>::infinity() : localFloor(first, end);
      };
      const std::size_t beforeEnd = pieces[*lastOn].end, afterFirst = pieces[p].first;
      const double nearFrom = nearFloor(std::max(pieces[*lastOn].first, beforeEnd - std::min(beforeEnd, kSharpLines)),
                                        beforeEnd - std::min(beforeEnd, kLevelLines));
      const double nearTo = nearFloor(afterFirst + kLevelLines, std::min(pieces[p].end, afterFirst + kSharpLines));
      const auto at = [&](std::size_t x, std::size_t own, std::size_t other) {
        const double near = other == from ? nearFrom : nearTo;
        return level[x] >= floors[other] - kSameMs / 5 && level[x] >= near - kBelowFloorMs &&
               std::fabs(level[x] - floors[other]) < std::fabs(level[x] - floors[own]);
      };
      // Lines a busy PC read together (stamped within kTogetherMs of each
      // other) lie on one level: if one of them could lie on either, so
      // could all of them.
      const std::size_t lowest = pieces[*lastOn].first, highest = pieces[p].end;
      const auto eitherRead = [&](std::size_t x, std::size_t own, std::size_t other) {
        std::size_t first = x, end = x + 1;
        while (first > lowest && together(first - 1)) --first;
        while (end < highest && together(end - 1)) ++end;
        for (std::size_t y = first; y < end; ++y) {
          if (either(y, own, other)) return true;
        }
        return false;
      };
      std::size_t before = pieces[*lastOn].end - 1, after = pieces[p].first;
      while (before > lowest && at(before, from, to)) after = before--;
      while (after + 1 < highest && after == before + 1 && at(after, to, from)) before = after++;
      while (before > lowest && eitherRead(before, from, to)) --before;
      while (after + 1 < highest && eitherRead(after, to, from)) ++after;
      // Lines read late beside a step of seconds or more, up to what a busy
      // PC holds lines back above one level's floor, lie on that level: on
      // the other they would have been read early, or later than a busy PC
      // holds them by as much again. Only across a burst: lines off both
      // levels for longer are a slew's.
      const auto onlyOn = [&](std::size_t x, std::size_t own, std::size_t other) {
        const double overOwn = level[x] - floors[own], overOther = level[x] - floors[other];
        return overOwn >= -kBelowFloorMs && overOwn <= LogStretches::kJitterMs &&
               (overOther < -kBelowFloorMs || overOther > 2 * LogStretches::kJitterMs);
      };
      if (after > before + 1 && o.utc[after - 1] - o.utc[before + 1] <= LogStretches::kJitterMs) {
        while (before + 1 < after && onlyOn(before + 1, from, to)) ++before;
        while (after > before + 1 && onlyOn(after - 1, to, from)) --after;
      }
      const double by = floors[to] - floors[from];
      // Lines a little away from it, as the search may leave its place a
      // few lines off where it is small; at least one on either side.
      const std::size_t end = std::max(lowest + 1, before + 1 - std::min(before + 1 - lowest, kLevelLines));
      const std::size_t start = std::min(highest - 1, after + kLevelLines);
      const double moved = localFloor(start, std::min(highest, start + kSharpLines)) -
                           localFloor(end - std::min(end - lowest, kSharpLines), end);
      // Across a gap in the offsets (fixes without a readable stamp), the
      // clock's drift moves the floor too, as far as the most drift over the
      // gap: the floor told no sharper than that.
      double gap = 0;
      for (std::size_t x = end; x <= start; ++x) gap = std::max(gap, o.utc[x] - o.utc[x - 1]);
      const double blur = std::max(kLevelMs / 4, std::fabs(by) / 4);
      const bool sharp = std::fabs(moved - by) < blur && GgaClock::kMostDrift * gap < blur;
      steps_.push_back(Step{o.line[before], o.line[after], by, sharp});
      stepAt.push_back(o.utc[after]);
      // Lines off both levels for longer than a departure: the floor moved on
      // gradually, a slew.
      if (after > before + 1 && o.utc[after - 1] - o.utc[before + 1] > kStrayMs) {
        slews_.push_back(Slew{o.line[before + 1], o.line[after - 1]});
      }
    }
    lastOn = p;
  }
  for (std::size_t k = 0; k < floors.size(); ++k) setFrom_.push_back(floors.back() - floors[k]);
  // Slews: departures between two levels that last, every floor of them
  // between the two levels' floors.
  for (std::size_t p = 0; p < pieces.size();) {
    if (levelOf[p] >= 0) {
      ++p;
      continue;
    }
    std::size_t q = p;
    while (q < pieces.size() && levelOf[q] < 0) ++q;
    if (p > 0 && q < pieces.size() && levelOf[p - 1] != levelOf[q] &&
        o.utc[pieces[q - 1].end - 1] - o.utc[pieces[p].first] > kStrayMs) {
      const double a = pieces[p - 1].floor, b = pieces[q].floor;
      const bool between = std::all_of(pieces.begin() + static_cast<std::ptrdiff_t>(p),
                                       pieces.begin() + static_cast<std::ptrdiff_t>(q), [&](const Piece& x) {
                                         return x.floor > std::min(a, b) - same_ && x.floor < std::max(a, b) + same_;
                                       });
      if (between) slews_.push_back(Slew{o.line[pieces[p].first], o.line[pieces[q - 1].end - 1]});
    }
    p = q;
  }
  // Departures off the level they come back to by more than any clock set
  // by default: garbled stamps.
  for (std::size_t p = 1; p < pieces.size();) {
    std::size_t q = p;
    while (q < pieces.size() && levelOf[q] < 0) ++q;
    const auto off = [&](const Piece& x) {
      return std::fabs(x.floor - floors[static_cast<std::size_t>(levelOf[p - 1])]) > LogStretches::kSetBackMs;
    };
    if (q > p && q < pieces.size() && levelOf[p - 1] >= 0 && levelOf[p - 1] == levelOf[q] &&
        std::all_of(pieces.begin() + static_cast<std::ptrdiff_t>(p), pieces.begin() + static_cast<std::ptrdiff_t>(q),
                    off)) {
      garbled_.push_back(LogStretches::LineRange{o.line[pieces[p].first], o.line[pieces[q - 1].end - 1]});
    }
    p = q + 1;
  }
  // A slew the search cuts into levels: three steps or more the same way,
  // each level between them shorter than a time service steps a clock. A
  // slew moves the clock a few hundred ppm at most, tens of milliseconds
  // over such a level: a step of more than a second is the clock set.
  const auto slewing = [&](std::size_t k) { return std::fabs(steps_[k].by) <= LogStretches::kJitterMs; };
  for (std::size_t k = 0; k + 2 < steps_.size();) {
    std::size_t end = k + 1;
    while (end < steps_.size() && slewing(k) && slewing(end) && (steps_[end].by > 0) == (steps_[k].by > 0) &&
           stepAt[end] - stepAt[end - 1] < kSlewLevelMs) {
      ++end;
    }
    if (end - k >= 3) slews_.push_back(Slew{steps_[k].after, steps_[end - 1].before});
    k = end;
  }
  std::sort(slews_.begin(), slews_.end(), [](const Slew& a, const Slew& b) { return a.first < b.first; });
}

double GgaClock::SetAfter(std::size_t line) const {
  const auto after = std::upper_bound(steps_.begin(), steps_.end(), line,
                                      [](std::size_t l, const Step& s) { return l < s.after; });
  return setFrom_[static_cast<std::size_t>(after - steps_.begin())];
}

bool GgaClock::DropStepsBelow(double size) {
  std::vector<Step> steps;
  for (const Step& step : steps_) {
    if (std::fabs(step.by) >= size) steps.push_back(step);
  }
  return Keep(std::move(steps));
}

bool GgaClock::DropSteps(const std::vector<std::size_t>& dropped) {
  std::vector<Step> steps;
  for (std::size_t k = 0; k < steps_.size(); ++k) {
    if (std::find(dropped.begin(), dropped.end(), k) == dropped.end()) steps.push_back(steps_[k]);
  }
  return Keep(std::move(steps));
}

bool GgaClock::Keep(std::vector<Step> steps) {
  if (steps.size() == steps_.size()) return false;
  // Each step kept keeps its size: the logs go on through the dropped ones
  // as their stamps do, so no kept step may take their sum on as well (a
  // time service's steps of tens of ms, six an hour, would add up to a step
  // that moves the lines before it past the lines after it).
  std::vector<double> setFrom(steps.size() + 1, setFrom_.back());
  for (std::size_t k = steps.size(); k-- > 0;) setFrom[k] = setFrom[k + 1] + steps[k].by;
  steps_ = std::move(steps);
  setFrom_ = std::move(setFrom);
  return true;
}

bool GgaClock::PlaceSteps(const std::vector<Step>& steps) {
  if (steps.size() != steps_.size()) return false;
  bool moved = false;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    // A step stays between the steps on either side of it, a line of the
    // level between them at least.
    const bool between = steps[k].before < steps[k].after &&
                         (k == 0 || steps_[k - 1].after <= steps[k].before) &&
                         (k + 1 == steps.size() || steps[k].after <= steps_[k + 1].before);
    if (!between || (steps[k].before == steps_[k].before && steps[k].after == steps_[k].after)) continue;
    steps_[k].before = steps[k].before;
    steps_[k].after = steps[k].after;
    moved = true;
  }
  return moved;
}
