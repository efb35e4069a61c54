#pragma once
// A receiver's read loop, free of windows and timers: at every poll tick it
// reads all that waits at the port, piece by piece, cuts the bytes into
// lines, writes each line to the raw log, hands it to the owner and decodes
// NMEA sentences; at every watchdog tick it notes a silence. The receiver
// component runs it from its two timers; tests run it directly.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "sondarix/gnss/ByteSource.h"
#include "sondarix/gnss/LineSplitter.h"
#include "sondarix/gnss/NmeaDecoder.h"
#include "sondarix/gnss/RawLog.h"

class ReceiverReadLoop {
 public:
  // Raised only when assigned.
  std::function<void(const std::string& line)> OnNewCommand;
  std::function<void()> OnIdle;  // once per silence
  // The raw log could not be opened or written: once per Start, at the first failure.
  std::function<void(const std::string& message)> OnLogError;

  // Whether lines go to the raw log opened by Start, and with a date and time
  // stamp; the owner may change both at any time, the next line follows them.
  bool LogLines = false;
  bool LogTime = false;

  // The port has opened: nothing is pending, the silence watch starts afresh
  // and, when `logPath` is not empty, the raw log opens there.
  void Start(const std::string& logPath);
  // The port has closed: the raw log closes, the decoded values are zeroed.
  void Stop();

  // One poll tick: everything `port` holds now is read in pieces of at most
  // kMaxReadPiece bytes and delivered, so no line waits for a later tick.
  // Bytes arriving meanwhile wait for the next tick, so a flood cannot hold
  // the caller. A tick that finds nothing delivers the lines a failed
  // handler left behind. Returns true when the port's device has hung up:
  // what it held has been delivered and the owner closes the port.
  bool Tick(ByteSource& port);
  // What a tick does with each piece it reads: append, cut and deliver.
  void Receive(std::string_view bytes);
  // One watchdog tick.
  void Watch();

  NmeaDecoder& Nmea() { return nmea_; }
  const NmeaDecoder& Nmea() const { return nmea_; }
  // Received text not yet ended by a line feed.
  const std::string& Pending() const { return lines_.Pending(); }

  static constexpr std::size_t kMaxReadPiece = 1023;

 private:
  void DeliverLines();
  void HandleLine(const std::string& line);
  void ReportLogError(const std::string& what);

  LineSplitter lines_;
  NmeaDecoder nmea_;
  RawLog log_;
  bool dataSeen_ = false;
  bool delivering_ = false;  // lines are being handed out (guards nested event loops)
  bool idleSignalled_ = false;
  bool logErrorReported_ = false;
};
