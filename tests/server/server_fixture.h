#pragma once
// Helpers for the configuration server's tests: a scratch content folder, the server running on
// 127.0.0.1 on a port the system picks, raw HTTP exchanges (so that a path goes on the wire
// exactly as written), and small pictures made on the spot.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/content_server.h"

namespace rescue::testing {

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to the relative path, making folders as needed.
  void Write(const std::string& relative, const std::string& bytes) const;
  // A file of `size` bytes that takes no room on the disk (a hole, zeros when read).
  void WriteSparse(const std::string& relative, std::uintmax_t size) const;
  void Remove(const std::string& relative) const;
  void Link(const std::string& relative, const std::filesystem::path& target) const;

 private:
  std::filesystem::path path_;
};

// The server on its own thread, serving `folder`; stopped and joined at the end.
class RunningServer {
 public:
  explicit RunningServer(const std::filesystem::path& folder, int readTimeoutSeconds = 5);
  RunningServer(const std::filesystem::path& folder, const rescue::server::ContentServer::Settings& settings);
  ~RunningServer();
  bool ok() const { return ok_; }
  int port() const { return server_->port(); }
  const std::string& url() const { return server_->url(); }
  // Stops serving and waits until every request line has been written.
  std::string StopAndTakeLog();

 private:
  std::ostringstream log_;
  std::unique_ptr<rescue::server::ContentServer> server_;
  std::thread thread_;
  bool ok_ = false;
};

struct RawResponse {
  int status = 0;  // 0: no answer
  std::string headers;
  std::string body;
};
// Sends `request` as it stands to 127.0.0.1:port and reads the answer until the server closes.
RawResponse RawExchange(int port, const std::string& request);
// "GET path HTTP/1.1" with Host and "Connection: close".
RawResponse RawGet(int port, const std::string& method, const std::string& target);
// As RawGet, with more header lines ("Range: bytes=0-1\r\n" ...).
RawResponse RawGetWith(int port, const std::string& target, const std::string& headerLines);
// The answers one after another in what a connection received, read by their Content-Length
// (none for 304, nor for the answers whose index `bodyless` lists: those to HEAD).
std::vector<RawResponse> SplitResponses(const std::string& raw, const std::vector<std::size_t>& bodyless = {});
// The value of a header field in RawResponse::headers, or "" when there is none.
std::string HeaderOf(const std::string& headers, const std::string& name);

// A client socket to 127.0.0.1:port (-1 when it cannot connect) that reads with a bound.
class ClientSocket {
 public:
  explicit ClientSocket(int port);
  ~ClientSocket();
  ClientSocket(const ClientSocket&) = delete;
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  bool Send(const std::string& bytes);
  // Everything until the server closes, or until `seconds` pass.
  std::string ReadUntilClosed(double seconds);
  // Whether the server closed the connection (or sent something) within `seconds`.
  bool AnswersWithin(double seconds);

 private:
  int fd_ = -1;
};

// A w x h picture of one colour, encoded.
std::string PngPicture(int w, int h);
std::string JpegPicture(int w, int h);

}  // namespace rescue::testing
