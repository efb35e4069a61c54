#include "sondarix/gnss/SerialPortLink.h"

#include <QSerialPort>
#include <QString>

#include "platform/NumberText.h"
#include "sondarix/gnss/DescriptorHungUp.h"

SerialPortLink::SerialPortLink() = default;
SerialPortLink::~SerialPortLink() { Close(); }

namespace {

bool ApplyLineSettings(QSerialPort& port, const SerialLineSettings& settings, std::string& error) {
  if (!port.setBaudRate(settings.baudRate)) {
    error = "baud rate " + IntToStr(settings.baudRate) + " refused";
    return false;
  }
  if (settings.dataBits < 5 || settings.dataBits > 8) {
    error = IntToStr(settings.dataBits) + " data bits are not possible";
    return false;
  }
  if (!port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits))) {
    error = IntToStr(settings.dataBits) + " data bits refused";
    return false;
  }
  // Linux terminals have no one-and-a-half stop bits, and Qt would quietly
  // open such a port with another setting: refuse it as the driver would.
  if (settings.stopBits == 2) {
    error = "1.5 stop bits are not supported on this system";
    return false;
  }
  if (!port.setStopBits(settings.stopBits == 3 ? QSerialPort::TwoStop : QSerialPort::OneStop)) {
    error = "stop bits refused";
    return false;
  }
  static const QSerialPort::Parity kParities[] = {
      QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
      QSerialPort::MarkParity, QSerialPort::SpaceParity};
  if (settings.parity >= 0 && settings.parity <= 4 && !port.setParity(kParities[settings.parity])) {
    error = "parity refused";
    return false;
  }
  if (!port.setFlowControl(QSerialPort::NoFlowControl)) {
    error = "flow control refused";
    return false;
  }
  return true;
}

}  // namespace

bool SerialPortLink::Open(const std::string& device, const SerialLineSettings& settings, std::string& error,
                          SerialAccess access) {
  Close();
  refusedSettings_ = false;
  auto port = std::make_unique<QSerialPort>();
  port->setPortName(QString::fromLocal8Bit(device.c_str()));
  if (!port->open(access == SerialAccess::WriteOnly ? QIODevice::WriteOnly : QIODevice::ReadWrite)) {
    error = port->errorString().toLocal8Bit().toStdString();
    return false;
  }
  if (!ApplyLineSettings(*port, settings, error)) {
    const std::string detail = port->errorString().toLocal8Bit().toStdString();
    if (!detail.empty()) error += " (" + detail + ")";
    port->close();
    refusedSettings_ = true;
    return false;
  }
  // Pseudo-terminals and some adapters have no modem lines: a refused DTR or
  // RTS request leaves the port usable.
  port->setDataTerminalReady(settings.dataTerminalReady);
  port->setRequestToSend(settings.requestToSend);
  port->clear(QSerialPort::AllDirections);
  port->clearError();
  QObject::connect(port.get(), &QSerialPort::errorOccurred, port.get(),
                   [this](QSerialPort::SerialPortError code) {
                     if ((code == QSerialPort::ReadError || code == QSerialPort::ResourceError) && OnError)
                       OnError();
                   });
  port_ = std::move(port);
  return true;
}

void SerialPortLink::Close() {
  if (port_) {
    port_->close();
    port_.reset();
  }
}

bool SerialPortLink::IsOpen() const { return port_ && port_->isOpen(); }

std::size_t SerialPortLink::Available() {
  if (!IsOpen()) return 0;
  // Without a running event loop nothing has filled the port's buffer yet:
  // take what the device holds now, never waiting.
  if (port_->bytesAvailable() == 0) {
    port_->waitForReadyRead(0);
    port_->clearError();
  }
  return static_cast<std::size_t>(port_->bytesAvailable());
}

std::string SerialPortLink::Read(std::size_t maxBytes) {
  if (Available() == 0) return {};
  const QByteArray bytes = port_->read(static_cast<qint64>(maxBytes));
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

int SerialPortLink::NativeHandle() const {
  return IsOpen() ? static_cast<int>(port_->handle()) : -1;
}

bool SerialPortLink::HungUp() { return DescriptorHungUp(NativeHandle()); }
