#include "sondarix/formats/DxfSnapshot.h"

#include <unordered_set>

#include "sondarix/canvas/model/CanvasModel.h"

namespace {

template <class Kind>
std::unique_ptr<TKShape> CopyAs(const TKShape& shape) {
  const auto* kind = dynamic_cast<const Kind*>(&shape);
  return kind ? std::make_unique<Kind>(*kind) : nullptr;
}

// A copy of the shape as what it is; null for a kind no DXF entity stands for.
std::unique_ptr<TKShape> Copy(const TKShape& shape) {
  for (auto copy : {CopyAs<TKPoint>, CopyAs<TKLine>, CopyAs<TKCircle>, CopyAs<TKRectangle>, CopyAs<TKEllipse>,
                    CopyAs<TKText>, CopyAs<TKPolyline>, CopyAs<TKArc>})
    if (std::unique_ptr<TKShape> copied = copy(shape)) return copied;
  return nullptr;
}

}  // namespace

DxfSnapshot::DxfSnapshot(const CanvasModel& canvas)
    : left(canvas.WorldLeft), right(canvas.WorldRight), top(canvas.WorldTop), bottom(canvas.WorldBottom) {
  std::unordered_set<int32_t> seen;
  shapes.reserve(canvas.Shapes.size());
  for (const auto& shape : canvas.Shapes) {
    if (seen.insert(shape->LayerId).second)
      if (const TKLayer* layer = canvas.FindLayer(shape->LayerId)) layers.emplace_back(layer->Id, layer->Name);
    if (!shape->Visible) continue;
    if (std::unique_ptr<TKShape> copy = Copy(*shape)) shapes.push_back(std::move(copy));
  }
}
