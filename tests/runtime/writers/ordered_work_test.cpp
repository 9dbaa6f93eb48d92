/*
 * Checks a queue of jobs that may be worked on by several threads but are handed back in the order
 * they were given. Jobs go in through Hand and come out through TakeOldest, which also rethrows
 * what a job threw.
 */
#include "runtime/writers/ordered_work.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rp::runtime {
namespace {

struct Job {
  int number = 0;
  std::string result;
};

// Jobs that take longer the lower their number, so that later ones are done first where threads run them.
void Work(Job& job) {
  // Job 0 sleeps 800 microseconds and job 15 only 50; job 16 starts again at 800.
  std::this_thread::sleep_for(std::chrono::microseconds((16 - job.number % 16) * 50));
  if (job.number == 13) throw std::runtime_error("thirteen");
  job.result = "job " + std::to_string(job.number);
}

TEST(OrderedWork, JobsComeBackInTheirOrderWhatTheyThrowWithThem) {
  for (const int threads : {0, 1, 3}) {
    SCOPED_TRACE(threads);
    OrderedWork<Job> work(threads, Work);
    std::vector<std::string> taken;
    const auto take = [&] {
      try {
        taken.push_back(work.TakeOldest().result);
      } catch (const std::runtime_error& error) {
        taken.push_back(error.what());
      }
    };
    for (int number = 0; number < 40; ++number) {
      work.Hand(Job{number, {}});
      // Keeps at most five jobs pending after each turn, then takes whatever is already finished
      // at the front.
      if (work.Pending() > 5) take();
      while (work.OldestDone()) take();
    }
    while (work.Pending() > 0) take();
    ASSERT_EQ(taken.size(), 40u);
    for (int number = 0; number < 40; ++number) {
      EXPECT_EQ(taken[static_cast<std::size_t>(number)], number == 13 ? "thirteen" : "job " + std::to_string(number));
    }
  }
}

TEST(OrderedWork, WorkGivenUpWithJobsInHandEnds) {
  for (const int threads : {0, 2}) {
    OrderedWork<Job> work(threads, Work);
    for (int number = 0; number < 20; ++number) work.Hand(Job{number, {}});
    // Jobs that are done but not yet taken still count as pending.
    EXPECT_EQ(work.Pending(), 20u);
  }  // ends without taking them
}

}  // namespace
}  // namespace rp::runtime
