#include "sondarix/survey/AutoEvent.h"

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/FileAppend.h"
#include "platform/TextFiles.h"

void AppendAutoEvent(const std::string& text, const std::string& path) {
  const std::string entry =
      "\r\nAuto Event:\t" + DateTimeToStr(Now()) + "\t" + Utf8ToCp1254(text);
  AppendBytes(path, entry);
}
