/*
 * Converts an instance to a compiled byte stream and back, in two layers: the block functions run
 * the record walks, and the object functions add the stream container around them. A form error
 * thrown anywhere in a walk ends here as nullopt or null. After reading, the parts derived from
 * the records are built in a fixed order.
 */
#include "engine/files/compiled/compiled_object.h"

#include "engine/core/group.h"
#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/expr/expr_context.h"
#include "engine/files/compiled/block_stream.h"
#include "engine/files/compiled/compiled_blocks.h"
#include "engine/files/compiled/record_forms.h"
#include "runtime/script/script_context.h"

namespace rp {

std::optional<std::vector<std::string>> rpWriteInstanceBlocks(const RPInstance& instance) {
  try {
    RPBinWriter writer;
    writer.instance = &instance;
    // The writer reads the instance only; its field list walks the records through the same references as the
    // reader.
    rpBinWriteInstance(writer, const_cast<RPInstance&>(instance));
    return writer.TakeBlocks();
  } catch (const RPFormError&) {
    return std::nullopt;
  }
}

std::unique_ptr<RPInstance> rpReadInstanceBlocks(RPCompiledBlocks blocks, std::string companion,
                                                 runtime::ScriptContext* script) {
  // Block 1 holds the instance, so a form without blocks has nothing to start from.
  if (blocks.blocks.empty()) {
    return nullptr;
  }
  auto instance = std::make_unique<RPInstance>();
  try {
    RPBinReader reader(std::move(blocks.blocks), blocks.swap);
    reader.companion = std::move(companion);
    rpBinReadInstance(reader, *instance);
  } catch (const RPFormError&) {
    // The half-filled instance is destroyed on this return. Other exceptions, such as a failed
    // allocation, pass through to the caller.
    return nullptr;
  }
  instance->script = script;
  if (script != nullptr && script->NoDialog()) {
    instance->state2.Set(State2::NoMessageBoxes);
  }
  // The expression context is rebuilt from the table; groups sum their header heights again.
  if (instance->table) {
    rpBuildExprContext(*instance);
  }
  rpSumGroupHeaderHeights(*instance);
  // Must come before the grid step, which calls through `presentation`.
  rpCreatePresentation(*instance);
  if (IsGridStyle(instance->presentationStyle)) {
    instance->presentation->RebuildGridLayout();
  }
  if (instance->exprContext) {
    instance->exprContext->objectNames = nullptr;
  }
  return instance;
}

std::optional<std::string> rpWriteCompiledObject(const RPInstance& instance) {
  std::optional<std::vector<std::string>> blocks = rpWriteInstanceBlocks(instance);
  if (!blocks) {
    return std::nullopt;
  }
  return rpWriteCompiledBlocks(*blocks);
}

std::unique_ptr<RPInstance> rpReadCompiledObject(std::string_view bytes, runtime::ScriptContext* script) {
  std::optional<RPCompiledBlocks> blocks = rpReadCompiledBlocks(bytes);
  if (!blocks) {
    return nullptr;
  }
  // The stream carries blocks only, so the companion data is empty here; a caller that has some
  // uses rpReadInstanceBlocks directly.
  return rpReadInstanceBlocks(std::move(*blocks), {}, script);
}

}  // namespace rp
