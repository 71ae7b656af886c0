// Makes the game's desktop icons from a portrait: fernclaw_icons PORTRAIT.png
// OUT_DIR SIZE... writes OUT_DIR/<SIZE>x<SIZE>/fernclaw.png for each size, the
// portrait scaled to that square (the install rules put them under
// share/icons/hicolor/).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: fernclaw_icons PORTRAIT.png OUT_DIR SIZE...\n");
    return 2;
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* portrait = stbi_load(argv[1], &width, &height, &channels, 4);
  if (!portrait) {
    std::fprintf(stderr, "fernclaw_icons: %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  // The middle square of the portrait (they are square already; a wider one
  // loses its sides rather than being squashed).
  int side = width < height ? width : height;
  const unsigned char* square = portrait + (((height - side) / 2) * width + (width - side) / 2) * 4;
  int status = 0;
  for (int i = 3; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "fernclaw_icons: %s is not an icon size (16 to 1024)\n", argv[i]);
      status = 2;
      break;
    }
    std::vector<unsigned char> icon(static_cast<size_t>(size) * size * 4);
    stbir_resize_uint8_srgb(square, side, side, width * 4, icon.data(), size, size, size * 4, 4, 3, 0);
    std::filesystem::path dir = std::filesystem::path(argv[2]) / (std::to_string(size) + "x" + std::to_string(size));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string file = (dir / "fernclaw.png").string();
    if (ec || !stbi_write_png(file.c_str(), size, size, 4, icon.data(), size * 4)) {
      std::fprintf(stderr, "fernclaw_icons: cannot write %s\n", file.c_str());
      status = 1;
      break;
    }
  }
  stbi_image_free(portrait);
  return status;
}
