#pragma once
// The grid positions of every point of loaded KML placemarks, the points
// shared out among threads: a large drawing's projection takes seconds on one.
#include <functional>
#include <vector>

#include "sondarix/formats/TTavmorKMZLoader.h"

// convert(latitude, longitude, &x, &y) for every point of every geometry, as
// TTavmorKMZLoader::ConvertAllCoordinates does, on `threads` threads (0: one per
// core the process may use); `convert` must be safe to call from several threads at once.
// onProgress(done, total) is called from the calling thread now and then.
// An exception thrown by `convert` stops the work and is rethrown here.
void ConvertKmlPoints(std::vector<TKMLPlacemark>& placemarks, const TKMLConvertEvent& convert, unsigned threads,
                      const std::function<void(long long, long long)>& onProgress = {});
