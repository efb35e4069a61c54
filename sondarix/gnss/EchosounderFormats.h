#pragma once
// The echosounder telegram formats: their names as the format box lists them,
// the template chosen with each, the marker texts a line must hold to be read
// with it, and how many values its template must deliver.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What choosing a format does with the real-time window's low-frequency frame.
enum class LowFrequencyFrame { Hide, Show, Unchanged };

struct EchosounderFormat {
  std::string_view name;
  std::string_view defaultTemplate;
  std::vector<std::string_view> tokens;
  int valueCount;
  LowFrequencyFrame frame;
};

// The eight formats in the order of the format box.
const std::vector<EchosounderFormat>& EchosounderFormats();

// Exact, case-sensitive lookup; nullptr for a name that is none of the eight.
const EchosounderFormat* FindEchosounderFormat(std::string_view name);

// The values a line gives under a format name and template: nothing when the
// name is unknown, a marker is missing, or the template does not deliver
// exactly the format's number of values.
std::optional<std::vector<double>> ReadEchosounderLine(std::string_view formatName,
                                                       std::string_view templ,
                                                       std::string_view line);
