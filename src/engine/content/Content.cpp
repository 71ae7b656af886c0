#include "engine/content/Content.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/ContentJson.h"

namespace fc {

Template::Template(std::string path, std::string file, Json object, Content& content)
    : path_(std::move(path)),
      file_(std::move(file)),
      object_(std::make_unique<const Json>(std::move(object))),
      content_(content) {}
Template::~Template() = default;

Object* Template::Prototype() const {
  if (!prototypeTried_) {
    prototypeTried_ = true;
    if (content_.prototypeBuilder_) prototype_ = content_.prototypeBuilder_(*this);
  }
  return prototype_.get();
}

Content::Content(std::string root) : root_(std::move(root)) {}
Content::~Content() = default;

std::string DefaultContentDir() {
  if (const char* env = std::getenv("FERNCLAW_CONTENT_DIR"); env && *env) return env;
  // An installed game keeps its content beside its binary (bin/fernclaw and
  // share/fernclaw/), wherever the prefix was put; a program of the build
  // tree finds none there and reads the source tree's.
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path installed = (self.parent_path() / FERNCLAW_INSTALLED_CONTENT_DIR).lexically_normal();
    if (std::filesystem::is_regular_file(installed / "scenes" / "build.json", ec)) return installed.string();
  }
  return FERNCLAW_SOURCE_CONTENT_DIR;
}

static bool SafeRelative(const std::string& rel) {
  if (rel.empty() || rel[0] == '/') return false;
  std::filesystem::path p(rel);
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

ContentFileState ContentFileStatus(const std::filesystem::path& file, std::string* why) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(file, ec);
  if (st.type() == std::filesystem::file_type::not_found) return ContentFileState::Missing;
  if (ec) {
    // A folder on the way that may not be entered, a name longer than the
    // filesystem takes, a symbolic link that leads round in a loop.
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
      return ContentFileState::Missing;
    if (why) *why = file.string() + ": cannot be read: " + ec.message();
    return ContentFileState::Unreadable;
  }
  if (st.type() != std::filesystem::file_type::regular) {
    if (why) *why = file.string() + ": cannot be read: not a file";
    return ContentFileState::Unreadable;
  }
  return ContentFileState::Regular;
}

std::optional<std::string> ReadContentFile(const std::filesystem::path& file, std::string& error) {
  switch (ContentFileStatus(file, &error)) {
    case ContentFileState::Missing: error = file.string() + ": file not found"; return std::nullopt;
    case ContentFileState::Unreadable: return std::nullopt;
    case ContentFileState::Regular: break;
  }
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read: " + std::strerror(errno ? errno : EIO);
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = file.string() + ": cannot be read: " + std::strerror(errno ? errno : EIO);
    return std::nullopt;
  }
  return std::move(ss).str();
}

bool Content::Exists(const std::string& rel) const {
  // Something that is there but cannot be looked at counts as there: reading
  // it then says what is wrong with it, rather than "not found".
  return SafeRelative(rel) && ContentFileStatus(std::filesystem::path(root_) / rel) != ContentFileState::Missing;
}

std::optional<nlohmann::json> Content::ReadJson(const std::string& rel, std::string& error) const {
  if (!SafeRelative(rel)) {
    error = rel + ": not a path inside the content directory";
    return std::nullopt;
  }
  std::filesystem::path full = std::filesystem::path(root_) / rel;
  std::optional<std::string> text = ReadContentFile(full, error);
  if (!text) return std::nullopt;
  return ParseContentJson(*text, full.string(), error);
}

bool Content::TemplateExists(const std::string& path) const { return Exists("templates/" + path + ".json"); }

std::string Content::TemplateProblem(const std::string& path) const {
  const std::string rel = "templates/" + path + ".json";
  std::string why;
  switch (SafeRelative(rel) ? ContentFileStatus(std::filesystem::path(root_) / rel, &why) : ContentFileState::Missing) {
    case ContentFileState::Regular: return "";
    case ContentFileState::Missing: return "no template \"" + path + "\" under content/templates";
    case ContentFileState::Unreadable: return why;
  }
  return why;
}

const Template* Content::LoadTemplate(const std::string& path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
  std::string rel = "templates/" + path + ".json";
  if (!Exists(rel)) {
    lastError_ = "no template \"" + path + "\" (" + (std::filesystem::path(root_) / rel).string() + ")";
    return nullptr;
  }
  std::string error;
  auto json = ReadJson(rel, error);
  if (!json) {
    lastError_ = error;
    return nullptr;
  }
  std::string file = (std::filesystem::path(root_) / rel).string();
  if (!json->is_object() || !json->contains("object") || !(*json)["object"].is_object()) {
    lastError_ = file + ": top level: a template needs an \"object\" with the template's root object";
    return nullptr;
  }
  auto t = std::make_unique<Template>(path, file, std::move((*json)["object"]), *this);
  const Template* raw = t.get();
  templates_[path] = std::move(t);
  return raw;
}

const std::vector<std::string>& Content::SceneList() {
  if (!sceneListRead_) {
    sceneListRead_ = true;
    std::string error;
    if (auto j = ReadJson("scenes/build.json", error); j && j->contains("scenes") && (*j)["scenes"].is_array())
      for (const auto& s : (*j)["scenes"])
        if (s.is_string()) sceneList_.push_back(s.get<std::string>());
  }
  return sceneList_;
}

int Content::BuildIndexOf(const std::string& name) {
  const auto& list = SceneList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace fc
