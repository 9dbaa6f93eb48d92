// Computed fields on both pages: their value text, or a picture when the field shows one.

#include "engine/gobs/compute_gob.h"
#include "engine/web/html/html32_writer.h"
#include "engine/web/html/objects/writer_rules.h"
#include "engine/web/html/xhtml10_writer.h"
#include "engine/web/html_renderer.h"
#include "engine/web/web_gen_args.h"
#include "engine/web/xhtml_renderer.h"

namespace rp {

// Writes a computed field as one of three things, tested in the same order by both renderers: a
// picture, a read-only input that the client recomputes, or plain value text. The picture test
// comes first, so a picture field reaches the other two paths only while the state shows names. An
// input needs the object among clientDefinitions_ and takes its event text from templateArgs_,
// which is filled for this object just before. A result of 0 means that nothing was written.
int RPHTMLRenderer::WriteCompute(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (rpWebCallsBitmap(*object) && !instance_->state.Has(State::ShowNames)) {
    return WriteComputePicture(object, cell, text);
  }
  const RPWebObjectParts& parts = ObjectParts(*object);
  if (genArgs_->inputForm && genArgs_->webControl && clientDefinitions_.contains(object) && cell != nullptr) {
    // The client recomputes the field: a read-only control.
    const std::int32_t average = cell->averageCharWidth > 0 ? cell->averageCharWidth : 1;
    // The size counts characters: a width of 210 at an average of 7 gives 30. A cell without a
    // width passes -1, and the average falls back to 1 so that the division never meets zero.
    const std::int32_t size = cell->width > 0 ? cell->width / average : -1;
    cell->readOnly = true;
    rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
    GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
    std::u16string events = ObjectEventText(object, u"ComputeEvents", false, false);
    if (HookedMode() && !genArgs_->forceElementEvents) events += u" iscomp=1";
    const std::u16string extra = EvaluateText(parts.appendedHtml);
    OpenLayerForm(cell, false);
    const std::u16string id = GetObjectId(object, -1);
    // More than two font heights make a text area: with a fontHeight of 16, a height of 32 still
    // gives the one-line input and 33 the text area.
    if (cell->height != -1 && cell->height > 2 * cell->fontHeight) {
      Writer().WriteTextAreaBegin(id, cell->lineCount, -1, true, events, cell, extra, {});
      Writer().WriteEscapedText(text, true, false);
      Writer().WriteTextAreaEnd();
    } else {
      Writer().WriteInputText(id, size, 0, text, events, cell, instance_->state.Has(State::ReadOnly), extra, {});
    }
    CloseLayerForm(false);
    return 1;
  }
  return WriteValueText(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false);
}

int RPHTMLRenderer::WriteComputePicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  return WritePictureObject(object, cell, text, parts.link, parts.appendedHtml);
}

int RPXHTMLRenderer::WriteCompute(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  if (object == nullptr || Writer() == nullptr) return 0;
  const RPXHTMLGenArgs& a = *genArgs_;
  const RPWebObjectParts parts = rpWebObjectParts(*object);
  if (rpWebCallsBitmap(*object) && !instance_->state.Has(State::ShowNames)) {
    return WriteComputePicture(object, cell, text);
  }
  // Unlike the HTML renderer, this path also takes a null cell, so each use of the cell below is
  // guarded.
  if (a.inputForm && clientDefinitions_.contains(object)) {
    if (cell != nullptr) cell->readOnly = true;
    std::u16string events;
    if (a.generateJavaScript && !a.dataIsland) {
      rpInitObjectInfo(templateArgs_, currentRow_, -1, object->name, 0);
      GetObjectBandKind(object, templateArgs_.numbers[1], templateArgs_.numbers[2]);
      events = SectionText(u"ComputeEvents");
    }
    const std::u16string appended = EvaluateText(parts.appendedHtml);
    const std::int32_t size = cell != nullptr && cell->averageCharWidth > 0 ? cell->width / cell->averageCharWidth : 0;
    Writer()->WriteTextInput(GetObjectId(object, cell, -1), size, 0, text, events, cell, appended);
    return 1;
  }
  return WriteTextCell(object, cell, text, parts.link, parts.valueIsHtml, parts.appendedHtml, false, false);
}

int RPXHTMLRenderer::WriteComputePicture(RPObjectRecord* object, RPCellStyle* cell, const std::u16string& text) {
  // KindPart reads the object as a compute, so the kind has to be checked first.
  if (object == nullptr || object->kind != ObjectKind::Compute) return 0;
  auto& part = object->KindPart<RPComputePart>();
  return WritePictureObject(object, cell, text, part.htmlLink.get(), part.appendedHtml.get(), false);
}

}  // namespace rp
