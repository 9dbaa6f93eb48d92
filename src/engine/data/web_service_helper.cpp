/*
 * Generates the assemblies of a definition's web services through a library that the host
 * supplies. An installed loader makes the library for each RPWebServiceHelper, which forwards
 * calls to it and keeps the text of the last failure. rpGenerateWebServiceAssemblies collects the
 * services, then runs Init, one Generate per service and Uninit on one helper.
 */
#include "engine/data/web_service_helper.h"

#include <unistd.h>

#include <climits>
#include <mutex>

#include "engine/core/compile_context.h"
#include "engine/core/instance.h"
#include "engine/data/table_record.h"
#include "runtime/files/text_encoding.h"
#include "runtime/settings/settings.h"

namespace rp {
namespace {

// The lock and the loader are function-local statics, made at first use, so a loader can be
// installed during static initialization.
std::mutex& LoaderLock() {
  static std::mutex lock;
  return lock;
}
RPWebServiceLibraryLoader& Loader() {
  static RPWebServiceLibraryLoader loader;
  return loader;
}

// Empty when the directory cannot be read.
std::u16string CurrentDirectory() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) {
    return {};
  }
  return runtime::Utf8ToUtf16(buffer);
}

// One generation: the WSDL location, then the assembly. 0, or 1 with the message.
int Generate(RPWebServiceHelper& helper, const RPWebServiceSettings& settings, std::u16string& message) {
  if (helper.SetWSDLLocation(settings.wsdl) != 0 || helper.GenerateCode(settings.assembly, 1) != 0) {
    message = helper.LastError();
    return 1;
  }
  return 0;
}

}  // namespace

void rpSetWebServiceLibraryLoader(RPWebServiceLibraryLoader loader) {
  std::lock_guard guard(LoaderLock());
  Loader() = std::move(loader);
}

// The loader runs with the lock held, so it must not install a loader itself. Without a library
// the object stays usable: its calls answer -1 and LastError tells why.
RPWebServiceHelper::RPWebServiceHelper(bool variant) {
  std::lock_guard guard(LoaderLock());
  if (Loader()) {
    library_ = Loader()(variant);
  }
  if (!library_) {
    lastError_ = u"The web-service helper library is not available.";
  }
}

RPWebServiceHelper::~RPWebServiceHelper() = default;

int RPWebServiceHelper::Init(std::u16string_view directory) {
  if (!library_) return -1;
  const int result = library_->Init(directory);
  if (result != 0) FetchLastError();
  return result;
}

int RPWebServiceHelper::SetWSDLLocation(std::u16string_view location) {
  if (!library_) return -1;
  const int result = library_->SetWSDLLocation(location);
  if (result != 0) FetchLastError();
  return result;
}

int RPWebServiceHelper::GenerateCode(std::u16string_view assembly, int option) {
  if (!library_) return -1;
  if (!rpIsPlainAssemblyName(assembly)) {
    lastError_ = u"The assembly name is not a plain file name: ";
    lastError_ += assembly;
    return -1;
  }
  const int result = library_->GenerateCode(assembly, option);
  if (result != 0) FetchLastError();
  return result;
}

void RPWebServiceHelper::Uninit() {
  if (library_) library_->Uninit();
}

// Replaces the kept text even when the library has none.
void RPWebServiceHelper::FetchLastError() {
  lastError_ = library_ ? library_->LastError() : std::u16string();
}

bool rpIsPlainAssemblyName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") {
    return false;
  }
  for (char16_t c : name) {
    if (c < 0x20 || c == u'/' || c == u'\\' || c == u':') return false;
  }
  // Two dots are refused anywhere in the name: "Orders.dll" passes, "a..b" does not.
  return name.find(u"..") == std::u16string_view::npos;
}

int rpGenerateWebServiceAssemblies(RPCompileContext& context, std::u16string& message) {
  const RPTableRecord* table = context.instance != nullptr ? context.instance->table.get() : nullptr;
  if (table == nullptr) {
    return 0;
  }
  const std::u16string setting = runtime::shReadProfileString(u"Record Pane", u"GenerateWSAssembliesOnCompile", u"", 9);
  // Only these two spellings count; "Yes" leaves generation off.
  if (setting != u"yes" && setting != u"YES") {
    return 0;
  }
  // Four places are enough: the table's source and its three update methods.
  const RPWebServiceSettings* services[4] = {};
  int count = 0;
  if (table->webService && !table->webService->wsdl.empty()) {
    services[count++] = table->webService.get();
  }
  for (const auto* method : {table->deleteMethod.get(), table->insertMethod.get(), table->updateMethod.get()}) {
    if (method != nullptr && method->type == UpdateMethodType::WebService && method->service &&
        !method->service->wsdl.empty()) {
      services[count++] = method->service.get();
    }
  }
  if (count == 0) {
    return 0;
  }
  RPWebServiceHelper helper(false);
  if (helper.Init(CurrentDirectory()) != 0) {
    message = helper.LastError();
    return 1;
  }
  int result = 0;
  // Stops at the first failure, whose message is kept; Uninit below still runs.
  for (int i = 0; i < count && result == 0; ++i) {
    result = Generate(helper, *services[i], message);
  }
  helper.Uninit();
  return result;
}

}  // namespace rp
