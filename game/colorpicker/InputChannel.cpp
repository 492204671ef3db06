/*
 * Converts between the text of a number field and a channel value. Numbers are parsed strictly and
 * then clamped, and a finished edit reaches ValueChanged only if it parses.
 */
#include "game/colorpicker/InputChannel.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/math/HexColor.h"
#include "engine/scene/Fields.h"

namespace game {

namespace {

// A fixed set of characters, so the result does not depend on the locale.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A whole decimal number within 32 bits, with optional blanks round it and a sign.
std::optional<int> ParseInt32(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  // For " +42 " begin is 1, end is 4 and digits is 2, just past the sign.
  size_t digits = begin;
  if (digits < end && (text[digits] == '+' || text[digits] == '-')) ++digits;
  // Nothing is left to read: the text was empty, blank or a lone sign.
  if (digits == end) return std::nullopt;
  // With every character checked here, strtoll consumes the whole number and needs no end pointer.
  for (size_t i = digits; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const std::string number = text.substr(begin, end - begin);
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  const long long value = std::strtoll(number.c_str(), nullptr, 10);
  if (errno == ERANGE || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace

void InputChannel::Reflect(engine::TypeBuilder<InputChannel>& b) {
  engine::RequiredField(b, "_text", &InputChannel::_text);
  engine::RequiredField(b, "_input", &InputChannel::_input);
}

std::string InputChannel::Label() const {
  return _text->text();
}

void InputChannel::SetLabel(const std::string& label) {
  _text->SetText(label);
}

// "300" gives 255 and "-5" gives 0, but "3000000000" does not fit 32 bits and gives nothing
// instead of 255.
std::optional<int> InputChannel::TypedValue() const {
  const std::optional<int> typed = ParseInt32(_input->text());
  if (!typed) return std::nullopt;
  return std::clamp(*typed, 0, 255);
}

int InputChannel::Value32() const {
  const std::optional<int> typed = TypedValue();
  if (!typed) {
    throw std::invalid_argument("the channel field holds \"" + _input->text() +
                                "\", which is no whole number");
  }
  return *typed;
}

void InputChannel::SetValue32(int value) {
  _input->SetTextWithoutNotify(std::to_string(std::clamp(value, 0, 255)));
}

void InputChannel::SetValue(float value) {
  SetValue32(engine::ChannelByte(value));
}

void InputChannel::Start() {
  engine::Ref<InputChannel> self(this);
  _input->onEndEdit.AddListener([self](const std::string& text) {
    if (InputChannel* channel = self.TryGet()) channel->EndEdit(text);
  });
}

// The argument only serves the test for empty text; the number is read from the field itself.
// Without a handler the text is not parsed at all.
void InputChannel::EndEdit(const std::string& text) {
  if (text.empty() || !ValueChanged) return;
  // Text that is no number reports nothing and stays as typed.
  const std::optional<int> typed = TypedValue();
  if (!typed) return;
  ValueChanged.Raise(*this, static_cast<float>(*typed) / 255.0f, *typed);
}

}  // namespace game
