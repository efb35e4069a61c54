#include "geodarix/files/CoordinateFileConverter.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "geodarix/files/CoordinateFields.h"
#include "geodarix/files/CoordinateLineReader.h"
#include "geodesy/geodesy.h"
#include "platform/AtomicFileWriter.h"
#include "platform/NumberText.h"
#include "platform/UsableCores.h"

namespace {

// A batch holds at most this many lines or, with its last line, about this many bytes.
constexpr int64_t kBatchLines = 8192;
constexpr size_t kBatchBytes = 512 * 1024;

void AppendFixed(std::string& text, long double value, int decimals) { AppendFloatToStrFixed(text, value, 18, decimals); }

// The decimals the core reads while the conversion runs: one immutable
// snapshot, so worker threads never reach the precision window.
class SnapshotPrecision final : public PrecisionProvider {
 public:
  explicit SnapshotPrecision(const FileDecimals& decimals) : decimals_(decimals) {}
  int UDist() const override { return decimals_.dist; }
  int UDeg() const override { return decimals_.deg; }
  int UMin() const override { return decimals_.min; }
  int USec() const override { return decimals_.sec; }

 private:
  FileDecimals decimals_;
};

CoreCall CallOf(FileConversion conversion) {
  switch (conversion) {
    case FileConversion::kGeographicToGrid: return CoreCall::GeographicToGrid;
    case FileConversion::kGridToGeographic: return CoreCall::GridToGeographic;
    case FileConversion::kGeographicToGeographic: return CoreCall::GeographicToGeographic;
    case FileConversion::kGeographicToEcef: return CoreCall::GeographicToEcef;
    case FileConversion::kEcefToGeographic: return CoreCall::EcefToGeographic;
    case FileConversion::kEcefToEcef: return CoreCall::EcefToEcef;
    case FileConversion::kPlanar: break;
  }
  return CoreCall::EcefToEcef;  // not called
}

// Lines read in input order, each followed by '\n' (a line too long to read
// stands as an empty line: it counts and gives no point), and their output.
struct Batch {
  std::string text;
  int64_t lines = 0;
  std::string out;
  int64_t points = 0;
  std::exception_ptr error;
  bool done = false;  // guarded by the workers' mutex
};

bool FillBatch(CoordinateLineReader& reader, Batch& batch) {
  batch.text.clear();
  batch.out.clear();
  batch.lines = batch.points = 0;
  batch.error = nullptr;
  batch.done = false;
  while (batch.lines < kBatchLines && batch.text.size() < kBatchBytes) {
    if (reader.AppendNext(batch.text) == CoordinateLineReader::Line::kEnd) break;
    ++batch.lines;
    batch.text += '\n';
  }
  return batch.lines > 0;
}

// Each line converted where it stands in the batch's text.
void ConvertBatch(CoordinateLineConverter& converter, Batch& batch) {
  char* const text = batch.text.data();
  const size_t size = batch.text.size();
  size_t start = 0;
  while (start < size) {
    const auto* lineFeed = static_cast<const char*>(std::memchr(text + start, '\n', size - start));
    const auto end = static_cast<size_t>(lineFeed - text);
    if (converter.Convert(std::span<char>(text + start, end - start), batch.out)) ++batch.points;
    start = end + 1;
  }
}

// Threads that convert submitted batches, each with its own line converter.
class BatchWorkers {
 public:
  BatchWorkers(const FileConversionJob& job, unsigned count) {
    for (unsigned k = 0; k < count; ++k) threads_.emplace_back([this, &job] { Run(job); });
  }
  ~BatchWorkers() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  BatchWorkers(const BatchWorkers&) = delete;
  BatchWorkers& operator=(const BatchWorkers&) = delete;

  void Submit(Batch* batch) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(batch);
    }
    wake_.notify_one();
  }

  void Wait(const Batch* batch) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [batch] { return batch->done; });
  }

 private:
  void Run(const FileConversionJob& job) {
    CoordinateLineConverter converter(job);
    for (;;) {
      Batch* batch = nullptr;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        batch = queue_.front();
        queue_.pop_front();
      }
      try {
        ConvertBatch(converter, *batch);
      } catch (...) {
        batch->error = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        batch->done = true;
      }
      finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::deque<Batch*> queue_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

CoordinateLayouts InputLayouts(FileConversion conversion) {
  switch (conversion) {
    case FileConversion::kGeographicToGrid: return {CoordinateKind::kGeographic, true, false};
    case FileConversion::kGeographicToGeographic:
    case FileConversion::kGeographicToEcef: return {CoordinateKind::kGeographic, false, false};
    case FileConversion::kEcefToGeographic:
    case FileConversion::kEcefToEcef: return {CoordinateKind::kEcef};
    case FileConversion::kGridToGeographic:
    case FileConversion::kPlanar: break;
  }
  return {CoordinateKind::kGrid};
}

CoordinateLineConverter::CoordinateLineConverter(const FileConversionJob& job)
    : job_(job), layouts_(InputLayouts(job.conversion)), call_(CallOf(job.conversion)), params_(job.params) {}

bool CoordinateLineConverter::Convert(std::span<char> line, std::string& out) {
  // Most lines read as their blanked form reads without being blanked.
  const std::string_view text(line.data(), line.size());
  std::optional<bool> read = ReadPlainCoordinatePoint(text, layouts_, point_);
  if (!read) {
    BlankSeparators(line);
    read = ReadCoordinatePoint(text, layouts_, point_);
  }
  if (!*read) return false;
  const size_t start = out.size();
  if (!point_.name.empty()) {
    out += point_.name;
    out += job_.separator;
  }
  if (job_.conversion == FileConversion::kPlanar) {
    ConvertPlanar(out);
  } else if (!ConvertGeodetic(out)) {
    out.resize(start);
    return false;
  }
  out += "\r\n";
  return true;
}

bool CoordinateLineConverter::ConvertGeodetic(std::string& out) {
  const FileDecimals& decimals = job_.decimals;
  // The TM/UTM/GK tab converts the horizontal pair alone and passes the height on.
  const bool tmTab = ResultCount(call_) == 2;
  if (tmTab && point_.Coordinate(0) == 0 && point_.Coordinate(1) == 0) return false;
  const bool geographic = TakesGeographic(call_);
  const int coordinates = tmTab ? 2 : 3;
  double values[3] = {};
  for (int k = 0; k < coordinates; ++k) values[k] = point_.Coordinate(k);
  // The numeric chain where the core has one: the same result without the texts.
  const std::optional<bool> numbers =
      ConvertPointNumbers(call_, values, params_, decimals.dist, decimals.deg, job_.separator, out);
  if (numbers.has_value() && !*numbers) return false;
  if (!numbers.has_value()) {
    input_.clear();
    for (int k = 0; k < coordinates; ++k) {
      if (k > 0) input_ += ' ';
      AppendFixed(input_, values[k], geographic && k < 2 ? decimals.deg : decimals.dist);
    }
    if (!ConvertPointInto(call_, input_, job_.params, decimals.dist, decimals.deg, result_)) return false;
    for (int k = 0; k < ResultCount(call_); ++k) {
      if (k > 0) out += job_.separator;
      out += result_[k];
    }
  }
  if (tmTab && point_.Coordinates() == 3) {
    out += job_.separator;
    AppendFixed(out, point_.Coordinate(2), call_ == CoreCall::GridToGeographic ? decimals.deg : decimals.dist);
  }
  return true;
}

void CoordinateLineConverter::ConvertPlanar(std::string& out) {
  const int decimals = job_.decimals.dist;
  const auto [x, y] = job_.planar->Map(point_.Coordinate(0), point_.Coordinate(1));
  AppendFixed(out, x, decimals);
  out += job_.separator;
  AppendFixed(out, y, decimals);
  if (point_.Coordinates() == 3) {
    out += job_.separator;
    AppendFixed(out, point_.Coordinate(2), decimals);
  }
}

FileConversionResult ConvertCoordinateFile(const FileConversionJob& job, const FileConversionProgress& progress) {
  FileConversionResult result;
  CoordinateLineReader reader(job.inputPath);
  if (!reader.IsOpen()) {
    result.status = FileConversionStatus::kCannotOpenInput;
    result.readError = reader.OpenErrorText();
    return result;
  }
  AtomicFileWriter output(job.outputPath);
  if (!output.IsOpen()) {
    result.status = FileConversionStatus::kCannotCreateOutput;
    result.writeError = "Cannot create output file " + job.outputPath + ": " + output.ErrorText();
    return result;
  }
  const SnapshotPrecision precision(job.decimals);
  const ScopedPrecisionProvider conversionPrecision(precision);

  const unsigned threads = job.threads != 0 ? job.threads : UsableCores();
  // Two batches a thread keep every worker busy while the oldest is written.
  std::vector<Batch> slots(threads == 1 ? 1 : 2 * size_t{threads});
  std::optional<BatchWorkers> workers;
  if (threads > 1) workers.emplace(job, threads);
  CoordinateLineConverter converter(job);  // the calling thread's, with one thread
  std::deque<Batch*> inFlight;
  int64_t reported = 0;

  // Waits for the batch, writes its output and tells the progress.
  auto finish = [&](Batch& batch) {
    if (workers) workers->Wait(&batch);
    if (batch.error) std::rethrow_exception(batch.error);
    result.linesRead += batch.lines;
    result.pointsWritten += batch.points;
    if (!output.Write(batch.out)) return false;
    if (progress && job.progressStep > 0 && result.linesRead / job.progressStep != reported / job.progressStep) {
      reported = result.linesRead;
      progress(result.linesRead);
    }
    return true;
  };

  const auto stopAsked = [&job] { return job.stopRequested && job.stopRequested(); };
  size_t unused = 0;
  bool written = true;
  bool stopped = false;
  for (;;) {
    if ((stopped = stopAsked())) break;
    Batch* batch = nullptr;
    if (unused < slots.size()) {
      batch = &slots[unused++];
    } else {
      batch = inFlight.front();
      inFlight.pop_front();
      if (!(written = finish(*batch))) break;
    }
    if (!FillBatch(reader, *batch)) break;
    if (workers) {
      workers->Submit(batch);
      inFlight.push_back(batch);
    } else {
      ConvertBatch(converter, *batch);
      inFlight.push_back(batch);
    }
  }
  while (!stopped && written && !inFlight.empty()) {
    if ((stopped = stopAsked())) break;
    written = finish(*inFlight.front());
    inFlight.pop_front();
  }
  // Asked once more before the output replaces the old file, however late the request came.
  if (stopped || (written && stopAsked())) {
    // The batches still out are waited for by the workers' end; the
    // temporary file goes with the writer.
    result.status = FileConversionStatus::kCancelled;
    return result;
  }
  if (written && reader.Failed()) {
    result.status = FileConversionStatus::kCannotReadInput;
    result.readError = reader.ErrorText();
    return result;  // the output is not committed: the old file stays
  }
  if (!written || !output.Commit()) {
    result.status = FileConversionStatus::kCannotWriteOutput;
    result.writeError = "Cannot write output file " + job.outputPath + ": " + output.ErrorText();
  }
  return result;
}
