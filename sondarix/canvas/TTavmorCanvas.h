#pragma once
// The map control of Sondarix: layers and shapes in world coordinates (from
// CanvasModel), painted through a back bitmap, with mouse and keyboard drawing,
// selection, view changes and the navigation overlays.
//
// The layout, DXF and XYZ file members are defined in their own source files
// beside the file formats; they are declared here because they belong to the
// control's public interface.
#include <QImage>
#include <QStaticText>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "sondarix/canvas/NavigationSource.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/canvas/model/ShapeGridIndex.h"
#include "sondarix/canvas/model/ShapePass.h"

class TKPainter;
class QPainter;

// Event types. Sender is the canvas. Button codes: 1 left, 2 right, 4 middle;
// shift codes: 1 Shift, 2 Ctrl, 4 Alt.
using TKShapeSelectedEvent = std::function<void(QObject* Sender, short ShapeType, int32_t ShapeNumber)>;
using TKWorldMouseMoveEvent = std::function<void(QObject* Sender, short Shift, double X, double Y,
                                                 double Magnitude, double Angle)>;
using TKWorldMouseDownEvent = std::function<void(QObject* Sender, short Button, short Shift,
                                                 short Action, double X, double Y)>;
using TKDrawBeginEvent = std::function<void(QObject* Sender, short ShapeType, double X, double Y)>;

class TTavmorCanvas : public QWidget, public CanvasModel {
  Q_OBJECT

 public:
  explicit TTavmorCanvas(QWidget* parent = nullptr);
  ~TTavmorCanvas() override;

  // --- Events (unassigned until the owner binds them) ---
  TKShapeSelectedEvent OnShapeNumberSelected;
  TKWorldMouseMoveEvent OnWorldMouseMove;
  TKWorldMouseDownEvent OnWorldMouseDown;
  TKDrawBeginEvent OnDrawBegin;
  TKDrawBeginEvent OnDrawEnd;
  // The control's own double click (the main window tests IsPointInGGAOverlay)
  // and key press (raised before the canvas handles the key). Key codes are the
  // Windows virtual-key codes (27 Escape, 46 Delete, 'A'..'Z', '0'..'9', 112 F1).
  std::function<void(QObject* Sender)> OnDblClick;
  std::function<void(QObject* Sender, int Key, int Shift)> OnKeyDown;

  // The navigation state the position status box shows; null shows no box.
  void SetNavigationSource(const NavigationSource* source);

  // --- Painting ---
  void Paint(QPainter& target);
  void DrawAllShapes();
  void DrawGrid();
  void DrawScaleBar(TKPainter& canvas);
  int MetafileSave(const QString& fileName, int flag);
  int MetafileToClipboard();
  void PrintView(int mode, const QString& fileName, int flag);
  int ViewDialogShow(int mode, int value);
  void AboutBox();
  // The back bitmap as last rendered (shapes and grid, without overlays).
  const QImage& BackBitmap() const { return BackBitmapImage; }

  // --- Mouse and keyboard, in the control's own order (client pixels) ---
  void MouseDown(int button, int shift, int x, int y);
  void MouseMove(int shift, int x, int y);
  void MouseUp(int button, int shift, int x, int y);
  void KeyDown(int key, int shift);
  void DblClick();
  // One wheel step at the client pixel (x, y).
  void WMMouseWheel(int delta, int x, int y);
  void DrawRubberBand(TKPainter& canvas);

  // --- Navigation overlays ---
  void DrawDistanceOverlay(TKPainter& canvas);
  void DrawDepthLabelsOverlay(TKPainter& canvas);
  void DrawEventLabelsOverlay(TKPainter& canvas);
  void DrawCurrentDepthOverlay(TKPainter& canvas);
  void DrawCurrentSpeedOverlay(TKPainter& canvas);
  void DrawGGAOverlay(TKPainter& canvas);
  bool IsPointInGGAOverlay(int x, int y);

  // --- Files (defined with the file formats) ---
  // CadLoad: 0 failed (canvas unchanged), 1 loaded, 2 the file broke off and
  // its first part was loaded. CadSave: false when the file was not written.
  int CadLoad(const QString& file, int unused1, int unused2, int keep);
  bool CadSave(const QString& file, int unused);
  // Why the last CadLoad, CadSave or DXFLoad failed or loaded only part of its
  // file, for the caller to show; empty after a clean one.
  QString CadFileMessage;
  // Reads the drawing on a worker thread under a progress window and fills
  // the map in slices meanwhile, so timers and receivers go on; returns once
  // the load has ended. DXFLoadReplace is the same load.
  int DXFLoad(const QString& file);
  int DXFLoadReplace(const QString& file);
  int DXFSave(const QString& file);
  bool XYZLoad(const QString& file, int32_t layer, double min, double max);
  TKBlock* FindBlock(const QString& name) const;
  int32_t GetOrCreateDXFLayer(const std::string& layerName);

 protected:
  // False renders every shape afresh at each render instead of keeping the
  // lasting part of the back bitmap (a check of the two against each other).
  virtual bool KeepsLastingPart() const { return true; }
  void InvalidateView() override;
  void RepaintView() override;
  void SetScreenCursor(CanvasCursor cursor) override;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The status box's text: empty when there is nothing to show.
  QString GGAOverlayText() const;
  // Top-left corner of the status box's text and the text's size.
  void GGAOverlayBox(const QString& text, int& x, int& y, int& tw, int& th) const;
  // Where the depth and speed box and the status box were drawn in this paint
  // (empty when not drawn): the scale bar keeps clear of them.
  QRect DepthBoxDrawn, StatusBoxDrawn;
  void ClickSelection(int shift, double wx, double wy);
  void StartShape(double wx, double wy);
  void StartPendingPolyline(int32_t typeCode, double wx, double wy);
  void FinishTwoPointShape();
  void RunTool(int x, int y, double wx, double wy);

  // Everything besides the shapes that decides the back bitmap's pixels.
  struct ViewState {
    int Width = 0, Height = 0;
    double Left = 0, Right = 0, Top = 0, Bottom = 0;
    TColor Back = 0, GridColor = 0;
    bool ShowGrid = false, GridAutoScale = false;
    double GridStepX = 0, GridStepY = 0;
    int32_t GridOnTop = 0;
    std::vector<char> LayersShown;
    bool operator==(const ViewState&) const = default;
  };
  ViewState CurrentView() const;
  // Renders background, grid and shapes into the back bitmap when needed.
  void RenderBackBitmap();
  // Background, grid and every shape drawn afresh into the back bitmap,
  // looking only at the shapes the index finds in the view, or at all.
  void RenderAfresh(bool throughIndex);
  void DrawGridInto(QImage& image);
  // Starts the lasting part afresh for `view`.
  void StartLastingPart(const ViewState& view);
  // The shapes after a list key that may show in the view, in list order:
  // those the index finds among the shapes it covers, then every shape after
  // those.
  struct PendingShapes {
    std::vector<TKShape*> Found;
    const TKShapeList* List = nullptr;
    size_t From = 0;
    size_t size() const { return Found.size() + (List->size() - From); }
    TKShape& operator[](size_t i) const {
      return i < Found.size() ? *Found[i] : *(*List)[From + (i - Found.size())];
    }
  };
  PendingShapes ShapesAfter(uint32_t key) const;
  // Draws the shapes into the back bitmap as a whole render does.
  void DrawShapes(const PendingShapes& shapes);
  // Extends the index over the shapes after it, up to the first shape on a
  // layer in `changing`.
  void CoverSettledShapes(const std::vector<int32_t>& changing);
  // Draws the pending shapes into the lasting part up to the first on a layer
  // in `changing`; returns how many it took.
  size_t ExtendLastingPart(const PendingShapes& pending, const std::vector<int32_t>& changing);
  // The back bitmap: the lasting part with the pending shapes from `from` on
  // drawn over it.
  void ComposeBackBitmap(const PendingShapes& pending, size_t from);
  // The back bitmap when the lasting part reached the limit of shapes drawn.
  void ComposeCappedBackBitmap();

  // Own double-click detection, so the notification precedes its press as
  // the control's order has it, whatever order Qt delivers them in.
  bool IsSecondClick(const QMouseEvent& event) const;
  struct PressRecord {
    quint64 Timestamp = 0;
    int Button = 0;
    QPoint Position;
    bool WasDouble = false;
    bool AwaitingDoubleEvent = false;
  } LastPress;

  // Depth-label texts laid out once and reused by every paint while the label
  // font stays the same; most labels repeat a few depth values.
  struct PreparedLabel {
    QStaticText Text;
    int Width = 0;
  };
  std::unordered_map<QString, PreparedLabel> DepthLabelTexts;
  QString DepthLabelTextsFont;

  QImage BackBitmapImage;
  const NavigationSource* Navigation = nullptr;

  // The part of the back bitmap that lasts from render to render while the
  // view stays and only shapes further down the list change (the vessel, the
  // newest track points): the background, the grid below the shapes and the
  // shapes up to a place in the list. Texts are drawn over every other shape,
  // so the lasting part only notes which of its texts show. A render copies
  // it, draws the shapes after that place over the copy, then the texts;
  // shapes on layers that did not change since the last render join the
  // lasting part.
  struct LastingPart {
    bool Valid = false;
    ViewState View;
    QImage Shapes;  // background, grid below, shapes other than texts
    std::vector<TKShape*> Texts;  // the texts that show, drawn over at each render
    uint32_t End = 0;  // list key of the last shape drawn in
    // It holds as many shapes as a render draws: nothing after them shows.
    bool Capped = false;
    std::optional<ShapePass> Pass;
  } Lasting;
  uint64_t ChangesAtLastRender = 0;
  ViewState LastView;
  ShapeGridIndex Culling;
};
