/*
 * Runs the PostScript to PDF conversion as a one-shot call and as a stream that takes files while
 * it runs, and feeds child processes through a pipe. Tests that need the real Ghostscript skip
 * themselves when it is absent, while the failure codes come from a fake command runner. The
 * fixture gives a test its own directory with a small input file. Targets are often filled with
 * known text first, so that a failed conversion that touched them would show.
 */
#include "platform/print/postscript_to_pdf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/print/command_runner.h"
#include "runtime/files/temp_file.h"

namespace rp::platform {
namespace {

constexpr char kTinyPostScript[] =
    "%!PS-Adobe-3.0\n"
    "%%BoundingBox: 0 0 612 792\n"
    "/Helvetica findfont 24 scalefont setfont\n"
    "72 700 moveto (Quarterly sales) show\n"
    "showpage\n";

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void Write(const std::string& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Installs a command runner for the scope of a test.
class RunnerScope {
 public:
  // SetCommandRunner hands back the runner it replaces. Keeping that one lets the destructor
  // restore it even when a fatal check leaves the test early.
  explicit RunnerScope(CommandRunner runner) : previous_(SetCommandRunner(std::move(runner))) {}
  ~RunnerScope() { SetCommandRunner(std::move(previous_)); }
  RunnerScope(const RunnerScope&) = delete;
  RunnerScope& operator=(const RunnerScope&) = delete;

 private:
  CommandRunner previous_;
};

bool HaveProgram(const char* name) {
  return RunProcess({"sh", "-c", std::string("command -v ") + name}) == 0;
}

class PostScriptToPdf : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests use directory_ without
  // checking it again.
  void SetUp() override {
    directory_ = runtime::TempDirectory::Create("rp-ps-test-");
    ASSERT_TRUE(directory_);
    input_ = directory_->Path() + "/in.ps";
    output_ = directory_->Path() + "/out.pdf";
    Write(input_, kTinyPostScript);
  }

  std::optional<runtime::TempDirectory> directory_;
  std::string input_;
  std::string output_;
};

TEST_F(PostScriptToPdf, ConvertsWithGhostscript) {
  if (!HaveProgram("gs")) {
    GTEST_SKIP() << "Ghostscript is not installed";
  }
  Write(output_, "old");
  // The last argument picks the minor version in the PDF header: 3 gives %PDF-1.3, and 4 gives
  // %PDF-1.4 in the next test.
  ASSERT_EQ(shPostScriptToPdf(input_, output_, 3), 0);
  const std::string pdf = Read(output_);
  EXPECT_TRUE(pdf.starts_with("%PDF-1.3")) << pdf.substr(0, 16);
  if (HaveProgram("pdftotext")) {
    const std::string text = directory_->Path() + "/out.txt";
    ASSERT_EQ(RunProcess({"pdftotext", output_, text}), 0);
    EXPECT_NE(Read(text).find("Quarterly sales"), std::string::npos);
  }
}

TEST_F(PostScriptToPdf, ATemporaryDirectoryWithPercentSigns) {
  if (!HaveProgram("gs")) {
    GTEST_SKIP() << "Ghostscript is not installed";
  }
  // Ghostscript reads percent sequences in an output file name as a page number format, so a
  // temporary path that holds them needs special care.
  const std::string odd = directory_->Path() + "/tmp%d%s";
  ASSERT_EQ(::mkdir(odd.c_str(), 0700), 0);
  const char* old = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards old is compared with
  // null, to tell an unset variable from an empty one.
  const std::string saved = old != nullptr ? old : "";
  ::setenv("TMPDIR", odd.c_str(), 1);
  const int result = shPostScriptToPdf(input_, output_, 4);
  old != nullptr ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(Read(output_).starts_with("%PDF-1.4"));
  EXPECT_EQ(::rmdir(odd.c_str()), 0);  // nothing left behind
}

TEST_F(PostScriptToPdf, FailuresLeaveTheTargetWhole) {
  Write(output_, "old");
  EXPECT_EQ(shPostScriptToPdf(input_, output_, 9), -1);
  EXPECT_EQ(shPostScriptToPdf(input_, "", 3), -1);
  EXPECT_EQ(shPostScriptToPdf(directory_->Path() + "/missing.ps", output_, 3), -1);
  EXPECT_EQ(shPostScriptToPdf(directory_->Path(), output_, 3), -1);  // a directory

  std::vector<std::string> arguments;
  int status = -1;
  bool writeOutput = false;
  // The runner captures by reference, so changing status or writeOutput between calls changes what
  // the next conversion meets.
  RunnerScope scope([&](const std::vector<std::string>& given) {
    arguments = given;
    if (writeOutput) {
      for (const std::string& argument : given) {
        if (argument.starts_with("-sOutputFile=")) {
          // The prefix -sOutputFile= is 13 characters long, so the rest is the path the conversion
          // wants written.
          Write(argument.substr(13), "%PDF-1.3 made");
        }
      }
    }
    return status;
  });
  EXPECT_EQ(shPostScriptToPdf(input_, output_, 3), -2);  // cannot be started
  ASSERT_GE(arguments.size(), 3u);
  EXPECT_EQ(arguments[0], "gs");
  EXPECT_EQ(arguments[1], "-dSAFER");
  EXPECT_EQ(arguments.back(), input_);
  EXPECT_EQ(arguments[arguments.size() - 2], "-f");
  status = 1;
  EXPECT_EQ(shPostScriptToPdf(input_, output_, 3), -3);  // failed
  status = 0;
  // The target already exists with its old text, so its mere presence must not count as a result.
  EXPECT_EQ(shPostScriptToPdf(input_, output_, 3), -3);  // claimed success but made nothing
  writeOutput = true;
  // The conversion itself now succeeds. The code -4 means the result could not be put at the
  // target, here because its directory does not exist.
  EXPECT_EQ(shPostScriptToPdf(input_, directory_->Path() + "/no/such/dir/out.pdf", 3), -4);
  EXPECT_EQ(Read(output_), "old");
  EXPECT_EQ(shPostScriptToPdf(input_, output_, 3), 0);
  EXPECT_EQ(Read(output_), "%PDF-1.3 made");
}

// Files handed over one by one, each a document of its own, become the pages of one PDF, in order; a file that
// fails or a conversion that is never finished leaves the target as it was.
TEST_F(PostScriptToPdf, StreamConvertsFilesHandedOverWhileItRuns) {
  if (!HaveProgram("gs") || !HaveProgram("pdftotext")) {
    GTEST_SKIP() << "Ghostscript and poppler-utils are needed";
  }
  // A folder whose name PostScript must escape.
  const std::string folder = directory_->Path() + "/in (parts) \\";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const auto page = [&](int n) {
    const std::string path = folder + "/part" + std::to_string(n) + ".ps";
    Write(path, "%!PS-Adobe-3.0\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Part " + std::to_string(n) +
                    ") show showpage\n");
    return path;
  };
  Write(output_, "old");
  {
    PostScriptToPdfStream stream(folder, 3);
    ASSERT_TRUE(stream.Started());
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(stream.Add(page(n)));
    EXPECT_FALSE(stream.Add(folder + "/missing.ps"));
    ASSERT_EQ(stream.Finish(output_), 0);
  }
  EXPECT_TRUE(Read(output_).starts_with("%PDF-1.3"));
  const std::string text = directory_->Path() + "/out.txt";
  ASSERT_EQ(RunProcess({"pdftotext", output_, text}), 0);
  // pdftotext ends a page with a form feed, so equality proves three pages in the order added and
  // no trace of the missing file.
  EXPECT_EQ(Read(text), "Part 1\n\n\fPart 2\n\n\fPart 3\n\n\f");

  const std::string earlier = Read(output_);
  const std::string broken = folder + "/broken.ps";
  Write(broken, "%!PS\n(unclosed");
  {
    PostScriptToPdfStream stream(folder, 3);
    EXPECT_TRUE(stream.Add(page(1)));
    stream.Add(broken);
    stream.Add(page(2));
    EXPECT_EQ(stream.Finish(output_), -3);
  }
  {
    PostScriptToPdfStream stream(folder, 3);
    EXPECT_TRUE(stream.Add(page(1)));
    EXPECT_EQ(stream.Finish(directory_->Path() + "/no/such/dir/out.pdf"), -4);
  }
  {
    PostScriptToPdfStream stream(folder, 3);
    EXPECT_TRUE(stream.Add(page(1)));
  }  // never finished: stopped
  {
    PostScriptToPdfStream stream(folder, 3);
    EXPECT_EQ(stream.Finish(output_), -1);  // nothing handed over
  }
  // One comparison covers the four streams above: the broken input, the unreachable target, the
  // dropped stream and the empty one.
  EXPECT_EQ(Read(output_), earlier);
  EXPECT_FALSE(PostScriptToPdfStream(folder, 9).Started());
}

// A program that stops reading fails the writes to it, without ending this process by SIGPIPE.
TEST(FedProcess, WritesToAProgramThatStoppedReadingFail) {
  EXPECT_EQ(FedProcess::Start({"no-such-program-for-rp"}), nullptr);
  std::unique_ptr<FedProcess> process = FedProcess::Start({"true"});
  ASSERT_NE(process, nullptr);
  const std::string block(1 << 16, 'x');
  bool failed = false;
  // The program exits without reading, but early writes may still land in the pipe's buffer and
  // succeed. Up to 64 blocks of 64 KiB, 4 MiB in all, are far more than a default pipe holds, so a
  // write has to fail before the loop runs out.
  for (int i = 0; i < 64 && !failed; ++i) failed = !process->Write(block);
  EXPECT_TRUE(failed);
  EXPECT_EQ(process->Finish(), 0);
  // wc counts until its input ends, so Finish must close the pipe before it waits. The two writes
  // give 2 + 3 = 5 bytes, and the test exits with 0.
  std::unique_ptr<FedProcess> counting = FedProcess::Start({"sh", "-c", "test \"$(wc -c)\" -eq 5"});
  ASSERT_NE(counting, nullptr);
  EXPECT_TRUE(counting->Write("ab"));
  EXPECT_TRUE(counting->Write("cde"));
  EXPECT_EQ(counting->Finish(), 0);
}

}  // namespace
}  // namespace rp::platform
