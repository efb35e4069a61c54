#pragma once
// The serial receiver component. It owns one serial port, polls it from a
// timer on the window thread, cuts the bytes into lines, writes each line to
// an optional raw log, hands every line to its owner through OnNewCommand and
// decodes GGA, RMC and VTG sentences into position, speed and course, raising
// OnPosition3DChange and OnSpeedChange when they change. A second timer
// watches for silence. The main window holds two: the GNSS receiver and the
// echosounder.
//
// The byte path is the window-free ReceiverReadLoop; this component adds the
// port layer and the two timers, the parts that use Qt.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sondarix/gnss/CorrectionSink.h"
#include "sondarix/gnss/ReceiverReadLoop.h"

class QTimer;
class SerialPortLink;

class TTavmorSerialGPS {
 public:
  TTavmorSerialGPS();
  ~TTavmorSerialGPS();
  TTavmorSerialGPS(const TTavmorSerialGPS&) = delete;
  TTavmorSerialGPS& operator=(const TTavmorSerialGPS&) = delete;

  // Settings: the owner writes them while the port is closed; Open reads them.
  int Port = 1;               // logical port COMn
  int BaudRate = 9600;        // passed to the port unchanged
  int DataWidth = 4;          // data bits minus 4: 1..4 mean 5..8
  int StopBits = 1;           // 1 one, 2 one and a half (Linux refuses it), 3 two; other values one
  int Parity = 0;             // 0 none, 1 odd, 2 even, 3 mark, 4 space; other values keep the port's
  int Priority = 3;           // kept for the owner; the component does not use it
  int Delay = 50;             // poll interval in ms; below 1 means 50
  int IdleInterval = 10000;   // silence watchdog interval in ms; below 1 means 10000
  bool NMEALog = false;       // write every received line to the raw log
  bool LogTime = false;       // stamp logged lines with date and time
  bool EnableDTR = false;
  bool EnableRTS = false;
  std::string LogFileName;    // raw log path (8-bit)

  // Events, raised only when assigned, always on the window thread.
  std::function<void(int port)> OnConnect;
  std::function<void(int port)> OnDisconnect;
  std::function<void()> OnIdle;        // once per silence
  std::function<void()> OnTimeout;     // for the owner to assign; the component never raises it
  std::function<void(const std::string& line)> OnNewCommand;
  std::function<void(const std::string& text)> OnSend;
  std::function<void(long double latitude, long double longitude, long double altitude)>
      OnPosition3DChange;
  std::function<void(long double speedKmh)> OnSpeedChange;
  // The raw log could not be opened or written: raised once per opening of
  // the port, at the first failure; receiving goes on.
  std::function<void(const std::string& message)> OnLogError;

  // Opens and configures the port; the owner reads Connected() afterwards.
  void Open();
  // Also run by the component itself when the device hangs up.
  void Close();
  // Writes the bytes of `text` as they are (nothing appended) when the port
  // is open, then raises OnSend; does nothing while the port is closed.
  void Send(const std::string& text);

  // "COM7", "com7" and "7" give 7; no number gives 1; clamped to 1..20.
  static int PortNumberFromName(const std::string& name);
  static std::string PortName(int number);  // "COM" + number
  // The rate when it is one the port list offers and the driver takes; else 9600.
  static int ValidBaudRate(int rate);

  bool Connected() const { return connected_; }
  // Why the last Open left the port closed (device and reason); empty after a success.
  const std::string& OpenError() const { return openError_; }
  // The port's write path, shared with the NTRIP worker; valid while connected.
  std::shared_ptr<CorrectionSink> Sink() const { return sink_; }

  // Last decoded values: signed decimal degrees (S and W negative), metres,
  // km/h, degrees; all 0 after Close and after a silence.
  int GetFixQuality() const { return loop_.Nmea().FixQuality(); }
  int GetSatellites() const { return loop_.Nmea().Satellites(); }
  long double GetCourse() const { return loop_.Nmea().Course(); }
  long double GetLatitude() const { return loop_.Nmea().Latitude(); }
  long double GetLongitude() const { return loop_.Nmea().Longitude(); }
  long double GetAltitude() const { return loop_.Nmea().Altitude(); }
  double Speed() const { return loop_.Nmea().Speed(); }

  // The timers' tick handlers; public so tests can drive them without
  // waiting, and so an owner can read what waits before it judges a silence.
  // A poll tick that finds the device hung up closes the port after
  // delivering the lines received before.
  void PollTimer();
  void IdleWatchdog();
  // What a poll tick does with each piece it reads: append, cut and deliver.
  void ReceiveChunk(std::string_view bytes);
  // Received text not yet ended by a line feed.
  const std::string& LineBuffer() const { return loop_.Pending(); }

  // A tick reads all that waits, in pieces of at most this many bytes.
  static constexpr std::size_t kMaxReadPiece = ReceiverReadLoop::kMaxReadPiece;

 private:
  // The raw log settings as the owner has them now.
  void FollowLogSettings();

  std::unique_ptr<SerialPortLink> port_;
  std::shared_ptr<CorrectionSink> sink_;
  std::unique_ptr<QTimer> pollTimer_;
  std::unique_ptr<QTimer> watchdogTimer_;
  ReceiverReadLoop loop_;

  bool connected_ = false;
  std::string openError_;
};
