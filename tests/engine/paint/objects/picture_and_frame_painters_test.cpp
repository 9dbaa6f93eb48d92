/*
 * Builds small panes from source text, paints them and checks the outcome by pixel or by recorded
 * draw call. Load compiles the pane and makes it ready to paint, Paint then returns a raster and
 * Record a list of calls, both through the same PaintWithContext. Several tests change the pane,
 * its data or its state between paints and ask the picture store what it still holds. Load has to
 * come before anything that uses instance, and a second Load in one test replaces the pane.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/instance.h"
#include "engine/core/recordpane.h"
#include "engine/data/data_buffer.h"
#include "engine/paint/objects/picture_store.h"
#include "engine/paint/paint_service.h"
#include "engine/paint/row_placement.h"
#include "platform/draw/device_context.h"
#include "platform/window/system_metrics.h"
#include "runtime/files/temp_file.h"
#include "runtime/files/text_encoding.h"
#include "support/compile_fixture.h"

namespace rp::testing {
namespace {

using platform::Rgb;

// Stands for "nothing painted here": the pane's own colour 16777215 is 0xFFFFFF, and a fresh
// raster is expected to be white as well.
constexpr platform::Colour kWhite = Rgb(255, 255, 255);

class FramePainters : public ::testing::Test {
 protected:
  // Takes only the object lines; the header band, the detail band and a one-column table are the
  // same for each test. It returns void because ASSERT macros need that, which is why the helpers
  // that return a value use EXPECT.
  void Load(const std::string& objects) {
    compiled = Compile(
        "release 11.5;\nrecordpane(units=1 color=16777215)\nheader(height=100)\ndetail(height=20)\n"
        "table(column=(type=char(40) name=a dbname=\"a\"))\n" +
        objects);
    ASSERT_TRUE(compiled.instance) << compiled.error;
    instance = compiled.instance.get();
    // The buffers have to exist before an item is stored in the primary one. The visible rows are
    // worked out last, once the row and the client size they are based on are set.
    rpMakeBuffers(*instance->table);
    instance->table->primary->StoreItemAt(0, 1, TextRef(u"x"));
    instance->presentation->EnsureHelperObjects();
    instance->presentation->PaintService()->SetClientSize(200, 140);
    rpPaintUpdateVisibleRows(*instance);
  }
  std::unique_ptr<platform::DeviceContext> Paint() {
    // Same size as the client area set in Load, so a pixel position in a test is also a position
    // in the pane.
    auto dc = platform::DeviceContext::CreateRaster(200, 140);
    RPPaintContext context;
    context.dc = dc.get();
    EXPECT_EQ(instance->presentation->PaintWithContext(context), 1);
    return dc;
  }
  std::vector<platform::RecordedCall> Record() {
    auto dc = platform::DeviceContext::CreateRecorder();
    RPPaintContext context;
    context.dc = dc.get();
    EXPECT_EQ(instance->presentation->PaintWithContext(context), 1);
    return dc->Recorded();
  }
  // A 4 x 4 picture file: red, with a blue top-left pixel.
  std::string PictureFile() {
    // The single odd pixel in the corner shows orientation and scale: stretched to 40 x 40, each
    // source pixel covers 10 x 10, so blue fills the first ten pixels each way and the middle is
    // red.
    auto picture = platform::DeviceContext::CreateRaster(4, 4);
    picture->FillSolidRect({0, 0, 4, 4}, Rgb(255, 0, 0));
    picture->SetPixel({0, 0}, Rgb(0, 0, 255));
    const std::string path = dir->Path() + "/red.png";
    EXPECT_TRUE(picture->WritePng(path));
    return path;
  }

  // Declared before compiled and therefore destroyed after it, so the picture files outlast the
  // pane that loads them.
  std::optional<runtime::TempDirectory> dir = runtime::TempDirectory::Create();
  Compiled compiled;
  // Points into compiled, which owns the pane; it is valid until the next Load.
  RPInstance* instance = nullptr;
};

TEST_F(FramePainters, ShapesFollowTheirHatch) {
  Load(
      "rectangle(name=plain band=header x=\"0\" y=\"0\" width=\"20\" height=\"20\" pen.style=\"5\" pen.width=\"1\" "
      "pen.color=\"0\" brush.hatch=\"7\" brush.color=\"255\" background.mode=\"0\" background.color=\"65280\")\n"
      "rectangle(name=filled band=header x=\"30\" y=\"0\" width=\"20\" height=\"20\" pen.style=\"5\" pen.width=\"1\" "
      "pen.color=\"0\" brush.hatch=\"8\" brush.color=\"255\" background.mode=\"0\" background.color=\"65280\")\n"
      "rectangle(name=fallback band=header x=\"60\" y=\"0\" width=\"20\" height=\"20\" pen.style=\"5\" "
      "pen.width=\"1\" pen.color=\"0\" brush.hatch=\"8\" brush.color=\"255\" background.mode=\"1\" "
      "background.color=\"553648127\")\n"
      "line(name=rule band=header x1=\"150\" y1=\"50\" x2=\"100\" y2=\"50\" pen.style=\"0\" pen.width=\"1\" "
      "pen.color=\"0\")\n");
  const auto dc = Paint();
  EXPECT_EQ(dc->GetPixel({10, 10}), kWhite);          // hatch 7: neither background block nor fill
  EXPECT_EQ(dc->GetPixel({40, 10}), Rgb(0, 255, 0));  // hatch 8: the background colour
  EXPECT_NE(dc->GetPixel({70, 10}), Rgb(0, 255, 0));  // a transparent background colour: the brush's fill
  // The ends are given right to left, from 150 to 100, so the pixel left out is 100. Had the ends
  // been sorted first, 100 would be black and 150 blank.
  EXPECT_EQ(dc->GetPixel({150, 50}), Rgb(0, 0, 0));   // the line from its first end, without its last pixel
  EXPECT_EQ(dc->GetPixel({101, 50}), Rgb(0, 0, 0));
  EXPECT_EQ(dc->GetPixel({100, 50}), kWhite);
}

TEST_F(FramePainters, APictureBackgroundBlockShowsItsPicture) {
  const std::string path = PictureFile();
  Load("");
  RPPaintService& service = *instance->presentation->PaintService();
  // Brush mode 6, picture mode 0: the picture stretched over the block; a file that gives no picture leaves it.
  RPBackgroundValues block;
  block.brushMode = 6;
  // Green, a colour the picture does not contain, so the block's own colour can't be mistaken for
  // the picture.
  block.colour = 0x00FF00;
  block.pictureFile = runtime::Utf8ToUtf16(path);
  for (int paint = 0; paint < 2; ++paint) {  // the second paint takes the kept picture
    auto dc = platform::DeviceContext::CreateRaster(60, 60);
    EXPECT_TRUE(service.PaintBackgroundBlock(block, *dc, {0, 0, 40, 40}, {}));
    EXPECT_EQ(dc->GetPixel({30, 30}), Rgb(255, 0, 0)) << paint;
    EXPECT_EQ(dc->GetPixel({2, 2}), Rgb(0, 0, 255)) << "the picture's top-left pixel, stretched";
    EXPECT_EQ(dc->GetPixel({50, 50}), kWhite) << "nothing beyond the block";
  }
  block.pictureFile = u"/nowhere.png";
  auto dc = platform::DeviceContext::CreateRaster(60, 60);
  service.PaintBackgroundBlock(block, *dc, {0, 0, 40, 40}, {});
  // Pins only that the picture kept from the earlier file is not shown again under the new name.
  EXPECT_NE(dc->GetPixel({30, 30}), Rgb(255, 0, 0));
}

TEST_F(FramePainters, BitmapLoadsOnceAndInverts) {
  const std::string path = PictureFile();
  Load("bitmap(name=p band=header x=\"10\" y=\"10\" width=\"40\" height=\"40\" filename=\"" + path +
       "\" invert=\"0\")\n"
       "bitmap(name=q band=header x=\"60\" y=\"10\" width=\"40\" height=\"40\" filename=\"" +
       path +
       "\" invert=\"1\")\n"
       "bitmap(name=missing band=header x=\"110\" y=\"10\" width=\"40\" height=\"40\" filename=\"/nowhere.png\" "
       "border=\"2\")\n");
  const auto dc = Paint();
  EXPECT_EQ(dc->GetPixel({30, 30}), Rgb(255, 0, 0));  // stretched to the object
  EXPECT_EQ(dc->GetPixel({12, 12}), Rgb(0, 0, 255));
  // Each channel is turned round: 255, 0, 0 becomes 0, 255, 255.
  EXPECT_EQ(dc->GetPixel({80, 30}), Rgb(0, 255, 255));  // inverted red
  EXPECT_EQ(dc->GetPixel({130, 30}), kWhite);           // no picture: only the border
  // The object starts at x = 110, so its border lies one pixel outside it, at 109.
  EXPECT_EQ(dc->GetPixel({109, 30}), Rgb(0, 0, 0));
  const RPObjectRecord* p = instance->headers[0]->objects[0].get();
  const platform::Picture* kept = rpPictureStore(*instance).ObjectPicture(p);
  ASSERT_NE(kept, nullptr);
  Paint();
  // The same address after another paint means the store handed back its picture instead of
  // loading a new one.
  EXPECT_EQ(rpPictureStore(*instance).ObjectPicture(p), kept);  // kept between paints
  // A destroyed object's picture goes with it (the store is only asked for the address).
  ASSERT_FALSE(instance->presentation->ModifyRequest(u"destroy p").has_value());
  EXPECT_EQ(rpPictureStore(*instance).ObjectPicture(p), nullptr);
}

TEST_F(FramePainters, APictureThatIsNoFileComesFromTheFirstLibraryThatHoldsIt) {
  PictureFile();
  const struct {
    // The temporary directory plays the library. The last name climbs out of it and back in, so as
    // a path it would reach the existing red.png; it must still show nothing, because a library is
    // asked for an entry, not a path.
    std::string fileName;
    std::string libraries;
    platform::Colour centre;
  } cases[] = {
      {"red.png", "", kWhite},                                   // no library list: the name alone
      {"red.png", "/nowhere ; " + dir->Path(), Rgb(255, 0, 0)},  // a missing library is passed over
      {"blue.png", dir->Path(), kWhite},                         // no library holds it
      {"../" + dir->Path().substr(dir->Path().rfind('/') + 1) + "/red.png", dir->Path(), kWhite},  // no entry name
  };
  for (const auto& c : cases) {
    Load("bitmap(name=p band=header x=\"10\" y=\"10\" width=\"40\" height=\"40\" filename=\"" + c.fileName + "\")\n");
    // Set after Load, since each Load makes a new instance, and before Paint, which is when the
    // picture is looked up. The copy widens char by char, which suits ASCII paths.
    instance->libraryList = std::u16string(c.libraries.begin(), c.libraries.end());
    EXPECT_EQ(Paint()->GetPixel({30, 30}), c.centre) << c.fileName << " in " << c.libraries;
  }
}

TEST_F(FramePainters, AChangeOfWhatAPictureIsLoadedFromLoadsItAgain) {
  const std::string red = PictureFile();
  const std::string green = dir->Path() + "/green.png";
  {
    auto picture = platform::DeviceContext::CreateRaster(4, 4);
    picture->FillSolidRect({0, 0, 4, 4}, Rgb(0, 255, 0));
    ASSERT_TRUE(picture->WritePng(green));
  }
  Load("bitmap(name=p band=header x=\"10\" y=\"10\" width=\"40\" height=\"40\" filename=\"" + red + "\")\n" +
       "button(name=b band=header x=\"60\" y=\"10\" width=\"40\" height=\"40\" filename=\"" + red + "\")\n");
  RPPictureStore& store = rpPictureStore(*instance);
  const RPObjectRecord* p = instance->headers[0]->objects[0].get();
  const RPObjectRecord* b = instance->headers[0]->objects[1].get();
  // Moving the objects keeps their pictures; a change of the file, size, page, rotation or transparent colour (and
  // a button's colour) loads them again.
  const struct {
    std::string_view request;
    const RPObjectRecord* object;
    // Width and height are set to the 40 they already have, so it is the setting of the attribute
    // that drops the picture, not a different value.
    bool kept;
  } changes[] = {{"p.x=\"12\"", p, true},
                 {"p.width=\"40\"", p, false},
                 {"p.stretch=\"1\"", p, false},
                 {"p.page=\"0\"", p, false},
                 {"p.transparentcolor=\"255\"", p, false},
                 {"b.y=\"12\"", b, true},
                 {"b.color=\"0\"", b, false},
                 {"b.rotation=\"0\"", b, false},
                 {"b.height=\"40\"", b, false}};
  for (const auto& change : changes) {
    // Painting at the start of each round loads again what the round before dropped; without it
    // the next check would find no picture.
    Paint();
    ASSERT_NE(store.ObjectPicture(change.object), nullptr) << change.request;
    // ModifyRequest returns an error text, so nullopt means the change was accepted.
    EXPECT_EQ(instance->presentation->ModifyRequest(U(change.request)), std::nullopt) << change.request;
    EXPECT_EQ(store.ObjectPicture(change.object) != nullptr, change.kept) << change.request;
  }
  EXPECT_EQ(instance->presentation->ModifyRequest(U("p.filename=\"" + green + "\"")), std::nullopt);
  EXPECT_EQ(Paint()->GetPixel({30, 30}), Rgb(0, 255, 0));
  // The paint just above gave both objects the chance to load again, so the two checks below test
  // this call and not the last change in the loop.
  instance->presentation->InvalidateAllAttributes();
  EXPECT_EQ(store.ObjectPicture(p), nullptr);
  EXPECT_EQ(store.ObjectPicture(b), nullptr);
}

TEST_F(FramePainters, CellsThatNameAPictureShowIt) {
  const std::string path = PictureFile();
  Load(
      "column(name=a band=detail id=1 x=\"0\" y=\"0\" width=\"40\" height=\"20\" bitmapname=yes)\n"
      "compute(name=c band=detail x=\"50\" y=\"0\" width=\"40\" height=\"20\" expression=\"bitmap(a)\")\n");
  // Replaces the "x" stored by Load with the picture's path. Both the column and the bitmap(a)
  // expression read this item, and the visible rows are updated again after the change.
  instance->table->primary->StoreItemAt(0, 1, TextRef(std::u16string(path.begin(), path.end())));
  rpPaintUpdateVisibleRows(*instance);
  const auto dc = Paint();
  const int detailTop = instance->detail->top;
  EXPECT_EQ(dc->GetPixel({20, detailTop + 10}), Rgb(255, 0, 0));  // the column's cell
  EXPECT_EQ(dc->GetPixel({70, detailTop + 10}), Rgb(255, 0, 0));  // the computed field
  // The cells span 0 to 40 and 50 to 90, so 45 lies in the gap and shows that neither picture
  // spills over.
  EXPECT_EQ(dc->GetPixel({45, detailTop + 10}), kWhite);
}

TEST_F(FramePainters, ButtonsShowTheirBuiltInPictureAndLeavePaperUnlessAsked) {
  Load(
      "button(name=go band=header x=\"10\" y=\"10\" width=\"40\" height=\"30\" text=\"\" action=\"3\" "
      "defaultpicture=yes font.face=\"Liberation Sans\" font.height=\"-10\")\n"
      "button(name=off band=header x=\"60\" y=\"10\" width=\"60\" height=\"30\" text=\"Off\" enabled=no "
      "font.face=\"Liberation Sans\" font.height=\"-10\")\n");
  const auto dc = Paint();
  // The cancel picture's red cross in the middle of the face.
  EXPECT_EQ(dc->GetPixel({30, 25}), Rgb(204, 32, 32));
  // A disabled button draws its text twice: white, two pixels down and right, then grey.
  const auto calls = Record();
  std::vector<std::string> offTexts;
  for (const auto& call : calls) {
    // The recorder keeps arguments as strings: the text is last and the left edge first, which is
    // why the offset below is parsed with stoi.
    if (call.name == "DrawText" && call.arguments.back() == "Off") {
      offTexts.push_back(call.arguments[0]);
    }
  }
  ASSERT_EQ(offTexts.size(), 2u);
  EXPECT_EQ(std::stoi(offTexts[0]) - std::stoi(offTexts[1]), 2);
  // Print preview leaves buttons out unless print.preview.buttons is on.
  instance->state.Set(State::PrintPreview);
  const auto previewed = Record();
  // The other button's text is empty and the pane has no further text, so a DrawText call could
  // come only from the "Off" button.
  EXPECT_TRUE(std::ranges::none_of(previewed, [](const auto& c) { return c.name == "DrawText"; }));
  // Added to PrintPreview, which stays set; the two together bring the button back.
  instance->state3.Set(State3::PrintPreviewButtons);
  const auto shown = Record();
  EXPECT_TRUE(std::ranges::any_of(shown, [](const auto& c) { return c.name == "DrawText"; }));
}

TEST_F(FramePainters, GroupBoxKeepsItsBackgroundOffTheFrame) {
  Load(
      "groupbox(name=g band=header x=\"10\" y=\"5\" width=\"150\" height=\"50\" text=\"Group\" border=\"2\" "
      "background.mode=\"0\" background.color=\"65280\" font.face=\"Liberation Sans\" font.height=\"-10\")\n"
      "groupbox(name=r band=header x=\"10\" y=\"60\" width=\"150\" height=\"30\" text=\"Right\" border=\"2\" "
      "righttoleft=1 font.face=\"Liberation Sans\" font.height=\"-10\")\n");
  const auto dc = Paint();
  EXPECT_EQ(dc->GetPixel({80, 40}), Rgb(0, 255, 0));  // inside the frame
  // The box runs from y = 5 for 50 pixels, so its last row is 54 and the frame line sits just
  // below, at 55. Green here would mean the background had covered the frame.
  EXPECT_EQ(dc->GetPixel({80, 55}), Rgb(0, 0, 0));    // the frame's bottom line keeps the border's colour
  const auto calls = Record();
  bool rightCaption = false;
  for (const auto& call : calls) {
    if (call.name == "DrawText" && call.arguments.back() == "Right") {
      EXPECT_GT(std::stoi(call.arguments[0]), 100);  // at the right end of the top edge
      // The flags are recorded as hexadecimal text, hence base 16; only this one bit is checked,
      // so other flags may change freely.
      EXPECT_NE(std::stoul(call.arguments[4], nullptr, 16) & 0x20000u, 0u);
      rightCaption = true;
    }
  }
  // Without this the test would pass when no "Right" caption was drawn, as the checks in the loop
  // would never run.
  EXPECT_TRUE(rightCaption);
}

}  // namespace
}  // namespace rp::testing
