#pragma once
// Rich text files of the report window, written and read by our own small
// RTF code: paragraphs, tabs, the escapes of "\", "{" and "}", Windows-1254
// characters as \'xx and every other character as \uN. Reading keeps the text
// and skips formatting, font and colour tables and other destinations.
#include <QString>
#include <string>

// "\n" separates paragraphs; "\t" is a tab.
std::string PlainTextToRtf(const QString& text);
QString RtfToPlainText(const std::string& rtf);
// True when the bytes start like an RTF document ("{\rtf").
bool LooksLikeRtf(const std::string& bytes);
