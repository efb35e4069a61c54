#include "sondarix/gnss/ReceiverReadLoop.h"

#include <algorithm>
#include <exception>

#include "sondarix/gnss/NmeaSentence.h"

void ReceiverReadLoop::Start(const std::string& logPath) {
  lines_.Clear();
  dataSeen_ = false;
  idleSignalled_ = false;
  logErrorReported_ = false;
  if (!logPath.empty() && !log_.Open(logPath)) ReportLogError("Raw log could not be opened: ");
}

void ReceiverReadLoop::Stop() {
  log_.Close();
  nmea_.Reset();
}

bool ReceiverReadLoop::Tick(ByteSource& port) {
  // A handler that runs a nested event loop (a modal message) must not see
  // later lines before the line it is handling has been decoded; a hang-up
  // meanwhile is still reported, so the owner stops watching a dead device.
  if (delivering_) return port.HungUp();
  // Everything that has arrived is read, so that at any baud rate and poll
  // interval no line waits for a later tick: a backlog would age every
  // position and depth recorded.
  std::size_t waiting = port.Available();
  if (waiting == 0 && lines_.Pending().find('\n') != std::string::npos) DeliverLines();
  while (waiting > 0) {
    const std::string piece = port.Read(std::min(waiting, kMaxReadPiece));
    if (piece.empty()) break;  // the port closed or failed meanwhile
    waiting -= piece.size();
    Receive(piece);
  }
  return port.HungUp();
}

void ReceiverReadLoop::Receive(std::string_view bytes) {
  lines_.Append(bytes);
  dataSeen_ = true;
  idleSignalled_ = false;
  DeliverLines();
}

void ReceiverReadLoop::Watch() {
  if (dataSeen_) {
    dataSeen_ = false;
    idleSignalled_ = false;
  } else if (!idleSignalled_) {
    idleSignalled_ = true;
    // Values from before the silence are not the receiver's present state,
    // and a receiver that resumes where it stopped must raise its events again.
    nmea_.Reset();
    if (OnIdle) OnIdle();
  }
}

void ReceiverReadLoop::DeliverLines() {
  struct DeliveringFlag {
    bool& flag;
    explicit DeliveringFlag(bool& f) : flag(f) { flag = true; }
    ~DeliveringFlag() { flag = false; }
  } guard(delivering_);
  std::string line;
  // One line at a time: when a handler throws, the lines after it stay in
  // the buffer for the next tick.
  while (lines_.NextLine(line)) HandleLine(line);
}

void ReceiverReadLoop::HandleLine(const std::string& line) {
  if (LogLines && log_.IsOpen() && !log_.WriteLine(line, LogTime)) ReportLogError("Raw log could not be written: ");
  // Line noise must not become positions: a sentence whose checksum is wrong
  // is kept in the raw log and goes nowhere else.
  if (CheckNmeaChecksum(line) == NmeaChecksum::Invalid) return;
  std::exception_ptr ownerFailure;
  if (OnNewCommand) {
    try {
      OnNewCommand(line);
    } catch (...) {
      // The owner's failure is reported after the loop's own decoding, which
      // must not depend on the owner's handler.
      ownerFailure = std::current_exception();
    }
  }
  if (line[0] == '$') nmea_.Decode(line);
  if (ownerFailure) std::rethrow_exception(ownerFailure);
}

void ReceiverReadLoop::ReportLogError(const std::string& what) {
  if (logErrorReported_) return;
  logErrorReported_ = true;
  if (OnLogError) OnLogError(what + log_.Error());
}
