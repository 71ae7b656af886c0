#include "app/render/GpuTexture.h"

#include <cstddef>

#include "app/render/Gl.h"

namespace fc::app {

GpuTexture::~GpuTexture() {
  if (id_) glDeleteTextures(1, &id_);
}

void GpuTexture::Create() {
  if (!id_) glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void GpuTexture::UploadRgba(int width, int height, const std::vector<uint8_t>& texels) {
  if (width <= 0 || height <= 0 || texels.size() < static_cast<std::size_t>(width) * height * 4) return;
  Create();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GpuTexture::AllocateRgba(int width, int height) {
  if (width <= 0 || height <= 0) return;
  Create();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GpuTexture::UploadFloat(int width, int height, const std::vector<float>& texels) {
  if (width <= 0 || height <= 0 || texels.size() < static_cast<std::size_t>(width) * height) return;
  Create();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, width, height, 0, GL_RED, GL_FLOAT, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GpuTexture::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, id_);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace fc::app
