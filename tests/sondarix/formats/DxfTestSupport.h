#pragma once
// Helpers of the DXF tests: drawings written as lists of lines, loads through
// a temporary file, and typed access to the shapes a load made.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/TextFiles.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/DxfLoad.h"

namespace dxf_test {

// The lines joined with `end` after each.
inline std::string Lines(std::initializer_list<std::string_view> lines, std::string_view end = "\n") {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += end;
  }
  return text;
}

// A whole drawing around the given ENTITIES content.
inline std::string WithEntities(const std::string& entities, const std::string& before = {}) {
  return before + Lines({"0", "SECTION", "2", "ENTITIES"}) + entities + Lines({"0", "ENDSEC", "0", "EOF"});
}

// A folder of its own for each test.
class Folder {
 public:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Write(const QString& name, std::string_view bytes) const {
    const QString path = Path(name);
    EXPECT_TRUE(WriteFileAtomic(QDir::toNativeSeparators(path).toStdString(), bytes));
    return path;
  }

 private:
  QTemporaryDir dir_;
};

// Loads `text` as the file `name` of a new folder.
inline DxfLoadResult Load(CanvasModel& canvas, const std::string& text,
                          const QString& name = QStringLiteral("site.dxf")) {
  Folder folder;
  return LoadDxfFile(canvas, folder.Write(name, text));
}

template <class T>
const T& ShapeAt(const CanvasModel& canvas, std::size_t index) {
  const auto* shape = index < canvas.Shapes.size() ? dynamic_cast<const T*>(canvas.Shapes[index]) : nullptr;
  if (!shape) throw std::runtime_error("shape " + std::to_string(index) + " is not of the expected class");
  return *shape;
}

}  // namespace dxf_test
