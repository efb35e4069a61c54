#pragma once
// How a window shows the long work that BackgroundWork runs for it: a
// progress window of its own, or a bar inside the window. Every call comes on
// the window thread.
class WorkProgress;

class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  // As the work starts; `progress` stays valid until Hide, so a Cancel
  // button may ask it to stop.
  virtual void Show(WorkProgress& progress) = 0;
  // Every tenth of a second while the work runs: at the pace the eye needs,
  // not at every item.
  virtual void Update(const WorkProgress& progress) = 0;
  // Once the work has ended, before its result is handed back, or when the
  // runner goes away with the work unfinished.
  virtual void Hide() = 0;
};
