#pragma once
// The first of a sorted vector's items that lies after a key, for keys asked
// mostly in rising order, as a log's lines are read: the search goes on from
// where the last one ended, in growing steps, and starts over only for a key
// behind it.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

// `after(key, item)`: the item lies after the key (std::upper_bound's
// comparison). `hint` (0 at first) is where the last search ended; the index
// found, items.size() when none lies after the key.
template <typename Item, typename Key, typename After>
std::size_t FirstAfter(const std::vector<Item>& items, const Key& key, std::size_t& hint, After after) {
  const auto bound = [&](std::size_t from, std::size_t to) {
    const auto begin = items.begin();
    return static_cast<std::size_t>(std::upper_bound(std::next(begin, static_cast<std::ptrdiff_t>(from)),
                                                     std::next(begin, static_cast<std::ptrdiff_t>(to)), key, after) -
                                    begin);
  };
  if (hint > items.size() || (hint > 0 && after(key, items[hint - 1]))) {
    hint = bound(0, std::min(hint, items.size()));
    return hint;
  }
  std::size_t from = hint, step = 1;
  while (from + step <= items.size() && !after(key, items[from + step - 1])) {
    from += step;
    step *= 2;
  }
  hint = bound(from, std::min(items.size(), from + step));
  return hint;
}
