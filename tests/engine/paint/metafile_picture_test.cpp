// The whole object as a metafile picture, through the host's door: its size follows the bands and rows (or a graph
// that sizes to the display, or the caller), and the control is as it was afterwards.

#include "engine/paint/metafile_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "recordpane/graph.h"
#include "recordpane/messages.h"
#include "recordpane/recordpane.h"
#include "recordpane/window.h"
#include "runtime/files/temp_file.h"

namespace rp {
namespace {

const RPChar* Units(const std::u16string& text) {
  return reinterpret_cast<const RPChar*>(text.c_str());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Screen pixels in 0.1 mm.
std::int32_t Tenths(std::int32_t pixels) {
  return (pixels * 254 + 48) / 96;
}

// A header of 20 pixels (and its separator), rows of 30, a summary of 15 with an object, a footer of 10; the
// widest object ends at 300.
std::u16string Definition(const std::u16string& detailHeight, const std::u16string& more = u"") {
  return u"release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=" + detailHeight +
         u")\nsummary(height=15)\nfooter(height=10)\n"
         u"table(column=(type=long name=id dbname=\"t.id\"))\n"
         u"column(band=detail id=1 x=\"0\" y=\"0\" width=\"300\" height=\"16\" name=id)\n"
         u"text(band=summary x=\"0\" y=\"0\" width=\"60\" height=\"12\" text=\"Total\" name=t)\n" +
         more;
}

class MetafilePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = runtime::TempDirectory::Create("metafile");
    ASSERT_TRUE(directory_);
    constexpr RPChar kHostClass[] = {'m', 'e', 't', 'a', '.', 'h', 'o', 's', 't', 0};
    rpwRegisterClass(kHostClass, &rpwDefWindowProc);
    parent_ = rpwCreateWindow(0, kHostClass, nullptr, RP_WS_POPUP, 0, 0, 640, 480, 0, 0, 0);
  }
  void TearDown() override {
    if (object_ != nullptr) rpFree(object_);
    rpwDestroyWindow(parent_);
  }
  RPHwnd Open(const std::u16string& definition, int rows) {
    RPChar message[256] = {0};
    object_ = rpCompile(Units(definition), message, 256, nullptr);
    EXPECT_NE(object_, nullptr);
    control_ = rpCreateWindow(nullptr, nullptr, RP_WS_CHILD, 0, 0, 640, 480, parent_, 1, nullptr, object_);
    for (int i = 0; i < rows; ++i) EXPECT_EQ(rpwSendMessage(control_, RPM_INSERTROW, 0, 0), i + 1);
    return control_;
  }
  // The picture's extents in 0.1 mm, or (-1, -1) without one.
  std::pair<std::int32_t, std::int32_t> Extents(std::int32_t width, std::int32_t height) {
    RPMetaFilePict* picture = rpMetaFile(control_, 0, width, height);
    if (picture == nullptr) return {-1, -1};
    const std::pair<std::int32_t, std::int32_t> extents{picture->xExtent, picture->yExtent};
    EXPECT_EQ(picture->mappingMode, 8);
    rpFreeMetaFilePict(picture);
    return extents;
  }
  std::string Snapshot() {
    const std::string path = directory_->Path() + "/view.png";
    EXPECT_EQ(rpPaintToPng(control_, path.c_str()), 1);
    return ReadFile(path);
  }

  std::optional<runtime::TempDirectory> directory_;
  RPHwnd parent_ = 0;
  RPHwnd control_ = 0;
  RPObject object_ = nullptr;
};

TEST_F(MetafilePicture, IsAsHighAsTheBandsAndEveryRow) {
  Open(Definition(u"30"), 0);
  const std::int32_t bands = 20 + 1 + 15 + 10;
  EXPECT_EQ(Extents(0, 0), std::make_pair(Tenths(300 + 8), Tenths(bands))) << "no rows: the bands alone";
  for (int i = 0; i < 40; ++i) rpwSendMessage(control_, RPM_INSERTROW, 0, 0);
  EXPECT_EQ(Extents(0, 0), std::make_pair(Tenths(300 + 8), Tenths(bands + 40 * 30))) << "rows beyond the window";
  // The caller's size, when it gives both sides.
  EXPECT_EQ(Extents(400, 300), std::make_pair(Tenths(400), Tenths(300)));
  EXPECT_EQ(Extents(400, 0).first, Tenths(300 + 8));
  EXPECT_EQ(Extents(0, 0), Extents(0, 0)) << "the control is as it was";
}

TEST_F(MetafilePicture, ARefusedPictureLeavesTheControlAsItWas) {
  Open(Definition(u"3000"), 11);  // 33000 pixels of rows
  const std::string before = Snapshot();
  EXPECT_EQ(Extents(0, 0), std::make_pair(-1, -1));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Extents(32767, 100), std::make_pair(Tenths(32767), Tenths(100)));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Extents(32768, 100), std::make_pair(-1, -1));
}

TEST_F(MetafilePicture, AGraphThatSizesToTheDisplayGivesItsHeight) {
  Open(Definition(u"30",
                  u"graph(name=g band=foreground x=\"0\" y=\"0\" width=\"200\" height=\"77\" graphtype=\"2\" "
                  u"sizetodisplay=1)\n"),
       3);
  EXPECT_EQ(Extents(0, 0).second, Tenths(77));
}

}  // namespace
}  // namespace rp
