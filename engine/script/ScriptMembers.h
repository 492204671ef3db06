#pragma once

#include <optional>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/script/ScriptLine.h"

namespace engine {

class Statics;

// What a scenario line names in the type registry and the statics, checked before the play so
// a misspelt type, field, operation or static is reported with its line at once. Each check
// returns the problem, or "" when the name is known.
class ScriptMembers {
 public:
  static std::string CheckField(const std::string& typeName, const std::string& fieldName);
  // Also checks the argument the line gives (or not) against what the operation takes.
  static std::string CheckOperation(const std::string& typeName, const std::string& opName,
                                    const ScriptWord* argument);
  static std::string CheckStatic(const std::string& name);

  // The argument an operation taking `kind` gets from the word; nothing, with `error` set,
  // when the word does not fit (or is missing, or is given to an operation taking none).
  static std::optional<Argument> ToArgument(ArgumentKind kind, const ScriptWord* word,
                                            std::string& error);
};

}  // namespace engine
