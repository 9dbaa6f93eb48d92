#pragma once
// What every reader of the object syntax works on: the tokenizer and the instance concerned. The compile context
// and the modify context both start with it, so one set of readers serves both paths.

#include "runtime/syntax/tokenizer.h"

namespace rp {

struct RPInstance;

struct RPSyntaxInput {
  runtime::Tokenizer* tokenizer = nullptr;
  RPInstance* instance = nullptr;
};

}  // namespace rp
