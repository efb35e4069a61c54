#pragma once
// File permissions that hold for every user for one scope: the superuser's
// power to read, write and search past them (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH) is lowered on the calling thread and comes back when
// the scope ends. For other users nothing changes. A test that makes a file
// or folder unreadable or unwritable then fails the same way for root.
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

class PermissionsEnforced {
 public:
  PermissionsEnforced() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionsEnforced() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionsEnforced(const PermissionsEnforced&) = delete;
  PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool lowered_ = false;
};

// The same for a program a child process is about to start, root's included:
// a program started by root gets back every power in the bounding set, so the
// two leave that set. Call it in the child, before exec; outside root it
// changes nothing.
inline void EnforcePermissionsInPrograms() {
  for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) ::prctl(PR_CAPBSET_DROP, power, 0, 0, 0);
}
