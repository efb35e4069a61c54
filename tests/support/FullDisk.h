#pragma once
// A real full disk for tests of refused writes: a small tmpfs mounted on a
// folder (root may mount one) and filled to its last byte, unmounted again
// with the test. Creating a file there works; writing into it fails with
// ENOSPC, as on a disk that has run full.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

class FullDisk {
 public:
  // Mounts the disk on `folder` (made when missing).
  explicit FullDisk(std::string folder) : folder_(std::move(folder)) {
    ::mkdir(folder_.c_str(), 0777);
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~FullDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // False where mounting is not allowed (no root).
  bool Mounted() const { return mounted_; }

  // Fills what room is left with one file.
  void Fill() const {
    const int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'x');
    for (std::size_t size = block.size(); size > 0;) {
      if (::write(fd, block.data(), size) <= 0) size /= 2;
    }
    ::close(fd);
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};
