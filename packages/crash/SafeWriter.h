#pragma once

#include <cstddef>
#include <cstdint>

namespace crash {

// Writes text to a file descriptor with nothing but write(2) and a buffer of its own, so that a
// signal handler may use it: no allocation, no locks, no stdio.
class SafeWriter {
 public:
  explicit SafeWriter(int fd) : fd_(fd) {}
  SafeWriter(const SafeWriter&) = delete;
  SafeWriter& operator=(const SafeWriter&) = delete;
  ~SafeWriter() { Flush(); }

  SafeWriter& Text(const char* text);
  SafeWriter& Text(const char* text, size_t length);
  SafeWriter& Decimal(unsigned long long value, int minDigits = 1);
  SafeWriter& Hex(std::uintptr_t value, int minDigits = 1);
  void Flush();

 private:
  int fd_;
  char buffer_[1024];
  size_t used_ = 0;
};

}  // namespace crash
