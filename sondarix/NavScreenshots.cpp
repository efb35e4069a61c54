// Screenshots: every monitor as a PNG file in the session's PNG folder at the
// screenshot timer's interval, so what the surveyor saw stays on record.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "sondarix/ScreenshotWriter.h"
#include "sondarix/TFNav.h"
#include "sondarix/survey/SessionPaths.h"

void TFNav::tScreenshotTimer() {
  const std::string folder = Paths::Join({SessionRootDir, "PNG"});
  if (!Paths::DirectoryExists(folder) && !Paths::ForceDirectories(folder)) {
    if (screenshotFailures_.ShouldReport("folder"))
      ShowMessageLine("Screenshot folder could not be created: " + folder);
    return;
  }
  // Read separately, as the record has always done: a tick at midnight may
  // pair one day's date with the next day's time.
  const std::string date = FormatDateTime("yyyy-mm-dd", Now());
  const std::string time = FormatDateTime("hhnnss", Now());

  const QList<QScreen*> screens = QGuiApplication::screens();
  std::vector<MonitorRect> monitors;
  for (const QScreen* screen : screens) {
    const QRect area = screen->geometry();
    monitors.push_back({area.left(), area.top(), area.width(), area.height()});
  }
  const std::vector<std::string> names = ScreenshotPlaceNames(monitors);
  for (qsizetype i = 0; i < screens.size(); ++i) {
    const std::string& name = names[static_cast<size_t>(i)];
    // Captured here, on the window thread; encoded and written by the writer's thread.
    const QPixmap picture = screens[i]->grabWindow(0);
    if (picture.isNull()) {
      if (screenshotFailures_.ShouldReport("capture"))
        ShowMessageLine("Screenshot could not be taken of the monitor " + name);
      continue;
    }
    Screenshots->Write(picture.toImage(), Paths::Join({folder, ScreenshotFileName(date, time, name)}));
  }
}

void TFNav::ScreenshotWritten(const std::string& path, bool written) {
  if (written)
    screenshotFailures_.Succeeded();
  else if (screenshotFailures_.ShouldReport("write"))
    ShowMessageLine("Screenshot could not be written: " + path);
}
