#pragma once
// Hands out, before it returns, every event the window system has sent the
// program up to now, the user's input included, through the program's event
// filters, as the event loop would have.
//
// Under X the program's own thread reads the connection and queues what it
// reads; the events sent before a moment are known to be in only once a
// message the program sends itself through the X server has come back, since
// the server keeps to the order in which it sends. Elsewhere (the offscreen
// platform of the tests) the events the program has are already queued.
void DeliverWindowSystemEventsSentSoFar();
