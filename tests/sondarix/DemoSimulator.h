#pragma once
// The device simulator replaying a generated survey into two pseudo-terminals,
// and the demo's settings file (tools/demo_settings.py) naming them COM1
// (GNSS) and COM2 (echosounder). The replay waits until Go().
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace sondarix_test {

class DemoSimulator {
 public:
  // surveyArguments follow `vxsim.py generate survey`; the settings go into iniPath.
  DemoSimulator(const std::string& iniPath, const QStringList& surveyArguments) {
    const QString source = VX_SOURCE_DIR;
    const QString script = work_.filePath("survey.vxsim");
    QProcess generate;
    generate.setStandardOutputFile(script);
    generate.start("python3", QStringList{source + "/tools/vxsim.py", "generate", "survey"} + surveyArguments);
    if (!generate.waitForFinished(60000) || generate.exitCode() != 0) {
      error = "the survey script could not be generated";
      return;
    }
    simulator_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator_.start("python3", {source + "/tools/vxsim.py", "run", script, "--wait-stdin", "--speed", "1",
                                 "--linger", "0.3"});
    if (!simulator_.waitForStarted(10000)) {
      error = "the simulator did not start";
      return;
    }
    while (!simulator_.canReadLine() && simulator_.waitForReadyRead(10000)) {
    }
    const QByteArray ports = simulator_.readLine();
    if (QJsonDocument::fromJson(ports).object().value("gnss").toString().isEmpty()) {
      error = "the simulator named no ports";
      return;
    }
    const QString portsFile = work_.filePath("ports.json");
    QFile file(portsFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(ports) != ports.size()) {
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
  ~DemoSimulator() {
    simulator_.kill();
    simulator_.waitForFinished(5000);
  }
  DemoSimulator(const DemoSimulator&) = delete;
  DemoSimulator& operator=(const DemoSimulator&) = delete;

  bool Ready() const { return ready_; }
  void Go() {
    simulator_.write("go\n");
    simulator_.waitForBytesWritten(1000);
  }
  bool Running() const { return simulator_.state() != QProcess::NotRunning; }

  std::string error;

 private:
  QTemporaryDir work_;
  QProcess simulator_;
  bool ready_ = false;
};

}  // namespace sondarix_test
