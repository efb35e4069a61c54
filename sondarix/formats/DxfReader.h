#pragma once
// Reads an ASCII DXF drawing for the canvas's DXF layer: the colour of the
// file's layer table, its blocks (lines only) and the entities LINE, CIRCLE,
// ARC, ELLIPSE, SOLID, TRACE, POINT, SPLINE, TEXT, MTEXT, LWPOLYLINE,
// POLYLINE and INSERT. Everything is meant for the one layer, whatever layers
// the file names. The file is read in four passes: presence of ENTITIES,
// layer table, blocks, entities. The reader fills a DxfDrawing and never
// touches the canvas, so it may run on a worker thread while the window
// thread goes on; DxfLoad puts the drawing on the canvas.
#include <QLoggingCategory>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/DxfPairStream.h"
#include "exchange/DxfValues.h"
#include "platform/widgets/Colors.h"
#include "sondarix/canvas/model/TKBlock.h"
#include "sondarix/canvas/model/TKLayer.h"
#include "sondarix/formats/AciColor.h"
#include "sondarix/formats/DxfDrawing.h"

class TKShape;

// The diagnostic lines of a load ("DXF LINE: ..."), off by default; enable
// with the rule "sondarix.dxf.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcDxf)

// Whether every number that places the shape on the map is finite: its
// bounds, and its vertices or ends.
bool FiniteGeometry(const TKShape& shape);

// The first block of this name in `blocks` (exact, case-sensitive), or null.
TKBlock* FindDxfBlock(const std::vector<std::unique_ptr<TKBlock>>& blocks, const QString& name);

// The ceiling on what one load may add: block inserts can turn a small file
// into more shapes than the machine holds (a 337 KB drawing into 10 million),
// and Linux ends a process that overcommits instead of failing its
// allocation. A load stops before it passes either bound.
struct DxfLoadLimits {
  static constexpr int64_t kMaxShapes = 20'000'000;
  // A shape with its share of the lists, as loads of real drawings measure.
  static constexpr uint64_t kBytesPerShape = 200;
  // Left for the rest of the program and the system.
  static constexpr uint64_t kReserveBytes = 512ull << 20;

  int64_t maxShapes = kMaxShapes;
  // The memory the system can still give, asked before the entities are
  // read and then every kMemoryCheckStep shapes.
  std::function<uint64_t()> availableMemory;
};

class DxfLimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the reader needs of the canvas, copied on the window thread before it starts.
struct DxfReadStart {
  int32_t layerId = 0;          // the DXF layer
  std::optional<TKLayer> layer;  // its record; none when the canvas has none
  // The blocks of earlier loads, which the file's inserts may name.
  std::vector<std::unique_ptr<TKBlock>> earlierBlocks;
};

class DxfReader {
 public:
  // Reports how far the passes have come: done of total, in bytes of the
  // file read (the entity pass counts from the file's size on).
  using Progress = std::function<void(long long done, long long total)>;

  DxfReader(const DxfReadStart& start, DxfPairStream& stream, DxfDrawing& drawing, DxfLoadLimits limits = {});

  // Runs the four passes into the drawing. False when the file has no
  // ENTITIES section (then nothing was read). Throws DxfStreamError for a
  // damaged or unreadable file, DxfLimitError when the drawing would pass
  // the load's limits and std::bad_alloc when memory runs out; what was read
  // stays in the drawing.
  bool Read();
  // Reports to `progress` now and then; `fileSize` is the length of the text.
  void ReportTo(Progress progress, long long fileSize);
  // Shapes read so far.
  int ShapesAdded() const { return added_; }

 private:
  // Reads pairs up to the next entry; its type goes to type_. False at the end of the text.
  bool NextEntry();
  // Hands each pair of the current entry to `use` (code, value) up to the
  // next entry; false at the end of the text.
  template <class Use>
  bool ReadPairs(Use&& use) {
    while (stream_.NextPair(pair_)) {
      if (pair_.start) {
        type_.assign(pair_.value);
        return true;
      }
      use(pair_.code, pair_.value);
    }
    return false;
  }
  // A code whose value is a number stored in `target`.
  struct RealGroup {
    int32_t code;
    double& target;
  };
  // Reads the pairs of the current entry: each code of `reals` sets its
  // number, 62 the colour index; `other` sees every other pair.
  template <class Other>
  bool ReadGroups(std::initializer_list<RealGroup> reals, int32_t& color, Other&& other) {
    return ReadPairs([&](int32_t code, std::string_view value) {
      if (code == 62) {
        color = DxfInteger(value);
        return;
      }
      for (const RealGroup& group : reals) {
        if (group.code == code) {
          group.target = Real(value);
          return;
        }
      }
      other(code, value);
    });
  }
  bool ReadGroups(std::initializer_list<RealGroup> reals, int32_t& color) {
    return ReadGroups(reals, color, [](int32_t, std::string_view) {});
  }
  bool ScanForSection(std::string_view name);
  // A number of the current entry; one that is not finite marks the entry unreadable_.
  double Real(std::string_view value) { return DxfReal(value, unreadable_); }

  void ReadLayerTable();
  bool LayerEntry();
  void ReadBlocks();
  bool BlockHeader(TKBlock& block);
  bool BlockLine(TKBlock& block);
  // Before any entity is made: the lines the file's inserts would add, against the limits.
  void CheckInsertExpansion();
  void ReadEntities();
  // One more shape: throws DxfLimitError when it passes the limits.
  void Count();
  // Runs the handler of type_; false at the end of the text.
  bool Entity();
  // Called per entry or pair: now and then tells the progress where the stream is.
  void Tick();

  bool Line();
  bool Circle();
  bool Arc();
  bool Ellipse();
  bool Insert();
  bool Solid();
  bool Point();
  bool Spline();
  bool Text(bool mtext);
  bool LwPolyline();
  bool Polyline();

  // The blocks of this file first, then those of earlier loads.
  const TKBlock* FindBlock(const QString& name) const;
  TColor PenColor(int32_t colorIndex) const;
  int32_t LayerPenWidth() const;
  // Adds the shape, or counts its entity as skipped when the entity is
  // unreadable_ or the shape's geometry is not finite.
  void Add(std::unique_ptr<TKShape> shape, TColor pen, int32_t penWidth);
  // Counts the current entity as skipped when it is unreadable_; true then.
  bool SkipUnreadable();
  void AddPolyline(const std::vector<double>& xs, const std::vector<double>& ys, bool closed,
                   TColor pen);

  DxfPairStream& stream_;
  DxfDrawing& drawing_;
  const std::vector<std::unique_ptr<TKBlock>>& earlierBlocks_;
  DxfPair pair_;
  std::string type_;  // type of the entry the last read reached
  int32_t layerId_ = 0;
  // The DXF layer's record as the layer table leaves it.
  std::optional<TKLayer> layerRecord_;
  const TKLayer* layer_ = nullptr;
  int added_ = 0;
  bool unreadable_ = false;  // a value of the entry being read is not finite
  DxfLoadLimits limits_;
  Progress progress_;
  long long fileSize_ = 0;
  bool entityPass_ = false;
  long long reported_ = 0;
  unsigned ticks_ = 0;
};
