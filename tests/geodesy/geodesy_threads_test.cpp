// The pipelines keep the last parameter texts they read per thread; threads
// converting with different parameters, and one thread alternating between
// parameter sets, must get exactly what a fresh sequential run gets.
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"

namespace {

const std::string kWgs84Zero = "6378137 0.0033528106647474805 0 0 0 0 0 0 0";
const std::string kLocals[] = {
    "6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 -102.315 -129.879",
    "6377397.155 0.00334277318217481 3.5 -1.2 0.7 -2.1 582 105 414",
    "6378137 0.00335281068118232 0.2 0.01 0.02 -0.03 0.9 -1.1 0.4",
    "6378249.145 0.00340756137869933 -8 5 -4 3 -166 -15 204",
};
const std::string kTms[] = {"27 0 0.9996 500000 0", "9 37.5 0.9999 250000 4000000",
                            "33 0 1 500000 0", "-63 -20 0.9996 500000 10000000"};

struct Job {
  std::string datums, tm, ellipsoids;
  std::vector<std::string> points;
};

std::vector<std::string> Convert(const Job& job) {
  std::vector<std::string> out;
  for (const std::string& point : job.points) {
    const std::string grid = GeographicToGrid(point, job.datums, job.tm, job.ellipsoids);
    out.push_back(grid);
    out.push_back(GridToGeographic(grid, job.datums, job.tm, job.ellipsoids));
    out.push_back(TransformEcef("BLH", "4208830.12 2334850.23 4171267.34", job.datums));
  }
  return out;
}

std::vector<Job> Jobs() {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> lat(-60, 60), lon(-2, 2);
  std::vector<Job> jobs;
  for (int j = 0; j < 4; ++j) {
    Job job{kWgs84Zero + " " + kLocals[j], kTms[j],
            kLocals[j].substr(0, kLocals[j].find(' ', kLocals[j].find(' ') + 1)) + " 6378137 0.0033528106647474805",
            {}};
    const double cm = static_cast<double>(StrToFloat(kTms[j].substr(0, kTms[j].find(' '))));
    for (int i = 0; i < 300; ++i) job.points.push_back(FloatToStr(lat(random)) + " " + FloatToStr(cm + lon(random)));
    jobs.push_back(job);
  }
  return jobs;
}

}  // namespace

TEST(GeodesyThreads, ConcurrentAndAlternatingParametersGiveTheSequentialResults) {
  const std::vector<Job> jobs = Jobs();
  std::vector<std::vector<std::string>> expected;
  for (const Job& job : jobs) expected.push_back(Convert(job));
  for (const auto& results : expected)
    for (const std::string& text : results) ASSERT_NE(text, "0");

  // One thread alternating between the parameter sets, point by point.
  for (size_t i = 0; i < jobs[0].points.size(); ++i) {
    for (size_t j = 0; j < jobs.size(); ++j) {
      Job single = jobs[j];
      single.points = {jobs[j].points[i]};
      const auto got = Convert(single);
      ASSERT_EQ(got[0], expected[j][3 * i]);
      ASSERT_EQ(got[1], expected[j][3 * i + 1]);
      ASSERT_EQ(got[2], expected[j][3 * i + 2]);
    }
  }

  // Four threads, one parameter set each.
  std::vector<std::vector<std::string>> results(jobs.size());
  std::vector<std::thread> threads;
  for (size_t j = 0; j < jobs.size(); ++j)
    threads.emplace_back([&, j] { results[j] = Convert(jobs[j]); });
  for (std::thread& t : threads) t.join();
  for (size_t j = 0; j < jobs.size(); ++j) EXPECT_EQ(results[j], expected[j]);
}
