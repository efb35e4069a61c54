#include "sondarix/gnss/EchosounderFormats.h"

#include "platform/TemplateScanner.h"

const std::vector<EchosounderFormat>& EchosounderFormats() {
  static const std::vector<EchosounderFormat> formats{
      {"Tavmor SMT", "%*8s,%lf,%lf", {"SMT"}, 2, LowFrequencyFrame::Hide},
      {"NMEA DPT", "%*6s,%lf", {"DPT"}, 1, LowFrequencyFrame::Hide},
      {"NMEA DBT", "%*6s,%*lf,%*1s,%lf", {"DBT"}, 1, LowFrequencyFrame::Hide},
      {"Tavmor XDR HI", "%*8s,%lf", {"XDHI"}, 1, LowFrequencyFrame::Hide},
      {"Tavmor XDR LO", "%*8s,%*lf,%*8s,%lf", {"XDHI", "XDLO"}, 1, LowFrequencyFrame::Show},
      {"Tavmor XDR H/L", "%*8s,%lf,%*8s,%lf", {"XDHI", "XDLO"}, 2, LowFrequencyFrame::Show},
      {"ODC HI", "%*42s,%lf", {",B,"}, 1, LowFrequencyFrame::Hide},
      {"OTHER", "", {}, 1, LowFrequencyFrame::Unchanged},
  };
  return formats;
}

const EchosounderFormat* FindEchosounderFormat(std::string_view name) {
  for (const EchosounderFormat& format : EchosounderFormats())
    if (format.name == name) return &format;
  return nullptr;
}

std::optional<std::vector<double>> ReadEchosounderLine(std::string_view formatName,
                                                       std::string_view templ,
                                                       std::string_view line) {
  const EchosounderFormat* format = FindEchosounderFormat(formatName);
  if (!format) return std::nullopt;
  for (std::string_view token : format->tokens)
    if (line.find(token) == std::string_view::npos) return std::nullopt;
  // Two slots: a template with more conversions than that yields no values.
  double first = 0, second = 0;
  const int count = ScanTemplate(line, templ, {&first, &second});
  if (count != format->valueCount) return std::nullopt;
  if (count == 1) return std::vector<double>{first};
  return std::vector<double>{first, second};
}
