#pragma once
// The run-line window: planned survey lines along a route the user draws on
// the main window's map, either perpendicular cross lines at a fixed spacing
// along every route segment or parallel copies of the route on both sides.
// Everything is drawn on the map layer "Tavmor_Runlines".
#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TTavmorCanvas;

class TfRunline1 : public QWidget {
  Q_OBJECT

 public:
  explicit TfRunline1(QWidget* parent = nullptr);

  QGroupBox* gStep1 = nullptr;
  QLabel* lRouteStatus = nullptr;
  QPushButton* bDrawRoute = nullptr;
  QGroupBox* gStep2 = nullptr;
  QLineEdit* eSpacing = nullptr;
  QLineEdit* eLength = nullptr;
  QGroupBox* gStep3 = nullptr;
  QRadioButton* rbPerpendicular = nullptr;
  QRadioButton* rbParallel = nullptr;
  QGroupBox* gActions = nullptr;
  QPushButton* bGenerate = nullptr;
  QPushButton* bClear = nullptr;
  QPushButton* bClose = nullptr;

  std::vector<QPointF> Route;  // world coordinates, in drawing order
  int32_t RunlineLayerId = -1;
  bool RouteValid = false;

  // The vertices of a finished route drawing (from the main window).
  void SetRoute(const std::vector<QPointF>& points);

  void FormCreate();
  void FormShow();
  void bDrawRouteClick();
  void bGenerateClick();
  void bClearClick();
  void eSpacingChange();
  void eLengthChange();
  void rbPerpendicularClick();
  void rbParallelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void GenerateRunlines();
  void ClearRunlines();
  void SetStatus(const QString& text, int32_t color);
  static TTavmorCanvas* Canvas();
};

extern TfRunline1* fRunline1;
