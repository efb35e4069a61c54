#pragma once
// Datum definition files (.datum): ten lines, one value a line, in the order
// name, ds (ppm), rx, ry, rz (arc-seconds), dx, dy, dz (m), a (m), 1/f.
// Written with CR LF after every line, the last included, 8-bit Windows-1254;
// files with LF-only or CR-only lines are read too.
#include <array>
#include <string>

// UTF-8 texts in file order.
using DatumFileValues = std::array<std::string, 10>;

// Missing lines give empty texts, lines after the tenth are ignored. False
// (values untouched) when the file cannot be read.
bool ReadDatumFile(const std::string& path, DatumFileValues& values);
// False when the file cannot be written; an existing file is then left intact.
bool WriteDatumFile(const std::string& path, const DatumFileValues& values);
