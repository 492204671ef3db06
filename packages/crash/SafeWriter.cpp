/*
 * Collects text in a fixed buffer and passes it to write(2) when the buffer is full, on Flush and
 * on destruction. Decimal and Hex build their digits on the stack and end in Text, the one place
 * that fills the buffer.
 */
#include "packages/crash/SafeWriter.h"

#include <unistd.h>

#include <cerrno>

namespace crash {

SafeWriter& SafeWriter::Text(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (used_ == sizeof(buffer_)) Flush();
    buffer_[used_++] = text[i];
  }
  return *this;
}

SafeWriter& SafeWriter::Text(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return Text(text, length);
}

// Digits arise last first and are turned round at the end: 7 with minDigits 2 is collected as "7",
// "0" and written as "07".
SafeWriter& SafeWriter::Decimal(unsigned long long value, int minDigits) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && count < 24);
  while (count < minDigits && count < 24) digits[count++] = '0';
  char ordered[24];
  for (int i = 0; i < count; ++i) ordered[i] = digits[count - 1 - i];
  return Text(ordered, static_cast<size_t>(count));
}

SafeWriter& SafeWriter::Hex(std::uintptr_t value, int minDigits) {
  static const char kDigits[] = "0123456789abcdef";
  char digits[2 * sizeof(value)];
  int count = 0;
  do {
    digits[count++] = kDigits[value & 0xf];
    value >>= 4;
  } while (value != 0 && count < static_cast<int>(sizeof(digits)));
  while (count < minDigits && count < static_cast<int>(sizeof(digits))) digits[count++] = '0';
  char ordered[sizeof(digits) + 2] = {'0', 'x'};
  for (int i = 0; i < count; ++i) ordered[2 + i] = digits[count - 1 - i];
  return Text(ordered, static_cast<size_t>(count) + 2);
}

void SafeWriter::Flush() {
  size_t done = 0;
  while (done < used_) {
    const ssize_t wrote = write(fd_, buffer_ + done, used_ - done);
    // A signal interrupted the call before it wrote a byte, so the same part is tried again.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;  // a full disk loses the rest of the report, not the exit status
    done += static_cast<size_t>(wrote);
  }
  // Emptied even after a failed write, so that Text has room to go on.
  used_ = 0;
}

}  // namespace crash
