#pragma once
// Content: the game's data files under the content directory.
//   scenes/build.json        the build's scene list: {"scenes": ["Boot", "Menu", "Gameplay"]}
//   scenes/<Name>.json       a scene: {"objects": [ ...object descriptions... ]}
//   templates/<path>.json    an object template, addressed by resource path
//                            ("Quests/Quest7" is templates/Quests/Quest7.json):
//                            {"object": { ...one object description... }}
//   other folders            assets that their own modules read by name.
// An object description: {"name", "tag", "layer", "active", "position",
// "rotation" (Euler degrees), "scale", "template" (start from a template and
// override), "components": [{"type": "Name", "enabled": true, <settings>...}],
// "children": [...]}. Settings that reference objects use paths from the top
// of the file ("HUD/Panel/Coins"; in a template, from its root object: "" is
// the root itself).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fc {

class Object;
class World;

// A loaded template file (checked to be valid JSON with an "object").
class Template {
 public:
  Template(std::string path, std::string file, nlohmann::json object)
      : path_(std::move(path)), file_(std::move(file)), object_(std::move(object)) {}
  ~Template();
  const std::string& Path() const { return path_; }
  const std::string& File() const { return file_; }
  const nlohmann::json& Description() const { return object_; }
  // The template's objects as data: built once, never active, never in a
  // scene; read its components' settings (an enemy kind's picture). nullptr
  // when the template's objects cannot be built.
  Object* Prototype() const;
  void SetPrototype(std::unique_ptr<Object> p) const;

 private:
  std::string path_;
  std::string file_;
  nlohmann::json object_;
  mutable std::unique_ptr<Object> prototype_;
  mutable bool prototypeTried_ = false;
  friend class Content;
};

class Content {
 public:
  explicit Content(std::string root);
  ~Content();
  const std::string& Root() const { return root_; }

  // Reads and parses a JSON file under the root; on failure returns nullopt and
  // sets error to one line naming the file and what is wrong.
  std::optional<nlohmann::json> ReadJson(const std::string& relativePath, std::string& error) const;
  bool Exists(const std::string& relativePath) const;

  // Templates by resource path; nullptr when missing or broken (LastError says why).
  const Template* LoadTemplate(const std::string& resourcePath);
  bool TemplateExists(const std::string& resourcePath) const;
  const std::string& LastError() const { return lastError_; }

  // The build's scene list (scenes/build.json).
  const std::vector<std::string>& SceneList();
  int BuildIndexOf(const std::string& sceneName);

 private:
  std::string root_;
  std::map<std::string, std::unique_ptr<Template>> templates_;
  std::vector<std::string> sceneList_;
  bool sceneListRead_ = false;
  std::string lastError_;
};

// The content directory of this build (the source tree's content/), unless
// overridden by --content-dir or $FERNCLAW_CONTENT_DIR.
std::string DefaultContentDir();

}  // namespace fc
