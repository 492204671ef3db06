/*
 * Converts values between content JSON and the engine's types. Each ReadValue overload checks the
 * JSON kind and range and reports a fault at its path; compound types read their elements through
 * the float overload, so a bad element is reported at its own index. WriteValue gives the JSON
 * form back, and KindName words a type for messages. ReadReference strips the marker from a
 * reference. Event calls take two steps: ReadBoundCall checks everything that needs no scene, then
 * ResolveCallTarget finds the component. Code after a Fail relies on it not returning.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/math/HexColor.h"
#include "engine/scene/Fields.h"

namespace engine {

using nlohmann::json;

// Keeps messages short: a string of 50 characters shows its first 40 and "...", and lists and
// objects are named without their contents. Numbers and booleans are printed as JSON.
std::string DescribeJson(const json& value) {
  switch (value.type()) {
    case json::value_t::string: {
      const std::string& text = value.get_ref<const std::string&>();
      return "\"" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "\"";
    }
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    case json::value_t::null:
      return "null";
    default:
      return value.dump();
  }
}

namespace {

template <size_t N>
void ReadNumbers(const json& value, float (&out)[N], const char* shape, LoadContext& context,
                 const std::string& at) {
  // The exact length is required, so a Vec3 given two numbers is refused and not filled up with
  // zeros.
  if (!value.is_array() || value.size() != N) {
    context.Fail(at, std::string("expected ") + shape + ", got " + DescribeJson(value));
  }
  for (size_t i = 0; i < N; ++i) ReadValue(value[i], out[i], context, JsonPath(at, i));
}

// "#RRGGBB" or "#RRGGBBAA"; false for anything else (content files spell colours out in full).
bool ParseHexColor(const std::string& text, Color& out) {
  // The lengths are "#" with 6 or 8 digits, so a short form such as "#fff" is refused before the
  // parser sees it. `out` is left alone on every failure.
  if (text.size() != 7 && text.size() != 9) return false;
  const std::optional<Color> color = ParseHtmlColor(text);
  if (!color) return false;
  out = *color;
  return true;
}

}  // namespace

void ReadValue(const json& value, bool& out, LoadContext& context, const std::string& at) {
  if (!value.is_boolean()) context.Fail(at, "expected true or false, got " + DescribeJson(value));
  out = value.get<bool>();
}

void ReadValue(const json& value, int& out, LoadContext& context, const std::string& at) {
  // Tested first because is_number_integer is also true for unsigned values. The parser stores 5
  // as unsigned and -5 as signed, so each branch compares in its own type and a huge unsigned
  // value cannot turn negative on the way.
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
      out = static_cast<int>(value.get<uint64_t>());
      return;
    }
  } else if (value.is_number_integer()) {
    const int64_t number = value.get<int64_t>();
    if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
      out = static_cast<int>(number);
      return;
    }
    context.Fail(at, DescribeJson(value) + " does not fit in an int");
  }
  // Reached by unsigned values above 2147483647, such as 3000000000. Anything else that gets this
  // far is no integer at all: 5.0 is stored as a float and is refused as not whole.
  if (value.is_number_unsigned()) context.Fail(at, DescribeJson(value) + " does not fit in an int");
  context.Fail(at, "expected a whole number, got " + DescribeJson(value));
}

void ReadValue(const json& value, double& out, LoadContext& context, const std::string& at) {
  if (!value.is_number()) context.Fail(at, "expected a number, got " + DescribeJson(value));
  out = value.get<double>();
}

void ReadValue(const json& value, float& out, LoadContext& context, const std::string& at) {
  double number = 0.0;
  ReadValue(value, number, context, at);
  // Checked after narrowing: 1e39 is a valid double but becomes infinity as a float, whose largest
  // value is about 3.4e38.
  if (!std::isfinite(static_cast<float>(number))) {
    context.Fail(at, DescribeJson(value) + " is too large for a float");
  }
  out = static_cast<float>(number);
}

void ReadValue(const json& value, std::string& out, LoadContext& context, const std::string& at) {
  if (!value.is_string()) context.Fail(at, "expected a string, got " + DescribeJson(value));
  out = value.get<std::string>();
}

void ReadValue(const json& value, Vec2& out, LoadContext& context, const std::string& at) {
  float numbers[2];
  ReadNumbers(value, numbers, "[x, y]", context, at);
  out = Vec2{numbers[0], numbers[1]};
}

void ReadValue(const json& value, Vec3& out, LoadContext& context, const std::string& at) {
  float numbers[3];
  ReadNumbers(value, numbers, "[x, y, z]", context, at);
  out = Vec3{numbers[0], numbers[1], numbers[2]};
}

void ReadValue(const json& value, Quat& out, LoadContext& context, const std::string& at) {
  float degrees[3];
  // Content files hold angles, not quaternion components, so four numbers are refused.
  ReadNumbers(value, degrees, "Euler angles [x, y, z] in degrees", context, at);
  out = Quat::Euler(degrees[0], degrees[1], degrees[2]);
}

void ReadValue(const json& value, Color& out, LoadContext& context, const std::string& at) {
  constexpr const char* kShape =
      "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1)";
  if (value.is_string()) {
    if (!ParseHexColor(value.get_ref<const std::string&>(), out)) {
      context.Fail(at, std::string("expected ") + kShape + ", got " + DescribeJson(value));
    }
    return;
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
    context.Fail(at, std::string("expected ") + kShape + ", got " + DescribeJson(value));
  }
  // Alpha starts at 1, so a list of three channels gives an opaque colour.
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (size_t i = 0; i < value.size(); ++i) {
    ReadValue(value[i], channels[i], context, JsonPath(at, i));
  }
  out = Color{channels[0], channels[1], channels[2], channels[3]};
}

json WriteValue(bool value) {
  return value;
}
json WriteValue(int value) {
  return value;
}
// JSON numbers are doubles here, so the float is widened exactly and 0.1f is written as
// 0.10000000149011612. Reading that back gives the same float.
json WriteValue(float value) {
  return value;
}
json WriteValue(double value) {
  return value;
}
json WriteValue(const std::string& value) {
  return value;
}
json WriteValue(Vec2 value) {
  return json::array({value.x, value.y});
}
json WriteValue(Vec3 value) {
  return json::array({value.x, value.y, value.z});
}
// Writes three angles, the shape that the Quat overload of ReadValue expects.
json WriteValue(const Quat& value) {
  return WriteValue(value.EulerAngles());
}
// Writes a list of four channels even when the colour was read from a hex string, so channels that
// are not whole 255ths keep their value.
json WriteValue(const Color& value) {
  return json::array({value.r, value.g, value.b, value.a});
}

// The pointer only selects the overload and is not read, so a null pointer of the right type will
// do.
std::string KindName(const bool*) {
  return "a bool";
}
std::string KindName(const int*) {
  return "an int";
}
std::string KindName(const float*) {
  return "a float";
}
std::string KindName(const double*) {
  return "a number";
}
std::string KindName(const std::string*) {
  return "a string";
}
std::string KindName(const Vec2*) {
  return "a Vec2";
}
std::string KindName(const Vec3*) {
  return "a Vec3";
}
std::string KindName(const Quat*) {
  return "a rotation";
}
std::string KindName(const Color*) {
  return "a colour";
}

std::optional<std::string> ReadReference(const json& value, ReferenceKind wanted,
                                         const std::string& typeName, LoadContext& context,
                                         const std::string& at) {
  // Null is a valid way to say "no reference" and differs from a fault: the caller gets nullopt,
  // and Fail is not called.
  if (value.is_null()) return std::nullopt;
  struct Marker {
    ReferenceKind kind;
    std::string_view prefix;
    const char* what;
  };
  static constexpr Marker kMarkers[] = {
      {ReferenceKind::Object, "#", "a scene object: write \"#Path/To/Object\""},
      {ReferenceKind::Prefab, "prefab:", "a prefab: write \"prefab:Name\""},
      {ReferenceKind::Asset, "asset:", "an asset: write \"asset:Name\""},
  };
  // The loop has to find a row, as `expected` is used below without a null test. A new
  // ReferenceKind that is passed in here needs its own row in the table.
  const Marker* expected = nullptr;
  for (const Marker& marker : kMarkers) {
    if (marker.kind == wanted) expected = &marker;
  }
  const std::string problem = "a " + typeName + " is " + expected->what;
  if (!value.is_string()) context.Fail(at, problem + ", got " + DescribeJson(value));
  const std::string& text = value.get_ref<const std::string&>();
  // rfind with position 0 tries only the start of the text, which makes it a prefix test.
  if (text.rfind(expected->prefix, 0) != 0)
    context.Fail(at, problem + ", got " + DescribeJson(value));
  // "asset:Road" gives "Road"; a bare "asset:" leaves nothing and is refused.
  std::string name = text.substr(expected->prefix.size());
  if (name.empty()) context.Fail(at, problem + ", got " + DescribeJson(value));
  return name;
}

namespace {

// The JSON spelling decides the argument's kind: 2 is an int and 2.0 a float. That matters to
// PersistentCallProblem, which accepts an int for a float operation but not a float for an int
// one. An explicit null counts the same as no argument.
Argument ReadArgument(const json& value, LoadContext& context, const std::string& at) {
  switch (value.type()) {
    case json::value_t::null:
      return Argument{};
    case json::value_t::boolean:
      return value.get<bool>();
    case json::value_t::string:
      return value.get<std::string>();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: {
      int number = 0;
      ReadValue(value, number, context, at);
      return number;
    }
    case json::value_t::number_float: {
      float number = 0.0f;
      ReadValue(value, number, context, at);
      return number;
    }
    default:
      context.Fail(at, "an argument is a number, a string or a bool, got " + DescribeJson(value));
  }
}

// Returns a reference into `call`, so the JSON must outlive its use. A missing key is reported at
// the call itself, as there is no place of its own to name.
const std::string& RequiredString(const json& call, const char* key, LoadContext& context,
                                  const std::string& at) {
  auto found = call.find(key);
  if (found == call.end()) context.Fail(at, std::string("a call needs \"") + key + "\"");
  if (!found->is_string()) {
    context.Fail(JsonPath(at, key), "expected a string, got " + DescribeJson(*found));
  }
  return found->get_ref<const std::string&>();
}

}  // namespace

// Checks a call as far as possible without a scene: keys, component type, operation and argument.
// The target stays a path in the result, to be looked up by ResolveCallTarget. The type has to be
// found before the operation, which is searched for within it.
BoundCall ReadBoundCall(const json& value, ArgumentKind eventValue, LoadContext& context,
                        const std::string& at) {
  if (!value.is_object()) {
    context.Fail(at, "expected a call {\"target\", \"component\", \"op\", \"arg\"}, got " +
                         DescribeJson(value));
  }
  for (const auto& [key, item] : value.items()) {
    if (key != "target" && key != "component" && key != "op" && key != "arg") {
      context.Fail(JsonPath(at, key),
                   "unknown key \"" + key + "\" (a call has target, component, op and arg)");
    }
  }
  BoundCall call;
  call.at = at;
  const std::string& target = RequiredString(value, "target", context, at);
  // A lone "#" names no object, hence the minimum of two characters.
  if (target.size() < 2 || target[0] != '#') {
    context.Fail(JsonPath(at, "target"),
                 "a call's target is a scene object: write "
                 "\"#Path/To/Object\", got " +
                     DescribeJson(value["target"]));
  }
  call.targetPath = target.substr(1);
  const std::string& typeName = RequiredString(value, "component", context, at);
  call.type = TypeRegistry::Find(typeName);
  if (call.type == nullptr) {
    context.Fail(JsonPath(at, "component"), "unknown component type \"" + typeName + "\"");
  }
  const std::string& op = RequiredString(value, "op", context, at);
  call.operation = call.type->FindOperation(op);
  if (call.operation == nullptr) {
    context.Fail(JsonPath(at, "op"), typeName + " has no operation \"" + op + "\"");
  }
  auto arg = value.find("arg");
  // Without "arg" a problem such as "bind one" is reported at the call, since there is no argument
  // to point to.
  const std::string argAt = arg == value.end() ? at : JsonPath(at, "arg");
  if (arg != value.end()) call.bound = ReadArgument(*arg, context, argAt);
  const std::string problem = PersistentCallProblem(*call.operation, call.bound, eventValue);
  if (!problem.empty()) context.Fail(argAt, problem);
  return call;
}

// Returns the first component whose type is the very one named in the call. Types are compared by
// address, so a component of a derived type does not match.
Component& ResolveCallTarget(const BoundCall& call, LoadContext& context) {
  GameObject& object = context.ResolveObject(JsonPath(call.at, "target"), call.targetPath);
  for (const auto& component : object.Components()) {
    if (&component->Type() == call.type) return *component;
  }
  context.Fail(JsonPath(call.at, "component"),
               "object \"" + call.targetPath + "\" has no " + call.type->name);
}

json WriteCall(const PersistentCall& call) {
  json written = json::object();
  const Component* target = call.target.TryGet();
  // A target that no longer exists is written as null and without "component", as there is nothing
  // left to ask for its type.
  written["target"] = target == nullptr ? json(nullptr) : json("#" + target->gameObject().Path());
  if (target != nullptr) written["component"] = target->TypeName();
  written["op"] = call.operation == nullptr ? std::string() : call.operation->name;
  std::visit(
      [&written](const auto& bound) {
        // With nothing bound the key is left out. The test has to be made at compile time, because
        // std::monostate has no JSON form and the assignment would not compile for it.
        if constexpr (!std::is_same_v<std::decay_t<decltype(bound)>, std::monostate>) {
          written["arg"] = bound;
        }
      },
      call.bound);
  return written;
}

}  // namespace engine
