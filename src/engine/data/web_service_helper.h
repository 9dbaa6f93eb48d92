#pragma once
// The host's web-service helper library, which generates the proxy assemblies of a definition's web services, and
// the generation that a compile runs.
//
// The library is the host's: it is reached through RPWebServiceLibrary, which a host installs with
// rpSetWebServiceLibraryLoader. Without one, generation fails with a message and the compile goes on.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rp {

struct RPCompileContext;

// The entry points of the helper library that generation calls.
class RPWebServiceLibrary {
 public:
  virtual ~RPWebServiceLibrary() = default;
  // Each answers 0 on success.
  virtual int Init(std::u16string_view directory) = 0;
  virtual int SetWSDLLocation(std::u16string_view location) = 0;
  virtual int GenerateCode(std::u16string_view assembly, int option) = 0;
  virtual void Uninit() = 0;
  // The text of the last error; empty when there is none.
  virtual std::u16string LastError() = 0;
};

// Makes the library, the variant one when `variant` is set; null when it is not there.
using RPWebServiceLibraryLoader = std::function<std::unique_ptr<RPWebServiceLibrary>(bool variant)>;
// Installs the loader (an empty one removes it).
void rpSetWebServiceLibraryLoader(RPWebServiceLibraryLoader loader);

class RPWebServiceHelper {
 public:
  explicit RPWebServiceHelper(bool variant);
  RPWebServiceHelper(const RPWebServiceHelper&) = delete;
  RPWebServiceHelper& operator=(const RPWebServiceHelper&) = delete;
  ~RPWebServiceHelper();  // unloads the library

  bool IsLoaded() const { return library_ != nullptr; }
  // Each answers 0 on success; a failure keeps the library's error text.
  int Init(std::u16string_view directory);
  int SetWSDLLocation(std::u16string_view location);
  // `assembly` must be a plain file name: a name that could lead elsewhere ("/", "\", "..", a control character)
  // is refused without asking the library.
  int GenerateCode(std::u16string_view assembly, int option);
  void Uninit();
  void FetchLastError();
  const std::u16string& LastError() const { return lastError_; }

 private:
  std::unique_ptr<RPWebServiceLibrary> library_;
  std::u16string lastError_;
};

// True when `name` names a file in the generation directory and nothing else.
bool rpIsPlainAssemblyName(std::u16string_view name);

// Generates the assemblies of the definition's web-service source and web-service update methods, when the setting
// "GenerateWSAssembliesOnCompile" of "Record Pane" is yes; otherwise does nothing. Returns 0, or 1 when a
// generation failed, its message then in `message`. A failure does not fail the compile.
int rpGenerateWebServiceAssemblies(RPCompileContext& context, std::u16string& message);

}  // namespace rp
