/*
 * Checks the type, field, operation and static names a scenario line uses and converts the
 * argument of an operation. For an unknown field, operation or static the message lists the names
 * that exist. CheckOperation calls ToArgument just for its error, so the check before play follows
 * the same rules as the conversion itself.
 */
#include "engine/script/ScriptMembers.h"

#include "engine/script/CommandArgs.h"
#include "engine/script/Statics.h"

namespace engine {

namespace {

// Gives nothing for an empty list, so a type without fields is not reported with a bare "(fields:
// )".
std::string Listed(const std::string& what, const std::string& names) {
  return names.empty() ? "" : " (" + what + ": " + names + ")";
}

// Leaves `problem` untouched when the type is found, which lets CheckField return it both for a
// missing type and for a known field.
const TypeInfo* TypeNamed(const std::string& typeName, std::string& problem) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (type == nullptr) problem = "unknown component type \"" + typeName + "\"";
  return type;
}

}  // namespace

std::string ScriptMembers::CheckField(const std::string& typeName, const std::string& fieldName) {
  std::string problem;
  const TypeInfo* type = TypeNamed(typeName, problem);
  if (type == nullptr || type->FindField(fieldName) != nullptr) return problem;
  std::string names;
  for (const auto& field : type->fields) names += (names.empty() ? "" : ", ") + field->name();
  return typeName + " has no field \"" + fieldName + "\"" + Listed("fields", names);
}

std::string ScriptMembers::CheckOperation(const std::string& typeName, const std::string& opName,
                                          const ScriptWord* argument) {
  std::string problem;
  const TypeInfo* type = TypeNamed(typeName, problem);
  if (type == nullptr) return problem;
  const Operation* operation = type->FindOperation(opName);
  if (operation == nullptr) {
    std::string names;
    for (const Operation& each : type->operations) names += (names.empty() ? "" : ", ") + each.name;
    return typeName + " has no operation \"" + opName + "\"" + Listed("operations", names);
  }
  std::string error;
  // The error from ToArgument starts with a space, so the name goes straight in front. If Open on
  // Door takes nothing and the line gives 3, the result is: Door.Open takes no argument, not "3".
  if (!ToArgument(operation->argument, argument, error)) return typeName + "." + opName + error;
  return "";
}

std::string ScriptMembers::CheckStatic(const std::string& name) {
  if (Statics::Find(name) != nullptr) return "";
  std::string names;
  for (const std::string& each : Statics::Names()) names += (names.empty() ? "" : ", ") + each;
  return "no static \"" + name + "\"" + Listed("statics", names);
}

std::optional<Argument> ScriptMembers::ToArgument(ArgumentKind kind, const ScriptWord* word,
                                                  std::string& error) {
  if (kind == ArgumentKind::None) {
    if (word == nullptr) return Argument{};
    error = " takes no argument, not \"" + word->text + "\"";
    return std::nullopt;
  }
  const std::string wanted =
      std::string(kind == ArgumentKind::Int ? " takes an " : " takes a ") + ArgumentKindName(kind);
  if (word == nullptr) {
    error = wanted;
    return std::nullopt;
  }
  const std::string& text = word->text;
  switch (kind) {
    case ArgumentKind::Int: {
      int value = 0;
      // Quotes make a word text, so a quoted "3" does not fit an Int. A word that fails leaves the
      // switch and gets the shared error at the end.
      if (!word->quoted && CommandArgs::ParseInt(text, value)) return value;
      break;
    }
    case ArgumentKind::Float: {
      double value = 0.0;
      if (!word->quoted && CommandArgs::ParseNumber(text, value)) {
        return static_cast<float>(value);
      }
      break;
    }
    case ArgumentKind::Bool:
      if (!word->quoted && (text == "true" || text == "false")) return text == "true";
      break;
    case ArgumentKind::String:
      // A string takes the word quoted or bare, so 3 without quotes arrives as the text "3".
      return text;
    case ArgumentKind::None:
      break;
  }
  error = wanted + ", not \"" + text + "\"";
  return std::nullopt;
}

}  // namespace engine
