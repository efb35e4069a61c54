#pragma once
// The best of the entries given so far whose key is at least a bound, in
// log(n) per entry and per question over n keys known beforehand: a Fenwick
// tree of the best entry over the keys taken from the largest down. `Prefer`
// says whether one entry is better than another; it must be a strict order
// that ranks every two entries, so that the answer does not depend on the
// order the entries came in.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

template <class Entry, class Prefer>
class BestAtLeast {
 public:
  BestAtLeast(std::vector<double> keys, Prefer prefer) : keys_(std::move(keys)), prefer_(prefer) {
    std::sort(keys_.begin(), keys_.end(), std::greater<>());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    tree_.resize(keys_.size() + 1);
  }

  // `key` must be one of the keys given at the start.
  void Add(double key, const Entry& entry) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, std::greater<>());
    for (std::size_t i = static_cast<std::size_t>(at - keys_.begin()) + 1; i < tree_.size(); i += i & (~i + 1)) {
      if (!tree_[i] || prefer_(entry, *tree_[i])) tree_[i] = entry;
    }
  }

  std::optional<Entry> AtLeast(double bound) const {
    std::optional<Entry> best;
    const auto count = std::upper_bound(keys_.begin(), keys_.end(), bound, std::greater<>()) - keys_.begin();
    for (std::size_t i = static_cast<std::size_t>(count); i > 0; i -= i & (~i + 1)) {
      if (tree_[i] && (!best || prefer_(*tree_[i], *best))) best = tree_[i];
    }
    return best;
  }

 private:
  std::vector<double> keys_;  // from the largest down
  Prefer prefer_;
  std::vector<std::optional<Entry>> tree_;
};
