#include "engine/files/render/xml_output.h"

#include <algorithm>
#include <memory>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/core/template_lists.h"
#include "engine/files/xml/xml_utilities.h"
#include "engine/xml/xml_renderer.h"
#include "runtime/files/text_encoding.h"

namespace rp {

namespace {

constexpr std::int32_t kFailed = -1;

bool HasText(const std::optional<std::u16string>& text) {
  return text && !text->empty();
}

// A template with its own document type keeps it: no DTD is derived.
void KeepTemplateDocType(RPXMLGenArgs& args) {
  const RPXMLExportTemplate* current = args.currentTemplate;
  if (args.metadataType == static_cast<std::int32_t>(XMLMetadataType::DTD) && current != nullptr &&
      (HasText(current->publicId) || HasText(current->systemId))) {
    args.metadataType = static_cast<std::int32_t>(XMLMetadataType::None);
  }
}

// The file's name without its folder, cut at its first period, blanks made underscores: the document element's
// name when the template names none.
std::u16string ElementNameOfFile(std::u16string_view path) {
  const std::size_t slash = path.rfind(u'/');
  std::u16string name(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
  if (const std::size_t dot = name.find(u'.'); dot != std::u16string::npos) {
    name.resize(dot);
  }
  std::replace(name.begin(), name.end(), u' ', u'_');
  return name;
}

}  // namespace

std::int32_t rpSaveXml(RPInstance& instance, const std::u16string& fileName) {
  const std::string path = runtime::Utf16ToUtf8(fileName);
  auto args = std::make_unique<RPXMLGenArgs>(instance);
  if (!args->templateName || args->templateName->empty()) {
    const std::u16string name = ElementNameOfFile(fileName);
    if (rpXmlIsValidName(name)) {
      args->templateName = name;
    }
  }
  KeepTemplateDocType(*args);
  const std::int32_t kind = args->metadataType;
  const bool external = kind != 0 && args->saveMetadata == static_cast<std::int32_t>(XMLSaveMetadata::External);
  std::u16string metadataFile;
  if (external) {
    metadataFile = rpXmlSchemaFileName(fileName, kind);
    const std::size_t slash = metadataFile.rfind(u'/');
    args->metadataLocation = slash == std::u16string::npos ? metadataFile : metadataFile.substr(slash + 1);
  }
  // The document is made first: its declared encoding is the DTD's. The schema is written first: a save that
  // fails on it, or on the document after it, leaves the old document whole.
  RPXMLRenderer renderer(std::move(args));
  if (RPXMLRenderJob(renderer, instance).Run() < 0) {
    return kFailed;
  }
  // A document without a declared encoding is UTF-8.
  const std::u16string documentEncoding =
      HasText(renderer.Args().encoding) ? *renderer.Args().encoding : std::u16string(u"UTF-8");
  if (external) {
    auto metadataArgs = std::make_unique<RPXMLGenArgs>(instance);
    metadataArgs->metadataType = kind;
    if (!metadataArgs->templateName || metadataArgs->templateName->empty()) {
      metadataArgs->templateName = renderer.Args().templateName;
    }
    std::unique_ptr<RPXMLRendererBase> metadataRenderer;
    if (kind == static_cast<std::int32_t>(XMLMetadataType::Schema)) {
      metadataRenderer = std::make_unique<RPXSDRenderer>(std::move(metadataArgs));
    } else {
      metadataRenderer = std::make_unique<RPDTDRenderer>(std::move(metadataArgs));
    }
    // A schema is written in the encoding it declares; a DTD, which has no declaration of its own, in the
    // document's.
    const std::u16string metadataEncoding =
        kind == static_cast<std::int32_t>(XMLMetadataType::DTD) ? documentEncoding : u"";
    if (RPXMLRenderJob(*metadataRenderer, instance).Run() < 0 ||
        metadataRenderer->WriteToFile(runtime::Utf16ToUtf8(metadataFile), metadataEncoding) < 0) {
      return kFailed;
    }
  }
  if (renderer.WriteToFile(path, u"") < 0) {
    if (const RPXML* document = renderer.Args().ownDocument.get(); document != nullptr) {
      instance.messageText = document->WriteFailure();
    }
    return kFailed;
  }
  return 1;
}

bool RPRecordpane::GenerateXmlText(int metadataKind, std::u16string& text) {
  RPInstance& instance = Instance();
  auto args = std::make_unique<RPXMLGenArgs>(instance);
  const auto kind = static_cast<XMLMetadataType>(metadataKind);
  std::unique_ptr<RPXMLRendererBase> renderer;
  switch (kind) {
    default:
      return false;
    case XMLMetadataType::None: {
      KeepTemplateDocType(*args);
      const bool external =
          args->metadataType != 0 && args->saveMetadata == static_cast<std::int32_t>(XMLSaveMetadata::External);
      if (external && HasText(args->templateName)) {
        args->metadataLocation = rpXmlSchemaFileName(*args->templateName, args->metadataType);
      }
      renderer = std::make_unique<RPXMLRenderer>(std::move(args));
      break;
    }
    case XMLMetadataType::Schema:
      args->metadataType = static_cast<std::int32_t>(kind);
      renderer = std::make_unique<RPXSDRenderer>(std::move(args));
      break;
    case XMLMetadataType::DTD:
      args->metadataType = static_cast<std::int32_t>(kind);
      renderer = std::make_unique<RPDTDRenderer>(std::move(args));
      break;
  }
  std::u16string generated;
  if (RPXMLRenderJob(*renderer, instance).Run() < 0 || renderer->WriteToText(generated) < 0) {
    return false;
  }
  text += generated;
  return true;
}

}  // namespace rp
