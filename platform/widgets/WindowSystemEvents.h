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
#include <cstdint>
#include <functional>

// Where the user's input stands against the message: the server time of the
// last key, button or pointer event sent before it, when there was one.
// Input that the server stamps later was sent after the message.
struct InputBeforeMessage {
  bool any = false;
  uint32_t lastTime = 0;
};

// `caughtUp`, when given, is called the moment the message has come back,
// before what was read with it is handed out: what the window system sent
// meanwhile (the user typing on while a long paint held the program) comes in
// the same batch as what it sent before, and only the time of each event
// tells them apart. It is not called off X.
void DeliverWindowSystemEventsSentSoFar(const std::function<void(InputBeforeMessage)>& caughtUp = {});
