// Mouse and keyboard: drawing tools, click selection, pan and zoom drags,
// wheel zoom, distance measuring, Escape and Delete, and the rubber band.
// Qt's events are translated into the control's own sequence: the second
// press of a double click arrives as the double-click notification followed
// by the press, and each wheel event is one zoom step.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/canvas/model/TKPainter.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4;
constexpr int kShiftShift = 1, kShiftCtrl = 2, kShiftAlt = 4;
constexpr int kKeyEscape = 27, kKeyDelete = 46;

int ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return kButtonLeft;
    case Qt::RightButton: return kButtonRight;
    case Qt::MiddleButton: return kButtonMiddle;
    default: return 0;
  }
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= kShiftShift;
  if (modifiers & Qt::ControlModifier) shift |= kShiftCtrl;
  if (modifiers & Qt::AltModifier) shift |= kShiftAlt;
  return shift;
}

// Windows virtual-key code of a Qt key, for the keys a handler may test.
int VirtualKey(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Delete: return kKeyDelete;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    default: return key;
  }
}

}  // namespace

// --- Qt events ---

bool TTavmorCanvas::IsSecondClick(const QMouseEvent& event) const {
  if (!LastPress.Button || LastPress.WasDouble || ButtonCode(event.button()) != LastPress.Button)
    return false;
  const QStyleHints* hints = QGuiApplication::styleHints();
  const QPoint moved = event.position().toPoint() - LastPress.Position;
  return event.timestamp() - LastPress.Timestamp <= static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
         moved.manhattanLength() <= hints->mouseDoubleClickDistance();
}

void TTavmorCanvas::mousePressEvent(QMouseEvent* event) {
  const int button = ButtonCode(event->button());
  if (!button) return;
  const bool second = IsSecondClick(*event);
  const QPoint p = event->position().toPoint();
  LastPress = PressRecord{event->timestamp(), button, p, second, true};
  if (second && button == kButtonLeft) DblClick();
  MouseDown(button, ShiftCode(event->modifiers()), p.x(), p.y());
}

void TTavmorCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  const int button = ButtonCode(event->button());
  if (!button) return;
  if (LastPress.AwaitingDoubleEvent && LastPress.Button == button &&
      LastPress.Timestamp == event->timestamp()) {
    // Qt's notification for a press already handled.
    if (!LastPress.WasDouble && button == kButtonLeft) DblClick();
    LastPress.AwaitingDoubleEvent = false;
    LastPress.WasDouble = true;
    return;
  }
  // A double click delivered without its second press.
  const QPoint p = event->position().toPoint();
  LastPress = PressRecord{event->timestamp(), button, p, true, false};
  if (button == kButtonLeft) DblClick();
  MouseDown(button, ShiftCode(event->modifiers()), p.x(), p.y());
}

void TTavmorCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseMove(ShiftCode(event->modifiers()), p.x(), p.y());
}

void TTavmorCanvas::mouseReleaseEvent(QMouseEvent* event) {
  LastPress.AwaitingDoubleEvent = false;
  const int button = ButtonCode(event->button());
  if (!button) return;
  const QPoint p = event->position().toPoint();
  MouseUp(button, ShiftCode(event->modifiers()), p.x(), p.y());
}

void TTavmorCanvas::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  // Gesture start and end carry no rotation; they are not wheel steps.
  if (delta == 0 && (event->phase() == Qt::ScrollBegin || event->phase() == Qt::ScrollEnd)) return;
  const QPoint p = event->position().toPoint();
  WMMouseWheel(delta, p.x(), p.y());
  event->accept();
}

void TTavmorCanvas::keyPressEvent(QKeyEvent* event) {
  KeyDown(VirtualKey(event->key()), ShiftCode(event->modifiers()));
}

// --- The control's own handlers ---

void TTavmorCanvas::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TTavmorCanvas::StartShape(double wx, double wy) {
  ShapeInProgress = true;
  ToolEngaged = true;
  RubberStartX = RubberEndX = wx;
  RubberStartY = RubberEndY = wy;
  SetScreenCursor(CanvasCursor::Cross);
  if (OnDrawBegin) OnDrawBegin(this, static_cast<short>(DrawAction), wx, wy);
}

void TTavmorCanvas::StartPendingPolyline(int32_t typeCode, double wx, double wy) {
  auto poly = std::make_unique<TKPolyline>();
  poly->Id = NextShapeId++;
  poly->LayerId = CurrentLayer;
  poly->TypeCode = typeCode;
  poly->Closed = typeCode == stPolygon;
  if (const TKLayer* layer = FindLayer(CurrentLayer)) {
    poly->PenColor = layer->PenColor;
    poly->PenWidth = layer->PenWidth;
    if (typeCode == stPolygon) {
      poly->BrushColor = layer->BrushColor;
      poly->BrushStyle = layer->BrushStyle;
    }
  }
  poly->AddPoint(wx, wy);
  PendingPolyline = std::move(poly);
  StartShape(wx, wy);
}

void TTavmorCanvas::FinishTwoPointShape() {
  ShapeInProgress = false;
  RubberStartX = RubberStartY = RubberEndX = RubberEndY = 0;
  Dirty = true;
  update();
}

void TTavmorCanvas::ClickSelection(int shift, double wx, double wy) {
  const bool adding = shift & (kShiftShift | kShiftCtrl);
  const int32_t id = GetShapeAt(wx, wy);
  TKShape* shape = id >= 0 ? FindShape(id) : nullptr;
  if (!adding) ClearSelection();
  if (shape) {
    shape->Selected = true;
    Shapes.Touch(*shape);
    Selection.push_back(id);
    if (OnShapeNumberSelected) OnShapeNumberSelected(this, static_cast<short>(shape->TypeCode), id);
  }
  Dirty = true;
  update();
}

void TTavmorCanvas::RunTool(int x, int y, double wx, double wy) {
  const bool differs = wx != RubberStartX || wy != RubberStartY;
  switch (DrawAction) {
    case 1:  // rectangle
      if (!ShapeInProgress) return StartShape(wx, wy);
      if (differs) DrawRectangle(RubberStartX, RubberStartY, wx, wy, CurrentLayer);
      return FinishTwoPointShape();
    case 3:  // line chain
      if (!ShapeInProgress) return StartShape(wx, wy);
      if (!differs) return;
      DrawLine(RubberStartX, RubberStartY, wx, wy, CurrentLayer);
      RubberStartX = wx, RubberStartY = wy;
      update();
      return;
    case 4:  // ellipse
      if (!ShapeInProgress) return StartShape(wx, wy);
      if (wx != RubberStartX && wy != RubberStartY)
        DrawTwoPointEllipse(RubberStartX, RubberStartY, wx, wy, CurrentLayer);
      return FinishTwoPointShape();
    case 5:
    case 6:
    case 8:  // polyline, polygon, spline
      if (!ShapeInProgress || !PendingPolyline) return StartPendingPolyline(DrawAction, wx, wy);
      if (!differs) return;
      PendingPolyline->AddPoint(wx, wy);
      RubberStartX = wx, RubberStartY = wy;
      Dirty = true;
      update();
      return;
    case 10:  // three-point curve: start, control point, end
      if (!ShapeInProgress || !PendingPolyline) return StartPendingPolyline(stArc, wx, wy);
      PendingPolyline->AddPoint(wx, wy);
      RubberStartX = wx, RubberStartY = wy;
      if (PendingPolyline->PointCount() >= 3) {
        PendingPolyline->UpdateBounds();
        Shapes.push_back(std::move(PendingPolyline));
        ++ShapeCount;
        ShapeInProgress = false;
        RubberStartX = RubberStartY = 0;
      }
      Dirty = true;
      update();
      return;
    case 17:  // point
      DrawPoint(wx, wy, CurrentLayer);
      if (OnDrawEnd) OnDrawEnd(this, static_cast<short>(DrawAction), wx, wy);
      if (!KeepDrawAction) DrawAction = 0;
      update();
      return;
    case 19:  // circle
      if (!ShapeInProgress) return StartShape(wx, wy);
      if (const double r = std::hypot(wx - RubberStartX, wy - RubberStartY); r > 0)
        DrawCircle(RubberStartX, RubberStartY, r, CurrentLayer);
      return FinishTwoPointShape();
    case -3:  // zoom window
      if (!ShapeInProgress) {
        ShapeInProgress = ToolEngaged = true;
        RubberStartX = RubberEndX = wx;
        RubberStartY = RubberEndY = wy;
        SetScreenCursor(CanvasCursor::Cross);
        return;
      } else {
        double w = std::fabs(wx - RubberStartX), h = std::fabs(wy - RubberStartY);
        if (w > 0.001 && h > 0.001) {
          const double cx = (wx + RubberStartX) / 2, cy = (wy + RubberStartY) / 2;
          const double aspect = static_cast<double>(ViewWidth) / std::max(ViewHeight, 1);
          if (w / h > aspect)
            h = w / aspect;
          else
            w = h * aspect;
          if (w < kMinZoomWidth) {
            h *= kMinZoomWidth / w;
            w = kMinZoomWidth;
          }
          WorldLeft = cx - w / 2;
          WorldRight = cx + w / 2;
          WorldBottom = cy - h / 2;
          WorldTop = cy + h / 2;
          Dirty = true;
        }
        ToolEngaged = ShapeInProgress = false;
        SetScreenCursor(CanvasCursor::Default);
        if (!KeepDrawAction) DrawAction = 0;
        update();
        return;
      }
    case -4:  // dynamic zoom
      ZoomDragActive = true;
      DragAnchorX = x;
      DragAnchorY = y;
      return;
    default:
      return;
  }
}

void TTavmorCanvas::MouseDown(int button, int shift, int x, int y) {
  double wx, wy;
  ScreenToWorld(x, y, wx, wy);
  if (button == kButtonRight && (ToolEngaged || ShapeInProgress)) {
    // Right-button finish.
    if (PendingPolyline && PendingPolyline->PointCount() >= 2) {
      PendingPolyline->UpdateBounds();
      Shapes.push_back(std::move(PendingPolyline));
      ++ShapeCount;
      Dirty = true;
    }
    PendingPolyline.reset();
    ShapeInProgress = ToolEngaged = false;
    IgnoreNextLeftClick = true;
    if (OnDrawEnd) OnDrawEnd(this, static_cast<short>(DrawAction), wx, wy);
    if (!KeepDrawAction) DrawAction = 0;
    SetScreenCursor(CanvasCursor::Default);
    update();
    LastDownX = wx, LastDownY = wy;
    return;
  }
  if (OnWorldMouseDown)
    OnWorldMouseDown(this, static_cast<short>(button), static_cast<short>(shift),
                     static_cast<short>(DrawAction), wx, wy);
  if (button == kButtonRight) {
    StartDistanceMeasure(wx, wy);
    return;
  }
  if (button == kButtonLeft) {
    if (IgnoreNextLeftClick) {
      IgnoreNextLeftClick = false;
      LastDownX = wx, LastDownY = wy;
      return;
    }
    if (DrawAction == 0 || DrawAction == -1)
      ClickSelection(shift, wx, wy);
    else
      RunTool(x, y, wx, wy);
  }
  if (button == kButtonMiddle) {
    PanDragActive = true;
    DragAnchorX = x;
    DragAnchorY = y;
    RubberEndX = wx;
    RubberEndY = wy;
    SetScreenCursor(CanvasCursor::SizeAll);
  }
  LastDownX = wx, LastDownY = wy;
}

void TTavmorCanvas::MouseMove(int shift, int x, int y) {
  double wx, wy;
  ScreenToWorld(x, y, wx, wy);
  if (OnWorldMouseMove) {
    const double dx = wx - LastDownX, dy = wy - LastDownY;
    const double angle = dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx) * 180 / kPi;
    OnWorldMouseMove(this, static_cast<short>(shift), wx, wy, std::hypot(dx, dy), angle);
  }
  if (PanDragActive) {
    if (x - DragAnchorX < -2 || x - DragAnchorX > 2 || y - DragAnchorY < -2 || y - DragAnchorY > 2) {
      double ax, ay;
      ScreenToWorld(DragAnchorX, DragAnchorY, ax, ay);
      WorldPan(ax - wx, ay - wy);
      DragAnchorX = x;
      DragAnchorY = y;
    }
  } else if (ZoomDragActive) {
    const int d = DragAnchorY - y;
    if (d < -3 || d > 3) {
      WorldZoom(0, d * 0.01, (WorldLeft + WorldRight) / 2, (WorldTop + WorldBottom) / 2);
      DragAnchorX = x;
      DragAnchorY = y;
    }
  } else if (ToolEngaged) {
    RubberEndX = wx;
    RubberEndY = wy;
    update();
  } else if (Measuring) {
    const double dx = wx - MeasureStartX, dy = wy - MeasureStartY;
    double bearing = dx == 0 && dy == 0 ? 0 : std::atan2(dx, dy) * 180 / kPi;
    if (bearing < 0) bearing += 360;
    UpdateDistanceMeasure(wx, wy, std::hypot(dx, dy), bearing);
  }
}

void TTavmorCanvas::MouseUp(int button, int, int, int) {
  if (button == kButtonMiddle) {
    if (PanDragActive) {
      PanDragActive = false;
      SetScreenCursor(CanvasCursor::Default);
    }
  } else if (button == kButtonRight) {
    if (Measuring) EndDistanceMeasure();
  } else if (button == kButtonLeft) {
    if (PanDragActive) {
      PanDragActive = false;
      SetScreenCursor(CanvasCursor::Default);
    } else if (ZoomDragActive) {
      ZoomDragActive = false;
    }
  }
}

void TTavmorCanvas::KeyDown(int key, int shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
  if (DeleteKeyEnabled && key == kKeyDelete) ShapeSelectDelete();
  if (key == kKeyEscape && (ToolEngaged || ShapeInProgress)) {
    PendingPolyline.reset();
    ToolEngaged = ShapeInProgress = false;
    SetScreenCursor(CanvasCursor::Default);
    update();
  }
}

void TTavmorCanvas::WMMouseWheel(int delta, int x, int y) {
  double wx, wy;
  ScreenToWorld(x, y, wx, wy);
  WorldZoom(0, delta > 0 ? 0.1 : -0.1, wx, wy);
}

void TTavmorCanvas::DrawRubberBand(TKPainter& canvas) {
  if (!ToolEngaged || !ShapeInProgress) return;
  canvas.Pen = TKPainter::PenState{clWhite, 1, psSolid, pmXor};
  canvas.Brush.Style = bsClear;
  int sx, sy, ex, ey;
  WorldToScreen(RubberStartX, RubberStartY, sx, sy);
  WorldToScreen(RubberEndX, RubberEndY, ex, ey);
  auto throughPending = [&]() {
    if (!PendingPolyline || PendingPolyline->Vertices.empty()) return false;
    bool first = true;
    for (const QPointF& v : PendingPolyline->Vertices) {
      int px, py;
      WorldToScreen(v.x(), v.y(), px, py);
      if (first)
        canvas.MoveTo(px, py);
      else
        canvas.LineTo(px, py);
      first = false;
    }
    canvas.LineTo(ex, ey);
    return true;
  };
  switch (DrawAction) {
    case 1:
    case 4:
    case -1:
    case -3:
      canvas.Rectangle(sx, sy, ex, ey);
      break;
    case 3:
      canvas.MoveTo(sx, sy);
      canvas.LineTo(ex, ey);
      break;
    case 5:
    case 8:
    case 10:
      throughPending();
      break;
    case 6:
      if (throughPending()) {
        const QPointF& v = PendingPolyline->Vertices.front();
        int px, py;
        WorldToScreen(v.x(), v.y(), px, py);
        canvas.LineTo(px, py);
      }
      break;
    case 19: {
      const double r = std::hypot(RubberEndX - RubberStartX, RubberEndY - RubberStartY);
      const int p = std::abs(WorldToAbsX(RubberStartX + r) - sx);
      canvas.Ellipse(sx - p, sy - p, sx + p, sy + p);
      break;
    }
    default:
      break;
  }
  canvas.Pen.Mode = pmCopy;
}
