#pragma once
// The three steps that turn a sound-velocity probe's raw lines into the
// column the depth correction reads: extraction of (depth, SV) pairs, the
// mean per whole metre, and the running mean from the surface down. Each step
// reads one list of text lines and gives the next; the lines are 8-bit text
// exactly as the profile window shows and stores them.
//
// Line i of the averaged list and of the column belongs to depth i metres.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "sondarix/survey/SvpLines.h"

// The deepest depth a profile may reach, in whole metres: deeper than any sea,
// and small enough that a list per metre stays a few hundred kilobytes.
inline constexpr int kMaxProfileDepth = 12000;
// The template the profile window starts with: a 23-character time token,
// then "SV,depth".
inline constexpr const char* kDefaultSvpTemplate = "%*23s %lf,%lf";

// The maximum depth typed by the user. Throws ConversionError (the class
// library's message) for a text that is no integer; false for an integer
// outside 0..kMaxProfileDepth, which no step may use.
bool ParseMaxDepth(const std::string& text, int& maxDepth);

// Asked for a sample whose SV lies outside 1350..1600 m/s (lineNumber counts
// from 1): true skips the line and goes on, false ends the extraction.
using OutOfRangeAnswer = std::function<bool(double sv, int lineNumber)>;

// How a long step over a large list reports how far it got: called every few
// thousand lines with the fraction done; returning false stops the step.
using SvpProgress = std::function<bool(double fractionDone)>;

// Extraction: every source line that the template reads as exactly two
// numbers (SV first or depth first) with the SV in 1350..1600 becomes
// "depth,SV" (depth rounded to a whole number, SV with 3 decimals). Lines the
// template does not read are skipped; out-of-range samples go to `ask`.
std::vector<std::string> ExtractSoundVelocities(const SvpLines& source, const std::string& templ, bool svFirst,
                                                const OutOfRangeAnswer& ask);

// The same in parts, so that the question about an out-of-range sample can be
// asked between them: extracts from line `from` on into `extracted` and ends
// at the first out-of-range sample, after the last line, or when `progress`
// stops it.
struct SvpExtractionEnd {
  enum class Reason { Finished, OutOfRange, Stopped };
  Reason reason = Reason::Finished;
  size_t line = 0;  // the out-of-range sample's line (0-based)
  double sv = 0;    // its SV
};
SvpExtractionEnd ExtractSoundVelocitiesFrom(const SvpLines& source, size_t from, const std::string& templ,
                                            bool svFirst, SvpLines& extracted, const SvpProgress& progress = {});

// Averaging per metre: maxDepth + 1 lines. A depth with samples holds
// "depth,mean,count" (one sample keeps its extracted text with ",1"
// appended; later samples fold into the 2-decimal mean). Below the deepest
// placed sample every depth repeats that sample's SV with count 0; depths
// above it without samples stay empty. Samples outside 0..maxDepth are left
// out and never count as the deepest.
// A step stopped by `progress` returns what it had reached.
std::vector<std::string> AverageSoundVelocities(const SvpLines& extracted, int maxDepth,
                                                const SvpProgress& progress = {});

struct SvpColumnResult {
  enum class Outcome { Complete, BlankSurface, OutOfRange };
  Outcome outcome = Outcome::Complete;
  int failedLine = -1;              // the line of an OutOfRange stop
  std::vector<std::string> column;  // maxDepth + 1 lines; all empty after a stop
};

// The running mean M = (d x M + v) / (d + 1) over the averaged lines 0 to
// maxDepth, d being the depth written in the line; an unreadable line below a
// readable one repeats the last readable pair. Stops when line 0 is unreadable
// or when a mean or a sample reaches 1300 or 1700 m/s.
SvpColumnResult BuildSvpColumn(const std::vector<std::string>& averaged, int maxDepth);

// True when the column holds a character other than blanks and control
// characters, the least the profile switch needs.
bool ColumnHasValues(const std::vector<std::string>& column);
