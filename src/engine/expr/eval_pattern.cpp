// LIKE and MATCH as boolean evaluations. Both compile a pattern once and keep it while it is asked for again.

#include <cassert>
#include <unordered_map>

#include "engine/expr/evaluator.h"
#include "engine/expr/like_pattern.h"
#include "engine/expr/opcode.h"
#include "runtime/text/match_pattern.h"

namespace rp {

std::int16_t rpEvalLike(const RPExprNode& node, const RPEvalContext& context) {
  assert(node.opcode == op::kLike && "a LIKE node");
  const TextRef subject = rpEvalString(rpEvalChild(node, 0), context);
  if (subject.IsNull()) return 0;
  const TextRef pattern = rpEvalString(rpEvalChild(node, 1), context);
  if (pattern.IsNull()) return 0;
  std::optional<std::u16string_view> escape;
  TextRef escapeText;
  if (const RPExprNode* escapeNode = rpEvalChild(node, 2)) {
    escapeText = rpEvalString(escapeNode, context);
    if (escapeText.IsNull()) return 0;
    escape = escapeText.View();
  }
  const std::optional<std::u16string>& compiled = rpLikeCompileCached(pattern.View(), escape);
  return compiled && rpLikeMatch(*compiled, subject.View()) ? 1 : 0;
}

std::int16_t rpEvalMatch(const RPExprNode& node, const RPEvalContext& context) {
  assert(node.opcode == op::kMatch && "a MATCH node");
  const TextRef text = rpEvalString(rpEvalChild(node, 0), context);
  const TextRef pattern = rpEvalString(rpEvalChild(node, 1), context);
  if (text.IsNull() || pattern.IsNull()) return 0;
  thread_local std::unordered_map<std::u16string, std::optional<runtime::MatchPattern>> cache;
  constexpr std::size_t kMaxCached = 256;
  std::u16string key(pattern.View());
  auto found = cache.find(key);
  if (found == cache.end()) {
    if (cache.size() >= kMaxCached) cache.clear();
    found = cache.emplace(std::move(key), runtime::MatchPattern::Compile(pattern.View())).first;
  }
  return found->second && found->second->Matches(text.View()) ? 1 : 0;
}

}  // namespace rp
