#pragma once
// Scene: a set of root objects loaded together and unloaded together. The
// World keeps the active scene and one scene of objects that survive scene
// changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fc {

class Object;
class World;

class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex)
      : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }  // -1 for scenes outside the build list
  const std::vector<Object*>& Roots() const { return rootView_; }
  // The root object of that name, or nullptr.
  Object* FindRoot(const std::string& name) const;
  // The object at "Root/Child/..." or nullptr.
  Object* Find(const std::string& path) const;
  // Frames run with this scene active: 0 from its loading until the end of
  // its first frame (a frame that loads a scene counts for the one it ends).
  uint64_t FramesRun() const { return framesRun_; }

 private:
  friend class World;
  friend class Object;
  void AddRoot(std::unique_ptr<Object> root, int index = -1);
  std::unique_ptr<Object> DetachRoot(Object* root);

  World& world_;
  std::string name_;
  int buildIndex_;
  uint64_t framesRun_ = 0;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Object*> rootView_;
};

}  // namespace fc
