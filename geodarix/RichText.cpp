#include "geodarix/RichText.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/TextFiles.h"

namespace {

void AppendHexByte(std::string& out, unsigned char byte) {
  static const char* digits = "0123456789abcdef";
  out += "\\'";
  out += digits[byte >> 4];
  out += digits[byte & 15];
}

// The Windows-1254 byte of one character, or 0 when it has none.
unsigned char Cp1254Byte(QChar ch) {
  const std::string encoded = Utf8ToCp1254(QString(ch).toStdString());
  if (encoded.size() != 1 || (encoded[0] == '?' && ch != QLatin1Char('?'))) return 0;
  return static_cast<unsigned char>(encoded[0]);
}

}  // namespace

std::string PlainTextToRtf(const QString& text) {
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset162 Courier New;}}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
  for (QChar ch : text) {
    const char16_t code = ch.unicode();
    if (code == u'\n') {
      out += "\\par\r\n";
    } else if (code == u'\r') {
      continue;
    } else if (code == u'\t') {
      out += "\\tab ";
    } else if (code == u'\\' || code == u'{' || code == u'}') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code >= 0x20 && code < 0x80) {
      out += static_cast<char>(code);
    } else if (const unsigned char byte = code >= 0x80 ? Cp1254Byte(ch) : 0; byte >= 0x80) {
      AppendHexByte(out, byte);
    } else {
      // RTF's \u takes a signed 16-bit number; "?" is the fallback character.
      out += "\\u" + std::to_string(static_cast<int16_t>(code)) + "?";
    }
  }
  out += "\r\n}\r\n";
  return out;
}

bool LooksLikeRtf(const std::string& bytes) { return bytes.rfind("{\\rtf", 0) == 0; }

QString RtfToPlainText(const std::string& rtf) {
  struct GroupState {
    bool skip;
    int unicodeSkip;
  };
  std::vector<GroupState> stack{{false, 1}};
  QString text;
  std::string pendingBytes;  // \'xx bytes waiting for decoding
  auto flushBytes = [&] {
    if (pendingBytes.empty()) return;
    text += QString::fromStdString(Cp1254ToUtf8(pendingBytes));
    pendingBytes.clear();
  };
  // Decoded bytes come before the text that follows them.
  auto append = [&](QChar ch) {
    flushBytes();
    text += ch;
  };
  int skipFallback = 0;
  bool groupStart = false;
  // A character of the document; the first ones after \uN are its fallback and dropped.
  auto literal = [&](char ch) {
    groupStart = false;
    if (skipFallback > 0)
      --skipFallback;
    else if (!stack.back().skip)
      append(QLatin1Char(ch));
  };
  const size_t n = rtf.size();
  for (size_t i = 0; i < n;) {
    const char c = rtf[i];
    GroupState& state = stack.back();
    if (c == '{') {
      flushBytes();
      stack.push_back(state);
      groupStart = true;
      ++i;
      continue;
    }
    if (c == '}') {
      flushBytes();
      if (stack.size() > 1) stack.pop_back();
      groupStart = false;
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      literal(c);
      ++i;
      continue;
    }
    // A control symbol or control word.
    if (i + 1 >= n) break;
    const char next = rtf[i + 1];
    if (next == '\\' || next == '{' || next == '}') {
      literal(next);
      i += 2;
      continue;
    }
    if (next == '\'') {
      groupStart = false;
      if (i + 3 < n && std::isxdigit(static_cast<unsigned char>(rtf[i + 2])) &&
          std::isxdigit(static_cast<unsigned char>(rtf[i + 3]))) {
        const int byte = static_cast<int>(std::strtol(rtf.substr(i + 2, 2).c_str(), nullptr, 16));
        if (skipFallback > 0)
          --skipFallback;
        else if (!state.skip)
          pendingBytes += static_cast<char>(byte);
        i += 4;
      } else {
        i += 2;
      }
      continue;
    }
    if (next == '*') {
      if (groupStart) state.skip = true;
      i += 2;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(next))) {
      // Other control symbols (\~ non-breaking space, \- optional hyphen, ...).
      if (next == '~' && !state.skip) append(QChar(0x00A0));
      i += 2;
      continue;
    }
    size_t j = i + 1;
    while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
    const std::string word = rtf.substr(i + 1, j - i - 1);
    bool hasParam = false;
    long param = 0;
    size_t k = j;
    if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
      size_t end = k + 1;
      while (end < n && std::isdigit(static_cast<unsigned char>(rtf[end]))) ++end;
      param = std::strtol(rtf.substr(k, end - k).c_str(), nullptr, 10);
      hasParam = true;
      k = end;
    }
    if (k < n && rtf[k] == ' ') ++k;  // the delimiting blank belongs to the word
    i = k;
    const bool wasGroupStart = groupStart;
    groupStart = false;
    static const char* const destinations[] = {"fonttbl", "colortbl", "stylesheet", "info",
                                               "pict", "header", "footer", "headerl", "headerr",
                                               "footerl", "footerr", "listtable", "listoverridetable",
                                               "generator", "themedata", "latentstyles", "object",
                                               "xmlnstbl", "rsidtbl", "filetbl"};
    bool isDestination = false;
    for (const char* d : destinations) isDestination = isDestination || word == d;
    if (isDestination && wasGroupStart) {
      state.skip = true;
      continue;
    }
    if (state.skip) continue;
    if (word == "par" || word == "line") {
      append(QLatin1Char('\n'));
    } else if (word == "tab") {
      append(QLatin1Char('\t'));
    } else if (word == "uc" && hasParam) {
      state.unicodeSkip = static_cast<int>(param);
    } else if (word == "u" && hasParam) {
      append(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
      skipFallback = state.unicodeSkip;
    } else if (word == "emdash") {
      append(QChar(0x2014));
    } else if (word == "endash") {
      append(QChar(0x2013));
    }
  }
  flushBytes();
  return text;
}
