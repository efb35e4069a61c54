#include "geodarix/VersionText.h"

#include "platform/NumberText.h"

std::string VersionText(int major, int minor, int counter) {
  int patch = counter;
  if (patch > 100) {
    minor += patch / 100;
    patch %= 100;
  }
  if (minor > 10) {
    major += minor / 10;
    minor %= 10;
  }
  return "Version " + IntToStr(major) + "." + IntToStr(minor) + "." + IntToStr(patch);
}
