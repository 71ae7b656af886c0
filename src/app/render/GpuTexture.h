#pragma once
// GpuTexture: a 2D texture on the GPU, filtered linearly and clamped at its
// edges: RGBA bytes (the ground's material map) or one float per texel (a
// terrain's heights, so the water knows how deep it is).
#include <cstdint>
#include <vector>

namespace fc::app {

class GpuTexture {
 public:
  GpuTexture() = default;
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  void UploadRgba(int width, int height, const std::vector<uint8_t>& texels);
  void UploadFloat(int width, int height, const std::vector<float>& texels);
  // RGBA bytes to be drawn into (a framebuffer's colour), not yet filled.
  void AllocateRgba(int width, int height);
  unsigned Id() const { return id_; }
  // Binds it to texture unit `unit`.
  void Bind(int unit) const;
  bool Ready() const { return id_ != 0; }

 private:
  void Create();
  unsigned id_ = 0;
};

}  // namespace fc::app
