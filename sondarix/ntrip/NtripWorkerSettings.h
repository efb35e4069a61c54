#pragma once
// What one worker connection runs with: a copy of the client's settings taken
// at Connect, so the window thread may edit the client's while it runs.
#include <netinet/in.h>

#include <functional>
#include <string>

struct NtripConnectionOptions {
  int connectTimeoutMs = 30000;
  int receiveTimeoutMs = 30000;  // silence that ends the connection
  int sendTimeoutMs = 30000;
  // Host name to IPv4 address and port; runs on a thread of its own that a
  // Stop may abandon. The default asks the system resolver.
  std::function<bool(const std::string& host, int port, sockaddr_in& address)> resolve;
};

struct NtripWorkerSettings {
  std::string host;
  int port = 2101;
  std::string username;
  std::string password;
  std::string mountPoint;
  int ggaInterval = 10;
  NtripConnectionOptions options;
};
