#pragma once
// GpuMesh: a MeshData uploaded to the GPU, drawn many times in one call with
// per-instance transforms and colours (the renderer batches every part of
// every model that shares a mesh).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/MeshData.h"

namespace fc::app {

struct Instance {
  glm::mat4 model;
  glm::vec4 colour;
};

class GpuMesh {
 public:
  GpuMesh() = default;
  explicit GpuMesh(const MeshData& data) { Upload(data); }
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Upload(const MeshData& data);
  // Draws one copy per instance (nothing when the list is empty).
  void Draw(const std::vector<Instance>& instances);
  void Draw(const Instance& one);
  size_t TriangleCount() const { return indexCount_ / 3; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0, instanceVbo_ = 0;
  int indexCount_ = 0;
  size_t instanceCapacity_ = 0;
};

}  // namespace fc::app
