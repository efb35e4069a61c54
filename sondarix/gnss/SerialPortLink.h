#pragma once
// The port layer under the receiver component: one serial device opened and
// configured through QSerialPort, read without blocking.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "sondarix/gnss/ByteSource.h"

class QSerialPort;

struct SerialLineSettings {
  int baudRate = 9600;
  int dataBits = 8;     // 5..8
  int stopBits = 1;     // 1 one, 2 one and a half, 3 two; anything else one
  int parity = 0;       // 0 none, 1 odd, 2 even, 3 mark, 4 space; anything else: leave the device's
  bool dataTerminalReady = false;
  bool requestToSend = false;
};

// Whether the program reads the device at all. A port that is only written
// is opened write-only: what its device sends then stays in the driver's
// bounded queue instead of piling up in the program.
enum class SerialAccess { ReadWrite, WriteOnly };

class SerialPortLink : public ByteSource {
 public:
  SerialPortLink();
  ~SerialPortLink() override;
  SerialPortLink(const SerialPortLink&) = delete;
  SerialPortLink& operator=(const SerialPortLink&) = delete;

  // Opens `device` with `access`, applies the line settings and discards
  // whatever both queues hold. On failure the device is closed again and
  // `error` says why. DTR and RTS that a device refuses (pseudo-terminals do)
  // are not failures.
  bool Open(const std::string& device, const SerialLineSettings& settings, std::string& error,
            SerialAccess access = SerialAccess::ReadWrite);
  // After a failed Open: the device opened but refused the line settings.
  bool RefusedSettings() const { return refusedSettings_; }
  void Close();
  bool IsOpen() const;
  // How many bytes have arrived and wait to be read; never waits itself.
  std::size_t Available() override;
  // At most `maxBytes` of the bytes that have arrived; empty when none wait.
  std::string Read(std::size_t maxBytes) override;
  // The open descriptor (non-blocking), -1 when closed.
  int NativeHandle() const;
  bool HungUp() override;

  // Raised when the device reports a read or resource error, from inside the
  // port's own processing: the owner looks at HungUp() later, never closes
  // the port from this call.
  std::function<void()> OnError;

 private:
  std::unique_ptr<QSerialPort> port_;
  bool refusedSettings_ = false;
};
