#include "sondarix/survey/SvpTemplateDetection.h"

#include <algorithm>

#include "platform/NumberText.h"
#include "sondarix/survey/OffsetsLog.h"

namespace {

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Blanks and control characters off both ends, as the class library trims.
std::string Trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
bool NamesVelocity(const std::string& upper) { return Contains(upper, "SV") || Contains(upper, "VELOCITY"); }
bool NamesPressure(const std::string& upper) { return Contains(upper, "PRESSURE") || Contains(upper, "DEPTH"); }

}  // namespace

SvpTemplateDetection DetectSvpTemplate(const SvpLines& source) {
  SvpTemplateDetection detection;
  for (size_t i = 0; i < source.size(); ++i) {
    const std::string upper = UpperAscii(std::string(source[i]));
    if (NamesVelocity(upper) && NamesPressure(upper)) {
      detection.headerLine = static_cast<int>(i);
      break;
    }
  }
  if (detection.headerLine < 0) return detection;
  const std::string header(source[static_cast<size_t>(detection.headerLine)]);
  for (const char candidate : {',', '\t', ';'}) {
    if (header.find(candidate) != std::string::npos) {
      detection.delimiter = candidate;
      break;
    }
  }
  int field = 0;
  size_t start = 0;
  while (true) {
    const size_t end = header.find(detection.delimiter, start);
    const std::string name = UpperAscii(Trimmed(header.substr(start, end - start)));
    if (NamesVelocity(name)) detection.svColumn = field;
    if (NamesPressure(name)) detection.pressureColumn = field;
    if (end == std::string::npos) break;
    start = end + 1;
    ++field;
  }
  if (detection.svColumn < 0 || detection.pressureColumn < 0) return detection;

  const int lo = std::min(detection.svColumn, detection.pressureColumn);
  const int hi = std::max(detection.svColumn, detection.pressureColumn);
  const std::string d(1, detection.delimiter);
  const std::string skip = "%*[^" + d + "]" + d;
  for (int i = 0; i < lo; ++i) detection.templ += skip;
  detection.templ += "%lf" + d;
  for (int i = lo + 1; i < hi; ++i) detection.templ += skip;
  detection.templ += "%lf";
  detection.svFirst = detection.svColumn < detection.pressureColumn;
  detection.found = true;
  return detection;
}

std::string DetectionSummary(const SvpTemplateDetection& detection, const std::string& languageCode) {
  const bool english = IsEnglish(languageCode);
  const std::string delimiter =
      detection.delimiter == '\t' ? std::string("TAB") : std::string(1, detection.delimiter);
  return std::string(english ? "Auto-detected format:\n- Header at line: " : "Otomatik algilanan format:\n- Baslik satiri: ") +
         IntToStr(detection.headerLine + 1) + "\n" + (english ? "- Delimiter: " : "- Ayirici: ") + delimiter + "\n" +
         (english ? "- SV column: " : "- SV sutunu: ") + IntToStr(detection.svColumn + 1) + "\n" +
         (english ? "- Pressure column: " : "- Basinc sutunu: ") + IntToStr(detection.pressureColumn + 1) + "\n" +
         (english ? "- Search string: " : "- Arama dizesi: ") + detection.templ;
}
