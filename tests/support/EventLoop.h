#pragma once
// A test's own code stands for the program's event loop: the commands it
// runs return to it, not to a loop. What a command left for the loop to do
// once it is back there (a deferred delete: the end of a block of the user's
// input, which waits for the command to be through) is done here, as the
// loop does it before the next input reaches the program. QTest's waits do
// the same; plain processEvents() from outside any loop does not.
#include <QCoreApplication>
#include <QEvent>

inline void BackInTheEventLoop() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
