#pragma once
// The latency watch: the map timer writes the duration of its last tick and
// the running mean; the group turns lime below the tolerance, red at or above.
#include <QWidget>

class QGroupBox;
class QLineEdit;

class TfLatency : public QWidget {
  Q_OBJECT

 public:
  explicit TfLatency(QWidget* parent = nullptr);

  QGroupBox* gLatency = nullptr;
  QLineEdit* eCurrentLatency = nullptr;
  QLineEdit* eLatencyAveraged = nullptr;
  QLineEdit* eLatencyTol = nullptr;

  void FormCreate();
  void eLatencyTolChange();
  void eCurrentLatencyChange();
};

extern TfLatency* fLatency;
