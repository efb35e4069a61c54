#pragma once
// The sound-velocity graph editor: the averaged list of the profile window
// drawn as a profile (SV across, depth downward) beside a grid of the same
// points. Points are dragged sideways to change their SV, spikes are lassoed
// and deleted, grid rows edited, added and deleted; "Save && Close" hands the
// points back to the profile window, which shows the editor modally.
#include <QDialog>
#include <string>
#include <vector>

#include "sondarix/survey/SvpGraphModel.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;

class TfSVPGraph : public QDialog {
  Q_OBJECT

 public:
  explicit TfSVPGraph(QWidget* parent = nullptr);

  QWidget* PaintBox1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* PanelGrid = nullptr;
  QTableWidget* StringGrid1 = nullptr;  // data rows only; the header row is the table's header
  QPushButton* bAddRow = nullptr;
  QPushButton* bDeleteRow = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* bDeleteSelected = nullptr;
  QPushButton* bSaveAndClose = nullptr;
  QPushButton* bCancel = nullptr;

  std::vector<TSVPPoint> Points;
  std::vector<QPoint> Lasso;
  bool LassoActive = false;
  bool Dragging = false;
  int DragIndex = -1;
  bool Modified = false;
  SvpGraphView View;  // margins, ranges and the paint box's size

  void LoadFromStrings(const std::vector<std::string>& lines);
  // The points by depth, lines 0 .. maxDepth; `dropped` counts the points
  // outside those depths.
  void SaveToStrings(std::vector<std::string>& lines, int maxDepth, int& dropped) const;

  void AutoRange();
  void RefreshGrid();
  void RebuildFromGrid();

  void PaintBox1Paint();
  void PaintBox1MouseDown(Qt::MouseButton button, int x, int y);
  void PaintBox1MouseMove(int x, int y);
  void PaintBox1MouseUp(Qt::MouseButton button, int x, int y);
  void PaintBox1DblClick();
  void FormMouseWheel(int delta, const QPoint& globalPosition);
  void bAddRowClick();
  void bDeleteRowClick();
  void StringGrid1Click();
  void bDeleteSelectedClick();
  void bSaveAndCloseClick();
  void bCancelClick();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SyncViewSize();
  void ShowSelectionCount();
};

extern TfSVPGraph* fSVPGraph;
