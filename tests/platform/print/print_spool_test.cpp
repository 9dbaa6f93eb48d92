/*
 * Checks how a port string becomes a destination, how job settings become an lp command line, and
 * how the spool carries a document from Begin to Finish or Abort. Begin answers with the path to
 * write to: a private temporary file for a queue, or the named file itself. Finish passes queued
 * files to lp and removes them, while named files bypass lp. A recording runner takes the place of
 * lp, except in the last test, which starts real programs.
 */
#include "platform/print/print_spool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <utility>

#include "platform/print/command_runner.h"

namespace rp::platform {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string DirectoryOf(const std::string& path) {
  // For example, /tmp/x/document.ps gives /tmp/x. A path without a slash comes back whole.
  return path.substr(0, path.rfind('/'));
}

// Records the commands instead of running them; answers `status`.
class RecordingRunner {
 public:
  // The lambda holds this and reads status_ at call time, so the object must stay where it is.
  // That is why copying is deleted below.
  explicit RecordingRunner(int status = 0)
      : previous_(SetCommandRunner([this](const std::vector<std::string>& arguments) {
          calls_.push_back(arguments);
          // The file handed to lp is there while lp runs.
          fileExisted_.push_back(Exists(arguments.back()));
          return status_;
        })),
        status_(status) {}
  ~RecordingRunner() { SetCommandRunner(std::move(previous_)); }
  RecordingRunner(const RecordingRunner&) = delete;
  RecordingRunner& operator=(const RecordingRunner&) = delete;

  const std::vector<std::vector<std::string>>& Calls() const { return calls_; }
  // A call that was never recorded throws here instead of reading past the end.
  bool FileExisted(std::size_t call) const { return fileExisted_.at(call); }

 private:
  CommandRunner previous_;
  int status_;
  std::vector<std::vector<std::string>> calls_;
  std::vector<bool> fileExisted_;
};

TEST(PrintSpool, PortsNameTheirDestinations) {
  using Kind = PortTarget::Kind;
  // Port names are UTF-16 and targets are UTF-8, so ü becomes the bytes c3 bc. An empty name after
  // lp: stands for the default queue. The entry with a NUL gives its length of 3, because a plain
  // literal would end at the NUL.
  const std::pair<std::u16string, std::optional<PortTarget>> cases[] = {
      {u"lp:", PortTarget{Kind::Queue, ""}},
      {u"lp:office_2", PortTarget{Kind::Queue, "office_2"}},
      {u"lp:büro", PortTarget{Kind::Queue, "b\xc3\xbcro"}},
      {u"FILE:", PortTarget{Kind::AskForFile, ""}},
      {u"/tmp/report é.pdf", PortTarget{Kind::File, "/tmp/report \xc3\xa9.pdf"}},
      {u"", std::nullopt},
      {u"lp:-o", std::nullopt},  // would be read as an option
      {u"lp:a b", std::nullopt},
      {u"lp:a/b", std::nullopt},
      {u"lp:a\nb", std::nullopt},
      {std::u16string(u"a\0b", 3), std::nullopt},
  };
  for (const auto& [port, target] : cases) {
    EXPECT_EQ(ParsePort(port), target) << std::string(port.begin(), port.end());
  }
}

TEST(PrintSpool, LpArguments) {
  SpoolJob plain;
  EXPECT_EQ(LpArguments("", plain, "/tmp/x.pdf"), (std::vector<std::string>{"lp", "/tmp/x.pdf"}));

  SpoolJob job;
  // The line break must come out as a space. The quotes and shell characters stay as they are,
  // because the title travels as a single argument.
  job.title = u"Sales;\n$(rm -rf ~) `x` \"q\" 2026";
  job.copies = 3;
  job.collate = true;
  job.duplex = Duplex::Vertical;
  job.media = "A4";
  EXPECT_EQ(LpArguments("office", job, "/tmp/x.pdf"),
            (std::vector<std::string>{"lp", "-d", "office", "-n", "3", "-o", "collate=true", "-o",
                                      "sides=two-sided-long-edge", "-o", "media=A4", "-t",
                                      "Sales; $(rm -rf ~) `x` \"q\" 2026", "/tmp/x.pdf"}));
  job.copies = 1;  // collation means nothing for one copy
  // job.collate is still true here, yet one copy yields neither -n nor a collate option.
  job.duplex = Duplex::Horizontal;
  job.media.clear();
  job.title.clear();
  EXPECT_EQ(LpArguments("", job, "/f"), (std::vector<std::string>{"lp", "-o", "sides=two-sided-short-edge", "/f"}));
  job.duplex = Duplex::Simplex;
  EXPECT_EQ(LpArguments("", job, "/f"), (std::vector<std::string>{"lp", "-o", "sides=one-sided", "/f"}));
}

TEST(PrintSpool, AQueuedDocumentGoesToLpAndIsRemoved) {
  // Declared before the spool, so the spool is destroyed first and anything it does then still
  // meets this runner.
  RecordingRunner runner;
  PrintSpool spool;
  SpoolJob job;
  job.title = u"Quarterly";
  job.copies = 2;
  job.format = PagedFormat::PostScript;
  const std::optional<std::string> path = spool.Begin(u"lp:office", "", job);
  ASSERT_TRUE(path);
  EXPECT_TRUE(spool.Queued());
  EXPECT_TRUE(path->ends_with("/document.ps"));
  EXPECT_TRUE(Exists(DirectoryOf(*path)));
  struct stat info {};
  ASSERT_EQ(::stat(DirectoryOf(*path).c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: full access for the owner, none
  // for others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);       // private
  EXPECT_FALSE(spool.Begin(u"lp:", "", job));  // one document at a time

  std::ofstream(*path) << "%!PS\n";
  EXPECT_EQ(spool.Finish(), 1);
  ASSERT_EQ(runner.Calls().size(), 1u);
  EXPECT_EQ(runner.Calls()[0], (std::vector<std::string>{"lp", "-d", "office", "-n", "2", "-t", "Quarterly", *path}));
  EXPECT_TRUE(runner.FileExisted(0));
  EXPECT_FALSE(Exists(*path));
  EXPECT_FALSE(Exists(DirectoryOf(*path)));
  EXPECT_FALSE(spool.InProgress());
  EXPECT_EQ(spool.Finish(), -1);  // nothing under way
}

TEST(PrintSpool, FailuresAndFiles) {
  {
    RecordingRunner failing(1);
    PrintSpool spool;
    const std::optional<std::string> path = spool.Begin(u"lp:", "", {});
    ASSERT_TRUE(path);
    EXPECT_EQ(spool.Finish(), -1);  // lp refused the job
    EXPECT_FALSE(Exists(DirectoryOf(*path)));
  }
  RecordingRunner runner;
  {
    PrintSpool spool;
    const std::optional<std::string> path = spool.Begin(u"lp:", "", {});
    ASSERT_TRUE(path);
    spool.Abort();
    EXPECT_FALSE(Exists(DirectoryOf(*path)));
  }
  {
    PrintSpool spool;
    const std::optional<std::string> path = spool.Begin(u"lp:", "", {});
    ASSERT_TRUE(path);
    const std::string directory = DirectoryOf(*path);
    // Ownership of the directory moves along, so it must survive the move and vanish when the new
    // owner is overwritten.
    PrintSpool moved = std::move(spool);
    EXPECT_TRUE(Exists(directory));
    moved = PrintSpool();  // an unfinished document is dropped with its spool
    EXPECT_FALSE(Exists(directory));
  }
  PrintSpool spool;
  EXPECT_FALSE(spool.Begin(u"FILE:", "", {}));  // no name to write to
  EXPECT_FALSE(spool.Begin(u"", "", {}));
  // The two refused calls above left nothing under way, so the same spool can begin a document
  // now.
  EXPECT_EQ(spool.Begin(u"FILE:", "/tmp/chosen.pdf", {}), "/tmp/chosen.pdf");
  EXPECT_FALSE(spool.Queued());
  EXPECT_EQ(spool.Finish(), 1);
  EXPECT_EQ(spool.Begin(u"lp:", "/tmp/chosen.pdf", {}), "/tmp/chosen.pdf");  // a file beats the queue
  EXPECT_EQ(spool.Finish(), 1);
  EXPECT_EQ(spool.Begin(u"/tmp/port.pdf", "", {}), "/tmp/port.pdf");
  EXPECT_EQ(spool.Finish(), 1);
  // This runner was installed before the aborted and the moved spool too, so the empty list also
  // covers those.
  EXPECT_TRUE(runner.Calls().empty());  // files never reach lp
}

TEST(CommandRunner, RunsProgramsByArgumentVector) {
  EXPECT_EQ(RunProcess({"true"}), 0);
  EXPECT_EQ(RunProcess({"false"}), 1);
  EXPECT_EQ(RunProcess({"sh", "-c", "exit 7"}), 7);
  // An argument is never read by a shell.
  const std::string marker = ::testing::TempDir() + "rp-runner-marker";
  ::unlink(marker.c_str());
  // A shell would run the touch after the semicolon. Passed as one argument, the text is just the
  // name of a file that does not exist, and test answers 1.
  EXPECT_EQ(RunProcess({"test", "-e", "x; touch " + marker}), 1);
  EXPECT_FALSE(Exists(marker));
  // The answer -1 lies outside the range of exit statuses, so a program that never ran differs
  // from one that failed.
  EXPECT_EQ(RunProcess({"rp-no-such-program-at-all"}), -1);
  EXPECT_EQ(RunProcess({}), -1);
  EXPECT_EQ(RunProcess({""}), -1);
}

}  // namespace
}  // namespace rp::platform
