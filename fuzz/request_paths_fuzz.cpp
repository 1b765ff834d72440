// libFuzzer target: the configuration server's request paths. The first line of the input is a
// request path as it reaches the server decoded (any bytes), the rest an identifier for the two
// cross-promotion controllers. The content folder is a small one made for the run, with a file
// outside it that links inside point to; nothing outside the folder may ever be served.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "server/content_folder.h"
#include "server/controller_answers.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSecret = "outside the content folder";

void Write(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

struct Folder {
  Folder() {
    base = fs::temp_directory_path() / ("rescue-fuzz-paths-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path root = base / "content";
    Write(base / "secret.json", kSecret);
    Write(root / "AdsMediation" / "com.example.rescue.json", "{\"AdsEnabled\": true}");
    Write(root / "KavoAnalytics" / "com.example.rescue.json", "{\"AnalyticsEnabled\": false}");
    Write(root / "CrossPromotion" / "groups.json", "{\"com.example.rescue\": \"Group1\", \"odd\": 7}");
    Write(root / "CrossPromotion" / "enabled.json", "{\"com.example.rescue\": \"1\", \"b\": true, \"n\": 0, \"x\": []}");
    Write(root / "CrossPromotion" / "Icons" / "com.example.rescue.png", "not really a picture");
    std::error_code ec;
    fs::create_symlink(base / "secret.json", root / "AdsMediation" / "link.json", ec);
    fs::create_directory_symlink(base, root / "up", ec);
    folder = std::make_unique<rescue::server::ContentFolder>(root);
    std::atexit([] { std::error_code ignored; fs::remove_all(Instance().base, ignored); });
  }
  static Folder& Instance() {
    static Folder folder;
    return folder;
  }
  fs::path base;
  std::unique_ptr<rescue::server::ContentFolder> folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Folder& f = Folder::Instance();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\n');
  const std::string_view path = input.substr(0, cut);
  const std::string_view identifier = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  // As the server does: a path below "/" is looked up without its leading slash.
  if (path.size() > 1 && path[0] == '/') {
    const std::string_view relative = path.substr(1);
    if (const auto file = f.folder->Open(relative)) {
      const auto bytes = file->ReadAll();
      if (bytes && *bytes == kSecret) std::abort();
      (void)rescue::server::ContentTypeFor(std::string(relative));
    }
    if (const auto bytes = f.folder->Read(relative); bytes && *bytes == kSecret) std::abort();
  }
  const auto group = rescue::server::GroupAnswer(*f.folder, identifier);
  const auto enable = rescue::server::EnableAnswer(*f.folder, identifier);
  if (enable.status == 200 && enable.body != "1" && enable.body != "0") std::abort();
  if (group.status == 200 && group.body.empty()) std::abort();
  return 0;
}
