#include "sondarix/gnss/DescriptorHungUp.h"

#include <poll.h>

bool DescriptorHungUp(int descriptor) {
  if (descriptor < 0) return false;
  // Hang-up and error conditions are reported whatever events are asked for.
  pollfd state{descriptor, 0, 0};
  return ::poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}
