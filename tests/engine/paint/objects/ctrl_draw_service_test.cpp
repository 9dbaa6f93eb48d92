#include "engine/paint/objects/ctrl_draw_service.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "runtime/files/atomic_file.h"
#include "runtime/files/temp_file.h"
#include "runtime/settings/settings.h"

namespace rp {
namespace {

using platform::Rect;

class CtrlDrawService : public ::testing::Test {
 protected:
  void TearDown() override {
    ::unsetenv(runtime::kSettingsFileVariable);
    runtime::ReloadSettings();
  }
  void VisualStyles(std::string_view value) {
    ASSERT_TRUE(runtime::WriteFileAtomically(path_, "[Record Pane]\nVisualStyles=" + std::string(value) + "\n"));
    ::setenv(runtime::kSettingsFileVariable, path_.c_str(), 1);
    runtime::ReloadSettings();
  }
  std::optional<runtime::TempDirectory> dir_ = runtime::TempDirectory::Create();
  std::string path_ = dir_->Path() + "/settings.ini";
};

TEST_F(CtrlDrawService, MadeOnlyWhenTheSettingAsks) {
  VisualStyles("no");
  EXPECT_EQ(RPCtrlDrawService::Create({}), nullptr);
  VisualStyles("yes");
  auto service = RPCtrlDrawService::Create({});
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->IsComplete());
  EXPECT_EQ(service->hotRow, -1);
  EXPECT_EQ(service->hotItem, -1);
  service->OnThemeMessage(kThemeChangedMessage, 0, 0);
  EXPECT_TRUE(service->IsComplete());
}

TEST_F(CtrlDrawService, ContentRectanglesAndPartStates) {
  RPCtrlDrawService service({});
  auto dc = platform::DeviceContext::CreateRaster(100, 40);
  const Rect button{0, 0, 80, 24};
  EXPECT_EQ(service.GetPushButtonContentRect(*dc, 1, button), (Rect{3, 3, 77, 21}));
  EXPECT_EQ(service.GetGroupBoxContentRect(*dc, 1, button), button);
  EXPECT_EQ(service.GetEditContentRect(*dc, 1, button), (Rect{1, 1, 79, 23}));
  EXPECT_EQ(service.GetCheckBoxSize(*dc, 1), (platform::Size{13, 13}));
  // The hot and pressed faces differ from the normal one; a checked box shows its mark, an unchecked one does not.
  std::vector<platform::Colour> faces;
  for (const int state : {1, 2, 3, 4}) {
    service.DrawPushButton(*dc, state, button);
    faces.push_back(dc->GetPixel({40, 12}));
  }
  EXPECT_NE(faces[0], faces[1]);
  EXPECT_NE(faces[1], faces[2]);
  EXPECT_NE(faces[0], faces[3]);
  service.DrawCheckBoxPart(*dc, theme_state::kCheckUncheckedNormal, {84, 0, 97, 13});
  EXPECT_EQ(dc->GetPixel({89, 7}), platform::Rgb(255, 255, 255));
  service.DrawCheckBoxPart(*dc, theme_state::kCheckMixedNormal, {84, 0, 97, 13});
  EXPECT_NE(dc->GetPixel({90, 6}), platform::Rgb(255, 255, 255));
  service.DrawRadioButtonPart(*dc, theme_state::kRadioCheckedNormal, {84, 20, 97, 33});
  EXPECT_NE(dc->GetPixel({90, 26}), platform::Rgb(255, 255, 255));
  EXPECT_TRUE(service.GetGroupBoxTextColor(1).has_value());
}

}  // namespace
}  // namespace rp
