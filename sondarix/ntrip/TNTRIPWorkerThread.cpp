#include "sondarix/ntrip/TNTRIPWorkerThread.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <ctime>

#include "platform/NumberText.h"
#include "sondarix/gnss/CorrectionSink.h"
#include "sondarix/ntrip/Base64.h"
#include "sondarix/ntrip/CallQueue.h"
#include "sondarix/ntrip/CasterReply.h"
#include "sondarix/ntrip/GgaSentence.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"

namespace {

bool SystemResolve(const std::string& host, int port, sockaddr_in& address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::freeaddrinfo(found);
  return true;
}

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, TNTRIPWorkerThread::kSliceMs));
}

}  // namespace

TNTRIPWorkerThread::TNTRIPWorkerThread(TTavmorNTRIPClient& client, NtripWorkerSettings settings,
                                       std::shared_ptr<CallQueue> calls)
    : client_(client), settings_(std::move(settings)), calls_(std::move(calls)) {}

TNTRIPWorkerThread::~TNTRIPWorkerThread() {
  Stop();
  if (thread_.joinable()) thread_.join();
}

void TNTRIPWorkerThread::Start() {
  thread_ = std::thread([this] {
    Execute();
    finished_ = true;
  });
}

void TNTRIPWorkerThread::Stop() {
  stopRequested_ = true;
  {
    std::lock_guard<std::mutex> lock(socketMutex_);
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
  }
  calls_->Close();
}

std::string TNTRIPWorkerThread::BuildRequest(const NtripWorkerSettings& settings) {
  std::string request = "GET /" + settings.mountPoint + " HTTP/1.0\r\n" +
                        "User-Agent: NTRIP TavmorNTRIPClient/1.0\r\n";
  if (!settings.username.empty())
    request += "Authorization: Basic " + Base64Encode(settings.username + ":" + settings.password) +
               "\r\n";
  return request + "\r\n";
}

void TNTRIPWorkerThread::Execute() {
  SetStatus(nsConnecting, "Connecting to " + settings_.host + ":" + IntToStr(settings_.port));
  sockaddr_in address{};
  switch (Resolve(address)) {
    case Outcome::Stopped:
      return;
    case Outcome::Failed:
      SetStatus(nsError, "Failed to resolve host: " + settings_.host, true);
      return;
    case Outcome::Done:
      break;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) {
    SetStatus(nsError, "Failed to create socket", true);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(socketMutex_);
    socket_ = fd;
  }
  switch (ConnectSocket(address)) {
    case Outcome::Stopped:
      CloseSocket();
      return;
    case Outcome::Failed:
      CloseSocket();
      SetStatus(nsError, "Failed to connect to " + settings_.host, true);
      return;
    case Outcome::Done:
      break;
  }
  SendAll(BuildRequest(settings_));
  ReceiveLoop();
  CloseSocket();
  client_.connected_ = false;
  if (!Stopping()) SetStatus(nsDisconnected, "Disconnected");
}

TNTRIPWorkerThread::Outcome TNTRIPWorkerThread::Resolve(sockaddr_in& address) {
  // The resolver may block for long; it runs detached and reports into a
  // state it shares, so a Stop leaves it behind instead of waiting for it.
  struct Resolution {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool found = false;
    sockaddr_in address{};
  };
  auto resolution = std::make_shared<Resolution>();
  auto resolve = settings_.options.resolve ? settings_.options.resolve : SystemResolve;
  std::thread([resolution, resolve, host = settings_.host, port = settings_.port] {
    sockaddr_in found{};
    const bool ok = resolve(host, port, found);
    {
      std::lock_guard<std::mutex> lock(resolution->mutex);
      resolution->finished = true;
      resolution->found = ok;
      resolution->address = found;
    }
    resolution->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(resolution->mutex);
  while (!resolution->done.wait_for(lock, std::chrono::milliseconds(kSliceMs),
                                    [&] { return resolution->finished; })) {
    if (Stopping()) return Outcome::Stopped;
  }
  if (Stopping()) return Outcome::Stopped;
  if (!resolution->found) return Outcome::Failed;
  address = resolution->address;
  return Outcome::Done;
}

TNTRIPWorkerThread::Outcome TNTRIPWorkerThread::ConnectSocket(const sockaddr_in& address) {
  if (settings_.port < 1 || settings_.port > 65535) return Outcome::Failed;
  if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
    return Outcome::Done;
  if (errno != EINPROGRESS) return Outcome::Failed;
  const auto deadline = Clock::now() + std::chrono::milliseconds(settings_.options.connectTimeoutMs);
  for (;;) {
    if (Stopping()) return Outcome::Stopped;
    pollfd waiting{socket_, POLLOUT, 0};
    const int ready = ::poll(&waiting, 1, MillisecondsLeft(deadline));
    if (Stopping()) return Outcome::Stopped;
    if (ready > 0) {
      int error = 0;
      socklen_t length = sizeof error;
      ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length);
      return error == 0 ? Outcome::Done : Outcome::Failed;
    }
    if (ready < 0 && errno != EINTR) return Outcome::Failed;
    if (Clock::now() >= deadline) return Outcome::Failed;
  }
}

std::size_t TNTRIPWorkerThread::SendAll(std::string_view bytes) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(settings_.options.sendTimeoutMs);
  std::size_t sent = 0;
  while (sent < bytes.size() && !Stopping()) {
    const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && Clock::now() < deadline) {
      pollfd waiting{socket_, POLLOUT, 0};
      ::poll(&waiting, 1, MillisecondsLeft(deadline));
      continue;
    }
    break;
  }
  return sent;
}

void TNTRIPWorkerThread::ReceiveLoop() {
  std::string header;
  std::string table;
  std::size_t tableSearched = 0;  // the end marker is looked for in new bytes only
  bool headerDone = false;
  bool inTable = false;
  bool streaming = false;
  const auto silenceLimit = std::chrono::milliseconds(settings_.options.receiveTimeoutMs);
  auto lastBytes = Clock::now();
  char buffer[kChunkSize];

  while (!Stopping()) {
    pollfd waiting{socket_, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, kSliceMs);
    if (Stopping()) return;
    if (streaming) CheckGGA();
    ssize_t got = 0;
    if (ready > 0) {
      got = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    } else if (Clock::now() - lastBytes < silenceLimit) {
      continue;
    }
    if (got <= 0) {
      if (Stopping()) return;
      // A caster that answers with a bare status line and closes (a refused
      // login) has still told us why.
      if (!headerDone && !header.empty()) {
        const CasterReply reply = ReadCasterReply(header, settings_.mountPoint, true);
        if (reply.kind == CasterReply::Refused) {
          if (!reply.logLine.empty()) Log(reply.logLine);
          SetStatus(nsError, reply.statusText);
          return;
        }
      }
      SetStatus(nsDisconnected, "Connection closed");
      return;
    }
    lastBytes = Clock::now();
    const std::string_view chunk(buffer, static_cast<std::size_t>(got));

    if (headerDone && inTable) {
      table.append(chunk);
    } else if (headerDone) {
      HandleData(chunk);
      if (client_.Status() != nsReceiving) SetStatus(nsReceiving, "Receiving correction data");
      CheckGGA();
      continue;
    } else {
      header.append(chunk);
      const CasterReply reply = ReadCasterReply(header, settings_.mountPoint, false);
      if (reply.kind == CasterReply::Incomplete) continue;
      headerDone = true;
      if (reply.kind == CasterReply::Refused) {
        if (!reply.logLine.empty()) Log(reply.logLine);
        SetStatus(nsError, reply.statusText);
        return;
      }
      if (reply.kind == CasterReply::Stream) {
        SetStatus(nsConnected, "Connected to " + settings_.mountPoint);
        client_.connected_ = true;
        client_.reconnectAttempts_ = 0;
        streaming = true;
        CheckGGA();
        if (reply.bodyStart < header.size()) {
          HandleData(std::string_view(header).substr(reply.bodyStart));
          SetStatus(nsReceiving, "Receiving correction data");
        }
        header.clear();
        continue;
      }
      inTable = true;
      table = header.substr(reply.bodyStart);
      header.clear();
    }
    constexpr std::string_view kTableEnd = "ENDSOURCETABLE";
    const bool ended = table.find(kTableEnd, tableSearched) != std::string::npos;
    tableSearched = table.size() < kTableEnd.size() ? 0 : table.size() - kTableEnd.size() + 1;
    if (ended) {
      calls_->Invoke([&client = client_, text = std::move(table)] { client.ParseSourceTable(text); });
      return;
    }
    if (table.size() > kMaxSourceTable) {
      Log("Source table longer than 16 MiB - dropped");
      return;
    }
  }
}

void TNTRIPWorkerThread::CloseSocket() {
  std::lock_guard<std::mutex> lock(socketMutex_);
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

void TNTRIPWorkerThread::SetStatus(int status, const std::string& text, bool endsAttempt) {
  if (Stopping()) return;
  client_.status_ = status;
  calls_->Invoke([&client = client_, status, text, endsAttempt] {
    client.RaiseStatus(status, text, endsAttempt);
  });
}

void TNTRIPWorkerThread::Log(const std::string& text) {
  if (Stopping()) return;
  calls_->Invoke([&client = client_, text] { client.RaiseLog(text); });
}

void TNTRIPWorkerThread::HandleData(std::string_view bytes) {
  client_.bytesReceived_ += static_cast<long long>(bytes.size());
  client_.AppendReceived(bytes);
  // The receiver gets the chunk first; the window thread's copy never holds it up.
  if (client_.ForwardToSerial()) {
    if (const auto sink = client_.Sink()) sink->Write(bytes);
  }
  const bool kept = calls_->Post(
      [&client = client_, data = std::string(bytes)] { client.RaiseData(data); }, bytes.size());
  if (!kept && !droppingData_) {
    calls_->Post([&client = client_] {
      client.RaiseLog("Window thread busy - correction chunks dropped from the display path");
    }, 0);
  }
  droppingData_ = !kept;
}

void TNTRIPWorkerThread::CheckGGA() {
  const std::optional<NtripPosition> position = client_.Position();
  if (!position) return;
  const auto now = Clock::now();
  if (ggaSent_ && (settings_.ggaInterval < 1 || now - lastGGA_ < std::chrono::seconds(settings_.ggaInterval)))
    return;
  const std::string sentence =
      BuildGGA(position->latitude, position->longitude, position->altitude, std::time(nullptr)) + "\r\n";
  const std::size_t sent = SendAll(sentence);
  if (sent > 0) client_.bytesSent_ += static_cast<long long>(sent);
  ggaSent_ = true;
  lastGGA_ = now;
}
