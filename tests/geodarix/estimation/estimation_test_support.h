#pragma once
// Small helpers for the estimation tests: grids from literal rows, report
// lines joined for comparison, and an adjustable output precision.
#include <string>
#include <vector>

#include "geodarix/files/StringGridModel.h"
#include "geodesy/geodesy.h"

using Rows = std::vector<std::vector<std::string>>;

// Row 0 of `rows` is the header row.
inline void FillGrid(StringGridModel& grid, const Rows& rows) {
  grid.SetColCount(static_cast<int>(rows.front().size()));
  grid.SetRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) grid.SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
}

inline Rows GridRows(const StringGridModel& grid) {
  Rows rows(static_cast<size_t>(grid.RowCount()));
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColCount(); ++c) rows[static_cast<size_t>(r)].push_back(grid.Cell(c, r));
  return rows;
}

// Lines joined as a report holds them: separated by line feeds.
inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
  return text;
}

inline std::vector<std::string> ReportLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

class FixedPrecision : public PrecisionProvider {
 public:
  FixedPrecision(int dist, int deg, int sec) : dist_(dist), deg_(deg), sec_(sec) {}
  int UDist() const override { return dist_; }
  int UDeg() const override { return deg_; }
  int UMin() const override { return 6; }
  int USec() const override { return sec_; }

 private:
  int dist_, deg_, sec_;
};
