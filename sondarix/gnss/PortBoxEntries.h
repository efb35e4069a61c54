#pragma once
// The entries of the settings window's port boxes, in list order. The copy
// into a receiver needs the position of the entry a box shows, which is taken
// from these lists so it stays right whatever text the settings file loaded.
#include <string>
#include <vector>

const std::vector<std::string>& PortEntries();  // COM1 .. COM256
const std::vector<std::string>& BaudRateEntries();
const std::vector<std::string>& DataWidthEntries();
const std::vector<std::string>& StopBitsEntries();
const std::vector<std::string>& ParityEntries();
const std::vector<std::string>& PriorityEntries();
const std::vector<std::string>& DelayEntries();
const std::vector<std::string>& BooleanEntries();  // "True", "False"

// Zero-based position of the entry equal to text, -1 when it is none of them.
int EntryPosition(const std::vector<std::string>& entries, const std::string& text);
