#pragma once
// The program's windows, created in their fixed order (the main window first,
// whose creation runs before any other window exists) and destroyed in the
// reverse order, each global window pointer cleared as its window goes.
// When the main window asked for a restart, the new instance starts after the
// last window is gone.
#include <QWidget>
#include <memory>
#include <vector>

class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

 private:
  template <class Window, Window** Global>
  void Create();
  void DestroyAll();

  struct Entry {
    std::unique_ptr<QWidget> window;
    void (*clearGlobal)();
  };
  std::vector<Entry> windows_;
};
