#pragma once
// A status bar of fixed-width text panels, as the geodesy program's main
// window uses it: panel widths are set by the program, the panel under a
// double click is found by its x position.
#include <QString>
#include <QWidget>
#include <vector>

struct TStatusPanel {
  int Width;
  QString Text;
};

// Index of the panel whose range [sum of the widths before it, + its width)
// holds x, or -1 when x lies in no panel.
int StatusPanelAt(const std::vector<TStatusPanel>& panels, int x);

class TStatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit TStatusBar(QWidget* parent = nullptr);

  std::vector<TStatusPanel>& Panels() { return panels_; }
  const std::vector<TStatusPanel>& Panels() const { return panels_; }
  void SetPanelText(int index, const QString& text);
  void SetPanelWidth(int index, int width);
  // x of the last double click in client coordinates.
  int LastDoubleClickX() const { return lastDoubleClickX_; }

  QSize sizeHint() const override;

 signals:
  void DblClick();
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<TStatusPanel> panels_;
  int lastDoubleClickX_ = -1;
};
