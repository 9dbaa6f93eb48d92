#pragma once
// The XML renderers: RPXMLRenderer writes the XML data document of an instance, RPXSDRenderer its XML Schema and
// RPDTDRenderer its DTD, all shaped by the selected export template or, without one, by the default template
// derived from the object tree. A renderer serves one run: made over its arguments, run through a job, written
// out, destroyed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/xml/xml_gen_args.h"

namespace rp {

struct RPInstance;

class RPXMLRendererBase {
 public:
  explicit RPXMLRendererBase(std::unique_ptr<RPXMLGenArgs> args) : args_(std::move(args)) {}
  RPXMLRendererBase(const RPXMLRendererBase&) = delete;
  RPXMLRendererBase& operator=(const RPXMLRendererBase&) = delete;
  virtual ~RPXMLRendererBase() = default;

  // Runs the template, building the default one first when none is selected. 0 or a negative status.
  std::int32_t Generate();
  // Saves the result beside the file and renames it, in an encoding (empty: the run's encoding, else UTF-8).
  virtual std::int32_t WriteToFile(const std::string& path, std::u16string_view encoding) = 0;
  virtual std::int32_t WriteToText(std::u16string& text) = 0;

  RPXMLGenArgs& Args() { return *args_; }

  // The default export template of the instance with a root element of that name.
  std::u16string BuildDefaultTemplate(std::u16string_view rootName) const;

 protected:
  virtual std::int32_t RunTemplate() = 0;
  // Loads the template text; a failure leaves the parse error text in `error`.
  std::int32_t LoadTemplate(RPXML& templateDocument, std::u16string* error);

  std::unique_ptr<RPXMLGenArgs> args_;
};

class RPXMLRenderer final : public RPXMLRendererBase {
 public:
  using RPXMLRendererBase::RPXMLRendererBase;
  std::int32_t WriteToFile(const std::string& path, std::u16string_view encoding) override;
  std::int32_t WriteToText(std::u16string& text) override;

 private:
  std::int32_t RunTemplate() override;
  std::int32_t AttachInternalSubset();
};

// The schema and DTD renderers share the schema template parser.
class RPXMLMetadataRenderer : public RPXMLRendererBase {
 public:
  using RPXMLRendererBase::RPXMLRendererBase;

 private:
  std::int32_t RunTemplate() override;
};

class RPXSDRenderer final : public RPXMLMetadataRenderer {
 public:
  using RPXMLMetadataRenderer::RPXMLMetadataRenderer;
  std::int32_t WriteToFile(const std::string& path, std::u16string_view encoding) override;
  std::int32_t WriteToText(std::u16string& text) override;
};

class RPDTDRenderer final : public RPXMLMetadataRenderer {
 public:
  using RPXMLMetadataRenderer::RPXMLMetadataRenderer;
  std::int32_t WriteToFile(const std::string& path, std::u16string_view encoding) override;
  std::int32_t WriteToText(std::u16string& text) override;

 private:
  std::u16string Text(std::u16string_view encoding) const;
};

// Runs a renderer with the instance's evaluation row at 0, restoring it afterwards.
class RPXMLRenderJob {
 public:
  RPXMLRenderJob(RPXMLRendererBase& renderer, RPInstance& instance) : renderer_(&renderer), instance_(&instance) {}
  std::int32_t Run();

 private:
  RPXMLRendererBase* renderer_;
  RPInstance* instance_;
};

}  // namespace rp
