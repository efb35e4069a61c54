#pragma once
// Reads an ASCII DXF drawing onto the canvas's DXF layer (CanvasModel::
// CurrentDxfLayer): the colour of the file's layer table, its blocks (lines
// only) and the entities LINE, CIRCLE, ARC, ELLIPSE, SOLID, TRACE, POINT,
// SPLINE, TEXT, MTEXT, LWPOLYLINE, POLYLINE and INSERT. Everything lands on
// the one layer, whatever layers the file names. The file is read in four
// passes: presence of ENTITIES, layer table, blocks, entities.
#include <QLoggingCategory>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/DxfPairStream.h"
#include "exchange/DxfValues.h"
#include "platform/widgets/Colors.h"
#include "sondarix/formats/AciColor.h"

class CanvasModel;
struct TKBlock;
struct TKLayer;
class TKShape;

// The diagnostic lines of a load ("DXF LINE: ..."), off by default; enable
// with the rule "sondarix.dxf.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcDxf)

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

class DxfReader {
 public:
  DxfReader(CanvasModel& canvas, DxfPairStream& stream, DxfLoadLimits limits = {});

  // Runs the four passes. False when the file has no ENTITIES section (then
  // nothing was read). Throws DxfStreamError for a damaged or unreadable
  // file, DxfLimitError when the drawing would pass the load's limits and
  // std::bad_alloc when memory runs out; what was added stays.
  bool Read();
  // Shapes added to the canvas so far.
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
          group.target = DxfReal(value);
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
  TKBlock* FindBlock(const QString& name) const;
  TColor PenColor(int32_t colorIndex) const;
  int32_t LayerPenWidth() const;
  void Add(std::unique_ptr<TKShape> shape, TColor pen, int32_t penWidth);
  void AddPolyline(const std::vector<double>& xs, const std::vector<double>& ys, bool closed,
                   TColor pen);

  CanvasModel& canvas_;
  DxfPairStream& stream_;
  DxfPair pair_;
  std::string type_;  // type of the entry the last read reached
  int32_t layerId_ = 0;
  const TKLayer* layer_ = nullptr;
  std::size_t firstOwnBlock_ = 0;
  int added_ = 0;
  DxfLoadLimits limits_;
};

struct DxfLoadResult {
  bool loaded = false;  // at least one shape was added
  QString message;      // for the user; empty when there is nothing to say
};

// The DXF layer's name: "_dxf_" and the file's name with its extension.
QString DxfLayerName(const QString& file);

// The whole load of `file`: no file changes nothing; otherwise the file is
// opened, the layer "_dxf_<name>" is emptied (or made), made current,
// visible and locked, and becomes CurrentDxfLayer; the drawing is read onto
// it and the world window fitted to the visible shapes. A file without
// ENTITIES, a damaged file or one that cannot be opened gives a message; a
// drawing that passes the limits gives one too, and what it had added (its
// shapes and blocks) is removed again.
DxfLoadResult LoadDxfFile(CanvasModel& canvas, const QString& file, const DxfLoadLimits& limits = {});
