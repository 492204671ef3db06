/*
 * Decides whether an operation can be bound, comparing the kind it takes with the bound argument
 * or, failing that, with the event's own value.
 */
#include "engine/scene/EventBinding.h"

namespace engine {

namespace {

std::string WithArticle(ArgumentKind kind) {
  return (kind == ArgumentKind::Int ? "an " : "a ") + std::string(ArgumentKindName(kind));
}

}  // namespace

std::string PersistentCallProblem(const Operation& operation, const Argument& bound,
                                  ArgumentKind eventValue) {
  const ArgumentKind wanted = operation.argument;
  const ArgumentKind given = KindOf(bound);
  if (given == wanted) return "";
  if (wanted == ArgumentKind::Float && given == ArgumentKind::Int) return "";
  if (given == ArgumentKind::None) {
    // Nothing is widened here: an int event cannot feed a float operation, though a bound int can.
    if (wanted == eventValue) return "";
    return "operation " + operation.name + " takes " + WithArticle(wanted) + ": bind one";
  }
  // From here on something is bound and does not fit.
  if (wanted == ArgumentKind::None) {
    return "operation " + operation.name + " takes no argument, but " + WithArticle(given) +
           " was bound";
  }
  return "operation " + operation.name + " takes " + WithArticle(wanted) + ", but " +
         WithArticle(given) + " was bound";
}

}  // namespace engine
