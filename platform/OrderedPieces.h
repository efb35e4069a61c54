#pragma once
// Pieces of one output made on several threads and handed on in their order,
// so a long text can be made in parallel and still be written front to back.
#include <cstddef>
#include <functional>
#include <string>

// Makes the pieces 0 .. count-1 with `make` on up to `threads` worker threads
// and hands each to `take` in order, on the calling thread, while later pieces
// are being made; at most 2 x threads pieces wait made and not yet taken, so
// the memory held stays bounded. False as soon as `take` answers false (no
// further piece is taken). An exception thrown by `make` is rethrown here once
// the workers have stopped. `make` runs on several threads at once: it may
// only read what they share.
bool MakePiecesInOrder(std::size_t count, unsigned threads, const std::function<std::string(std::size_t)>& make,
                       const std::function<bool(std::size_t, std::string&)>& take);

// Runs `work` for the pieces 0 .. count-1 on up to `threads` worker threads, in
// no particular order, and returns when all are done; the same rules as above.
void ForEachPiece(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);
