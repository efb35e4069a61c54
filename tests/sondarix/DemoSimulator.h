#pragma once
// The device simulator replaying a generated survey into two pseudo-terminals,
// and the demo's settings file (tools/demo_settings.py) naming them COM1
// (GNSS) and COM2 (echosounder). The replay waits until Go(); the simulator
// ends once the program has read both devices dry.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>

#include "tests/sondarix/gnss/GnssTestSupport.h"

namespace sondarix_test {

// A survey of 20 s as the demo's: five fixes and five "Tavmor SMT" telegrams a second.
inline const QStringList kShortDemoSurvey{"--duration",    "20",         "--rate",      "5",
                                          "--echo-format", "Tavmor SMT", "--echo-rate", "5"};

class DemoSimulator {
 public:
  // surveyArguments follow `vxsim.py generate survey`; the settings go into iniPath.
  DemoSimulator(const std::string& iniPath, const QStringList& surveyArguments) {
    const QString source = VX_SOURCE_DIR;
    const std::string script = work_.filePath("survey.vxsim").toStdString();
    const std::string survey = gnsstest::RunTool(QStringList{"generate", "survey"} + surveyArguments);
    if (survey.empty() || !(std::ofstream(script, std::ios::binary) << survey)) {
      error = "the survey script could not be generated";
      return;
    }
    simulator_ = std::make_unique<gnsstest::Simulator>(QStringList{"--speed", "1", "--linger", "0.3"}, script);
    QJsonObject ports;
    for (const char* channel : {"gnss", "echo"}) ports[channel] = QString::fromStdString(simulator_->Port(channel));
    if (ports["gnss"].toString().isEmpty()) {
      error = "the simulator named no ports";
      return;
    }
    const QString portsFile = work_.filePath("ports.json");
    QFile file(portsFile);
    const QByteArray json = QJsonDocument(ports).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) {
      error = "the ports could not be written";
      return;
    }
    file.close();
    if (QProcess::execute("python3", {source + "/tools/demo_settings.py", QString::fromStdString(iniPath),
                                      portsFile}) != 0) {
      error = "the demo settings could not be written";
      return;
    }
    ready_ = true;
  }

  bool Ready() const { return ready_; }
  void Go() { simulator_->Start(); }
  bool Running() const { return !simulator_->Finished(); }
  // Once ended: 0 when the program had read every byte before the devices
  // closed.
  int ExitCode() const { return simulator_->ExitCode(); }

  std::string error;

 private:
  QTemporaryDir work_;
  std::unique_ptr<gnsstest::Simulator> simulator_;
  bool ready_ = false;
};

}  // namespace sondarix_test
