/*
 * Drives a print job from start to end or abort against a fake device and a fake command runner,
 * so no printer is involved. The job calls the device to produce a file and, for a queue port,
 * then hands that file to lp. The tests compare the device's call log and the recorded lp commands
 * to see what was reached, and look at the file system to see what was cleaned up.
 */
#include "platform/print/print_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <utility>

#include "platform/print/command_runner.h"

namespace rp::platform {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A device that writes a small file for each document and answers as it is told.
class FakeDevice final : public DocumentDevice {
 public:
  int StartDocument(std::u16string_view documentName, const std::string& outputPath) override {
    calls.push_back("start");
    path = outputPath;
    // A refused start writes no file, yet the path is recorded above, so a test can still check
    // that the job removed its directory.
    if (startAnswer > 0) {
      std::ofstream(outputPath) << "%PDF-1.4\n";
    }
    return startAnswer;
  }
  int EndDocument() override {
    calls.push_back("end");
    return endAnswer;
  }
  int AbortDocument() override {
    calls.push_back("abort");
    return 1;
  }

  int startAnswer = 1;
  int endAnswer = 1;
  std::string path;
  std::vector<std::string> calls;
};

class PrintJobTest : public ::testing::Test {
 protected:
  // The runner reads lpStatus_ when it is called, so a test can change the answer midway. It also
  // notes whether the last argument, the document, exists at that moment, since the job removes it
  // afterwards.
  PrintJobTest()
      : previous_(SetCommandRunner([this](const std::vector<std::string>& arguments) {
          lpCalls_.push_back(arguments);
          fileWasThere_ = Exists(arguments.back());
          return lpStatus_;
        })) {}
  ~PrintJobTest() override { SetCommandRunner(std::move(previous_)); }

  static SpoolJob Settings(int copies) {
    SpoolJob settings;
    settings.copies = copies;
    settings.media = "Letter";
    return settings;
  }

  CommandRunner previous_;
  std::vector<std::vector<std::string>> lpCalls_;
  bool fileWasThere_ = false;
  int lpStatus_ = 0;
  FakeDevice device_;
};

TEST_F(PrintJobTest, AQueuedDocumentIsPrintedWhenItEnds) {
  PrintJob job(u"lp:", Settings(2));
  ASSERT_EQ(job.Start(device_, u"Report", ""), 1);
  EXPECT_TRUE(job.InProgress());
  EXPECT_EQ(job.Start(device_, u"Another", ""), -1);  // one at a time
  EXPECT_TRUE(lpCalls_.empty());                      // nothing printed before the end
  EXPECT_EQ(job.End(), 1);
  ASSERT_EQ(lpCalls_.size(), 1u);
  // The port names no queue, so there is no -d option and lp picks its own default destination.
  EXPECT_EQ(lpCalls_[0],
            (std::vector<std::string>{"lp", "-n", "2", "-o", "media=Letter", "-t", "Report", device_.path}));
  EXPECT_TRUE(fileWasThere_);
  EXPECT_FALSE(Exists(device_.path));
  // A single start in the log shows that the refused second document never reached the device.
  EXPECT_EQ(device_.calls, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(job.End(), -1);

  lpStatus_ = 2;  // lp refused: the failure reaches the caller
  ASSERT_EQ(job.Start(device_, u"Report", ""), 1);
  EXPECT_EQ(job.End(), -1);
}

TEST_F(PrintJobTest, FailedAndAbortedDocumentsAreNeverPrinted) {
  PrintJob job(u"lp:", Settings(1));
  device_.startAnswer = 0;
  EXPECT_EQ(job.Start(device_, u"Report", ""), 0);
  EXPECT_FALSE(job.InProgress());
  // Cutting the path at its last slash gives the job's temporary directory, which must go even
  // when the start fails.
  EXPECT_FALSE(Exists(device_.path.substr(0, device_.path.rfind('/'))));

  device_.startAnswer = 1;
  device_.endAnswer = -1;
  ASSERT_EQ(job.Start(device_, u"Report", ""), 1);
  EXPECT_EQ(job.End(), -1);
  EXPECT_FALSE(Exists(device_.path));

  device_.endAnswer = 1;
  ASSERT_EQ(job.Start(device_, u"Report", ""), 1);
  const std::string path = device_.path;
  EXPECT_EQ(job.Abort(), 1);
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(job.Abort(), -1);
  {
    // Neither End nor Abort is called, so the clean-up has to come from the destructor. It uses
    // device_, which must outlive the job.
    PrintJob dropped(u"lp:", Settings(1));
    ASSERT_EQ(dropped.Start(device_, u"Report", ""), 1);
  }
  EXPECT_EQ(device_.calls.back(), "abort");  // a job that goes aborts its document
  EXPECT_FALSE(Exists(device_.path));
  EXPECT_TRUE(lpCalls_.empty());
}

TEST_F(PrintJobTest, FilesTakeOneCopy) {
  const std::string file = ::testing::TempDir() + "rp-print-job.pdf";
  PrintJob single(u"lp:", Settings(1));
  ASSERT_EQ(single.Start(device_, u"Report", file), 1);
  EXPECT_EQ(device_.path, file);
  EXPECT_EQ(single.End(), 1);
  EXPECT_TRUE(Exists(file));  // the file stays; it is the output
  std::remove(file.c_str());

  PrintJob copies(u"lp:", Settings(3));
  EXPECT_EQ(copies.Start(device_, u"Report", file), -1);  // the caller must repeat the pages
  PrintJob asking(u"FILE:", Settings(1));
  EXPECT_EQ(asking.Start(device_, u"Report", ""), -1);  // no file named
  // The log still holds just the calls of the first job, so both refusals came before the device
  // was asked.
  EXPECT_EQ(device_.calls, (std::vector<std::string>{"start", "end"}));
  EXPECT_TRUE(lpCalls_.empty());
}

}  // namespace
}  // namespace rp::platform
