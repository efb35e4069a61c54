#pragma once
// Qt keeps settings of its own, such as the file dialog's history and last
// folder, under XDG_CONFIG_HOME. A test process points that at a folder of its
// own, removed when the process ends, so no test changes the user's home and
// tests running side by side share no settings file.
#include <QTemporaryDir>
#include <QtGlobal>

class PrivateConfigHome {
 public:
  PrivateConfigHome() { qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit()); }

 private:
  QTemporaryDir dir_;
};
