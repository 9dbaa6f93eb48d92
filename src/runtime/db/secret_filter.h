#pragma once
// Keeping passwords out of messages.

#include <string>
#include <string_view>

namespace rp::runtime {

// The password that a connection target carries: the value of its PWD= or PASSWORD= key (case ignored, braces
// removed); empty when it has none.
std::u16string ConnectionSecret(std::u16string_view target);

// The text with every occurrence of the secret, the value of every PWD= or PASSWORD= key and the password of every
// address that carries one ("https://user:password@host/...") replaced by "***".
std::u16string RemoveSecrets(std::u16string_view text, std::u16string_view secret);

}  // namespace rp::runtime
