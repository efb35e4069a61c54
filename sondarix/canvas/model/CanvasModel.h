#pragma once
// Everything the map canvas knows without a window: layers, shapes and their
// ids, the selection, the world window and its transforms, polygon selection
// and the overlay state. TTavmorCanvas (the widget) derives from it and
// supplies the repaint hooks; tests drive it directly.
//
// Other parts of the system name some members differently; they mean these:
//   BackBitmapDirty -> Dirty, CurrentLayerId -> CurrentLayer,
//   DxfLayerId -> CurrentDxfLayer.
#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/widgets/Colors.h"
#include "sondarix/canvas/model/Shapes.h"
#include "sondarix/canvas/model/TKBlock.h"
#include "sondarix/canvas/model/TKFont.h"
#include "sondarix/canvas/model/TKLayer.h"
#include "sondarix/canvas/model/TKShapeList.h"

class CanvasModel {
 public:
  struct DepthLabel {
    double X = 0, Y = 0, Depth = 0;
  };
  struct EventLabel {
    double X = 0, Y = 0;
    int32_t Number = 0;
  };

  CanvasModel();
  virtual ~CanvasModel();
  CanvasModel(const CanvasModel&) = delete;
  CanvasModel& operator=(const CanvasModel&) = delete;

  // --- Repaint ---
  // Sets Dirty and asks for a paint.
  void Update();
  void Refresh();
  void SetBackColor(TColor color);
  // The colour to draw a shape colour with against BackColor.
  TColor GetContrastColor(TColor color) const;
  static TColor ContrastColor(TColor color, TColor background);

  // --- Layers ---
  int32_t LayerOpen(const QString& name);
  int32_t LayerFindByName(const QString& name) const;
  TKLayer* FindLayer(int32_t id) const;
  void LayerCopy(int32_t from, int32_t to, int32_t mode);
  void LayerSelectShapes(int32_t layer, bool add);
  void LayerDeselectShapes(int32_t layer);
  void LayerClear(int32_t layer);
  void CadClearShapes(int32_t layer);
  void CadClearShapesByLayerName(const QString& name);
  int32_t GetLayerAction(int32_t layer) const;
  void SetLayerAction(int32_t layer, int32_t value);
  TColor GetLayerPenFg(int32_t layer) const;
  void SetLayerPenFg(int32_t layer, TColor color);
  int32_t GetLayerPenWidth(int32_t layer) const;
  void SetLayerPenWidth(int32_t layer, int32_t width);
  int32_t GetLayerPenStyle(int32_t layer) const;
  void SetLayerPenStyle(int32_t layer, int32_t style);
  TColor GetLayerBrushFg(int32_t layer) const;
  void SetLayerBrushFg(int32_t layer, TColor color);
  TColor GetLayerBrushBg(int32_t layer) const;
  void SetLayerBrushBg(int32_t layer, TColor color);
  uint8_t GetLayerBrushStyle(int32_t layer) const;
  void SetLayerBrushStyle(int32_t layer, uint8_t style);
  int32_t GetLayerBrushMode(int32_t layer) const;
  void SetLayerBrushMode(int32_t layer, int32_t mode);
  bool GetLayerVisible(int32_t layer) const;
  void SetLayerVisible(int32_t layer, bool visible);

  // Flags by layer id: set for the visible layers with ids 0 .. NextLayerId.
  // A shape is shown only when its layer id indexes a set flag.
  std::vector<char> VisibleLayerTable() const;
  bool OnVisibleLayer(const TKShape& shape, const std::vector<char>& table) const {
    return shape.LayerId >= 0 && static_cast<size_t>(shape.LayerId) < table.size() &&
           table[static_cast<size_t>(shape.LayerId)];
  }

  // --- Shape registry and creation ---
  TKShape* FindShape(int32_t id) const;
  // Topmost shape hit at the world point that painting would show, or -1.
  int32_t GetShapeAt(double x, double y) const;
  int32_t ShapeHitTest(double x, double y) const { return GetShapeAt(x, y); }
  int32_t DrawLine(double x1, double y1, double x2, double y2, int32_t layer);
  int32_t DrawCircle(double cx, double cy, double radius, int32_t layer);
  int32_t DrawRectangle(double x1, double y1, double x2, double y2, int32_t layer);
  int32_t DrawPoint(double x, double y, int32_t layer);
  int32_t DrawTwoPointEllipse(double x1, double y1, double x2, double y2, int32_t layer);
  int32_t DrawThreePointArc(double x1, double y1, double x2, double y2, double x3, double y3,
                            int32_t layer);
  int32_t TextAdd(int32_t layer, const QString& text, double x, double y, int32_t font);
  int32_t DrawPolyline(const std::vector<QPointF>& points, int32_t layer, bool closed);
  // What a new shape on a layer takes from the canvas: the layer's pen and
  // brush, and for texts the alignment defaults and the font table. Read
  // here, it lets shapes be made on another thread exactly as DrawPoint,
  // DrawPolyline and TextAdd make them; AddShape then puts them on the canvas.
  struct NewShapeLook {
    TKLayer Layer;
    int32_t TextAlign = 0, TextJustify = 0;
    std::vector<TKFont> Fonts;
  };
  NewShapeLook LookOfNewShapes(int32_t layer);
  static std::unique_ptr<TKShape> MakePoint(const NewShapeLook& look, double x, double y);
  // `points` holds two points or more.
  static std::unique_ptr<TKShape> MakePolyline(const NewShapeLook& look, std::vector<QPointF> points, bool closed);
  static std::unique_ptr<TKShape> MakeText(const NewShapeLook& look, const QString& text, double x, double y,
                                           int32_t font);
  // Gives a made shape the next id and appends it; returns the id.
  int32_t AddShape(std::unique_ptr<TKShape> shape);
  int32_t ShapeAdd(int32_t a, int32_t b);
  // Appends a shape that already carries its id (taken from NextShapeId),
  // counts it and sets Dirty; for readers that build shapes themselves.
  void AppendShape(std::unique_ptr<TKShape> shape);

  int32_t GetShapeType(int32_t id) const;
  int32_t GetShapePenWidth(int32_t id) const;
  void SetShapePenWidth(int32_t id, int32_t width);
  TColor GetShapePenFg(int32_t id) const;
  void SetShapePenFg(int32_t id, TColor color);
  int32_t GetShapePenStyle(int32_t id) const;
  void SetShapePenStyle(int32_t id, int32_t style);
  TColor GetShapeBrushFg(int32_t id) const;
  void SetShapeBrushFg(int32_t id, TColor color);
  uint8_t GetShapeBrushStyle(int32_t id) const;
  void SetShapeBrushStyle(int32_t id, uint8_t style);
  int32_t GetShapeBrushMode(int32_t id) const;
  void SetShapeBrushMode(int32_t id, int32_t mode);
  int32_t GetShapeOnLayer(int32_t id) const;
  bool GetShapeIsSelected(int32_t id) const;
  QString GetShapeText(int32_t id) const;
  void SetShapeText(int32_t id, const QString& text);
  QString GetShapeNotes(int32_t id) const;
  void SetShapeNotes(int32_t id, const QString& text);
  int32_t GetShapeZOrder(int32_t id) const;
  void SetShapeZOrder(int32_t id, int32_t value);
  int32_t GetShapeTextAlign(int32_t id) const;
  void SetShapeTextAlign(int32_t id, int32_t value);
  int32_t GetShapeTextJustify(int32_t id) const;
  void SetShapeTextJustify(int32_t id, int32_t value);
  int32_t GetShapePointSize(int32_t id) const;
  void SetShapePointSize(int32_t id, int32_t value);

  int32_t FontOpen(const QString& description);  // "Name,size,styles"
  void CadFontBehaviorReset();
  void LayerFontBehaviorReset(int32_t layer);
  void ShapeFontBehaviorReset(int32_t id);

  // --- Selection and editing ---
  void ShapeSelect(int32_t id, bool add);
  void ShapeDeselect(int32_t id);
  void CadSelectShapes();
  void CadDeselectShapes();
  // The ids of Selection in order; empty stands for "unassigned".
  std::vector<int32_t> GetShapeSelectNumbers() const;
  void ShapeSelectMoveDelta(double dx, double dy);
  void ShapeDelete(int32_t id);
  void CadClearSelectedShapes();
  void ShapeSelectDelete();
  void ClearDrawingState();
  void ShapeToFront(int32_t id);
  void ShapeToBack(int32_t id);
  void ShapeZOrderJump(int32_t id, int32_t n);
  void ShapeToLayer(int32_t id, int32_t layer);
  void ShapeTranslate(int32_t id, double dx, double dy);
  void ShapeScale(int32_t id, double centreX, double centreY, double factorX, double factorY);
  void ShapeRotate(int32_t id, double degrees, double centreX, double centreY);
  void ShapeReflect(int32_t id, int32_t axis, double x, double y);
  int32_t ShapePointCount(int32_t id) const;
  double ShapePointGetX(int32_t id, int32_t i) const;
  double ShapePointGetY(int32_t id, int32_t i) const;
  void ShapePointSet(int32_t id, int32_t i, double x, double y);
  void ShapePointInsert(int32_t id, int32_t i, double x, double y);
  void ShapePointDelete(int32_t id, int32_t i);

  // --- World window ---
  void WorldToScreen(double x, double y, int& px, int& py) const;
  void ScreenToWorld(int px, int py, double& x, double& y) const;
  double GetWorldWidth() const { return WorldRight - WorldLeft; }
  double GetWorldHeight() const { return WorldTop - WorldBottom; }
  int WorldToAbsX(double x) const;
  int WorldToAbsY(double y) const;
  void WorldSet(double left, double top, double right, double bottom);
  void WorldPan(double dx, double dy);
  // Zooming in stops at a window this many world units (metres) wide: a
  // centimetre across the map is far below what a survey resolves, and much
  // further in the coordinates of a grid position run out of digits.
  static constexpr double kMinZoomWidth = 0.01;
  void WorldZoom(int reserved, double factor, double x, double y);
  void WorldExtents();
  // The client area changed size: store it and fit the world window's aspect.
  void ResizeView(int width, int height);
  // For a world window written straight into its fields, with whatever ratio
  // it was stored with: fits it to the client area at once and, until the
  // widget next paints, fits that same stored window again at each resize, so
  // that the first painting shows it fitted once, to the size the window has
  // reached by then (a window manager maximizes a window after its first
  // showing; fitting a fitted window again to another aspect would widen it
  // both ways). WorldSet, WorldZoom and WorldExtents end this; WorldPan moves
  // the stored window along.
  void FitRestoredWorld();
  // The widget painted: later resizes fit the window as it then is.
  void SettleRestoredWorld() { worldFitPending_ = false; }
  bool WorldFitPending() const { return worldFitPending_; }

  // --- Polygon selection and route read-back ---
  static bool PointInPolygon(double x, double y, const std::vector<QPointF>& polygon);
  void ClearSelection();
  void SelectShapesOnLayers(const std::vector<int32_t>& layers);
  void SelectShapesInPolygon(const std::vector<QPointF>& polygon, const std::vector<int32_t>& layers);
  void SelectAllShapesInPolygon(const std::vector<QPointF>& polygon);
  void DeleteSelectedShapes();
  int SelectedShapeCount() const;
  std::vector<QPointF> GetLastPolylinePoints() const;

  // --- Overlay state ---
  void StartDistanceMeasure(double x, double y);
  void UpdateDistanceMeasure(double x, double y, double distance, double bearing);
  void EndDistanceMeasure();
  void AddDepthLabel(double x, double y, double depth);
  void ClearDepthLabels();
  void SetDepthLabelSettings(bool show, double spacing, const QString& fontName, int32_t fontSize,
                             TColor color);
  void AddEventLabel(double x, double y, int32_t number);
  void ClearEventLabels();
  void SetCurrentDepth(double depthHi, double depthLo, bool show);
  void SetCurrentSpeed(double knots, bool show);
  void ToggleDepthSpeedDisplayMode();
  void ToggleGGAOverlayPosition();
  void SetHeadingValid(bool valid);

  // --- Fields ---
  double WorldLeft = 0, WorldRight = 1000, WorldTop = 1000, WorldBottom = 0;
  std::vector<std::unique_ptr<TKLayer>> Layers;
  int32_t CurrentLayer = 0;
  int32_t NextLayerId = 0;
  int32_t CurrentDxfLayer = 0;
  // A shape's fields may be set directly while it is being built, before the
  // next paint; after that, changes go through the methods above (or are
  // reported with Shapes.Touch), so the painter knows to draw it again.
  TKShapeList Shapes;
  int32_t NextShapeId = 1;
  int32_t ShapeCount = 0;
  std::vector<std::unique_ptr<TKBlock>> Blocks;
  std::vector<TKFont> Fonts;
  int16_t CurrentFont = 0;
  int32_t DefaultTextAlign = 0, DefaultTextJustify = 0;
  int32_t DrawAction = 0;
  bool KeepDrawAction = false;
  bool DeleteKeyEnabled = false;
  bool FollowVessel = true;
  bool ShowGrid = false;
  bool GridAutoScale = true;
  double GridStepX = 100, GridStepY = 100;
  TColor GridColor = clSilver;
  int32_t GridOnTop = 0;
  bool ToolEngaged = false, ShapeInProgress = false, IgnoreNextLeftClick = false;
  double RubberStartX = 0, RubberStartY = 0, RubberEndX = 0, RubberEndY = 0;
  bool PanDragActive = false, ZoomDragActive = false;
  int32_t DragAnchorX = 0, DragAnchorY = 0;
  std::unique_ptr<TKPolyline> PendingPolyline;
  std::vector<int32_t> Selection;
  TColor BackColor = clWhite;
  bool Dirty = true;
  double LastDownX = 0, LastDownY = 0;
  bool Measuring = false;
  double MeasureStartX = 0, MeasureStartY = 0, MeasureEndX = 0, MeasureEndY = 0;
  double MeasureDistance = 0, MeasureBearing = 0;
  std::vector<DepthLabel> DepthLabels;
  bool DepthLabelShow = true;
  double DepthLabelSpacing = 10.0;
  QString DepthLabelFontName = QStringLiteral("Arial");
  int32_t DepthLabelFontSize = 12;
  TColor DepthLabelColor = clBlack;
  std::vector<EventLabel> EventLabels;
  double CurrentDepthHi = 0, CurrentDepthLo = 0;
  bool ShowCurrentDepth = false;
  double CurrentSpeed = 0;
  bool ShowCurrentSpeed = false;
  int32_t DepthSpeedDisplayMode = 0;
  int32_t GGAOverlayPosition = 0;
  bool HeadingValid = true;
  // Client size in pixels; the widget keeps it in step with its own size.
  int ViewWidth = 400, ViewHeight = 300;

 protected:
  // Ask for a paint at the next opportunity (invalidate) or at once (repaint).
  virtual void InvalidateView() {}
  virtual void RepaintView() { InvalidateView(); }
  enum class CanvasCursor { Default, Cross, SizeAll };
  virtual void SetScreenCursor(CanvasCursor) {}

 private:
  bool worldFitPending_ = false;
  // The window as restored, while worldFitPending_ holds.
  double restoredLeft_ = 0, restoredRight_ = 0, restoredBottom_ = 0, restoredTop_ = 0;
  // The layer a creation call puts its shape on: `layer`, or "Default"
  // (opened and made current) when no layer has that id.
  TKLayer& CreationLayer(int32_t layer);
  int32_t Register(std::unique_ptr<TKShape> shape);
  // Destroys the selected shapes in one stable pass and empties Selection.
  void RemoveSelectedShapes();
  void RemoveFromSelection(int32_t id);
  // Destroys the shapes of one layer, at the cost of that layer, and drops
  // their ids from Selection.
  void RemoveLayerShapes(int32_t layer);
  // Layers by name and by id, as list positions; rebuilt when the layer list
  // changed size or an entry no longer matches (the list is public).
  void RebuildLayerIndex() const;
  mutable std::unordered_map<QString, size_t> LayerByName;
  mutable std::unordered_map<int32_t, size_t> LayerById;
  mutable size_t IndexedLayerCount = SIZE_MAX;
  // Marks every shape `hit` picks as selected and appends its id to
  // Selection, in drawing order.
  void SelectShapes(const std::function<bool(const TKShape&)>& hit);
  void ResetWorld();
};
