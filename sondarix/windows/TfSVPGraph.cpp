#include "sondarix/windows/TfSVPGraph.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "platform/NumberText.h"
#include "platform/widgets/Colors.h"

TfSVPGraph* fSVPGraph = nullptr;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The graph's paint box: painting and the mouse go to the editor's handlers.
class SvpPaintBox : public QWidget {
 public:
  explicit SvpPaintBox(TfSVPGraph* owner) : QWidget(owner), owner_(owner) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override { owner_->PaintBox1Paint(); }
  void mousePressEvent(QMouseEvent* e) override {
    owner_->PaintBox1MouseDown(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    owner_->PaintBox1MouseMove(e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    owner_->PaintBox1MouseUp(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { owner_->PaintBox1DblClick(); }

 private:
  TfSVPGraph* owner_;
};

void DrawGrid(QPainter& p, const SvpGraphView& v) {
  const int width = v.Width, height = v.Height;
  const QPen grid(ToQColor(clSilver), 1, Qt::DotLine);
  for (const double sv : GridValues(std::floor(v.MinSV / 10) * 10, v.MaxSV, 10)) {
    const int x = v.SVToX(sv);
    if (x < 60 || x > width - 20) continue;
    p.setPen(grid);
    p.drawLine(x, 20, x, height - 40);
    p.setPen(Qt::black);  // labels in the font's colour, not the grid pen's
    p.drawText(x - 15, height - 35 + p.fontMetrics().ascent(), Q(FloatToStrF(sv, ffFixed, 15, 0)));
  }
  const double step = v.DepthGridStep();
  for (const double d : GridValues(std::floor(v.MinDepth / step) * step, v.MaxDepth, step)) {
    const int y = v.DepthToY(d);
    if (y < 20 || y > height - 40) continue;
    p.setPen(grid);
    p.drawLine(60, y, width - 20, y);
    p.setPen(Qt::black);
    p.drawText(5, y - 6 + p.fontMetrics().ascent(), Q(FloatToStrF(d, ffFixed, 15, 0) + "m"));
  }
  p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  p.drawLine(60, 20, 60, height - 40);
  p.drawLine(60, height - 40, width - 20, height - 40);
  QFont bold = p.font();
  bold.setBold(true);
  p.setFont(bold);
  p.drawText(width / 2 - 30, height - 18 + p.fontMetrics().ascent(), "SV (m/s)");
  bold.setBold(false);
  p.setFont(bold);
}

void DrawProfile(QPainter& p, const SvpGraphView& v, const std::vector<TSVPPoint>& points, int dragIndex) {
  if (points.empty()) return;
  p.setPen(QPen(ToQColor(clBlue), 1, Qt::SolidLine));
  QPolygon line;
  for (const TSVPPoint& point : points) line << QPoint(v.SVToX(point.SV), v.DepthToY(point.Depth));
  p.drawPolyline(line);
  for (size_t i = 0; i < points.size(); ++i) {
    TColor fill = clBlue, outline = clNavy;
    if (points[i].Selected) {
      fill = clRed;
      outline = clMaroon;
    } else if (static_cast<int>(i) == dragIndex) {
      fill = clLime;
      outline = clGreen;
    }
    p.setPen(ToQColor(outline));
    p.setBrush(ToQColor(fill));
    p.drawEllipse(QRect(QPoint(line[static_cast<int>(i)].x() - 4, line[static_cast<int>(i)].y() - 4),
                        QPoint(line[static_cast<int>(i)].x() + 4, line[static_cast<int>(i)].y() + 4)));
  }
  p.setBrush(Qt::NoBrush);
}

void DrawLasso(QPainter& p, const std::vector<QPoint>& lasso, bool active) {
  if (lasso.size() < 2) return;
  p.setPen(QPen(ToQColor(clRed), 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  const QPolygon outline(QList<QPoint>(lasso.begin(), lasso.end()));
  if (active)
    p.drawPolygon(outline);
  else
    p.drawPolyline(outline);
}

QPushButton* Button(QWidget* owner, const char* name, const char* caption) {
  auto* button = new QPushButton(caption, owner);
  button->setObjectName(name);
  return button;
}

}  // namespace

// On top like the profile window that opens it, so the modal editor never
// hides behind that window.
TfSVPGraph::TfSVPGraph(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName("fSVPGraph");
  setWindowTitle("SVP Profile Graph - Drag Points or Lasso Select");
  resize(900, 550);
  QFont tahoma("Tahoma");
  tahoma.setPointSize(8);
  setFont(tahoma);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(5);
  PaintBox1 = new SvpPaintBox(this);
  PaintBox1->setObjectName("PaintBox1");
  PanelGrid = new QWidget(this);
  PanelGrid->setObjectName("PanelGrid");
  StringGrid1 = new QTableWidget(0, 3, PanelGrid);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setHorizontalHeaderLabels({"Depth (m)", "SV (m/s)", "Hits"});
  StringGrid1->verticalHeader()->hide();
  for (int column = 0; column < 3; ++column) StringGrid1->setColumnWidth(column, 60);
  bAddRow = Button(PanelGrid, "bAddRow", "Add Row");
  bDeleteRow = Button(PanelGrid, "bDeleteRow", "Delete Row");
  for (QPushButton* button : {bAddRow, bDeleteRow}) button->setFixedHeight(40);
  auto* gridLayout = new QVBoxLayout(PanelGrid);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->addWidget(StringGrid1, 1);
  gridLayout->addWidget(bAddRow);
  gridLayout->addWidget(bDeleteRow);
  Splitter1->addWidget(PaintBox1);
  Splitter1->addWidget(PanelGrid);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setSizes({700, 195});

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(50);
  Label1 = new QLabel("Drag points to edit SV, or draw lasso to select spikes", Panel1);
  Label1->setObjectName("Label1");
  bDeleteSelected = Button(Panel1, "bDeleteSelected", "Delete Selected (0)");
  bDeleteSelected->setEnabled(false);
  bSaveAndClose = Button(Panel1, "bSaveAndClose", "Save && Close");
  bCancel = Button(Panel1, "bCancel", "Cancel");
  auto* panelLayout = new QHBoxLayout(Panel1);
  panelLayout->addWidget(Label1, 1);
  for (QPushButton* button : {bDeleteSelected, bSaveAndClose, bCancel}) panelLayout->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Splitter1, 1);
  layout->addWidget(Panel1);

  connect(bAddRow, &QPushButton::clicked, this, &TfSVPGraph::bAddRowClick);
  connect(bDeleteRow, &QPushButton::clicked, this, &TfSVPGraph::bDeleteRowClick);
  connect(StringGrid1, &QTableWidget::cellClicked, this, &TfSVPGraph::StringGrid1Click);
  connect(bDeleteSelected, &QPushButton::clicked, this, &TfSVPGraph::bDeleteSelectedClick);
  connect(bSaveAndClose, &QPushButton::clicked, this, &TfSVPGraph::bSaveAndCloseClick);
  connect(bCancel, &QPushButton::clicked, this, &TfSVPGraph::bCancelClick);
}

void TfSVPGraph::SyncViewSize() {
  View.Width = PaintBox1->width();
  View.Height = PaintBox1->height();
}

void TfSVPGraph::LoadFromStrings(const std::vector<std::string>& lines) {
  Points = LoadSvpPoints(lines);
  AutoRange();
  RefreshGrid();
  PaintBox1->update();
}

void TfSVPGraph::SaveToStrings(std::vector<std::string>& lines, int maxDepth, int& dropped) const {
  lines = SvpPointsByDepth(Points, maxDepth, dropped);
}

void TfSVPGraph::AutoRange() { View.AutoRange(Points); }

void TfSVPGraph::RefreshGrid() {
  StringGrid1->setRowCount(static_cast<int>(Points.size()));
  for (size_t i = 0; i < Points.size(); ++i) {
    const int row = static_cast<int>(i);
    const std::string cells[] = {IntToStr(Points[i].Depth), FloatToStrF(Points[i].SV, ffFixed, 10, 2),
                                 IntToStr(Points[i].Hits)};
    for (int column = 0; column < 3; ++column)
      StringGrid1->setItem(row, column, new QTableWidgetItem(Q(cells[column])));
  }
}

void TfSVPGraph::RebuildFromGrid() {
  const auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    return item ? item->text().toStdString() : std::string();
  };
  Points.clear();
  for (int row = 0; row < StringGrid1->rowCount(); ++row) {
    TSVPPoint point;
    double sv = 0;
    if (!TryStrToInt(cell(row, 0), point.Depth) || !TryStrToFloat(cell(row, 1), sv)) continue;
    point.SV = sv;
    point.Hits = StrToIntDef(cell(row, 2), 1);
    Points.push_back(point);
  }
  AutoRange();
  Modified = true;
}

void TfSVPGraph::PaintBox1Paint() {
  SyncViewSize();
  QPainter p(PaintBox1);
  p.fillRect(PaintBox1->rect(), Qt::white);
  DrawGrid(p, View);
  DrawProfile(p, View, Points, DragIndex);
  DrawLasso(p, Lasso, LassoActive);
}

void TfSVPGraph::PaintBox1MouseDown(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  SyncViewSize();
  const int hit = FindPointAt(Points, View, x, y);
  if (hit >= 0) {
    Dragging = true;
    DragIndex = hit;
    PaintBox1->setCursor(Qt::SizeAllCursor);
  } else {
    Lasso.clear();
    Lasso.emplace_back(x, y);
    LassoActive = true;
  }
}

void TfSVPGraph::PaintBox1MouseMove(int x, int y) {
  SyncViewSize();
  if (Dragging && DragIndex >= 0 && DragIndex < static_cast<int>(Points.size())) {
    if (DragPointTo(Points[static_cast<size_t>(DragIndex)], View.XToSV(x))) {
      RefreshGrid();
      Modified = true;
      PaintBox1->update();
    }
  } else if (LassoActive && !Lasso.empty()) {
    if (std::abs(x - Lasso.back().x()) > 3 || std::abs(y - Lasso.back().y()) > 3) Lasso.emplace_back(x, y);
    PaintBox1->update();
  } else {
    PaintBox1->setCursor(FindPointAt(Points, View, x, y) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  Label1->setText(Q("SV: " + FloatToStrF(View.XToSV(x), ffFixed, 15, 1) + " m/s  Depth: " +
                    FloatToStrF(View.YToDepth(y), ffFixed, 15, 1) + " m  (Drag point to edit SV)"));
}

void TfSVPGraph::PaintBox1MouseUp(Qt::MouseButton button, int, int) {
  if (button != Qt::LeftButton) return;
  if (Dragging) {
    Dragging = false;
    DragIndex = -1;
    PaintBox1->setCursor(Qt::ArrowCursor);
    AutoRange();
    PaintBox1->update();
  } else if (LassoActive) {
    LassoActive = false;
    if (Lasso.size() >= 3) {
      SelectInLasso(Points, Lasso, View);
      ShowSelectionCount();
    }
    PaintBox1->update();
  }
}

void TfSVPGraph::ShowSelectionCount() {
  int selected = 0;
  for (const TSVPPoint& point : Points) selected += point.Selected ? 1 : 0;
  bDeleteSelected->setText(QString("Delete Selected (%1)").arg(selected));
  bDeleteSelected->setEnabled(selected > 0);
}

void TfSVPGraph::PaintBox1DblClick() {
  AutoRange();
  PaintBox1->update();
}

void TfSVPGraph::wheelEvent(QWheelEvent* event) {
  FormMouseWheel(event->angleDelta().y(), event->globalPosition().toPoint());
  event->accept();
}

void TfSVPGraph::FormMouseWheel(int delta, const QPoint& globalPosition) {
  SyncViewSize();
  const QPoint at = PaintBox1->mapFromGlobal(globalPosition);
  View.WheelZoom(at.x(), at.y(), delta);
  PaintBox1->update();
}

void TfSVPGraph::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PaintBox1->update();
}

void TfSVPGraph::bAddRowClick() {
  const int row = StringGrid1->rowCount();
  StringGrid1->setRowCount(row + 1);
  const TSVPPoint last = Points.empty() ? TSVPPoint{-1, 1500, 0, false} : Points.back();
  const std::string cells[] = {IntToStr(static_cast<long long>(last.Depth) + 1), FloatToStrF(last.SV, ffFixed, 10, 2),
                               "0"};
  for (int column = 0; column < 3; ++column) StringGrid1->setItem(row, column, new QTableWidgetItem(Q(cells[column])));
  RebuildFromGrid();
  PaintBox1->update();
}

void TfSVPGraph::bDeleteRowClick() {
  const int row = StringGrid1->currentRow();
  if (row < 0 || row >= StringGrid1->rowCount()) return;
  // The only remaining data row stays, with its text.
  if (StringGrid1->rowCount() > 1) StringGrid1->removeRow(row);
  RebuildFromGrid();
  PaintBox1->update();
}

void TfSVPGraph::StringGrid1Click() {
  const int row = StringGrid1->currentRow();
  if (row < 0 || row >= static_cast<int>(Points.size())) return;
  for (size_t i = 0; i < Points.size(); ++i) Points[i].Selected = static_cast<int>(i) == row;
  PaintBox1->update();
}

void TfSVPGraph::bDeleteSelectedClick() {
  std::vector<TSVPPoint> kept;
  for (const TSVPPoint& point : Points)
    if (!point.Selected) kept.push_back(point);
  Points = std::move(kept);
  Modified = true;
  Lasso.clear();
  bDeleteSelected->setText("Delete Selected (0)");
  bDeleteSelected->setEnabled(false);
  RefreshGrid();
  AutoRange();
  PaintBox1->update();
}

void TfSVPGraph::bSaveAndCloseClick() {
  RebuildFromGrid();
  accept();
}

void TfSVPGraph::bCancelClick() { reject(); }
