#pragma once
// Content: the game's data files under the content directory.
//   scenes/build.json        the build's scene list: {"scenes": ["Loading", "Menu", "Gameplay"]}
//   scenes/<Name>.json       a scene: {"objects": [ ...object descriptions... ]}
//   templates/<path>.json    an object template, addressed by resource path
//                            ("Quests/Quest7" is templates/Quests/Quest7.json):
//                            {"object": { ...one object description... }}
//   other folders            assets that their own modules read by name.
// An object description: {"name", "tag", "layer", "active", "position",
// "rotation" (Euler degrees), "scale", "template" (start from a template and
// override), "components": [{"type": "Name", "enabled": true, <settings>...}],
// "children": [...]}. An object has at most one component of each type: a
// type its template already has is an override of that component's settings,
// and a type listed twice in one "components" list is an error. Settings that reference objects use paths from the top
// of the file ("HUD/Panel/Coins"; in a template, from its root object: "" is
// the root itself).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/JsonValue.h"

namespace fc {

class Content;
class Object;

// A loaded template file (checked to be valid JSON with an "object").
class Template {
 public:
  Template(std::string path, std::string file, Json object, Content& content);
  ~Template();
  const std::string& Path() const { return path_; }
  const std::string& File() const { return file_; }
  const Json& Description() const { return *object_; }
  // The template's objects as data: built once, never active, never in a
  // scene; read its components' settings (an enemy kind's picture). nullptr
  // when the template's objects cannot be built.
  // The prototype is built once, by the world that owns the content.
  Object* Prototype() const;

 private:
  std::string path_;
  std::string file_;
  std::unique_ptr<const Json> object_;
  Content& content_;
  mutable std::shared_ptr<Object> prototype_;
  mutable bool prototypeTried_ = false;
};

class Content {
 public:
  explicit Content(std::string root);
  ~Content();
  const std::string& Root() const { return root_; }

  // Reads and parses a JSON file under the root; on failure returns nullopt and
  // sets error to one line naming the file and what is wrong.
  std::optional<Json> ReadJson(const std::string& relativePath, std::string& error) const;
  bool Exists(const std::string& relativePath) const;

  // Templates by resource path; nullptr when missing or broken (LastError says why).
  const Template* LoadTemplate(const std::string& resourcePath);
  bool TemplateExists(const std::string& resourcePath) const;
  // "" when the template's file is there to read; else one line saying why:
  // no template "PATH" under content/templates, or FILE: cannot be read: WHY.
  std::string TemplateProblem(const std::string& resourcePath) const;
  const std::string& LastError() const { return lastError_; }

  // Builds a template's prototype (see Template::Prototype); the world that
  // owns this content sets it, since building objects is the world's. Returns
  // null (having logged why) when the template's objects cannot be built.
  using PrototypeBuilder = std::function<std::shared_ptr<Object>(const Template&)>;
  void SetPrototypeBuilder(PrototypeBuilder builder) { prototypeBuilder_ = std::move(builder); }

  // The build's scene list (scenes/build.json).
  const std::vector<std::string>& SceneList();
  int BuildIndexOf(const std::string& sceneName);

 private:
  std::string root_;
  std::map<std::string, std::unique_ptr<Template>> templates_;
  std::vector<std::string> sceneList_;
  bool sceneListRead_ = false;
  std::string lastError_;
  PrototypeBuilder prototypeBuilder_;
  friend class Template;
};

// What is found at a content file's place. Unreadable: something is there
// (or may be) that cannot be read: a folder that may not be entered, a name
// too long, a loop of symbolic links, a folder where a file belongs.
enum class ContentFileState { Regular, Missing, Unreadable };
// Never throws; *why (when given) gets one line naming the file for Unreadable.
ContentFileState ContentFileStatus(const std::filesystem::path& file, std::string* why = nullptr);
// A whole content file as text; nullopt with one line naming the file in
// error ("file not found", or "cannot be read: <why>"). Never throws.
std::optional<std::string> ReadContentFile(const std::filesystem::path& file, std::string& error);

// The content directory the game reads unless --content-dir names another:
// $FERNCLAW_CONTENT_DIR when set, else the installed content relative to the
// running binary (../share/fernclaw from bin/) when it is there, else the
// source tree's content/ (a program run from its build tree).
std::string DefaultContentDir();

}  // namespace fc
