#pragma once
// tools/receiver_settings.py run from the tests, as the README's short path runs it.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "tests/sondarix/gnss/GnssTestSupport.h"
#include "tests/support/WaitLimit.h"

namespace receiver_settings_test {

inline QStringList ToolArguments(const std::string& ini, const QStringList& options) {
  return QStringList{QString::fromStdString(gnsstest::SourceDir() + "/tools/receiver_settings.py"),
                     QString::fromStdString(ini)} +
         options;
}

inline int RunReceiverSettings(const std::string& ini, const QStringList& options) {
  return QProcess::execute("python3", ToolArguments(ini, options));
}

struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

// The tool run with its output and error output kept; `childSetUp` runs in
// the child before the tool starts.
inline ToolRun RunReceiverSettingsQuietly(const std::string& ini, const QStringList& options,
                                          const std::function<void()>& childSetUp = {}) {
  QProcess process;
  if (childSetUp) process.setChildProcessModifier(childSetUp);
  process.start("python3", ToolArguments(ini, options));
  if (!process.waitForFinished(kWaitLimitMs)) process.kill();
  process.waitForFinished(kWaitLimitMs);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

}  // namespace receiver_settings_test
