#pragma once
// The program's windows, created in their fixed order (the main window first,
// whose creation runs before any other window exists) and destroyed in the
// reverse order, each global window pointer cleared as its window goes.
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
