#include "sondarix/survey/SoundVelocityProfile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>

#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "platform/UsableCores.h"

bool ParseMaxDepth(const std::string& text, int& maxDepth) {
  const int value = StrToInt(text);
  if (value < 0 || value > kMaxProfileDepth) return false;
  maxDepth = value;
  return true;
}

namespace {

// Lines between two progress reports: often enough for a smooth bar, rare
// enough to cost nothing.
constexpr size_t kLinesPerReport = 16384;

bool GoOn(const SvpProgress& progress, size_t done, size_t total) {
  return !progress || done % kLinesPerReport != 0 || progress(static_cast<double>(done) / static_cast<double>(total));
}

}  // namespace

namespace {

// Lines [from, to) of the extraction into `out`, ending at the first
// out-of-range sample or when `stop` is set. Every part counts the lines it
// has read into `done`; the part with `progress` reports for all of them.
SvpExtractionEnd ExtractPart(const SvpLines& source, size_t from, size_t to, const std::string& templ, bool svFirst,
                             SvpLines& out, std::atomic<size_t>& done, std::atomic<bool>& stop,
                             const SvpProgress* progress, size_t total) {
  constexpr size_t kLinesPerCount = 4096;
  SvpExtractionEnd end;
  for (size_t i = from; i < to; ++i) {
    if ((i - from) % kLinesPerCount == 0 && i > from) {
      const size_t sum = done.fetch_add(kLinesPerCount) + kLinesPerCount;
      if (progress && (i - from) % kLinesPerReport == 0 && !(*progress)(static_cast<double>(sum) / static_cast<double>(total)))
        stop = true;
      if (stop) {
        end.reason = SvpExtractionEnd::Reason::Stopped;
        end.line = i;
        return end;
      }
    }
    double first = 0, second = 0;
    if (ScanTemplate(source[i], templ, {&first, &second}) != 2) continue;
    const double sv = svFirst ? first : second;
    const double depth = svFirst ? second : first;
    if (sv >= 1350 && sv <= 1600) {
      out.push_back(FloatToStrF(depth, ffFixed, 15, 0) + "," + FloatToStrF(sv, ffFixed, 15, 3));
    } else {
      end.reason = SvpExtractionEnd::Reason::OutOfRange;
      end.line = i;
      end.sv = sv;
      return end;
    }
  }
  end.line = to;
  return end;
}

}  // namespace

SvpExtractionEnd ExtractSoundVelocitiesFrom(const SvpLines& source, size_t from, const std::string& templ,
                                            bool svFirst, SvpLines& extracted, const SvpProgress& progress) {
  if (from >= source.size()) return {SvpExtractionEnd::Reason::Finished, source.size(), 0};
  // A large file is read in parts on several threads; the parts are joined
  // in order, and the first one that ended early ends the whole, so the
  // result is the one a single pass gives. Parts after an out-of-range
  // sample were read for nothing; they are read again after the question.
  constexpr size_t kLinesPerPart = 65536;
  const size_t total = source.size() - from;
  const size_t parts = std::clamp<size_t>(total / kLinesPerPart, 1, std::clamp(UsableCores(), 1u, 8u));
  std::vector<SvpLines> outs(parts);
  std::vector<SvpExtractionEnd> ends(parts);
  std::vector<std::exception_ptr> failures(parts);
  std::atomic<size_t> done{0};
  std::atomic<bool> stop{false};
  const auto bound = [&](size_t part) { return from + total * part / parts; };
  const auto run = [&](size_t part) {
    try {
      outs[part].reserve(bound(part + 1) - bound(part), 12);
      ends[part] = ExtractPart(source, bound(part), bound(part + 1), templ, svFirst, outs[part], done, stop,
                               part == 0 && progress ? &progress : nullptr, total);
    } catch (...) {
      failures[part] = std::current_exception();
      stop = true;
    }
  };
  {
    std::vector<std::jthread> threads;
    for (size_t part = 1; part < parts; ++part) threads.emplace_back(run, part);
    run(0);
  }
  for (size_t part = 0; part < parts; ++part) {
    if (failures[part]) std::rethrow_exception(failures[part]);
    extracted.Append(outs[part]);
    if (ends[part].reason != SvpExtractionEnd::Reason::Finished) return ends[part];
  }
  return {SvpExtractionEnd::Reason::Finished, source.size(), 0};
}

std::vector<std::string> ExtractSoundVelocities(const SvpLines& source, const std::string& templ, bool svFirst,
                                                const OutOfRangeAnswer& ask) {
  SvpLines extracted;
  for (size_t from = 0;;) {
    const SvpExtractionEnd end = ExtractSoundVelocitiesFrom(source, from, templ, svFirst, extracted);
    if (end.reason != SvpExtractionEnd::Reason::OutOfRange || !ask(end.sv, static_cast<int>(end.line + 1))) break;
    from = end.line + 1;
  }
  return extracted.ToVector();
}

std::vector<std::string> AverageSoundVelocities(const SvpLines& extracted, int maxDepth,
                                                const SvpProgress& progress) {
  std::vector<std::string> averaged(static_cast<size_t>(maxDepth) + 1);
  int deepest = -1;
  for (size_t i = 0; i < extracted.size(); ++i) {
    if (!GoOn(progress, i, extracted.size())) return averaged;
    const std::string_view line = extracted[i];
    int depth = 0;
    double sv = 0;
    if (ScanTemplate(line, "%d,%lf", {&depth, &sv}) != 2) continue;
    // A sample with no line of its own is left out; were it the deepest,
    // nothing would be filled below the deepest sample that was placed.
    if (depth < 0 || depth > maxDepth) continue;
    if (depth > deepest) deepest = depth;
    std::string& target = averaged[static_cast<size_t>(depth)];
    int lineDepth = 0, count = 0;
    double mean = 0;
    if (ScanTemplate(target, "%d,%lf,%d", {&lineDepth, &mean, &count}) == 3 && lineDepth == depth) {
      const double folded = (count * mean + sv) / (count + 1);
      target = IntToStr(depth) + "," + FloatToStrF(folded, ffFixed, 15, 2) + "," + IntToStr(count + 1);
    } else {
      target.assign(line);
      target += ",1";
    }
  }
  double deepestSv = 0;
  if (deepest >= 0 && deepest < maxDepth &&
      ScanTemplate(averaged[static_cast<size_t>(deepest)], "%*d,%lf", {&deepestSv}) == 1) {
    const std::string tail = "," + FloatToStrF(deepestSv, ffFixed, 15, 2) + ",0";
    for (int depth = deepest + 1; depth <= maxDepth; ++depth)
      averaged[static_cast<size_t>(depth)] = IntToStr(depth) + tail;
  }
  return averaged;
}

SvpColumnResult BuildSvpColumn(const std::vector<std::string>& averaged, int maxDepth) {
  SvpColumnResult result;
  const size_t lines = static_cast<size_t>(maxDepth) + 1;
  result.column.assign(lines, std::string());
  double mean = 0;
  int depth = 0;
  double sv = 0;
  bool seen = false;
  for (size_t i = 0; i < lines; ++i) {
    int lineDepth = 0;
    double lineSv = 0;
    if (i < averaged.size() && ScanTemplate(averaged[i], "%d,%lf", {&lineDepth, &lineSv}) == 2) {
      depth = lineDepth;
      sv = lineSv;
      seen = true;
    } else if (!seen) {
      result.outcome = SvpColumnResult::Outcome::BlankSurface;
      return result;
    }
    mean = (depth * mean + sv) / (depth + 1.0);
    // A depth of -1 written in a line divides by zero: no number, no column.
    if (!std::isfinite(mean) || mean >= 1700 || mean <= 1300 || sv >= 1700 || sv <= 1300) {
      result.outcome = SvpColumnResult::Outcome::OutOfRange;
      result.failedLine = static_cast<int>(i);
      result.column.assign(lines, std::string());
      return result;
    }
    result.column[i] = FloatToStrF(mean, ffFixed, 15, 2);
  }
  return result;
}

bool ColumnHasValues(const std::vector<std::string>& column) {
  // Blanks, tabs and other control characters count as empty, as a trimmed text would.
  for (const std::string& line : column)
    for (const char c : line)
      if (static_cast<unsigned char>(c) > ' ') return true;
  return false;
}
