#pragma once
// Reads a WSDL 1.1 document held in memory. Nothing outside the bytes is read: no network, no document type, no
// entities, no imported schemas.

#include <string>
#include <string_view>

#include "runtime/ws/wsdl_model.h"

namespace rp::runtime::ws {

// False with `error` set when the bytes are no WSDL 1.1 document this engine can read.
bool ReadWsdl(std::string_view bytes, WsdlDescription& description, std::u16string& error);

}  // namespace rp::runtime::ws
