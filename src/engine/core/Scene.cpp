#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace fc {

Scene::~Scene() = default;

Object* Scene::FindRoot(const std::string& name) const {
  for (Object* r : rootView_)
    if (r->Name() == name && !r->IsBeingRemoved()) return r;
  return nullptr;
}

Object* Scene::Find(const std::string& path) const {
  auto slash = path.find('/');
  Object* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  return root->Find(std::string_view(path).substr(slash + 1));
}

void Scene::AddRoot(std::unique_ptr<Object> root, int index) {
  root->parent_ = nullptr;
  root->scene_ = this;
  Object* raw = root.get();
  if (index < 0 || index > static_cast<int>(roots_.size())) index = static_cast<int>(roots_.size());
  roots_.insert(roots_.begin() + index, std::move(root));
  rootView_.insert(rootView_.begin() + index, raw);
  world_.HierarchyChanged();
}

std::unique_ptr<Object> Scene::DetachRoot(Object* root) {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == root) {
      auto out = std::move(roots_[i]);
      roots_.erase(roots_.begin() + i);
      rootView_.erase(rootView_.begin() + i);
      world_.HierarchyChanged();
      return out;
    }
  return nullptr;
}

}  // namespace fc
