#pragma once
// Where a receiver's bytes come from: a serial port, or in tests anything
// that holds bytes. Neither call ever waits.
#include <cstddef>
#include <string>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // How many bytes have arrived and wait to be read.
  virtual std::size_t Available() = 0;
  // At most `maxBytes` of the bytes that have arrived; empty when none wait
  // or the source has closed.
  virtual std::string Read(std::size_t maxBytes) = 0;
  // The device behind the source has hung up (an adapter pulled out, the far
  // end of a pseudo-terminal closed): nothing more arrives, though what was
  // taken in before may still wait to be read. A source with no device
  // never hangs up.
  virtual bool HungUp() { return false; }
};
